#!/usr/bin/env bash
# tools/apt.sh, which make web and make test install through, waits while another apt holds
# its lock and only then runs; any other failure, or a lock held past the wait, ends it with
# apt's own status and words. apt-get is played by a stand-in that fails with a held lock a
# given number of times first.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/apt-get" <<'STUB'
#!/usr/bin/env bash
n=$(( $(cat "$STUB_DIR/calls" 2>/dev/null || echo 0) + 1 ))
echo "$n" > "$STUB_DIR/calls"
echo "$*" >> "$STUB_DIR/args"
if [ "$n" -le "$STUB_LOCKED" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
if [ -n "$STUB_OTHER" ]; then
  echo "E: $STUB_OTHER" >&2
  exit 100
fi
echo "installed"
STUB
chmod +x "$work/apt-get"

passed=0
failed=0
# name | times locked | other error | wait (s) | expected status | expected calls | words in the output
cases=(
  "free at once|0||30|0|1|installed"
  "held twice, then free|2||30|0|3|apt is busy"
  "another failure is not waited on|0|Unable to locate package nosuch|30|100|1|Unable to locate package"
  "held past the wait|1000||1|100|*|Could not get lock"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name locked other wait_s want_rc want_calls words <<<"$c"
  rm -f "$work/calls" "$work/args"
  out="$(STUB_DIR="$work" STUB_LOCKED="$locked" STUB_OTHER="$other" HEXMIRE_APT_GET="$work/apt-get" \
         APT_LOCK_WAIT="$wait_s" APT_LOCK_POLL=0.1 bash "$root/tools/apt.sh" install -y hexmire-nothing 2>&1)"
  rc=$?
  calls="$(cat "$work/calls" 2>/dev/null || echo 0)"
  ok=1
  [ "$rc" = "$want_rc" ] || ok=0
  [ "$want_calls" = "*" ] || [ "$calls" = "$want_calls" ] || ok=0
  grep -q -- "$words" <<<"$out" || ok=0
  grep -q -- "-o DPkg::Lock::Timeout=$wait_s install -y hexmire-nothing" "$work/args" || ok=0
  if [ "$ok" = 1 ]; then
    passed=$((passed + 1))
    echo "ok: apt: $name (status $rc, $calls calls)"
  else
    failed=$((failed + 1))
    echo "FAILED: apt: $name (status $rc, want $want_rc; $calls calls, want $want_calls): $out"
  fi
done
echo "apt's lock: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
