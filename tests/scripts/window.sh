#!/usr/bin/env bash
# The real game in a window under Xvfb, with SDL's dummy sound: lay out a board, move a cell,
# take screenshots, quit; the pictures must show the board.
set -u
bin="$1"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIP: xvfb-run is not installed, so there is no display for the window test"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data" "$work/out"
# A later run: the tutorial is behind the player, so `new` goes straight into play.
echo '{"tutorialProgress": 1, "Policy": 1}' > "$work/data/prefs.json"
export SDL_AUDIODRIVER=dummy
# Bars left and right: the canvas is 9:16, the window is not.
export HEXMIRE_WINDOW=720x960
# The display libraries keep a few allocations for the life of the process.
export LSAN_OPTIONS="suppressions=$here/lsan-window.supp:print_suppressions=0"
xvfb-run -a -n 120 -s "-screen 0 1024x1024x24 -nolisten tcp" \
  python3 "$here/window_check.py" "$bin" "$work/data" "$work/out"
