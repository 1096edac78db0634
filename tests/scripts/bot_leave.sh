#!/usr/bin/env bash
# The bot leaves its games at random moments of its moves (the app saved as on quit, lost
# focus or the background, the process state built anew on the same folder) and checks that
# every resume shows the board, the next row, the score and the coins it left. Any error
# line fails it.
set -u
bin="$1"
out=$("$bin" --headless --bot 3 --seed 5 --leave-randomly 2>&1)
code=$?
echo "$out" | tail -4
[ $code -eq 0 ] || { echo "FAIL: the bot exited $code"; echo "$out" | grep -E '^error' | head -5; exit 1; }
[ "$(echo "$out" | grep -c '^game .*, left and resumed [1-9][0-9]* times$')" -eq 3 ] || { echo "FAIL: not every game was left and resumed"; exit 1; }
echo "$out" | tail -1 | grep -q '^total: games 3, .* leaves [1-9][0-9]*, .* errors 0, ' || { echo "FAIL: bad summary"; exit 1; }
"$bin" --headless --leave-randomly >/dev/null 2>&1; [ $? -eq 2 ] || { echo "FAIL: --leave-randomly without --bot must exit 2"; exit 1; }
echo "ok"
