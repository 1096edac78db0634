#!/usr/bin/env bash
# Runs every libFuzzer target of build/fuzz for SECONDS each, all at once (one process per
# target), starting from the seed corpus in fuzz/corpus. New inputs go to build/fuzz/corpus;
# an input that makes a target fail is saved in build/fuzz/findings and named in the output.
# Exits non-zero when any target found something.
set -u
seconds="${1:-60}"
cd "$(dirname "$0")/.."
bin=build/fuzz/fuzz
out=build/fuzz
targets=(save board prefs layout scene script)
mkdir -p "$out/findings" "$out/logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
pids=()
for t in "${targets[@]}"; do
  [ -x "$bin/hexmire_fuzz_$t" ] || { echo "error: $bin/hexmire_fuzz_$t is not built (cmake --build --preset fuzz)"; exit 2; }
  mkdir -p "$out/corpus/$t"
  "$bin/hexmire_fuzz_$t" "$out/corpus/$t" "fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t-" >"$out/logs/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for k in "${!targets[@]}"; do
  t=${targets[$k]}
  if wait "${pids[$k]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$t.log" | grep -o '[0-9]*$')
    edges=$(grep -o 'cov: [0-9]*' "$out/logs/$t.log" | tail -1 | grep -o '[0-9]*')
    echo "fuzz $t: ${runs:-?} inputs, ${edges:-?} edges covered, no finding"
  else
    status=1
    echo "FAIL: fuzz $t found a fault; the input is in $out/findings, the log says:"
    grep -E 'ERROR|fuzz fault|SUMMARY|Test unit written|deadly signal|#[0-9]+ 0x' "$out/logs/$t.log" | head -25
  fi
done
exit $status
