#!/usr/bin/env bash
# Quit and a new run: the same board, next cells, score, best score and bonus levels.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
PYTHONPATH="$(dirname "$0")" python3 - "$bin" "$data" <<'PY'
import random, sys
from flowlib import Run, check
bin, data = sys.argv[1], sys.argv[2]
run = Run(bin, data, verbose=True)
run.send("pref tutorialProgress 1")
run.send("pref coins 5000")
run.send("choose Triangle")
rng = random.Random(4)
for _ in range(6):
    run.move(*run.any_move(run.state(), rng))
run.send("call CommandHandler.UndoTurn")
run.send("call CommandHandler.Clear")
run.send("settle")
s = run.state()
check(s["undoPrice"] == 100 and s["hammerPrice"] == 200, f"prices {s['undoPrice']} {s['hammerPrice']}")
err = run.finish()
check("Progress saved to " in err, "no save line on quit")

run = Run(bin, data, seed=9)
run.send("choose Triangle")
t = run.state()
for field in ["cells", "next", "score", "topScore", "undoPrice", "hammerPrice", "cellsOnField", "key"]:
    check(t[field] == s[field], f"{field}: {t[field]} after the new run, {s[field]} before")
check(t["state"] == "IN_GAME", t["state"])
run.finish()

# The heads-up plates read the resumed numbers at once, not after the next merge.
import json, os
path = os.path.join(data, "jsonData.txt")
saved = json.load(open(path))
saved["Triangle"]["score"], saved["Triangle"]["topScore"] = 37, 50
json.dump(saved, open(path, "w"))
run = Run(bin, data, seed=3)
run.send("choose Triangle")
for _ in range(3):
    u = run.state()
    shown = {k: u["texts"].get(k) for k in ["Score", "TopScore", "Coins"]}
    check(shown == {"Score": "37", "TopScore": "50", "Coins": str(u["coins"])} and u["score"] == 37,
          f"the plates show {shown} for a score of {u['score']}, best {u['topScore']}, coins {u['coins']}")
    run.send("frames 30")
run.finish()
print("ok")
PY
