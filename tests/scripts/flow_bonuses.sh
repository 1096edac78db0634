#!/usr/bin/env bash
# Hammer 100, 200, 300 and undo 50, 100, 150 within one game; 100 and 50 in a fresh game.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
PYTHONPATH="$(dirname "$0")" python3 - "$bin" "$data" <<'PY'
import random, sys
from flowlib import Run, check
bin, data = sys.argv[1], sys.argv[2]
run = Run(bin, data)
run.send("pref tutorialProgress 1")
run.send("pref coins 5000")
run.send("choose Rectangle")
rng = random.Random(2)
for _ in range(3):
    run.move(*run.any_move(run.state(), rng))
for price in (50, 100, 150):
    s = run.state()
    check(s["undoPrice"] == price, f"undo price {s['undoPrice']}, expected {price}")
    run.send("call CommandHandler.UndoTurn")
    t = run.state()
    check(t["coins"] == s["coins"] - price, f"undo took {s['coins'] - t['coins']}, expected {price}")
    check(t["undo"] == s["undo"] - 1, "the undo did not pop one snapshot")
s = run.state()
run.send("call CommandHandler.UndoTurn")  # the history is empty now: nothing is charged
check(run.state()["coins"] == s["coins"], "an empty history charged")
for price in (100, 200, 300):
    s = run.state()
    check(s["hammerPrice"] == price, f"hammer price {s['hammerPrice']}, expected {price}")
    run.send("call CommandHandler.Clear")
    run.send("settle")
    t = run.state()
    check(t["coins"] == s["coins"] - price, f"hammer took {s['coins'] - t['coins']}, expected {price}")
run.send("call GameManager.Pause")
run.send("call GameManager.Reset")
run.send("settle")
s = run.state()
check(s["state"] == "IN_GAME", s["state"])
check(s["hammerPrice"] == 100 and s["undoPrice"] == 50, f"fresh game prices {s['hammerPrice']} {s['undoPrice']}")
# Not enough coins: nothing changes.
run.send("pref coins 60")
run.move(*run.any_move(run.state(), rng))
s = run.state()
run.send("call CommandHandler.Clear")
run.send("settle")
t = run.state()
check(t["coins"] == s["coins"] and t["cells"] == s["cells"] and t["hammerPrice"] == 100, "a refused hammer changed something")
run.finish()
print("ok")
PY
