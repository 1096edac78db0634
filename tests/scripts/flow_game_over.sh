#!/usr/bin/env bash
# A full board reaches GAME_OVER 1.6 s after the last cell landed; then the second chance,
# another game over, the restart, and going home.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
PYTHONPATH="$(dirname "$0")" python3 - "$bin" "$data" <<'PY'
import json, os, sys, time
from flowlib import Run, check, crowded_record, near, write_json
bin, data = sys.argv[1], sys.argv[2]
write_json(os.path.join(data, "prefs.json"), {"tutorialProgress": 1})
write_json(os.path.join(data, "jsonData.txt"), {"Hexagon": crowded_record("Hexagon", 1)})
run = Run(bin, data)
run.send("choose Hexagon")
s = run.state()
check(s["state"] == "IN_GAME" and s["fieldCells"] - s["cellsOnField"] == 1, "not one free place")
free = {tuple(t) for t in s["tiles"]} - {(c[0], c[1]) for c in s["cells"]}
(fi, fj), = free
ci, cj = next(n for n in near(fi, fj, s["width"], s["height"]) if n not in free and list(n) in s["tiles"])
# The move leaves its old place free; the spawn fills it and the board is full.
run.send(f"cell {ci} {cj}")
run.send(f"tile {fi} {fj}")
landed = None
for _ in range(600):
    run.send("frames 1")
    s = run.state()
    if landed is None and s["cellsOnField"] == s["fieldCells"] and not s["spawning"]:
        landed = s["time"]
    if s["state"] == "GAME_OVER":
        break
check(landed is not None and s["state"] == "GAME_OVER", "no game over")
delay = s["time"] - landed
check(abs(delay - 1.6) < 0.035, f"game over {delay:.3f} s after the last cell landed")
print(f"game over {delay:.3f} s after the last cell landed")
check(s["next"] and len(s["next"]) == 3, "no new next row after the game over")

run.send("call GameManager.SecondChance")
s = run.state()
check(s["state"] == "IN_GAME", s["state"])
check(s["cellsOnField"] == s["fieldCells"] - 7, f"second chance left {s['cellsOnField']} of {s['fieldCells']}")
check(s["continueCounter"] == 1 and s["undo"] == 0, f"{s['continueCounter']} {s['undo']}")
run.send("settle")

# Play on to the next game over, then restart.
while s["state"] == "IN_GAME":
    m = run.any_move(s)
    check(m is not None, "no move left before the board was full")
    run.move(*m)
    s = run.state()
check(s["state"] == "GAME_OVER", s["state"])
best = s["topScore"]
run.send("call GameManager.Restart")
run.send("settle")
s = run.state()
check(s["state"] == "IN_GAME", s["state"])
check(s["score"] == 0 and s["topScore"] == best, f"score {s['score']}, best {s['topScore']} (was {best})")
check(s["cellsOnField"] == 3 and s["undo"] == 0 and s["continueCounter"] == 0, "not a fresh board")

# Going home from the pause menu keeps the game; it is in the file and resumes.
run.move(*run.any_move(s))
s = run.state()
run.send("call GameManager.Pause")
run.send("call GameManager.GoHome")
h = run.state()
check(h["state"] == "MAIN_MENU" and h["cellsOnField"] == 0 and h["next"] == [], "the board was not left")
# Going home hands the saved game to the background writer: it is on the disk moments later.
def saved_cells():
    saved = json.load(open(os.path.join(data, "jsonData.txt")))["Hexagon"]
    return [[c["i"], c["j"], c["v"]] for c in saved["cells"]]
for _ in range(100):
    if saved_cells() == s["cells"]:
        break
    time.sleep(0.02)
check(saved_cells() == s["cells"], "the file does not hold the board")
run.send("choose Hexagon")
r = run.state()
check(r["cells"] == s["cells"] and r["next"] == s["next"], "going home and back lost the board")
run.finish()
print("ok")
PY
