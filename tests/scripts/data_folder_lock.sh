#!/usr/bin/env bash
# The one-game lock cannot be got round: a lock file that cannot be taken refuses the game
# without touching a file, a folder that takes no file runs saying it saves nothing, and a data
# folder removed under a running game is noticed, so that two games never write one folder.
set -u
bin="$1"
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
snapshot() { (cd "$1" && ls -l --time-style=+ . && cat prefs.json); }

played() {
  rm -rf "$work/data"
  mkdir -p "$work/data"
  echo '{"coins": 900, "tutorialProgress": 1, "Policy": 1}' >"$work/data/prefs.json"
}

# A lock file that cannot be taken: refused, told which file and what to do, nothing touched.
for kind in folder fifo; do
  played
  lock="$work/data/hexmire.lock"
  case $kind in
    folder) mkdir "$lock" ;;
    fifo) mkfifo "$lock" ;;
  esac
  before=$(snapshot "$work/data")
  printf 'pref coins 1\nquit\n' | "$bin" --headless --data-dir "$work/data" --script - >/dev/null 2>"$work/err"
  code=$?
  [ $code -eq 1 ] || fail "hexmire.lock as a $kind: exit $code"
  grep -q "^error: $lock is a $kind, not a plain file.*remove it, or give this game another folder with --data-dir" \
    "$work/err" || fail "hexmire.lock as a $kind: $(cat "$work/err")"
  [ "$(snapshot "$work/data")" = "$before" ] || fail "hexmire.lock as a $kind: a file was touched"
done

# A folder below a plain file takes no file at all: the game plays, says so once, writes nothing.
: >"$work/plain"
printf 'pref coins 1\nquit\n' | "$bin" --headless --data-dir "$work/plain/data" --script - >/dev/null 2>"$work/err" ||
  fail "a folder that takes no file: exit $?"
grep -q "^warning: the data folder $work/plain/data cannot be written (Not a directory): this game saves nothing" \
  "$work/err" || fail "a folder that takes no file: $(cat "$work/err")"

# Removed under a running game: the game that writes first has it. Here the running one: it
# makes the folder again, locked, and a game started after is refused.
start_first() {
  rm -f "$work/in"
  mkfifo "$work/in"
  "$bin" --headless --data-dir "$work/data" --seed 5 --script - <"$work/in" >"$work/out1" 2>"$work/err1" &
  first=$!
  pids+=($first)
  exec 3>"$work/in"
  printf 'pref coins 900\nstate\n' >&3
  for _ in $(seq 300); do [ -s "$work/out1" ] && break; sleep 0.05; done
  [ -s "$work/out1" ] || fail "the first game did not start: $(cat "$work/err1")"
}
played
start_first
rm -rf "$work/data"
printf 'pref coins 901\nstate\n' >&3
for _ in $(seq 300); do [ "$(grep -c frame "$work/out1")" -ge 2 ] && break; sleep 0.05; done
grep -q "warning: the data folder $work/data was removed or replaced while the game was running; it is made again" \
  "$work/err1" || fail "the running game did not say the folder was lost: $(cat "$work/err1")"
printf 'pref coins 1\nquit\n' | "$bin" --headless --data-dir "$work/data" --script - >/dev/null 2>"$work/err2"
code=$?
[ $code -eq 1 ] || fail "a second game beside the folder made again exited $code"
grep -q "another Hexmire (process $first) is already using the data folder" "$work/err2" || fail "$(cat "$work/err2")"
printf 'quit\n' >&3
exec 3>&-
wait $first || fail "the first game exited $?"
grep -q '"coins": 901' "$work/data/prefs.json" || fail "the first game's coins: $(cat "$work/data/prefs.json")"

# Here a second game came first, into the fresh folder: the first one leaves it to it.
played
start_first
rm -rf "$work/data"
rm -f "$work/in2"
mkfifo "$work/in2"
"$bin" --headless --data-dir "$work/data" --script - <"$work/in2" >"$work/out2" 2>"$work/err2" &
second=$!
pids+=($second)
exec 4>"$work/in2"
printf 'pref coins 7\nstate\n' >&4
for _ in $(seq 300); do [ -s "$work/out2" ] && break; sleep 0.05; done
[ -s "$work/out2" ] || fail "the second game did not start: $(cat "$work/err2")"
printf 'pref coins 902\nstate\nquit\n' >&3
exec 3>&-
wait $first
grep -q "was removed or replaced while the game was running, and another Hexmire (process $second) uses it now; this game saves nothing more" \
  "$work/err1" || fail "the first game did not say it leaves the folder: $(cat "$work/err1")"
[ "$(grep -c 'saves nothing more' "$work/err1")" -eq 1 ] || fail "said more than once: $(cat "$work/err1")"
grep -q '"coins": 7' "$work/data/prefs.json" || fail "the second game's coins: $(cat "$work/data/prefs.json")"
printf 'quit\n' >&4
exec 4>&-
wait $second || fail "the second game exited $?"
grep -q '"coins": 7' "$work/data/prefs.json" || fail "the second game's coins: $(cat "$work/data/prefs.json")"
echo "ok"
