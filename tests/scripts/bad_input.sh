#!/usr/bin/env bash
# Hostile input to the real binary: every case gets a clear message and loses nothing saved.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { "$bin" --headless --data-dir "$work/data" --seed 3 "$@"; }

# A saved game to keep safe through all of it.
mkdir -p "$work/data"
echo '{"tutorialProgress": 1, "Policy": 1, "coins": 4321}' >"$work/data/prefs.json"
printf 'choose Hexagon\nframes 120\nfocus 0\n' | run --script - >/dev/null 2>&1 || fail "setting up a saved game"
cp "$work/data/jsonData.txt" "$work/saved.json"
same_save() { cmp -s "$work/data/jsonData.txt" "$work/saved.json" || fail "$1 changed the saved games"; }

# Numbers out of range: refused at once, never cast unchecked.
for n in 1e18 1e308 86400.5; do
  err=$(printf 'wait %s\n' "$n" | timeout 20 "$bin" --headless --data-dir "$work/data" --script - 2>&1 >/dev/null)
  code=$?
  [ $code -eq 2 ] || fail "wait $n exited $code"
  echo "$err" | grep -q 'wait: at most 86400 seconds' || fail "wait $n: $err"
done
# A bot count that does not fit is refused, and nothing goes to the player's own folder.
mkdir -p "$work/home"
err=$(HOME="$work/home" XDG_DATA_HOME= "$bin" --headless --bot 9223372036854775808 2>&1)
[ $? -eq 2 ] || fail "--bot 2^63 must exit 2"
echo "$err" | grep -q -- '--bot needs a number of games from 0 to' || fail "--bot 2^63: $err"
[ -z "$(ls -A "$work/home")" ] || fail "--bot 2^63 wrote to the home folder"

"$bin" --headless --seed 18446744073709551616 --script /dev/null >/dev/null 2>&1
[ $? -eq 2 ] || fail "--seed 2^64 must exit 2"

# A preference key of invalid UTF-8: a clear error, no abort, the preferences unchanged.
cp "$work/data/prefs.json" "$work/prefs.json"
err=$(printf 'pref \xff\xfe 3\n' | run --script - 2>&1 >/dev/null)
code=$?
[ $code -eq 2 ] || fail "bad key exited $code: $err"
echo "$err" | grep -q 'pref: a key must be' || fail "bad key: $err"
grep -q '"coins": 4321' "$work/data/prefs.json" || fail "bad key lost the coins"

# A 10 MB unknown line: refused, and its echo cut short.
err=$(python3 -c "print('x' * 10000000)" | run --script - 2>&1 >/dev/null)
[ $? -eq 2 ] || fail "long line must exit 2"
[ ${#err} -lt 1000 ] || fail "the error repeats ${#err} bytes of the line"
echo "$err" | grep -q '(10000000 bytes)' || fail "long line: ${err:0:200}"
# NUL bytes and bad UTF-8 in a line: an error, no crash.
printf 'sta\0te\nchoose \xc3\x28\n' | run --script - >/dev/null 2>&1
[ $? -eq 2 ] || fail "NUL bytes must exit 2"
same_save "bad script lines"

# A screenshot onto a special file or a link is refused; the file stays what it was.
# (A build without the off-screen renderer has no screenshot command: nothing to refuse.)
mkfifo "$work/fifo"
  ln -s "$work/saved.json" "$work/link.png"
for target in "$work/fifo" "$work/link.png"; do
  err=$(printf 'screenshot %s\n' "$target" | run --script - 2>&1 >/dev/null)
  code=$?
  if echo "$err" | grep -q "unknown command 'screenshot'"; then break; fi
  [ $code -eq 2 ] || fail "screenshot onto $target exited $code"
  echo "$err" | grep -q 'not a regular file' || fail "screenshot onto $target: $err"
done
[ -p "$work/fifo" ] || fail "the fifo was replaced"
[ -L "$work/link.png" ] && cmp -s "$work/saved.json" "$work/link.png" || fail "the link or its file was replaced"
same_save "refused screenshots"

# Signals: the game quits as a closed window does, saves, and says so.
for sig in TERM INT HUP; do
  printf 'choose Hexagon\nstate\nwait 86400\n' >"$work/long.txt"
  rm -f "$work/data/jsonData.txt" "$work/out" "$work/err"
  "$bin" --headless --data-dir "$work/data" --seed 3 --script "$work/long.txt" >"$work/out" 2>"$work/err" &
  pid=$!
  # The state line comes once the script runs, with the signals caught.
  for _ in $(seq 300); do [ -s "$work/out" ] && break; sleep 0.05; done
  kill -$sig $pid
  wait $pid
  code=$?
  case $sig in TERM) want=143 ;; INT) want=130 ;; HUP) want=129 ;; esac
  [ $code -eq $want ] || fail "SIG$sig exited $code, not $want: $(cat "$work/err")"
  grep -q "stopped by signal" "$work/err" || fail "SIG$sig: no message: $(cat "$work/err")"
  python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["Hexagon"]["cells"], d' "$work/data/jsonData.txt" \
    || fail "SIG$sig: the game was not saved"
  cp "$work/data/jsonData.txt" "$work/saved.json"
done
echo "ok"
