#!/usr/bin/env bash
# The bot plays GAMES games of every field shape under the sanitizers (the ci build), spread over
# JOBS processes at a time, CHUNK games per process, each process with its own seed. Every
# process must end with 0, print a total with "errors 0", and leave no sanitizer report and no
# leak in its standard error. Once the bot can leave and resume at random moments
# (--leave-randomly), every game does.
# usage: tools/soak.sh GAMES [JOBS] [CHUNK]
set -u
games="${1:-200}"
jobs="${2:-$(nproc)}"
chunk="${3:-10}"
cd "$(dirname "$0")/.."
bin="${HEXMIRE_BIN:-build/ci/hexmire}"
[ -x "$bin" ] || { echo "error: $bin is not built (cmake --build --preset ci)"; exit 2; }
shapes=(Hexagon Rectangle Square Triangle Cross CustomField_1 CustomField_2 CustomField_3 CustomField_4 CustomField_5 CustomField_6)
extra=()
"$bin" --help 2>&1 | grep -q -- '--leave-randomly' && extra+=(--leave-randomly)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# One line per process: shape, games, seed.
plan="$logs/plan"
: >"$plan"
seed=1
for shape in "${shapes[@]}"; do
  left=$games
  while [ "$left" -gt 0 ]; do
    n=$(( left < chunk ? left : chunk ))
    echo "$shape $n $seed" >>"$plan"
    left=$(( left - n ))
    seed=$(( seed + 1 ))
  done
done

started=$(date +%s)
export bin logs
export extra_flags="${extra[*]:-}"
xargs -P "$jobs" -L 1 bash -c '
  shape=$0 n=$1 seed=$2
  log="$logs/$shape-$seed"
  "$bin" --headless --bot "$n" --shape "$shape" --seed "$seed" $extra_flags >"$log.out" 2>"$log.err"
  echo $? >"$log.code"
' <"$plan"
wall=$(( $(date +%s) - started ))

bad=0
total_games=0
for code in "$logs"/*.code; do
  base=${code%.code}
  name=$(basename "$base")
  c=$(cat "$code")
  summary=$(grep '^total:' "$base.out" | tail -1)
  reports=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: .*Sanitizer' "$base.err")
  errors=$(grep -c '^error' "$base.err")
  if [ "$c" != 0 ] || [ "$reports" != 0 ] || [ "$errors" != 0 ] || ! echo "$summary" | grep -q ' errors 0,'; then
    bad=$(( bad + 1 ))
    echo "FAIL: $name exited $c, $reports sanitizer reports, $errors error lines: ${summary:-no total}"
    grep -E 'ERROR|runtime error|^error|SUMMARY' "$base.err" | head -10
  fi
  g=$(echo "$summary" | grep -o 'games [0-9]*' | grep -o '[0-9]*')
  total_games=$(( total_games + ${g:-0} ))
done
echo "soak: $total_games games over ${#shapes[@]} shapes ${extra[*]:+(${extra[*]}) }in ${wall} s on $jobs processes; $bad failed"
[ "$bad" -eq 0 ]
