#!/usr/bin/env bash
# A first run: 50 coins, the tutorial on choosing a mode, the guided move merges, the game
# goes on in IN_GAME and the tutorial counts as passed from then on.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
PYTHONPATH="$(dirname "$0")" python3 - "$bin" "$data" <<'PY'
import os, sys
from flowlib import Run, check
bin, data = sys.argv[1], sys.argv[2]
run = Run(bin, data)
s = run.state()
check(s["state"] == "MAIN_MENU", s["state"])
check(s["coins"] == 50 and s["prefs"]["coins"] == 50, f"coins {s['coins']}")
check(s["tutorialProgress"] == 0, "tutorial already passed")
check(len(s["records"]) == 11, f"records {s['records']}")
check(os.path.exists(os.path.join(data, "tutorial.txt")), "tutorial.txt not written")
run.send("choose Hexagon")
s = run.state()
check(s["state"] == "TUTORIAL", s["state"])
check([1, 1] in [c[:2] for c in s["cells"]], "no cell at (1, 1)")
before = s["cellsOnField"]
run.move(1, 1, 1, 4)
s = run.state()
check(s["state"] == "IN_GAME", s["state"])
check(s["tutorialProgress"] == 1, f"tutorialProgress {s['tutorialProgress']}")
check([1, 4, 2] in s["cells"], "the guided move did not merge into a 2 at (1, 4)")
check(s["score"] == 1 and s["coins"] == 51, f"score {s['score']}, coins {s['coins']}")
check(s["cellsOnField"] <= before - 3 + 3, "the tutorial's next cells did not fall as expected")
run.finish()
# The next run is a later run: no tutorial, coins kept.
run = Run(bin, data, seed=2)
s = run.state()
check(s["coins"] == 51 and s["tutorialProgress"] == 1, f"second run: {s['coins']} {s['tutorialProgress']}")
run.send("choose Square")
s = run.state()
check(s["state"] == "IN_GAME", s["state"])
run.finish()
print("ok")
PY
