#!/usr/bin/env bash
# The story of story.sh played in the real window under Xvfb by clicking the pixels where each
# button and cell is drawn (`locate` tells where) and pressing Escape for the back key.
set -u
bin="$1"
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed, so the window cannot be clicked"
    exit 77
  fi
done
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
export HEXMIRE_WINDOW=540x960
export LSAN_OPTIONS="suppressions=$here/lsan-window.supp:print_suppressions=0"
xvfb-run -a -n 210 -s "-screen 0 1080x1920x24 -nolisten tcp" env PYTHONPATH="$here" python3 - "$bin" "$work" <<'PY'
import subprocess, sys, time
from flowlib import fail
from storylib import Clicks, story
bin, work = sys.argv[1], sys.argv[2]
argv = [bin, "--data-dir", work, "--seed", "3", "--script", "-"]
# The window exists once the game answers its first line.
probe = Clicks.__new__(Clicks)
Clicks.__bases__[0].__init__(probe, argv)
probe.ask("state")
found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Hexmire$"],
                       capture_output=True, text=True, timeout=30).stdout.split()
if not found:
    fail("no window called Hexmire")
probe.window = found[0]
probe.send("window-input on")
story(probe)
print("ok")
PY
