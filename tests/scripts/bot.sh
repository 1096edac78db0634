#!/usr/bin/env bash
# The bot plays every shape through the game manager: the tutorial's move, play to game
# over, one second chance, play to game over again, restart, a few moves, home. Any error
# line or broken board invariant (checked after every move in debug builds and with --check) fails it.
set -u
bin="$1"
out=$("$bin" --headless --bot 11 --seed 11 2>&1)
code=$?
echo "$out" | tail -3
[ $code -eq 0 ] || { echo "FAIL: the bot exited $code"; echo "$out" | grep -E '^error' | head -5; exit 1; }
[ "$(echo "$out" | grep -c '^game ')" -eq 11 ] || { echo "FAIL: expected 11 game lines"; exit 1; }
echo "$out" | tail -1 | grep -q '^total: games 11, .* errors 0, ' || { echo "FAIL: bad summary"; exit 1; }
echo "$out" | tail -1 | grep -q 'second chances 11, restarts 11,' || { echo "FAIL: not every game took its second chance and restart"; exit 1; }
out=$("$bin" --headless --bot 2 --shape CustomField_2 --seed 4 2>&1) || { echo "FAIL: the bot on one shape exited $?"; exit 1; }
echo "$out" | grep -q '^game 2 CustomField_2: ' || { echo "FAIL: one shape: $out"; exit 1; }
"$bin" --headless --bot 2 --shape Nowhere >/dev/null 2>&1; [ $? -eq 2 ] || { echo "FAIL: an unknown shape must exit 2"; exit 1; }
# --check asks for the invariants in any build: the same games, the same totals.
checked=$("$bin" --headless --bot 2 --seed 4 --check 2>&1) || { echo "FAIL: the bot with --check exited $?"; exit 1; }
plain=$("$bin" --headless --bot 2 --seed 4 2>&1)
[ "$(echo "$checked" | tail -1 | sed 's/, wall .*//')" = "$(echo "$plain" | tail -1 | sed 's/, wall .*//')" ] ||
  { echo "FAIL: --check changed the games: $checked / $plain"; exit 1; }
"$bin" --headless --check >/dev/null 2>&1 </dev/null; [ $? -eq 2 ] || { echo "FAIL: --check without --bot must exit 2"; exit 1; }
echo "ok"
