#!/usr/bin/env bash
# A digest of the work tree as git sees it (what is changed, added or untracked, and the bytes
# of each), so that a test can show it left the tree as it found it. Ignored files (build/) do
# not count.
set -euo pipefail
cd "$(dirname "$0")/.."
{
  git status --porcelain=v1 -uall
  git diff --no-ext-diff HEAD --binary 2>/dev/null || true
  git ls-files --others --exclude-standard -z | xargs -0 -r sha256sum
} | sha256sum
