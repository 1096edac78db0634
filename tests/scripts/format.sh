#!/usr/bin/env bash
# Every C++ source keeps the one layout of .clang-format (run `make format` to apply it).
set -u
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
command -v clang-format >/dev/null || { echo "SKIP: no clang-format"; exit 77; }
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find app bench fuzz src tests tools web -name '*.cpp' -o -name '*.h')
fi
[ "${#files[@]}" -gt 0 ] || { echo "FAIL: no sources found"; exit 1; }
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "FAIL: sources above are not formatted (make format)"
  exit 1
fi
echo ok
