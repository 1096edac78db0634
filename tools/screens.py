#!/usr/bin/env python3
"""Makes the screenshots of docs/screens/: every screen a player meets in a first game.

usage: tools/screens.py HEXMIRE [OUT_DIR] [--window WxH]   (OUT_DIR defaults to docs/screens)

Plays headless through a pipe on a fresh data folder (the same commands the story test uses) and
writes main, tutorial, game, pause, newgame, settings, hammer, shop (opened by an undo the coins
do not cover), help, gameover, highscores, privacy and quit .png at the
reference size of 540 x 960, and tall-game.png: the same game on a tall phone (540 x 1170, 19.5 : 9).
With --window the whole story is laid out for a window of that size instead (to look at every
screen in another shape; the canvas's size is the pictures' size).
"""
import os
import random
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "scripts"))
from storylib import Driver, any_move, play_until_game_over  # noqa: E402


class Enough(Exception):
    """The story has made the pictures asked for: the rest is not played."""


def story(binary, out, window=None, only=None, prefix=""):
    """The first game, laid out for WINDOW (W, H) if given; the pictures named in ONLY (all if
    None), PREFIX before their names."""
    rng = random.Random(11)
    with tempfile.TemporaryDirectory() as data:
        d = Driver([binary, "--headless", "--data-dir", data, "--seed", "21", "--script", "-"])
        left = set(only) if only else None

        def shot(name, wait=0.6):
            d.wait(wait)
            if left is None or name in left:
                d.send(f"screenshot {os.path.join(out, prefix + name + '.png')}")
            if left is not None:
                left.discard(name)
                if not left:
                    raise Enough

        def press(name):
            d.press(name)
            d.wait(0.6)

        def moves(n):
            for _ in range(n):
                m = any_move(d.state(), rng)
                if not m:
                    return
                d.tap("cell", m[0], m[1])
                d.tap("tile", m[2], m[3])
                d.send("settle")

        def play():
            if window:
                d.send(f"window-size {window[0]} {window[1]}")
            d.wait(0.5)
            # The policy itself, inside the game, before the notice is agreed to.
            press("PolicyLink")
            shot("privacy")
            press("PrivacyClose")
            press("PolicyAgree")
            press("Mode_Hexagon")
            d.tap("cell", 1, 1)
            shot("tutorial", 0.3)
            d.tap("tile", 1, 4)
            d.send("settle")
            moves(12)
            d.tap("cell", *next((c[0], c[1]) for c in d.state()["cells"]))
            shot("game", 0.2)
            d.press("Pause")
            shot("pause")
            # New game over a scored game asks first; keep playing, and pause again.
            d.press("NewGame")
            shot("newgame")
            press("NewGameNo")
            d.press("Pause")
            d.wait(0.6)
            d.press("PauseSettings")
            shot("settings")
            d.press("Help")
            shot("help")
            press("PopupClose")
            press("SettingsClose")
            d.send("pref coins 160")
            d.press("Hammer")
            shot("hammer")
            press("PopupClose")
            d.send("pref coins 40")
            press("Undo")
            d.press("BuyUndo")
            shot("shop")
            press("ShopClose")
            press("PopupClose")
            d.send("pref coins 620")
            play_until_game_over(d, rng)
            shot("gameover", 3)
            press("HighScores")
            shot("highscores")
            press("HighScoresClose")
            press("HomeGameOver")
            d.send("state")
            d.proc.stdout.readline()
            shot("main", 0.3)
            d.back()
            shot("quit")

        try:
            play()
        except Enough:
            pass
        d.send("quit")
        code, err = d.finish()
        if code != 0:
            sys.exit(f"the game exited {code}: {err}")


def main():
    args = sys.argv[1:]
    window = None
    if "--window" in args:
        k = args.index("--window")
        window = args[k + 1].split("x")
        del args[k : k + 2]
    binary = args[0]
    out = os.path.abspath(args[1] if len(args) > 1 else os.path.join(here, "..", "docs", "screens"))
    os.makedirs(out, exist_ok=True)
    story(binary, out, window)
    if not window:
        # The same game on a tall phone: the canvas as tall as the screen.
        story(binary, out, (540, 1170), only=["game"], prefix="tall-")
    print("wrote", out)


if __name__ == "__main__":
    main()
