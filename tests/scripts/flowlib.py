"""Drives the headless game through a pipe, one script line at a time, for the flow scripts."""
import json
import os
import random
import subprocess
import sys
from collections import deque

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def near(i, j, w, h):
    even = j % 2 == 0
    cand = [(i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1),
            (i + 1, j + 1) if even else (i - 1, j - 1), (i + 1, j - 1) if even else (i - 1, j + 1)]
    return [(a, b) for a, b in cand if 0 <= a < w and 0 <= b < h]



def any_move(s, rng=None):
    """A move with a way on the board of state s, or None."""
    w, h = s["width"], s["height"]
    tiles = {tuple(t) for t in s["tiles"]}
    cells = {(c[0], c[1]) for c in s["cells"]}
    options = []
    for start in sorted(cells):
        seen, queue = {start}, deque([start])
        while queue:
            d = queue.popleft()
            for n in near(*d, w, h):
                if n in seen or n not in tiles or n in cells:
                    continue
                seen.add(n)
                queue.append(n)
                options.append((start, n))
        if options and rng is None:
            break
    if not options:
        return None
    (i, j), (k, l) = rng.choice(options) if rng else options[0]
    return i, j, k, l


class Run:
    """One run of the game on a data folder."""

    def __init__(self, binary, data, seed=1, agreed=True, verbose=False):
        # The player agreed to the privacy notice of the first start, unless a test is about it.
        prefs = os.path.join(data, "prefs.json")
        if agreed:
            stored = json.load(open(prefs)) if os.path.exists(prefs) else {}
            if "Policy" not in stored:
                stored["Policy"] = 1
                with open(prefs, "w") as f:
                    json.dump(stored, f)
        # The informational log lines go to standard error only when asked for.
        argv = [binary, "--headless", "--data-dir", data, "--seed", str(seed), "--script", "-"]
        if verbose:
            argv.append("--verbose")
        self.proc = subprocess.Popen(argv,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def state(self):
        self.send("state")
        line = self.proc.stdout.readline()
        if not line:
            fail("the game ended early: " + self.proc.stderr.read())
        return json.loads(line)

    def quit(self):
        self.send("quit")
        out, err = self.proc.communicate(timeout=120)
        return self.proc.returncode, err

    def finish(self):
        """Quits and checks that the run logged no error line."""
        code, err = self.quit()
        check(code == 0, f"exit code {code}: {err}")
        # Error-level lines only: the advertising lines name errors the SDKs report at other levels.
        errors = [l for l in err.splitlines() if l.startswith("error:")]
        check(not errors, "error lines: " + "\n".join(errors))
        return err

    def move(self, i, j, k, l):
        self.send(f"move {i} {j} {k} {l}")

    def any_move(self, s, rng=None):
        """A move with a way on the board of state s, or None."""
        return any_move(s, rng)


def layout(shape):
    with open(os.path.join(ASSETS, "fields.json")) as f:
        fields = json.load(f)["fields"]
    return next(f for f in fields if f["shape"] == shape)


def crowded_record(shape, free):
    """Every tile but `free` ones holds a cell, no equal cells touch, and the neighbours of a
    free place all differ: nothing put on a free place can complete a group."""
    lay = layout(shape)
    lines = [l for l in lay["field"] if l]
    w, h = len(lines), len(lines[0])
    tiles = [(i, j) for i in range(w) for j in range(h) if j < len(lines[i]) and lines[i][j] != "0"]
    frees = []
    for (i, j) in tiles:
        if len(frees) < free and (i + j) % 3 == 1 and all(abs(a - i) > 3 or abs(b - j) > 3 for a, b in frees):
            frees.append((i, j))
    assert len(frees) == free
    value = {p: 0 for p in frees}
    cells = []
    for (i, j) in tiles:
        if (i, j) in value:
            continue
        banned = set()
        for n in near(i, j, w, h):
            if n in value:
                banned.add(value[n])
                if value[n] == 0:
                    banned.update(value[m] for m in near(*n, w, h) if m in value)
        v = 1
        while v in banned:
            v += 1
        value[(i, j)] = v
        cells.append({"i": i, "j": j, "v": v})
    return {"score": 10, "topScore": 25, "undo": 0, "hummer": 0, "cells": cells,
            "next": [1 + k % 2 for k in range(lay["cellsToSpawn"])]}


def write_json(path, doc):
    with open(path, "w") as f:
        json.dump(doc, f)
