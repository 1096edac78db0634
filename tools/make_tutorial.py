#!/usr/bin/env python3
"""Writes assets/tutorial.json from assets/fields.json: for the first layout of every shape a
board whose cell at (1, 1) reaches the tile at (1, 4) and completes a group of four there,
with a few more cells for the game that follows. Run it again after changing a layout."""
import json
import random
import sys
from collections import deque
from itertools import combinations
from pathlib import Path

SHAPES = ["Hexagon", "Rectangle", "Square", "Triangle", "Cross", "CustomField_1", "CustomField_2",
          "CustomField_3", "CustomField_4", "CustomField_5", "CustomField_6"]
FROM, TO = (1, 1), (1, 4)


def near(i, j, w, h):
    even = j % 2 == 0
    cand = [(i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1),
            (i + 1, j + 1) if even else (i - 1, j - 1), (i + 1, j - 1) if even else (i - 1, j + 1)]
    return [(a, b) for a, b in cand if 0 <= a < w and 0 <= b < h]


def board_of(layout):
    lines = [l for l in layout["field"] if l]
    w, h = len(lines), len(lines[0])
    tiles = {(i, j) for i, l in enumerate(lines) for j, c in enumerate(l) if c != "0"}
    return w, h, tiles


def has_way(cells, tiles, w, h):
    seen, queue = {FROM}, deque([FROM])
    while queue:
        d = queue.popleft()
        if d != FROM and (d not in tiles or d in cells):
            continue
        for n in near(*d, w, h):
            if n not in seen:
                seen.add(n)
                queue.append(n)
    return TO in seen


def group(cells, at, w, h):
    value, seen, stack = cells[at], {at}, [at]
    while stack:
        p = stack.pop()
        for n in near(*p, w, h):
            if n not in seen and cells.get(n) == value:
                seen.add(n)
                stack.append(n)
    return seen


def connected(places, w, h):
    places = set(places)
    start = next(iter(places))
    seen, stack = {start}, [start]
    while stack:
        p = stack.pop()
        for n in near(*p, w, h):
            if n in places and n not in seen:
                seen.add(n)
                stack.append(n)
    return seen == places


def record(layout, rng):
    w, h, tiles = board_of(layout)
    assert FROM in tiles and TO in tiles, layout["name"]
    around = [p for p in tiles if p not in (FROM, TO) and abs(p[0] - TO[0]) <= 2 and abs(p[1] - TO[1]) <= 2]
    options = []
    for trio in combinations(sorted(around), 3):
        if not connected(trio + (TO,), w, h):
            continue
        cells = {p: 1 for p in trio}
        cells[FROM] = 1
        if group(cells, FROM, w, h) != {FROM} and len(group(cells, FROM, w, h)) >= 4:
            continue
        if not has_way(cells, tiles, w, h):
            continue
        options.append(trio)
    assert options, layout["name"]
    # Fewest places on the row of the target first: the group reads as a small cluster.
    trio = rng.choice(options[: max(1, len(options) // 4)])
    cells = {p: 1 for p in trio}
    cells[FROM] = 1
    # A few more cells for the game afterwards: values 2 to 4, no two equal ones touching,
    # none of value 2 beside the merged cell (it becomes a 2), away from the guided way.
    free = sorted(tiles - set(cells) - {TO})
    rng.shuffle(free)
    extra = max(3, len(tiles) // 8)
    for p in free:
        if extra == 0:
            break
        value = rng.choice([2, 2, 3, 3, 4])
        if any(cells.get(n) == value for n in near(*p, w, h)):
            continue
        if value == 2 and (p in near(*TO, w, h)):
            continue
        if any(cells.get(n) == 1 for n in near(*p, w, h)) and value == 1:
            continue
        trial = dict(cells)
        trial[p] = value
        if not has_way(trial, tiles, w, h):
            continue
        cells = trial
        extra -= 1
    moved = dict(cells)
    del moved[FROM]
    moved[TO] = 1
    assert len(group(moved, TO, w, h)) >= 4, layout["name"]
    after = dict(moved)
    for p in group(moved, TO, w, h):
        del after[p]
    after[TO] = 2
    assert len(group(after, TO, w, h)) < 4, layout["name"]
    ordered = sorted(cells.items())
    nxt = [rng.choice([1, 1, 2]) for _ in range(layout["cellsToSpawn"])]
    return {"score": 0, "topScore": 0, "undo": 0, "hummer": 0,
            "cells": [{"i": i, "j": j, "v": v} for (i, j), v in ordered], "next": nxt}


def main():
    root = Path(__file__).resolve().parent.parent / "assets"
    fields = json.loads((root / "fields.json").read_text())["fields"]
    rng = random.Random(7)
    out = {}
    for shape in SHAPES:
        layout = next(f for f in fields if f["shape"] == shape)
        out[shape] = record(layout, rng)
    text = "{\n" + ",\n".join(f'"{k}":{json.dumps(v, separators=(",", ":"))}' for k, v in out.items()) + "\n}\n"
    (root / "tutorial.json").write_text(text)
    print("wrote", root / "tutorial.json", file=sys.stderr)


if __name__ == "__main__":
    main()
