#!/usr/bin/env bash
# The keyboard alone plays the tutorial and one more move in a real window under Xvfb (xdotool
# key events), and a screenshot shows the focus ring; see window_keys.py.
set -u
bin="$1"
. "$(dirname "$0")/window_setup.inc"
window_setup xdotool xwd
export HEXMIRE_WINDOW=540x960
xvfb-run -a -n 150 -s "-screen 0 800x1000x24 -nolisten tcp" python3 "$here/window_keys.py" "$bin" "$work" "${HEXMIRE_SCREENS_OUT:-}"
