#!/usr/bin/env bash
# A game controller's buttons (the script's `pad`) play the tutorial's move in a real window under
# Xvfb, and F1 and the main screen's button open the rules; see window_pad.py.
set -u
bin="$1"
. "$(dirname "$0")/window_setup.inc"
window_setup xdotool
export HEXMIRE_WINDOW=540x960
xvfb-run -a -n 170 -s "-screen 0 800x1000x24 -nolisten tcp" python3 "$here/window_pad.py" "$bin" "$work"
