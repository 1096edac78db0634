#!/usr/bin/env bash
# The bot plays every shape through the player's taps; any error line or broken board
# invariant (checked after every move in debug builds) fails it.
set -u
bin="$1"
out=$("$bin" --headless --bot 22 --seed 11 2>&1)
code=$?
echo "$out" | tail -3
[ $code -eq 0 ] || { echo "FAIL: the bot exited $code"; echo "$out" | grep -E '^error' | head -5; exit 1; }
[ "$(echo "$out" | grep -c '^game ')" -eq 22 ] || { echo "FAIL: expected 22 game lines"; exit 1; }
echo "$out" | tail -1 | grep -q '^total: games 22, .* errors 0, ' || { echo "FAIL: bad summary"; exit 1; }
"$bin" --headless --bot 2 --shape Nowhere >/dev/null 2>&1; [ $? -eq 2 ] || { echo "FAIL: an unknown shape must exit 2"; exit 1; }
echo "ok"
