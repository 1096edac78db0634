#!/usr/bin/env bash
# apt-get as root (directly, or through sudo without a password), waiting for another apt or
# dpkg (an unattended upgrade, a second make) to finish rather than failing at once: apt's own
# lock timeout for the package database, and a retry while the lists are locked. Gives up after
# APT_LOCK_WAIT seconds (default 900) of waiting.
#
# usage: tools/apt.sh APT-GET-ARGUMENTS...
set -euo pipefail
wait_for="${APT_LOCK_WAIT:-900}"
poll="${APT_LOCK_POLL:-5}"
apt_get="${HEXMIRE_APT_GET:-apt-get}"  # another program in its place, for the tests
export DEBIAN_FRONTEND="${DEBIAN_FRONTEND:-noninteractive}"

if [ -n "${HEXMIRE_APT_GET:-}" ] || [ "$(id -u)" -eq 0 ]; then
  run=("$apt_get")
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo -n DEBIAN_FRONTEND="$DEBIAN_FRONTEND" "$apt_get")
else
  echo "error: cannot run apt-get (not root, no sudo). Run:" >&2
  echo "  sudo apt-get $*" >&2
  exit 1
fi

err="$(mktemp)"
trap 'rm -f "$err"' EXIT
start=$(date +%s)
told=0
while :; do
  rc=0
  "${run[@]}" -o "DPkg::Lock::Timeout=$wait_for" "$@" 2>"$err" || rc=$?
  if [ "$rc" -ne 0 ] && grep -qE 'Could not get lock|Unable to acquire the .*lock|Unable to lock' "$err" &&
     [ $(( $(date +%s) - start )) -lt "$wait_for" ]; then
    if [ "$told" -eq 0 ]; then
      echo "apt is busy (another apt or dpkg holds its lock); waiting up to ${wait_for} s" >&2
      told=1
    fi
    sleep "$poll"
    continue
  fi
  cat "$err" >&2
  exit "$rc"
done
