#!/usr/bin/env bash
# `window-size W H` without a window: the layout follows the given shape (landscape from 4 : 3,
# back to portrait below 5 : 4), `state` tells it, `press` reaches the buttons beside the board,
# and `screenshot` draws the canvas in use at its size.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
echo '{"tutorialProgress": 1, "Policy": 1}' > "$work/prefs.json"

out=$(printf '%s\n' "new Hexagon" "settle" "state" \
  "window-size 1600 900" "state" "screenshot $work/wide.png" "press Pause" "wait 0.5" "state" "press Resume" "wait 0.5" \
  "window-size 1300 1000" "state" "window-size 1249 1000" "state" "screenshot $work/tall.png" \
  | "$bin" --headless --data-dir "$work" --seed 4 --script -) || fail "the script exited $?"
python3 - "$out" "$work" <<'PY' || exit 1
import json, struct, sys
s = [json.loads(l) for l in sys.argv[1].splitlines()]
def check(ok, what):
    if not ok:
        print("FAIL:", what)
        sys.exit(1)
check([x["layout"] for x in s] == ["portrait", "landscape", "landscape", "landscape", "portrait"],
      f"layouts: {[x['layout'] for x in s]}")
check([x["canvas"] for x in s] == [[540, 960], [1707, 960], [1707, 960], [1248, 960], [540, 960]],
      f"canvases: {[x['canvas'] for x in s]}")
check(s[2]["gameState"] == "PAUSED", f"press Pause in landscape: {s[2]['gameState']}")
check(s[4]["cells"] == s[1]["cells"] and s[4]["gameState"] == "IN_GAME", "the same game after the switches")
for name, size in (("wide", (1707, 960)), ("tall", (540, 960))):
    with open(f"{sys.argv[2]}/{name}.png", "rb") as f:
        head = f.read(24)
    check(head[1:4] == b"PNG" and struct.unpack(">II", head[16:24]) == size,
          f"{name}.png is {struct.unpack('>II', head[16:24])}, not {size}")
PY

err=$(printf 'window-size 0 900\nstate\n' | "$bin" --headless --data-dir "$work" --script - 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "window-size 0 900 must stop the script"
echo "$err" | grep -q '^error: line 1: window-size' || fail "unexpected error text: $err"
echo "ok"
