#!/usr/bin/env bash
# The flow's script commands: call, choose, pref, the application events and their errors.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

err=$(printf 'call GameManager.Fly\nstate\n' | "$bin" --headless --data-dir "$data" --script - 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "an unknown call must exit 2"
echo "$err" | grep -q "^error: line 1: call: no flow operation is called 'GameManager.Fly'" || fail "call text: $err"

err=$(printf 'choose Nowhere\n' | "$bin" --headless --data-dir "$data" --script - 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "an unknown shape must exit 2"

# A flow operation refused by the state is the game's own error line; the script goes on.
out=$(printf 'call GameManager.GoHome\nstate\n' | "$bin" --headless --data-dir "$data" --script - 2>"$data/err")
[ $? -eq 0 ] || fail "a refused operation must not stop the script"
grep -q "No GoHome trigger!" "$data/err" || fail "no error line for the refused operation: $(cat "$data/err")"
python3 -c 'import json,sys; s=json.loads(sys.argv[1]); assert s["state"]=="MAIN_MENU", s' "$out" || fail "state: $out"

# pref writes a preference the next run reads; focus loss and suspend write the saved game.
printf 'pref tutorialProgress 1\npref Policy 1\npref SfxOn 0\nquit\n' | "$bin" --headless --data-dir "$data" --script - 2>/dev/null || fail "pref"
rm -f "$data/jsonData.txt"
out=$(printf 'state\nchoose Cross\nfocus 0\nstate\n' | "$bin" --headless --data-dir "$data" --script - 2>/dev/null) || fail "focus"
[ -f "$data/jsonData.txt" ] || fail "focus loss wrote no saved game"
python3 - "$out" "$data/jsonData.txt" <<'PY' || fail "after focus loss: $out"
import json, sys
first, second = [json.loads(l) for l in sys.argv[1].splitlines()]
assert first["state"] == "MAIN_MENU" and first["prefs"]["SfxOn"] == 0 and first["prefs"]["MusicOn"] == 1, first
assert second["state"] == "IN_GAME" and second["key"] == "Cross", second
saved = json.load(open(sys.argv[2]))["Cross"]
assert [[c["i"], c["j"], c["v"]] for c in saved["cells"]] == second["cells"], saved
PY
rm -f "$data/jsonData.txt"
printf 'choose Cross\nsuspend\nresume-app\n' | "$bin" --headless --data-dir "$data" --script - 2>/dev/null || fail "suspend"
[ -f "$data/jsonData.txt" ] || fail "suspend wrote no saved game"

# choose over a running game is refused: the mode buttons are on the main screen.
printf 'choose Cross\nchoose Square\n' | "$bin" --headless --data-dir "$data" --script - >/dev/null 2>&1
[ $? -eq 2 ] || fail "choose during a game must exit 2"
echo "ok"
