#!/usr/bin/env bash
# A game recorded by hexmire-headless --record plays back with --replay to the same state line;
# an edited move is found at its action, a bad line is named, and the options refuse misuse.
set -u
bin="$1"
headless="$(dirname "$bin")/hexmire-headless"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
PYTHONPATH="$(dirname "$0")" python3 - "$headless" "$bin" "$work" <<'PY'
import json, os, random, subprocess, sys
from flowlib import any_move, check

headless, window, work = sys.argv[1], sys.argv[2], sys.argv[3]
data, replay = os.path.join(work, "data"), os.path.join(work, "game.replay")
os.makedirs(data)
json.dump({"Policy": 1}, open(os.path.join(data, "prefs.json"), "w"))

game = subprocess.Popen([headless, "--headless", "--data-dir", data, "--seed", "21", "--record", replay,
                         "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
def send(line):
    game.stdin.write(line + "\n")
    game.stdin.flush()
def state():
    send("state")
    return json.loads(game.stdout.readline())
send("choose Triangle")
send("move 1 1 1 4")
rng = random.Random(5)
for _ in range(8):
    send("move %d %d %d %d" % any_move(state(), rng))
send("call CommandHandler.UndoTurn")
send("settle")
end = state()
send("quit")
game.stdin.close()
check(game.wait() == 0, "the recorded run failed")

lines = [json.loads(l) for l in open(replay)]
check(lines[0]["seed"] == 21 and lines[0]["field"] == "Triangle", "header: %s" % lines[0])
check([l["a"] for l in lines[1:3]] == ["choose", "move"], "first actions: %s" % lines[1:3])
check(lines[-1]["a"] == "end" and lines[-1]["state"]["cells"] == end["cells"], "no end line with the board")

def play(path, *extra):
    p = subprocess.run([headless, "--headless", "--replay", path, *extra], capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr

code, out, err = play(replay)
check(code == 0, "the replay exited %d: %s" % (code, err))
first, last = out.splitlines()[0], out.splitlines()[-1]
played = json.loads(first)
for field in ["cells", "next", "score", "coins", "key"]:
    check(played[field] == end[field], "%s: %s replayed, %s recorded" % (field, played[field], end[field]))
check(last == "replay: identical after %d actions" % lines[-1]["actions"], last)

# One move edited: the replay stops there and says what it expected.
moves = [k for k, l in enumerate(lines) if l.get("a") == "move"]
k = moves[4]
edited = list(lines)
edited[k] = dict(lines[k], after=dict(lines[k]["after"], coins=lines[k]["after"]["coins"] + 7))
path = os.path.join(work, "edited.replay")
open(path, "w").write("".join(json.dumps(l) + "\n" for l in edited))
code, out, err = play(path)
check(code == 1, "an edited replay exited %d" % code)
check("diverged at action %d (line %d, move" % (lines[k]["n"], k + 1) in err, err)

# A damaged line: its number, and no crash.
text = open(replay).read().splitlines()
text[3] = text[3][:20]
open(path, "w").write("\n".join(text) + "\n")
code, out, err = play(path)
check(code == 2 and "replay: line 4: not a line of JSON" in err, "a damaged line: %d %s" % (code, err))

# Misuse of the options.
code, out, err = play(os.path.join(work, "missing.replay"))
check(code == 2 and "cannot read the replay" in err, "a missing file: %d %s" % (code, err))
code, out, err = play(replay, "--bot", "1")
check(code == 2, "--replay with --bot must be refused")
# Like the bot, a replay has no window: the windowed program plays it headless too.
p = subprocess.run([window, "--replay", replay], capture_output=True, text=True)
check(p.returncode == 0 and p.stdout.splitlines()[-1] == last, "--replay without --headless: %s" % p.stderr)
p = subprocess.run([headless, "--headless", "--record", os.path.join(work, "no", "such", "x"), "--script", "-"],
                   input="", capture_output=True, text=True)
check(p.returncode == 2 and "cannot write the replay" in p.stderr, "an unwritable record: %s" % p.stderr)
print("ok")
PY
