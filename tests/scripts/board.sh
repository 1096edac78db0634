#!/usr/bin/env bash
# A game end to end through the script commands: lay out a board, move cells until a merge,
# and check the printed state (board, score, coins) after every move.
set -u
bin="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# A later run: the tutorial is behind the player, so `new` goes straight into play, and the
# privacy notice was agreed to.
echo '{"tutorialProgress": 1, "Policy": 1}' > "$data/prefs.json"

python3 - "$bin" "$data" <<'PY' || fail "the scripted game"
import json, subprocess, sys
bin, data = sys.argv[1], sys.argv[2]
p = subprocess.Popen([bin, "--headless", "--seed", "4", "--data-dir", data, "--script", "-"],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(data + "/stderr.txt", "w"),
                     text=True, bufsize=1)

def state(*lines):
    for l in lines:
        p.stdin.write(l + "\n")
    p.stdin.write("state\n")
    p.stdin.flush()
    out = p.stdout.readline()
    if not out:
        sys.exit("the game stopped: " + " / ".join(lines))
    return json.loads(out)

def around(i, j, w, h):
    e = j % 2 == 0
    cand = [(i+1,j),(i-1,j),(i,j+1),(i,j-1),(i+1,j+1) if e else (i-1,j-1),(i+1,j-1) if e else (i-1,j+1)]
    return [(a,b) for a,b in cand if 0 <= a < w and 0 <= b < h]

def moves(s):
    w, h = s["width"], s["height"]
    tiles = {tuple(t) for t in s["tiles"]}
    cells = {(c[0], c[1]): c[2] for c in s["cells"]}
    free = lambda q: q in tiles and q not in cells
    out = []
    for (i, j), v in sorted(cells.items()):
        seen, todo = {(i, j)}, [(i, j)]
        while todo:
            d = todo.pop(0)
            for n in around(*d, w, h):
                if n not in seen and free(n):
                    seen.add(n); todo.append(n)
                    # the group the cell would join there
                    group, stack, mark = 1, [n], {n, (i, j)}
                    while stack:
                        q = stack.pop()
                        for r in around(*q, w, h):
                            if r not in mark and cells.get(r) == v:
                                mark.add(r); group += 1; stack.append(r)
                    out.append((group, (i, j), n, v))
    return out

s = state("new Hexagon", "settle")
assert s["key"] == "Hexagon" and s["gameState"] == "IN_GAME", s
assert (s["width"], s["height"], s["fieldCells"]) == (9, 7, 51), s
assert len(s["tiles"]) == 51 and s["tiles"] == sorted(s["tiles"]), s
assert s["cellsOnField"] == len(s["cells"]) == 3, s           # the first row has fallen
assert len(s["next"]) == 3 and s["score"] == 0 and s["coins"] == 0, s
assert s["maxCellValue"] == 2 and all(c[2] in (1, 2) for c in s["cells"]), s
assert not (s["moving"] or s["combining"] or s["spawning"]), s

merged = False
for turn in range(60):
    options = moves(s)
    assert options, s
    best = max(options)
    group, (i, j), (k, l), v = best if best[0] >= 4 else options[0]
    before = s
    s = state("move %d %d %d %d" % (i, j, k, l))
    cells = {(c[0], c[1]): c[2] for c in s["cells"]}
    assert s["cellsOnField"] == len(s["cells"]), s
    assert (i, j) not in cells or group >= 4, (before, s)
    if group >= 4:
        # The moved cell took the next value where it arrived (unless a chain went on),
        # the group left the board, the score rose by the value and the coins by group - 3.
        assert cells.get((k, l), 0) >= v + 1 or v + 1 == 8, (before, s)
        assert s["score"] >= before["score"] + v, (before, s)
        assert s["coins"] >= before["coins"] + group - 3, (before, s)
        assert s["next"] == before["next"], (before, s)   # a merge spawns nothing
        merged = True
        break
    # Nothing merged: the moved cell stands at the target and the next row has fallen.
    assert cells[(k, l)] == v, (before, s)
    assert s["score"] == before["score"] and s["coins"] == before["coins"], (before, s)
    assert s["cellsOnField"] >= before["cellsOnField"] + 3 - 3 * 3, (before, s)
assert merged, "no merge in 60 moves"

# A tap on nothing is an error with its line number, and the run stops with status 2.
p.stdin.write("cell 8 0\n")
p.stdin.close()
assert p.wait(timeout=60) == 2
PY

err=$(printf 'new Hexagon\nsettle\ncell 8 0\nstate\n' | "$bin" --headless --seed 4 --data-dir "$data" --script - 2>&1 >/dev/null)
code=$?
[ $code -eq 2 ] || fail "a tap on no cell exited $code"
echo "$err" | grep -q '^error: line 3: cell: there is no cell at (8, 0)' || fail "unexpected error text: $err"
err=$(printf 'new Circle\n' | "$bin" --headless --data-dir "$data" --script - 2>&1 >/dev/null)
echo "$err" | grep -q "^error: line 1: new: unknown shape 'Circle'" || fail "unknown shape: $err"

# The same seed plays the same game.
mkdir -p "$data/run-a" "$data/run-b"
cp "$data/prefs.json" "$data/run-a/" && cp "$data/prefs.json" "$data/run-b/"
a=$(printf 'new Square\nsettle\nstate\n' | "$bin" --headless --seed 9 --data-dir "$data/run-a" --script - | python3 -c 'import json,sys; s=json.loads(sys.stdin.readline()); print(s["cells"], s["next"])')
b=$(printf 'new Square\nsettle\nstate\n' | "$bin" --headless --seed 9 --data-dir "$data/run-b" --script - | python3 -c 'import json,sys; s=json.loads(sys.stdin.readline()); print(s["cells"], s["next"])')
[ "$a" = "$b" ] || fail "two runs with one seed differ: $a / $b"
# Scene data that cannot be used: the game refuses to start and names the file and entry.
assets_src="$(dirname "$0")/../../assets"
mkdir -p "$data/broken/assets"
cp "$assets_src"/*.json "$data/broken/assets/"
python3 -c 'import json,sys; p=sys.argv[1]; d=json.load(open(p)); d["probabilities"][1]=-3; json.dump(d,open(p,"w"))' "$data/broken/assets/values.json"
err=$(printf 'state\n' | "$bin" --headless --asset-dir "$data/broken/assets" --data-dir "$data" --script - 2>&1 >/dev/null)
code=$?
[ $code -eq 1 ] || fail "broken scene data exited $code"
echo "$err" | grep -q 'values.json: probabilities\[1\]: ' || fail "broken scene data: $err"
echo "ok"
