#!/usr/bin/env python3
"""Drives the real game in a window through a pipe: lays out a game, moves a cell, takes two
screenshots and quits; then checks that the pictures show the board.

usage: window_check.py HEXMIRE DATA_DIR OUT_DIR   (run under an X server; see window.sh)
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import read_png  # noqa: E402

LETTERBOX = (0x07, 0x0A, 0x18)
TILE = (0x1B, 0x23, 0x46)  # the middle of an empty place
# The face colour of the value at each position of the value list (1, 2, 3, ...).
CELL = [(0x3F, 0xA7, 0xF2), (0x22, 0xB0, 0x7D), (0xE9, 0xBC, 0x2B), (0xF0, 0x8A, 0x1C), (0xE0, 0x45, 0x2B),
        (0xD9, 0x60, 0x9E), (0x8A, 0x5B, 0xE8)]


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


class Game:
    def __init__(self, argv):
        self.p = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def ask(self, line):
        self.send(line)
        out = self.p.stdout.readline()
        if not out:
            fail(f"no answer to '{line}' (exit {self.p.wait()})")
        return json.loads(out)


def near(px, want, tol):
    return all(abs(a - b) <= tol for a, b in zip(px, want))


def main():
    binary, data, out = sys.argv[1:4]
    g = Game([binary, "--data-dir", data, "--seed", "5", "--script", "-"])
    g.send("new Hexagon")
    g.send("settle")
    s = g.ask("state")
    cells = {(i, j): v for i, j, v in s["cells"]}
    free = [tuple(t) for t in s["tiles"] if tuple(t) not in cells]
    if not cells or not free:
        fail(f"no board laid out: {s}")
    fresh = os.path.join(out, "fresh.png")
    g.send(f"screenshot {fresh}")
    where = {}
    for (i, j) in list(cells)[:3] + free[:3]:
        kind = "cell" if (i, j) in cells else "tile"
        where[(i, j)] = g.ask(f"locate {kind} {i} {j}")

    # A cell next to a free place moves there: always a way.
    move = None
    for (i, j) in cells:
        for di, dj in [(1, 0), (-1, 0), (0, 1), (0, -1)] + ([(1, 1), (1, -1)] if j % 2 == 0 else [(-1, -1), (-1, 1)]):
            if (i + di, j + dj) in free:
                move = (i, j, i + di, j + dj)
                break
        if move:
            break
    if not move:
        fail("no cell beside a free place")
    g.send("move %d %d %d %d" % move)
    after = g.ask("state")
    mid = os.path.join(out, "midgame.png")
    g.send(f"screenshot {mid}")
    g.send("quit")
    code = g.p.wait(60)
    if code != 0:
        fail(f"the game exited {code}")
    moved = {(i, j): v for i, j, v in after["cells"]}
    if (move[2], move[3]) not in moved:
        fail(f"the cell did not arrive at {move[2:]}: {after['cells']}")

    w, h, ch, rows = read_png(fresh)

    def px(x, y):
        r = rows[int(y)]
        return tuple(r[int(x) * ch:int(x) * ch + 3])

    if not near(px(2, h // 2), LETTERBOX, 2) or not near(px(w - 3, 10), LETTERBOX, 2):
        fail(f"letterbox: {px(2, h // 2)} {px(w - 3, 10)}")
    for (i, j), loc in where.items():
        if (i, j) in cells:
            v = cells[(i, j)]
            # beside the digit, on the face
            sample = px(loc["x"] + loc["w"] * 0.3, loc["y"] + loc["h"] * 0.1)
            if not near(sample, CELL[v - 1], 60):
                fail(f"cell {i},{j} of value {v} shows {sample}, expected about {CELL[v - 1]}")
        else:
            sample = px(loc["x"], loc["y"])
            if not near(sample, TILE, 25):
                fail(f"tile {i},{j} shows {sample}, expected about {TILE}")
    w2, h2, _, _ = read_png(mid)
    if (w2, h2) != (w, h):
        fail("the second screenshot has another size")
    print("ok")


if __name__ == "__main__":
    main()
