#!/usr/bin/env python3
"""Makes the screenshots of docs/: a fresh Hexagon board and one in the middle of a game.

usage: tools/screenshots.py HEXMIRE OUT_DIR [--moves N] [--seed S]

Plays headless through a pipe (the same commands a test script uses), preferring moves that
complete a merge, and writes board-fresh.png and board-midgame.png at half the reference size.
"""
import argparse
import json
import os
import random
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "scripts"))
from png_pixels import read_png  # noqa: E402


def neighbours(i, j):
    odd = [(-1, -1), (-1, 1)] if j % 2 else [(1, 1), (1, -1)]
    return [(i + di, j + dj) for di, dj in [(1, 0), (-1, 0), (0, 1), (0, -1)] + odd]


def halve(path):
    """Halves the picture in place (2 x 2 averages): small files for the documentation."""
    w, h, ch, rows = read_png(path)
    out = bytearray()
    for y in range(0, h - 1, 2):
        out.append(0)
        r0, r1 = rows[y], rows[y + 1]
        for x in range(0, w - 1, 2):
            for c in range(3):
                k0, k1 = x * ch + c, (x + 1) * ch + c
                out.append((r0[k0] + r0[k1] + r1[k0] + r1[k1] + 2) // 4)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w // 2, h // 2, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("out")
    ap.add_argument("--moves", type=int, default=28)
    ap.add_argument("--seed", type=int, default=11)
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    data = tempfile.mkdtemp()
    # A player past the privacy notice and the tutorial: `new` goes straight into play.
    with open(os.path.join(data, "prefs.json"), "w") as f:
        f.write('{"Policy": 1, "tutorialProgress": 1}')
    p = subprocess.Popen([a.binary, "--headless", "--data-dir", data, "--seed", str(a.seed), "--script", "-"],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def send(line):
        p.stdin.write(line + "\n")
        p.stdin.flush()

    def state():
        send("state")
        return json.loads(p.stdout.readline())

    send("new Hexagon")
    send("settle")
    send("screenshot " + os.path.join(a.out, "board-fresh.png"))
    for _ in range(a.moves):
        s = state()
        cells = {(i, j): v for i, j, v in s["cells"]}
        free = {tuple(t) for t in s["tiles"]} - set(cells)
        best = None
        for (i, j), v in cells.items():
            for t in free:
                # a free place touching three or more cells of the same value finishes a merge
                same = sum(1 for n in neighbours(*t) if cells.get(n) == v and n != (i, j))
                if same >= 3 and (best is None or same > best[0]):
                    best = (same, (i, j), t)
        if best:
            (i, j), t = best[1], best[2]
        else:  # anywhere; without a way the blocked mark shows and the next cells fall all the same
            (i, j) = rnd.choice(sorted(cells))
            t = rnd.choice(sorted(free))
        send("cell %d %d" % (i, j))
        send("tile %d %d" % t)
        send("settle")
    send("screenshot " + os.path.join(a.out, "board-midgame.png"))
    send("quit")
    if p.wait() != 0:
        raise SystemExit("the game stopped with an error")
    for name in ("board-fresh.png", "board-midgame.png"):
        halve(os.path.join(a.out, name))


if __name__ == "__main__":
    main()
