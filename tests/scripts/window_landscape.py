#!/usr/bin/env python3
"""The landscape layout in a real window: resized wide by the window system, then played by
clicking pixels.

usage: window_landscape.py HEXMIRE WORK_DIR [SCREENSHOT_DIR]   (under an X server)
"""
import json
import os
import random
import shutil
import subprocess
import sys
import time

from flowlib import any_move, check, fail
from png_pixels import read_png
from storylib import Driver

WIDE = (1600, 900)
LETTERBOX = (0x07, 0x0A, 0x18)


class Window(Driver):
    def __init__(self, argv):
        super().__init__(argv)
        self.ask("state")  # the window exists once the game answers
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Hexmire$"],
                               capture_output=True, text=True, timeout=60).stdout.split()
        if not found:
            fail("no window called Hexmire")
        self.id = found[0]

    def click(self, where):
        subprocess.run(["xdotool", "mousemove", "--window", self.id, str(round(where["x"])), str(round(where["y"])),
                        "click", "1"], check=True)
        self.send("frames 6")  # the click reaches the game in the next frames

    def resize(self, size, layout):
        """The window system resizes the window, as a player drags its edge; the state once the
        game has turned to `layout`."""
        subprocess.run(["xdotool", "windowsize", "--sync", self.id, str(size[0]), str(size[1])], check=True)
        for _ in range(100):
            self.send("frames 2")
            s = self.ask("state")
            if s["layout"] == layout:
                return s
            time.sleep(0.05)
        fail(f"a {size[0]} x {size[1]} window does not turn the game to {layout}: {s['layout']}")


def main():
    binary, work = sys.argv[1], sys.argv[2]
    keep = sys.argv[3] if len(sys.argv) > 3 else ""
    data = os.path.join(work, "data")
    os.makedirs(data)
    with open(os.path.join(data, "prefs.json"), "w") as f:
        json.dump({"tutorialProgress": 1, "Policy": 1, "coins": 420}, f)
    w = Window([binary, "--data-dir", data, "--seed", "11", "--script", "-"])
    w.send("new Hexagon")
    w.send("settle")
    s = w.ask("state")
    check(s["layout"] == "portrait" and s["canvas"] == [540, 960], f"a 540 x 960 window is portrait: {s['layout']}")
    # A few moves through the script, so the picture shows a game under way.
    rng = random.Random(2)
    for _ in range(8):
        move = any_move(s, rng)
        if move is None:
            break
        w.send("move %d %d %d %d" % move)
        s = w.ask("state")

    s = w.resize(WIDE, "landscape")
    check(s["canvas"] == [1707, 960], f"the canvas follows the window's aspect: {s['canvas']}")
    check(s["gameState"] == "IN_GAME", f"the game goes on: {s['gameState']}")

    # A move by clicks on the pixels the game draws them at.
    w.send("window-input on")
    move = any_move(s, rng)
    check(move is not None, "a move with a way")
    i, j, k, l = move
    cell = w.ask(f"locate cell {i} {j}")
    tile = w.ask(f"locate tile {k} {l}")
    w.click(cell)
    w.click(tile)
    w.send("settle")
    after = w.ask("state")
    moved = {(c[0], c[1]) for c in after["cells"]}
    check((k, l) in moved and after["cells"] != s["cells"], f"the clicked move ({i}, {j}) -> ({k}, {l}) was played")
    pause, undo = w.ask("locate Pause"), w.ask("locate Undo")
    board = [w.ask(f"locate tile {t[0]} {t[1]}") for t in after["tiles"]]
    right = max(b["x"] + b["w"] / 2 for b in board)
    check(pause["x"] - pause["w"] / 2 > right and undo["x"] - undo["w"] / 2 > right,
          f"the buttons stand beside the board (board's right edge {right}, pause at {pause['x']})")

    shot = os.path.join(work, "landscape.png")
    w.send(f"screenshot {shot}")
    w.ask("state")
    pw, ph, ch, rows = read_png(shot)
    check((pw, ph) == WIDE, f"the picture is the window's: {pw} x {ph}")

    def px(x, y):
        r = rows[int(y)]
        return tuple(r[int(x) * ch:int(x) * ch + 3])

    # No bars: the canvas reaches the window's edges (the background, not the letterbox).
    for x in (1, pw - 2):
        check(px(x, ph // 2) != LETTERBOX, f"no bar at x {x}: {px(x, ph // 2)}")
    for b in board[:3]:
        check(max(px(b["x"], b["y"])) > 0x18, f"a place is drawn at {b}")

    # The pause button, clicked by its pixels, pauses.
    w.click(pause)
    w.send("wait 0.5")
    s = w.ask("state")
    check(s["gameState"] == "PAUSED" and "pauseMenu" in s["screens"], f"the click paused: {s['gameState']}")
    w.click(w.ask("locate Resume"))
    w.send("wait 0.5")
    s = w.ask("state")
    check(s["gameState"] == "IN_GAME", f"resumed: {s['gameState']}")
    if keep:
        shutil.copy(shot, os.path.join(keep, "landscape.png"))

    # Back to a tall window: portrait again, the same game.
    s = w.resize((540, 960), "portrait")
    check(s["cells"] == after["cells"], "the same board in portrait")
    # The script's own command resizes the window the same way.
    w.send("window-size 1280 960")
    for _ in range(100):
        s = w.ask("state")
        if s["layout"] == "landscape":
            break
        w.send("frames 2")
        time.sleep(0.05)
    check(s["layout"] == "landscape" and s["canvas"] == [1280, 960], f"window-size 1280 960: {s['layout']} {s['canvas']}")
    w.send("quit")
    code = w.proc.wait(60)
    check(code == 0, f"the game exited {code}")
    print("ok")


if __name__ == "__main__":
    main()
