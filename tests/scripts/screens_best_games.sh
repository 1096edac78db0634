#!/usr/bin/env bash
# A game played to its full board through the program is the first row of its mode's best games,
# read through `state` from the game-over screen and, after the program is started again, from
# the mode's card (`press Mode_Square/HighScores`: each card has its button); another mode's table
# stays empty.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
PYTHONPATH="$(dirname "$0")" python3 - "$bin" "$data" <<'PY'
import json, os, random, sys
from flowlib import Run, check, crowded_record, write_json
bin, data = sys.argv[1], sys.argv[2]
rng = random.Random(5)
write_json(os.path.join(data, "prefs.json"), {"tutorialProgress": 1})
write_json(os.path.join(data, "jsonData.txt"), {"Square": crowded_record("Square", 3)})


def rows(s):
    return [s["texts"].get(f"HighScore_{k}") for k in range(1, 11) if f"HighScore_{k}" in s["texts"]]


run = Run(bin, data)
run.send("press Mode_Square")
run.send("settle")
s = run.state()
for _ in range(300):
    if s["state"] != "IN_GAME":
        break
    move = run.any_move(s, rng)
    if move is None:
        break
    run.move(*move)
    s = run.state()
for _ in range(200):
    if s["state"] == "GAME_OVER":
        break
    run.send("frames 1")
    s = run.state()
check(s["state"] == "GAME_OVER", "no game over: " + s["state"])
score = s["score"]
run.send("press HighScores")
run.send("wait 0.6")
s = run.state()
check("highScores" in s["screens"], f"no table: {s['screens']}")
check(rows(s) == [str(score)], f"the rows {rows(s)}, the game scored {score}")
run.send("press HighScoresClose")
run.send("wait 0.6")
run.send("press HomeGameOver")
run.send("wait 0.6")
run.finish()
table = json.load(open(os.path.join(data, "highScores.json")))
check([r["score"] for r in table.get("Square", [])] == [score], f"the file holds {table}")

run = Run(bin, data)
run.send("wait 0.5")
s = run.state()
check(s["state"] == "MAIN_MENU", s["state"])
# The table of the Square's card holds the game after the restart; the Hexagon's has none.
for card, want in (("Mode_Square/HighScores", [str(score)]), ("Mode_Hexagon/HighScores", [])):
    run.send("press " + card)
    run.send("wait 0.6")
    s = run.state()
    check("highScores" in s["screens"] and rows(s) == want, f"{card}: the rows {rows(s)}, not {want}")
    run.send("back")
    run.send("wait 0.6")
run.finish()
print("ok")
PY
