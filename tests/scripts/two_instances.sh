#!/usr/bin/env bash
# One data folder, one game: while a game runs, a second one on the same folder says so and
# ends without touching a file; the first one's progress is what the folder keeps.
set -u
bin="$1"
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
data="$work/data"

# The first game plays, then waits on its input.
mkdir -p "$data"
echo '{"tutorialProgress": 1, "Policy": 1}' >"$data/prefs.json"
mkfifo "$work/in"
"$bin" --headless --data-dir "$data" --seed 5 --script - <"$work/in" >"$work/out1" 2>"$work/err1" &
first=$!
pids+=($first)
exec 3>"$work/in"
printf 'choose Square\nframes 60\npref coins 900\nfocus 0\nstate\n' >&3
for _ in $(seq 300); do [ -s "$work/out1" ] && break; sleep 0.05; done
[ -s "$work/out1" ] || fail "the first game did not start: $(cat "$work/err1")"
snapshot() { (cd "$data" && for f in jsonData.txt prefs.json tutorial.txt; do echo "$f $(md5sum <"$f")"; done); }
before=$(snapshot)

# Second games, in turn and at once: each is refused with the reason, and writes nothing.
for round in 1 2 3; do
  for k in 1 2 3; do
    printf 'pref coins 1\nchoose Square\nframes 30\nquit\n' |
      "$bin" --headless --data-dir "$data" --seed $k --script - >/dev/null 2>"$work/err2.$k" &
    pids+=($!)
  done
  for k in 1 2 3; do
    wait "${pids[-1]}"
    code=$?
    unset 'pids[-1]'
    [ $code -eq 1 ] || fail "a second game exited $code"
  done
  for k in 1 2 3; do
    grep -q "another Hexmire (process $first) is already using the data folder $data" "$work/err2.$k" ||
      fail "a second game did not say why: $(cat "$work/err2.$k")"
  done
done
[ "$(snapshot)" = "$before" ] || fail "a refused game changed the files"
"$bin" --headless --bot 1 --shape Square --data-dir "$data" >/dev/null 2>&1
[ $? -eq 1 ] || fail "a bot on the folder in use must be refused"

# The first one goes on and quits; its coins are what the folder keeps, and the folder is free.
printf 'quit\n' >&3
exec 3>&-
wait $first || fail "the first game exited $?"
grep -q '"coins": 900' "$data/prefs.json" || fail "the first game's coins: $(cat "$data/prefs.json")"
printf 'state\nquit\n' | "$bin" --headless --data-dir "$data" --script - >/dev/null 2>&1 || fail "the folder stays taken"
# A stray temporary file from a killed writer is cleared by the next start.
: >"$data/jsonData.txt.a1b2c3.tmp"
printf 'quit\n' | "$bin" --headless --data-dir "$data" --script - >/dev/null 2>&1
[ ! -e "$data/jsonData.txt.a1b2c3.tmp" ] || fail "a stray temporary file was left"
echo "ok"
