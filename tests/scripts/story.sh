#!/usr/bin/env bash
# The whole story of a first game, headless, through the buttons' names: the privacy notice, the
# tutorial, pause, the bonuses, the shop, game over, a second chance, restart, home and quit, with
# no error line.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
PYTHONPATH="$(dirname "$0")" python3 - "$bin" "$data" <<'PY'
import sys
from storylib import Driver, story
bin, data = sys.argv[1], sys.argv[2]
story(Driver([bin, "--headless", "--data-dir", data, "--seed", "3", "--script", "-"]))
print("ok")
PY
