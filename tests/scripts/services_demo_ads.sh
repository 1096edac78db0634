#!/usr/bin/env bash
# With --demo-ads: a lost game is continued for a rewarded video; a skipped video pays nothing, a
# watched one the second chance; the share button writes and shares the picture; "Play again"
# from the game-over screen shows an interstitial and the restart comes once it has closed.
# Game time stands still while an ad shows.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
PYTHONPATH="$(dirname "$0")" python3 - "$bin" "$data" <<'PY'
import os, subprocess, sys
from flowlib import Run, check, crowded_record, write_json
bin, data = sys.argv[1], sys.argv[2]


class AdsRun(Run):
    def __init__(self):
        self.proc = subprocess.Popen([bin, "--headless", "--data-dir", data, "--seed", "1", "--demo-ads", "--script", "-"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def lost_game():
    """A run whose board is full: the game is over 1.6 s after it is chosen."""
    write_json(os.path.join(data, "prefs.json"), {"tutorialProgress": 1, "Policy": 1})
    write_json(os.path.join(data, "jsonData.txt"), {"Hexagon": crowded_record("Hexagon", 0)})
    run = AdsRun()
    run.send("choose Hexagon")
    run.send("frames 110")
    s = run.state()
    check(s["state"] == "GAME_OVER", s["state"])
    check(s["ads"]["videoAvailable"] and s["ads"]["banner"] and s["ads"]["showing"] is None, str(s["ads"]))
    return run, s


def watch(run, seconds):
    """Frames of real time while an ad shows; game time must not move."""
    before = run.state()
    run.send(f"frames {int(seconds * 60)}")
    after = run.state()
    check(after["time"] == before["time"], f"game time ran during the ad: {before['time']} -> {after['time']}")
    return after


run, s = lost_game()
run.send("press ContinueForAds")
run.send("frames 2")
s = watch(run, 1)
check(s["ads"]["showing"] == "rewarded", str(s["ads"]))
check("AdSkip" not in s["tappable"], "the skip button shows before 2 s")
s = watch(run, 1.2)
check("AdSkip" in s["tappable"], "no skip button after 2 s")
run.send("press AdSkip")
run.send("frames 3")
s = run.state()
check(s["ads"]["showing"] is None, str(s["ads"]))
check(s["state"] == "GAME_OVER" and s["continueCounter"] == 0, f"a skipped video paid: {s['state']}")
t = s["time"]
run.send("frames 30")
check(run.state()["time"] > t, "game time stands still after the ad")

run.send("press ContinueForAds")
run.send("frames 2")
s = watch(run, 4)
check(s["ads"]["showing"] == "rewarded" and s["state"] == "GAME_OVER", str(s["ads"]))
run.send("frames 90")  # the video plays to its end at 5 s
s = run.state()
check(s["ads"]["showing"] is None, str(s["ads"]))
check(s["state"] == "IN_GAME" and s["continueCounter"] == 1, f"the watched video paid nothing: {s['state']}")
check(s["cellsOnField"] == s["fieldCells"] - 7, f"second chance left {s['cellsOnField']} of {s['fieldCells']}")
run.finish()

run, s = lost_game()
check(s["share"] == {"file": None, "text": None}, str(s["share"]))
run.send("press Share")
run.send("frames 5")
s = run.state()
check(s["share"]["file"] == os.path.join(data, "Screenshot.png") and os.path.exists(s["share"]["file"]), str(s["share"]))
check(s["share"]["text"] == f"I've scored {s['topScore']} points in Hexmire! Can you beat it?\n", str(s["share"]))
check(s["state"] == "GAME_OVER" and "Restart" in s["tappable"], "the game-over screen did not come back after the share")
run.send("press Restart")
run.send("frames 2")
s = watch(run, 3)
check(s["ads"]["showing"] == "interstitial" and s["state"] == "GAME_OVER", f"{s['ads']} {s['state']}")
run.send("frames 150")
s = run.state()
check(s["ads"]["showing"] is None, str(s["ads"]))
run.send("settle")
s = run.state()
check(s["state"] == "IN_GAME" and s["cellsOnField"] == 3 and s["score"] == 0, f"no fresh game after the ad: {s['state']} {s['cellsOnField']} {s['score']}")
run.finish()
print("ok")
PY
