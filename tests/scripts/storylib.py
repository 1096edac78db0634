"""The whole story of a first game, as a new player plays it, for two drivers: one that presses
buttons through the script commands (headless) and one that clicks the pixels of the window."""
import json
import random
import subprocess

from flowlib import Run, check, fail


def any_move(s, rng):
    return Run.any_move(None, s, rng)


class Driver:
    """The game through a pipe; presses go through `press` and `back`, taps through `cell`/`tile`."""

    def __init__(self, argv):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def ask(self, line):
        self.send(line)
        out = self.proc.stdout.readline()
        if not out:
            fail(f"no answer to '{line}': {self.proc.stderr.read()}")
        return json.loads(out)

    def state(self):
        return self.ask("state")

    def press(self, name):
        self.send(f"press {name}")

    def back(self):
        self.send("back")

    def tap(self, kind, i, j):
        self.send(f"{kind} {i} {j}")

    def wait(self, seconds):
        self.send(f"wait {seconds}")

    def finish(self):
        out, err = self.proc.communicate(timeout=300)
        return self.proc.returncode, err


class Clicks(Driver):
    """The same game in a window: every press and tap is a click on the pixels where the button
    is drawn, and the back key is the Escape key."""

    def __init__(self, argv, window):
        super().__init__(argv)
        self.window = window
        self.send("window-input on")

    def click(self, where):
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(round(where["x"])),
                        str(round(where["y"])), "click", "1"], check=True)
        # The click reaches the game in the next frames.
        self.send("frames 6")

    def press(self, name):
        self.click(self.ask(f"locate {name}"))

    def back(self):
        subprocess.run(["xdotool", "key", "--window", self.window, "Escape"], check=True)
        self.send("frames 6")

    def tap(self, kind, i, j):
        self.click(self.ask(f"locate {kind} {i} {j}"))


def screens(s):
    return set(s["screens"])


def play_until_game_over(d, rng, limit=400):
    """Moves with a way, until the board is full and the game-over screen is up."""
    for _ in range(limit):
        s = d.state()
        if s["state"] == "GAME_OVER":
            return s
        move = any_move(s, rng)
        if move is None:
            d.wait(2)
            continue
        i, j, k, l = move
        d.tap("cell", i, j)
        d.tap("tile", k, l)
        d.send("settle")
    fail("no game over after %d moves" % limit)


def story(d):
    rng = random.Random(4)
    d.wait(0.5)
    s = d.state()
    check(s["state"] == "MAIN_MENU" and "policy" in screens(s), f"first start: {s['screens']}")
    check("Mode_Hexagon" not in s["tappable"], "the notice covers the modes")
    d.press("PolicyAgree")
    d.wait(0.5)
    s = d.state()
    check(s["prefs"]["Policy"] == 1 and "policy" not in screens(s), "agreed")
    check("Pause" not in s["tappable"] and "Hammer" not in s["tappable"], "in-game buttons on the main screen")

    # The tutorial: the first hint, the cell, the second hint, the place.
    d.press("Mode_Hexagon")
    d.wait(0.5)
    s = d.state()
    check(s["state"] == "TUTORIAL" and "tutorial_1" in screens(s), f"tutorial: {s['state']} {s['screens']}")
    d.tap("cell", 1, 1)
    d.wait(0.2)
    s = d.state()
    check("tutorial_2" in screens(s) and "tutorial_1" not in screens(s), f"second hint: {s['screens']}")
    d.tap("tile", 1, 4)
    d.send("settle")
    s = d.state()
    check(s["state"] == "IN_GAME" and s["tutorialProgress"] == 1, f"after the guided move: {s['state']}")
    check({"Pause", "Hammer", "Undo"} <= set(s["tappable"]), f"in-game buttons: {s['tappable']}")

    # Pause and resume.
    d.press("Pause")
    d.wait(0.5)
    s = d.state()
    check(s["state"] == "PAUSED" and "pauseMenu" in screens(s), f"pause: {s['state']}")
    d.press("Resume")
    d.wait(0.5)
    s = d.state()
    check(s["state"] == "IN_GAME" and "pauseMenu" not in screens(s), f"resume: {s['state']}")

    # A hammer bought.
    d.send("pref coins 150")
    d.press("Hammer")
    d.wait(0.5)
    s = d.state()
    check("hammerBonus" in screens(s) and s["texts"].get("HammerPrice") == "100", f"hammer window: {s['texts']}")
    d.press("BuyHammer")
    d.wait(1)
    d.send("settle")
    s = d.state()
    check(s["coins"] == 50 and s["hammerPrice"] == 200 and "hammerBonus" not in screens(s), f"hammer: {s['coins']}")

    # An undo bought, after a move.
    play_one(d, rng)
    d.press("Undo")
    d.wait(0.5)
    s = d.state()
    check("undoBonus" in screens(s) and s["texts"].get("UndoPrice") == "50", f"undo window: {s['texts']}")
    undo = s["undo"]
    d.press("BuyUndo")
    d.wait(0.5)
    d.send("settle")
    s = d.state()
    check(s["coins"] == 0 and s["undo"] == undo - 1 and "undoBonus" not in screens(s), f"undo: {s['coins']}")

    # Not enough coins: the shop, and closing it brings the hammer window back.
    d.press("Hammer")
    d.wait(0.5)
    d.press("BuyHammer")
    d.wait(0.5)
    s = d.state()
    check(s["state"] == "SHOP" and "shop" in screens(s) and s["coins"] == 0, f"shop: {s['state']} {s['screens']}")
    check(s["texts"].get("NotEnoughCoins") == "Not enough coins: the hammer costs 200", f"shop: {s['texts']}")
    d.press("ShopClose")
    d.wait(0.8)
    s = d.state()
    check(s["state"] == "IN_GAME" and "hammerBonus" in screens(s), f"after the shop: {s['state']} {s['screens']}")
    d.press("PopupClose")
    d.wait(0.5)
    check("hammerBonus" not in screens(d.state()), "the hammer window closed")

    # Game over, and a second chance for coins.
    play_until_game_over(d, rng)
    d.wait(2.5)
    s = d.state()
    check("gameOverScreen" in screens(s) and s["texts"].get("GameOverTitle") in ("NEW BEST!", "AWESOME!"),
          f"game over: {s['texts']}")
    check(s["texts"].get("GameOverScore") == str(s["score"]), f"the score counted up: {s['texts']}")
    check("ContinueForCoins" in s["tappable"], f"continue offer: {s['tappable']}")
    d.send("pref coins 500")
    d.press("ContinueForCoins")
    d.wait(0.5)
    s = d.state()
    check(s["state"] == "IN_GAME" and s["coins"] == 0 and s["continueCounter"] == 1, f"second chance: {s['state']}")

    # Over again; restart; home; quit.
    play_until_game_over(d, rng)
    d.wait(2.5)
    d.press("Restart")
    d.wait(0.5)
    d.send("settle")
    s = d.state()
    check(s["state"] == "IN_GAME" and s["score"] == 0 and s["cellsOnField"] < s["fieldCells"], f"restart: {s['state']}")
    d.press("Pause")
    d.wait(0.5)
    d.press("Home")
    d.wait(0.5)
    s = d.state()
    check(s["state"] == "MAIN_MENU" and screens(s) == {"mainScreen"}, f"home: {s['screens']}")
    d.back()
    d.wait(0.5)
    s = d.state()
    check("quitRequest" in screens(s), f"quit request: {s['screens']}")
    d.press("QuitYes")
    d.send("frames 2")
    code, err = d.finish()
    check(code == 0, f"exit {code}: {err}")
    errors = [l for l in err.splitlines() if "error" in l.lower()]
    check(not errors, "error lines: " + "\n".join(errors))


def play_one(d, rng):
    move = any_move(d.state(), rng)
    check(move is not None, "no move")
    i, j, k, l = move
    d.tap("cell", i, j)
    d.tap("tile", k, l)
    d.send("settle")
