#!/usr/bin/env bash
# The script runner end to end: frames, state lines, errors and exit codes.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$(printf 'wait 1\nstate\n' | "$bin" --headless --data-dir "$data" --seed 1 --script -) || fail "wait/state exited $?"
python3 -c 'import json,sys; s=json.loads(sys.argv[1]); assert s["frame"]==60, s; assert abs(s["time"]-1.0)<1e-6, s' "$out" \
  || fail "state after wait 1: $out"

out=$(printf '# comment\n\nframes 3 # trailing\nstate\nstate\n' | "$bin" --headless --data-dir "$data" --script -) || fail "frames"
[ "$(echo "$out" | wc -l)" -eq 2 ] || fail "expected two state lines, got: $out"
python3 -c 'import json,sys; s=json.loads(sys.argv[1].splitlines()[0]); assert s["frame"]==3, s' "$out" || fail "frames 3: $out"

# A bad line: error on stderr with its line number, the rest skipped, exit 2.
err=$(printf 'frames 1\nbogus 1 2\nstate\n' | "$bin" --headless --data-dir "$data" --script - 2>&1 >/dev/null)
code=$?
[ $code -eq 2 ] || fail "unknown command exited $code"
echo "$err" | grep -q '^error: line 2: ' || fail "unexpected error text: $err"
out=$(printf 'frames x\nstate\n' | "$bin" --headless --data-dir "$data" --script - 2>/dev/null)
[ $? -eq 2 ] && [ -z "$out" ] || fail "malformed argument must stop the script"

# quit ends the run with 0 and nothing after it runs.
out=$(printf 'quit\nstate\n' | "$bin" --headless --data-dir "$data" --script -) || fail "quit exited $?"
[ -z "$out" ] || fail "lines after quit ran: $out"

"$bin" --bogus >/dev/null 2>&1; [ $? -eq 2 ] || fail "unknown option must exit 2"
"$bin" --version | grep -q '^hexmire ' || fail "--version"
echo "ok"
