"""Kills the headless game with SIGKILL at random moments while it plays, and checks after every
kill that each file parses, that nothing was set aside as damaged, that the next start works,
and that the board it resumes is one the player had (the last save point's or a later one),
with coins that fit it. A third of the rounds play on with no save point at all: there the
board on disk must be at most the save window (2 s of play) older than the kill.

usage: crash.py BINARY ROUNDS [LANES]"""
import glob
import json
import os
import random
import shutil
import subprocess
import signal
import sys
import tempfile
import threading
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from flowlib import Run, any_move, fail  # noqa: E402

SHAPES = ["Hexagon", "Rectangle", "Square", "Triangle", "Cross", "CustomField_1", "CustomField_2",
          "CustomField_3", "CustomField_4", "CustomField_5", "CustomField_6"]
FILES = ["jsonData.txt", "prefs.json", "tutorial.txt"]
MOST_ONE_MOVE_PAYS = 100  # coins of the longest combo chain a single move could pay
SAVE_WINDOW = 2.0  # seconds of play a kill may lose between save points
# The writer's thread gets this much real time after a hand-over to have it on disk (the game's
# clock outruns the wall's in a script, and a loaded machine's fsync takes a while).
WRITER_SLACK = 2.0


def board_of(s):
    return {"cells": sorted(tuple(c) for c in s["cells"]), "next": list(s["next"]),
            "score": s["score"], "topScore": s["topScore"]}


def board_of_record(r):
    return {"cells": sorted((c.get("i", 0), c.get("j", 0), c.get("v", 0)) for c in r.get("cells", [])),
            "next": list(r.get("next", [])), "score": r.get("score", 0), "topScore": r.get("topScore", 0)}


class Game(Run):
    """A run of the game that a kill may end at any line: the end is no failure here. Its
    lines and standard error are kept for the message of a failure."""

    def __init__(self, binary, data, seed, errors):
        self.sent = []
        self.proc = subprocess.Popen([binary, "--headless", "--data-dir", data, "--seed", str(seed), "--script", "-"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors, text=True)

    def send(self, line):
        self.sent.append(line)
        if line != "state":
            self.unread = True
        super().send(line)

    def state(self):
        self.send("state")
        line = self.proc.stdout.readline()
        if not line:
            raise EOFError
        s = json.loads(line)
        self.unread = False
        return s


class Lane:
    """One data folder, killed again and again; a fresh folder now and then (the first run's
    tutorial gets its kills too)."""

    def __init__(self, binary, lane, rounds, seed):
        self.binary, self.lane, self.rounds = binary, lane, rounds
        self.rng = random.Random(seed)
        self.root = tempfile.mkdtemp(prefix="hexmire-crash-")
        self.data = os.path.join(self.root, "data")
        self.moves = [0]
        self.history = []
        self.fresh()

    def fresh(self):
        shutil.rmtree(self.data, ignore_errors=True)
        os.makedirs(self.data)
        with open(os.path.join(self.data, "prefs.json"), "w") as f:
            json.dump({"Policy": 1}, f)
        # Per mode: the boards the file may hold now (the last confirmed save point's, or later ones).
        self.may_hold = {}
        self.coins = None  # (lowest, highest) the balance on disk may be
        # (wall time of a lost focus, the balance on disk just before it): the writer may not
        # have had its time to write the new one when the kill lands.
        self.handed_coins = None
        # Per mode, the boards seen at rest since the last confirmed save point, with the game's
        # time they were seen at, oldest first; and the game's time last seen before the kill.
        self.at_rest = {}
        self.seen_times = []  # (game time, wall time) of every state read this round
        self.killed_at = None
        self.in_flight = False  # a line was sent whose state was not read before the kill
        self.playing = None
        self.last_seen = None

    def where(self, round_no):
        sent = " | ".join([l for l in getattr(self, "game", None).sent if not l.startswith("frames") and l != "state"][-30:]) if getattr(self, "game", None) else ""
        return (f"lane {self.lane}, round {round_no}, data {self.data}\n  history: " + "\n    ".join(self.history[-4:]) +
                f"\n  last lines sent: {sent}\n  its standard error: {getattr(self, 'last_err', '')}")

    def check_files(self, round_no):
        try:
            with open(os.path.join(self.data, "prefs.json")) as f:
                tp = json.load(f).get("tutorialProgress")
        except Exception:  # noqa: BLE001
            tp = "-"
        try:
            with open(os.path.join(self.data, "jsonData.txt")) as f:
                d = json.load(f)
            recs = {k: (v["score"], v["topScore"], len(v["cells"])) for k, v in d.items()}
        except Exception:  # noqa: BLE001
            recs = "-"
        self.history.append(f"after round {round_no}: tutorialProgress {tp}, {self.last}, records {recs}")
        for name in FILES:
            path = os.path.join(self.data, name)
            if os.path.exists(path):
                try:
                    with open(path, "rb") as f:
                        json.loads(f.read().decode("utf-8"))
                except Exception as e:  # noqa: BLE001
                    fail(f"{self.where(round_no)}: {name} does not parse after a kill: {e}")
        aside = glob.glob(os.path.join(self.data, "*.bad*"))
        if aside:
            fail(f"{self.where(round_no)}: a kill left a damaged file: {aside}")
        saved = {}
        path = os.path.join(self.data, "jsonData.txt")
        if os.path.exists(path):
            with open(path) as f:
                saved = json.load(f)
        for key, boards in self.may_hold.items():
            if key not in saved:
                if None in boards:
                    continue
                fail(f"{self.where(round_no)}: the saved game of {key} is gone")
            on_disk = board_of_record(saved[key])
            # The line in flight at the kill may have settled a board and saved it before its
            # state was read: a board never seen, but no older than the last one seen.
            unseen_but_later = (self.in_flight and key == self.playing and self.last_seen is not None
                                and on_disk["topScore"] >= self.last_seen["topScore"])
            if on_disk not in boards and unseen_but_later:
                boards.append(on_disk)  # the player had it, in the line the kill cut short
            if on_disk not in boards:
                fail(f"{self.where(round_no)}: the saved {key} board is none the player had:\n"
                     f"  file: {board_of_record(saved[key])}\n  had: {boards}")
            self.check_age(round_no, key, board_of_record(saved[key]))
        if self.coins is not None:
            with open(os.path.join(self.data, "prefs.json")) as f:
                coins = json.load(f).get("coins", 0)
            low, high = self.coins
            handed = self.handed_coins
            still_old = (handed is not None and coins == handed[1] and self.killed_at is not None
                         and self.killed_at - handed[0] <= WRITER_SLACK)
            if not low <= coins <= high and not still_old:
                fail(f"{self.where(round_no)}: {coins} coins on disk, the player had {low} to {high}")
        return saved

    def check_age(self, round_no, key, on_disk):
        """The board on disk is no older than the last board at rest that the game had to hand
        over (a save window after it was seen) while the writer still had time to write it."""
        # The game's times are those of this round's process, which played one mode.
        seen = self.at_rest.get(key, []) if key == self.playing else []
        if not seen or self.killed_at is None:
            return
        wall_ok = [t for t, w in self.seen_times if w <= self.killed_at - WRITER_SLACK]
        if not wall_ok:
            return
        handed_by = max(wall_ok)
        due = [k for k, (t, _) in enumerate(seen) if t + SAVE_WINDOW <= handed_by]
        if not due:
            return
        newest_due = due[-1]
        held = [k for k, (_, b) in enumerate(seen) if b == on_disk]
        if held and held[-1] < newest_due:
            fail(f"{self.where(round_no)}: the saved {key} board is older than the save window allows:\n"
                 f"  file: {on_disk}\n  due by {handed_by:.2f} s of play: {seen[newest_due]}")

    def note(self, key, s):
        """Keeps the game's time, and the board when it is at rest."""
        self.seen_times.append((s.get("time", 0), time.time()))
        self.playing, self.last_seen = key, board_of(s)
        if s.get("state") == "IN_GAME" and not (s.get("moving") or s.get("combining") or s.get("spawning")):
            self.at_rest.setdefault(key, []).append((s["time"], board_of(s)))
            self.may_hold.setdefault(key, [None]).append(board_of(s))

    def coins_on_disk(self):
        try:
            with open(os.path.join(self.data, "prefs.json")) as f:
                return json.load(f).get("coins", 0)
        except (OSError, ValueError):
            return 0

    def on_disk(self, key):
        """The board the saved-game file holds for the mode now, or None."""
        try:
            with open(os.path.join(self.data, "jsonData.txt")) as f:
                record = json.load(f).get(key)
        except FileNotFoundError:
            return None
        return board_of_record(record) if record is not None else None

    def play(self, round_no, moves):
        rng = self.rng
        self.last = "killed at start"
        errors = open(os.path.join(self.root, "game.err"), "w")
        game = Game(self.binary, self.data, rng.randrange(1 << 30), errors)
        self.game = game
        # Any moment of play; one kill in eight during the start; and one in three within a few
        # milliseconds of a save point, where the writes are.
        kind = rng.random()
        delay = rng.uniform(0.0, 0.4) if kind < 0.125 else rng.uniform(0.3, 2.5)
        self.seen_times, self.killed_at = [], None

        def kill():
            self.killed_at = time.time()
            game.proc.send_signal(signal.SIGKILL)

        killer = threading.Timer(delay, kill)
        near_save = rng.randrange(1, 4) if kind > 0.66 else 0
        if near_save:
            killer = threading.Timer(10.0, kill)
        # A long run of play with no save point, killed late.
        no_save_point = not near_save and rng.random() < 0.5
        if no_save_point:
            killer = threading.Timer(rng.uniform(1.5, 4.0), kill)
        killer.start()
        try:
            s = game.state()
            shape = rng.choice(SHAPES)
            game.send(f"choose {shape}")
            s = game.state()
            if s.get("gameState") == "TUTORIAL" or s.get("state") == "TUTORIAL":
                game.send("move 1 1 1 4")
                s = game.state()
            key = s.get("key", shape)
            self.last = f"played {key} from {s.get('state')}" + (", no save point" if no_save_point else "")
            seen = [s["coins"]]
            # What the file holds until the game writes this board: the board before, or later ones.
            if key not in self.may_hold:
                self.may_hold[key] = [self.on_disk(key)]
            self.at_rest = {key: []}
            self.note(key, s)

            def in_flight(spends):
                # What is sent next may pay (a merge, a count-up) or spend before its state is read,
                # and the kill can land in between.
                low, high = min(seen), max(seen)
                price = max(s.get("hammerPrice", 0), s.get("undoPrice", 0)) if spends else 0
                self.coins = (low - price, high + MOST_ONE_MOVE_PAYS)

            while True:
                state = s.get("state")
                r = rng.random()
                if state == "GAME_OVER":
                    in_flight(True)
                    game.send(rng.choice(["call GameManager.SecondChance", "call GameManager.Restart"]))
                    game.send("settle")
                elif state != "IN_GAME" or r < 0.1:
                    in_flight(False)
                    game.send("frames " + str(rng.randrange(1, 30)))
                elif r < 0.3 and not no_save_point:
                    # A save point: the board at rest, then the focus leaves or the app is paused.
                    in_flight(False)
                    game.send("settle")
                    s = game.state()
                    if key not in self.may_hold:
                        # Until this save is confirmed the file may still hold what it held.
                        self.may_hold[key] = [self.on_disk(key)]
                    self.may_hold[key].append(board_of(s))
                    suspend = rng.random() < 0.5
                    if not suspend:
                        self.handed_coins = (time.time(), self.coins_on_disk())
                    game.send("suspend\nresume-app" if suspend else "focus 0\nfocus 1")
                    near_save -= 1
                    if near_save == 0:
                        killer.cancel()
                        killer = threading.Timer(rng.uniform(0.0, 0.02), kill)
                        killer.start()
                    s = game.state()
                    self.at_rest[key] = [(s["time"], board_of(s))]
                    if suspend:
                        # Confirmed: a suspend returns once the save is on the disk, so from now
                        # on the file holds this board or a later one.
                        self.may_hold[key] = [board_of(s)]
                        seen = [s["coins"]]
                        self.coins = (s["coins"], s["coins"])
                        self.handed_coins = None
                        continue
                    # A lost focus hands the save to the writer and goes on: until the writer has
                    # had its time (check_age), the file may still hold what it held.
                    seen.append(s["coins"])
                    self.coins = (min(seen), max(seen))
                    continue
                elif r < 0.36:
                    in_flight(True)
                    game.send(rng.choice(["call CommandHandler.Clear", "call CommandHandler.UndoTurn"]))
                    game.send("settle")
                elif s.get("screens", ["inGameUI"]) != ["inGameUI"]:
                    # A pop-up over the board (a tip, an offer): the back key closes it.
                    game.send("back")
                    game.send("frames 10")
                else:
                    # Cells can be tapped only at rest.
                    in_flight(False)
                    game.send("settle")
                    s = game.state()
                    m = any_move(s, rng)
                    if m is None:
                        game.send("frames 10")
                    else:
                        i, j, k, l = m
                        game.send(f"move {i} {j} {k} {l}")
                        moves[0] += 1
                s = game.state()
                self.note(key, s)
                seen.append(s["coins"])
                low, high = min(seen), max(seen)
                # A purchase or a merge in flight when the kill lands moves the balance beyond what
                # was seen, by a price or by what one move pays.
                self.coins = (low - max(s.get("hammerPrice", 0), s.get("undoPrice", 0)), high + MOST_ONE_MOVE_PAYS)
        except (EOFError, BrokenPipeError, ValueError, OSError):
            pass
        self.in_flight = getattr(game, "unread", False)
        killer.cancel()
        if game.proc.poll() is None:
            kill()
        game.proc.communicate(timeout=60)
        errors.close()
        with open(os.path.join(self.root, "game.err")) as f:
            err = f.read()
        self.last_err = err[-3000:]
        if game.proc.returncode != -signal.SIGKILL:
            fail(f"{self.where(round_no)}: the game ended by itself ({game.proc.returncode}): {err[-2000:]}")

    def resume(self, round_no, saved):
        """The next start works, and shows the board the file holds."""
        errors = open(os.path.join(self.root, "resume.err"), "w")
        game = Game(self.binary, self.data, 7, errors)
        try:
            s = game.state()
            if saved:
                key = self.rng.choice(sorted(saved))
                game.send(f"choose {key}")
                s = game.state()
                if s.get("state") != "TUTORIAL" and key in self.may_hold:
                    got = board_of(s)
                    want = board_of_record(saved[key])
                    # A full board resumes into its game over; a board without next cells starts anew.
                    if want["next"] and want["cells"] and got["cells"] != want["cells"]:
                        fail(f"{self.where(round_no)}: the next start shows another {key} board:\n"
                             f"  shown: {got}\n  file: {want}")
            game.send("quit")
            game.proc.communicate(timeout=120)
        except (EOFError, BrokenPipeError):
            game.proc.communicate(timeout=120)
        errors.close()
        with open(os.path.join(self.root, "resume.err")) as f:
            err = f.read()
        if game.proc.returncode not in (0,) and not err:
            fail(f"{self.where(round_no)}: the next start failed")
        if game.proc.returncode != 0:
            fail(f"{self.where(round_no)}: the next start exited {game.proc.returncode}: {err[-2000:]}")
        errors = [l for l in err.splitlines() if l.startswith("error")]
        if errors:
            fail(f"{self.where(round_no)}: the next start logged errors: {errors[:5]}")
        # The quit saved what the start read: the file is consistent again.
        self.may_hold = {}
        self.at_rest = {}
        self.coins = None
        self.handed_coins = None

    def run(self):
        for round_no in range(1, self.rounds + 1):
            if round_no % 25 == 1:
                self.fresh()
            self.play(round_no, self.moves)
            saved = self.check_files(round_no)
            if self.rng.random() < 0.3:
                self.resume(round_no, saved)
        shutil.rmtree(self.root, ignore_errors=True)
        return self.rounds, self.moves[0]


def main():
    binary, rounds = sys.argv[1], int(sys.argv[2])
    lanes = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    per = [rounds // lanes + (1 if k < rounds % lanes else 0) for k in range(lanes)]
    started = time.time()
    with ThreadPoolExecutor(lanes) as pool:
        results = list(pool.map(lambda k: Lane(binary, k, per[k], 1000 + k).run(), range(lanes)))
    kills, moves = sum(r[0] for r in results), sum(r[1] for r in results)
    if moves < kills:
        fail(f"only {moves} moves in {kills} rounds: the kills did not land in play")
    print(f"ok: {kills} kills after {moves} moves in {time.time() - started:.0f} s")


if __name__ == "__main__":
    main()
