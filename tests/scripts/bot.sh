#!/usr/bin/env bash
# The bot plays through the game manager: the tutorial's move, play to game over, one
# second chance, play to game over again, restart, a few moves, home; no error line allowed.
set -u
bin="$1"
fail() { echo "FAIL: $*"; exit 1; }
out=$("$bin" --headless --bot 3 --seed 1 2>&1) || fail "the bot exited $?: $(echo "$out" | tail -5)"
echo "$out" | tail -1
echo "$out" | grep -q '^total: games 3, ' || fail "no total line"
echo "$out" | grep -q ', errors 0,' || fail "error lines: $out"
echo "$out" | grep -q 'second chances 3, restarts 3,' || fail "not every game took its second chance and restart"
out=$("$bin" --headless --bot 2 --shape CustomField_2 --seed 4 2>&1) || fail "the bot on one shape exited $?"
echo "$out" | grep -q '^game 2 CustomField_2: ' || fail "one shape: $out"
echo "ok"
