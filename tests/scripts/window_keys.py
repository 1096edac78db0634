#!/usr/bin/env python3
"""Plays with the keyboard alone: Tab and Enter agree to the privacy notice and choose the
Hexagon mode (each Tab checked on a screenshot until the ring is on that button), the arrows walk the
focus ring to the tutorial's cell and place and Enter taps them; the game is closed with Ctrl+Q
and reopened, and one more move is played the same way. The saved game must show both moves and
a screenshot of the window must show the ring.

The key sequences come from a model of the focus rule (left and right along a row, up and down
to the nearest place of the next row, ties: down to the right, up to the left) over the places'
positions, which a headless run of the same layout tells. A wrong step in the game shows up as a
move that did not happen.

usage: window_keys.py HEXMIRE WORK_DIR [SCREENSHOT_DIR]   (under an X server)
"""
import json
import os
import shutil
import subprocess
import sys
import time
from collections import deque

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_pixels import read_png  # noqa: E402
from xwd_png import read_xwd, write_png  # noqa: E402

ROW = 4.0  # pixels: centres closer than this in y are one row


_games = []  # games still running, ended on a failure so that none outlives the test


def fail(msg):
    print("FAIL:", msg)
    for proc in _games:
        if proc.poll() is None:
            proc.kill()
    sys.exit(1)


def headless(binary, data, lines):
    out = subprocess.run([binary, "--headless", "--data-dir", data, "--script", "-"], input="\n".join(lines) + "\n",
                         capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        fail(f"headless run exited {out.returncode}: {out.stderr}")
    return [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]


def step(spots, at, key, column):
    """The focus rule on pixel centres (y down): (place, column) after the key."""
    x, y = spots[at]
    if key in ("Left", "Right"):
        sign = 1 if key == "Right" else -1
        cands = [(sign * (sx - x), p) for p, (sx, sy) in spots.items() if abs(sy - y) < ROW and sign * (sx - x) > 0.5]
        to = min(cands)[1] if cands else at
        return to, spots[to][0]
    sign = -1 if key == "Up" else 1
    dys = [sign * (sy - y) for (sx, sy) in spots.values() if sign * (sy - y) >= ROW]
    if not dys:
        return at, column
    row = y + sign * min(dys)
    best = None
    for p, (sx, sy) in spots.items():
        if abs(sy - row) >= ROW:
            continue
        dx = abs(sx - column)
        if best is None or dx < best[0] - 0.5:
            best = (dx, p)
        elif abs(dx - best[0]) <= 0.5 and ((key == "Down" and sx > spots[best[1]][0]) or (key == "Up" and sx < spots[best[1]][0])):
            best = (dx, p)
    return best[1], column


def path(spots, start, goal, column=None):
    """The shortest keys from start to goal, and the column they leave."""
    first = (start, spots[start][0] if column is None else column)
    seen, todo = {first: []}, deque([first])
    while todo:
        state = todo.popleft()
        if state[0] == goal:
            return seen[state], state[1]
        for k in ("Left", "Right", "Up", "Down"):
            nxt = step(spots, state[0], k, state[1])
            if nxt not in seen:
                seen[nxt] = seen[state] + [k]
                todo.append(nxt)
    fail(f"the model cannot reach {goal} from {start}")


def first_focus(spots, selected=None):
    """Where the first arrow puts the ring: the selected cell, else the place nearest the middle."""
    if selected in spots:
        return selected
    mx = sum(x for x, _ in spots.values()) / len(spots)
    my = sum(y for _, y in spots.values()) / len(spots)
    return min(spots, key=lambda p: (spots[p][0] - mx) ** 2 + (spots[p][1] - my) ** 2)


class Window:
    def __init__(self, binary, data, work):
        script = os.path.join(work, "open.txt")
        with open(script, "w") as f:
            f.write("frames 3\n")
        self.proc = subprocess.Popen([binary, "--data-dir", data, "--seed", "7", "--script", script])
        _games.append(self.proc)
        self.id = None
        # A loaded machine can take a while to map the window of a sanitizer build.
        for _ in range(600):
            ids = subprocess.run(["xdotool", "search", "--name", "^Hexmire$"], capture_output=True, text=True).stdout.split()
            if ids:
                self.id = ids[0]
                break
            time.sleep(0.1)
        if not self.id:
            fail("no window")
        time.sleep(1.5)  # the first screen and its pop-ups have come up
        subprocess.run(["xdotool", "windowfocus", "--sync", self.id], check=True)

    def keys(self, *names, settle=0.35):
        for n in names:
            subprocess.run(["xdotool", "key", n], check=True)
            time.sleep(settle)

    def shot(self, path):
        dump = path + ".xwd"
        with open(dump, "wb") as f:
            subprocess.run(["xwd", "-silent", "-id", self.id], stdout=f, check=True)
        write_png(path, *read_xwd(dump))
        os.remove(dump)

    def close(self):
        self.keys("ctrl+q", settle=0)
        try:
            code = self.proc.wait(60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            fail("Ctrl+Q did not close the game")
        if code != 0:
            fail(f"the game exited {code}")


BOX = (255, 196, 40)  # the amber of the ring's box around buttons


def ring_on_button(png, loc):
    """Whether the ring's box (the button's rectangle and 5 px more on each side) is drawn
    around a located button: its top and bottom bars are amber."""
    w, h, ch, rows = read_png(png)
    half_w, half_h = loc["w"] / 2 + 5, loc["h"] / 2 + 5
    for y in (loc["y"] - half_h, loc["y"] + half_h):
        for x in (loc["x"] - half_w / 2, loc["x"], loc["x"] + half_w / 2):
            band = [rows[int(round(y)) + d][int(x) * ch:int(x) * ch + 3] for d in (-2, -1, 0, 1, 2)]
            if not any(all(abs(a - b) <= 30 for a, b in zip(p, BOX)) for p in band):
                return False
    return True


def tab_to(win, loc, work, what, keep_as=None):
    """Tab until the ring is on the button, and still there a moment later (the game may lag
    behind the keys); then Enter presses it."""
    shot = os.path.join(work, "tab.png")
    for n in range(30):
        win.keys("Tab")
        win.shot(shot)
        if ring_on_button(shot, loc):
            time.sleep(0.6)
            win.shot(shot)
            if not ring_on_button(shot, loc):
                fail(f"the ring passed {what} by itself")
            if keep_as:
                shutil.copy(shot, keep_as)
            win.keys("Return", settle=1.5)
            return
    fail(f"Tab never reached {what}")


def ring_pixels(png, centre, size):
    """White pixels in the band where the selected cell's ring is drawn (between its face and its
    neighbours' digits)."""
    w, h, ch, rows = read_png(png)
    cx, cy = centre
    n = 0
    r_in, r_out = size * 0.5, size * 0.72
    for y in range(int(cy - r_out), int(cy + r_out) + 1):
        row = rows[y]
        for x in range(int(cx - r_out), int(cx + r_out) + 1):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if r_in <= d <= r_out and min(row[x * ch:x * ch + 3]) >= 235:
                n += 1
    return n


def focus_pixels(png, centre, size):
    """Amber pixels where the focus ring's corner brackets round a place are drawn: a square band
    about the place, outside its face."""
    w, h, ch, rows = read_png(png)
    cx, cy = centre
    n = 0
    r_in, r_out = size * 0.55, size * 0.9
    for y in range(int(cy - r_out), int(cy + r_out) + 1):
        row = rows[y]
        for x in range(int(cx - r_out), int(cx + r_out) + 1):
            d = max(abs(x - cx), abs(y - cy))
            if r_in <= d <= r_out and all(abs(a - b) <= 30 for a, b in zip(row[x * ch:x * ch + 3], BOX)):
                n += 1
    return n


def main():
    binary, work = sys.argv[1], sys.argv[2]
    keep = sys.argv[3] if len(sys.argv) > 3 else ""
    data = os.path.join(work, "data")
    os.makedirs(data)

    # The places of the tutorial's board, as the window shows them at 540 x 960 (a first run
    # that has agreed to the privacy notice).
    look = os.path.join(work, "look")
    os.makedirs(look)
    with open(os.path.join(look, "prefs.json"), "w") as f:
        json.dump({"Policy": 1}, f)
    s = headless(binary, look, ["choose Hexagon", "settle", "state"])[-1]
    tiles = [tuple(t) for t in s["tiles"]]
    where = headless(binary, look, ["choose Hexagon", "settle"] + [f"locate tile {i} {j}" for i, j in tiles])
    spots = {t: (loc["x"], loc["y"]) for t, loc in zip(tiles, where)}
    size = where[0]["w"]

    # Where the buttons are: the privacy notice of a first run, the Hexagon card behind it.
    agree, hexagon = headless(binary, os.path.join(work, "look-buttons"), ["frames 60", "locate PolicyAgree", "locate Mode_Hexagon"])

    # First run: the notice agreed to and the tutorial's guided move, by keys.
    win = Window(binary, data, work)
    tab_to(win, agree, work, "the notice's Agree", os.path.join(work, "button.png"))
    tab_to(win, hexagon, work, "the Hexagon card")
    at = first_focus(spots)
    win.keys("Down")  # the first arrow shows the ring where it starts
    keys, column = path(spots, at, (1, 1))
    win.keys(*keys, "Return")
    keys, _ = path(spots, (1, 1), (1, 4), column)
    win.keys(*keys, "Return", settle=3.0)
    shot = os.path.join(work, "tutorial.png")
    win.shot(shot)
    win.close()

    peek = os.path.join(work, "peek")
    shutil.copytree(data, peek)
    s = headless(binary, peek, ["choose Hexagon", "settle", "state"])[-1]
    if s["prefs"].get("tutorialProgress") != 1 or [1, 4, 2] not in s["cells"]:
        fail(f"the tutorial was not played: tutorial {s['prefs'].get('tutorialProgress')}, cells {s['cells']}")
    lit = focus_pixels(shot, spots[(1, 4)], size)
    if lit < 40:
        fail(f"no focus ring around (1, 4) in the screenshot ({lit} amber pixels in its band)")

    # One more move: a cell beside a free place goes there.
    cells = {(i, j): v for i, j, v in s["cells"]}
    free = [t for t in tiles if t not in cells]
    move = None
    for (i, j) in sorted(cells):
        for di, dj in [(1, 0), (-1, 0), (0, 1), (0, -1)] + ([(1, 1), (1, -1)] if j % 2 == 0 else [(-1, -1), (-1, 1)]):
            if (i + di, j + dj) in free:
                move = ((i, j), (i + di, j + dj))
                break
        if move:
            break
    if not move:
        fail("no cell beside a free place")
    win = Window(binary, data, work)
    tab_to(win, hexagon, work, "the Hexagon card")
    win.keys("Down")
    at = first_focus(spots)
    keys, column = path(spots, at, move[0])
    win.keys(*keys, "space")
    keys, _ = path(spots, move[0], move[1], column)
    win.keys(*keys)
    # The ring beside the selected cell: the cell's white hexagon and the ring's amber corners.
    shot_select = os.path.join(work, "select.png")
    win.shot(shot_select)
    white, amber = ring_pixels(shot_select, spots[move[0]], size), focus_pixels(shot_select, spots[move[1]], size)
    if white < 40 or amber < 40:
        fail(f"the selected cell and the focus beside it: {white} white, {amber} amber pixels")
    win.keys("KP_Enter", settle=3.0)
    shot2 = os.path.join(work, "move.png")
    win.shot(shot2)
    win.close()
    s = headless(binary, data, ["choose Hexagon", "settle", "state"])[-1]
    after = {(i, j): v for i, j, v in s["cells"]}
    if move[1] not in after:
        fail(f"the move {move} by keys did not happen: {s['cells']}")
    if keep:
        os.makedirs(keep, exist_ok=True)
        shutil.copy(shot, os.path.join(keep, "keyboard-tutorial.png"))
        shutil.copy(shot2, os.path.join(keep, "keyboard-move.png"))
        shutil.copy(shot_select, os.path.join(keep, "keyboard-select.png"))
        shutil.copy(os.path.join(work, "button.png"), os.path.join(keep, "keyboard-button.png"))
    print("ok")


if __name__ == "__main__":
    main()
