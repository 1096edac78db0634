#!/usr/bin/env python3
"""Plays the tutorial's move with a game controller's buttons (the script's `pad` commands, the
path a real controller's buttons take), and opens the rules with F1 (a real key through the
window) and with the main screen's button.

The d-pad walks the focus ring the way the arrows do; the ring's place is read from `state`
(`focus`), and each step is chosen towards the goal from where the window draws the places
(`locate tile I J`). A step that went wrong shows as a ring that never arrives.

usage: window_pad.py HEXMIRE WORK_DIR   (under an X server)
"""
import json
import os
import subprocess
import sys
import time

ROW = 4.0  # pixels: centres closer than this in y are one row


class Game:
    def __init__(self, binary, data):
        self.proc = subprocess.Popen([binary, "--data-dir", data, "--seed", "7", "--script", "-"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def ask(self, line):
        """A line that prints one JSON line: its answer."""
        self.send(line)
        out = self.proc.stdout.readline()
        if not out:
            fail(f"the game ended at '{line}'")
        return json.loads(out)

    def state(self):
        return self.ask("state")

    def end(self):
        self.send("quit")
        self.proc.stdin.close()
        if self.proc.wait(120) != 0:
            fail(f"the game exited {self.proc.returncode}")


game = None


def fail(msg):
    print("FAIL:", msg)
    if game and game.proc.poll() is None:
        game.proc.kill()
    sys.exit(1)


def walk_to(g, goal):
    """d-pad steps until the ring is on the place `goal`."""
    centre = {}
    for tile in g.state()["tiles"]:
        loc = g.ask(f"locate tile {tile[0]} {tile[1]}")
        centre[tuple(tile)] = (loc["x"], loc["y"])
    gx, gy = centre[goal]
    for _ in range(40):
        focus = g.state()["focus"]
        if not focus or "place" not in focus:
            g.send("pad left")  # the first step shows the ring on the board
            continue
        at = tuple(focus["place"])
        if at == goal:
            return
        x, y = centre[at]
        if abs(y - gy) >= ROW:
            g.send("pad up" if gy < y else "pad down")
        else:
            g.send("pad left" if gx < x else "pad right")
    fail(f"the d-pad never brought the ring to {goal}; it is on {g.state()['focus']}")


def main():
    global game
    binary, work = sys.argv[1], sys.argv[2]
    game = g = Game(binary, os.path.join(work, "data"))
    g.send("wait 0.5", "press PolicyAgree", "wait 0.5")

    # The main screen's way to the rules, and B (the back key) closes them.
    g.send("press MainHelp", "wait 0.5")
    if "help" not in g.state()["screens"]:
        fail("the main screen's help button did not open the rules")
    g.send("pad b", "wait 0.5")
    if "help" in g.state()["screens"]:
        fail("B did not close the rules")

    # The tutorial's move, with the d-pad and A.
    g.send("choose Hexagon", "settle")
    walk_to(g, (1, 1))
    g.send("pad a", "frames 20")
    walk_to(g, (1, 4))
    g.send("pad a", "settle")
    s = g.state()
    if [1, 4, 2] not in s["cells"] or s["gameState"] != "IN_GAME":
        fail(f"the tutorial's move did not play: {s['gameState']}, {s['cells']}")

    # Start pauses, B goes back into the game; the left shoulder opens the hammer's window.
    g.send("pad start", "wait 0.5")
    if g.state()["gameState"] != "PAUSED":
        fail("Start did not pause")
    g.send("pad b", "wait 0.8")
    if g.state()["gameState"] != "IN_GAME" or g.state()["screens"] != ["inGameUI"]:
        fail(f"B did not leave the pause: {g.state()['gameState']}, {g.state()['screens']}")
    g.send("pad lb", "wait 0.5")
    if "hammerBonus" not in g.state()["screens"]:
        fail(f"the left shoulder did not open the hammer: {g.state()['screens']}")
    g.send("pad b", "wait 0.8")
    if "hammerBonus" in g.state()["screens"]:
        fail(f"B did not close the hammer's window: {g.state()['screens']}")

    # F1, a real key of the window, opens the rules over the game.
    g.send("window-input on", "frames 2")
    ids = []
    for _ in range(100):
        ids = subprocess.run(["xdotool", "search", "--name", "^Hexmire$"], capture_output=True, text=True).stdout.split()
        if ids:
            break
        time.sleep(0.1)
    if not ids:
        fail("no window")
    # A key sent before the window has the focus is lost; F1 again over the rules changes nothing.
    for n in range(50):
        if n % 10 == 0:
            subprocess.run(["xdotool", "windowfocus", "--sync", ids[0]], check=True)
            subprocess.run(["xdotool", "key", "F1"], check=True)
        g.send("frames 6")
        if "help" in g.state()["screens"]:
            break
        time.sleep(0.1)
    else:
        fail(f"F1 did not open the rules: {g.state()['screens']}")

    g.end()
    print("ok")


main()
