#!/usr/bin/env bash
# A wide window under Xvfb: the window is resized from portrait to 1600 x 900 as a player drags
# it (xdotool), the game turns to its landscape layout, a cell and a place and then the pause
# button are clicked by their pixels, and the picture is checked (and kept as docs/screens/landscape.png
# when HEXMIRE_SCREENS_OUT names a folder); see window_landscape.py.
set -u
bin="$1"
. "$(dirname "$0")/window_setup.inc"
window_setup xdotool
export HEXMIRE_WINDOW=540x960
xvfb-run -a -n 160 -s "-screen 0 1920x1200x24 -nolisten tcp" \
  env PYTHONPATH="$here" python3 "$here/window_landscape.py" "$bin" "$work" "${HEXMIRE_SCREENS_OUT:-}"
