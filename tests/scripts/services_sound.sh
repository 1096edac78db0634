#!/usr/bin/env bash
# The game's sound under Xvfb, written by SDL's disk driver to a file as it plays: the music is
# there from the first second, rises from silence and loops without a click; a merge is heard;
# muting the effects silences them within the fade time; at a game over and at the quit the music
# falls to silence rather than being cut off.
set -u
bin="$1"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIP: xvfb-run is not installed, so there is no display for the sound test"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HEXMIRE_WINDOW=270x480
export SDL_AUDIODRIVER=disk
export LSAN_OPTIONS="suppressions=$here/lsan-window.supp:print_suppressions=0"
PYTHONPATH="$here" xvfb-run -a -n 110 -s "-screen 0 640x640x24 -nolisten tcp" python3 - "$bin" "$work" <<'PY'
import array, json, math, os, subprocess, sys, time
from flowlib import Run, check, crowded_record, near, write_json

bin, work = sys.argv[1], sys.argv[2]
RATE, FRAME = 44100, 2  # what the game opens: 44.1 kHz, 16-bit, mono


class Recorded(Run):
    """One run of the game in a window whose sound goes to a file."""

    def __init__(self, name, prefs):
        self.data = os.path.join(work, name)
        os.makedirs(self.data)
        write_json(os.path.join(self.data, "prefs.json"), prefs)
        self.file = os.path.join(work, name + ".raw")
        env = dict(os.environ, SDL_DISKAUDIOFILE=self.file)
        # The log goes to a file: a pipe nobody reads until the end would fill and stop the game.
        self.log = os.path.join(work, name + ".log")
        with open(self.log, "w") as err:
            self.proc = subprocess.Popen([bin, "--data-dir", self.data, "--seed", "1", "--script", "-"], env=env,
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err, text=True)

    def state(self):
        self.send("state")
        line = self.proc.stdout.readline()
        check(line, "the game ended early: " + open(self.log).read())
        return json.loads(line)

    def now(self):
        """Seconds of sound written so far."""
        return os.path.getsize(self.file) / (RATE * FRAME) if os.path.exists(self.file) else 0.0

    def play_for(self, seconds):
        """Real time passes with frames running, as in the window's own loop."""
        end = time.time() + seconds
        while time.time() < end:
            self.send("frames 1")
            time.sleep(0.03)
        self.state()

    def finish(self):
        asked = time.time()
        self.send("quit")
        self.proc.communicate(timeout=120)
        self.quit_seconds = time.time() - asked
        err = open(self.log).read()
        check(self.proc.returncode == 0, f"exit code {self.proc.returncode}: {err}")
        errors = [l for l in err.splitlines() if l.startswith("error:")]
        check(not errors, "error lines: " + "\n".join(errors))
        with open(self.file, "rb") as f:
            raw = array.array("h", f.read())
        self.samples = [v / 32768 for v in raw]

    def level(self, start, end):
        part = self.samples[int(start * RATE):int(end * RATE)]
        check(part, f"no sound recorded between {start:.2f} s and {end:.2f} s")
        return max(abs(v) for v in part), math.sqrt(sum(v * v for v in part) / len(part))


# Effects: the music is off, so all that sounds is an effect.
fx = Recorded("effects", {"Policy": 1, "MusicOn": 0})
fx.send("choose Hexagon")  # the first run: the tutorial, whose one move merges
fx.play_for(1.0)
before_move = fx.now()
fx.send("move 1 1 1 4")
s = fx.state()
check(s["tutorialProgress"] == 1, "the tutorial's move did not merge")
fx.play_for(1.0)
after_move = fx.now()
fx.send("mute sounds")
muted_at = fx.now()
s = fx.state()
check(s["audio"]["sfx"] > 0, "the effects went silent at once instead of fading")
fx.play_for(0.6)
s = fx.state()
check(s["audio"]["sfx"] == 0 and s["audio"]["music"] == 0, str(s["audio"]))
silent_from = fx.now()
for _ in range(3):
    fx.send("call GameManager.ButtonsSfx")
    fx.play_for(0.2)
fx.play_for(0.4)
silent_to = fx.now()
fx.finish()

peak, rms = fx.level(before_move, after_move)
print(f"merge: peak {peak:.3f}, rms {rms:.4f}")
check(peak > 0.05 and rms > 0.002, "the merge was not heard")
peak, _ = fx.level(silent_from + 0.05, silent_to)
print(f"muted: peak {peak:.5f} ({silent_from - muted_at:.2f} s after muting)")
check(peak < 0.001, f"muted effects still sound (peak {peak:.4f})")

# Music: longer than one loop, the effects muted.
music = Recorded("music", {"Policy": 1, "tutorialProgress": 1, "SfxOn": 0})
music.state()
while music.now() < 34:
    music.play_for(1.0)
music.finish()
peak, rms = music.level(0.05, 1.0)
print(f"first second: peak {peak:.3f}, rms {rms:.4f}")
check(rms > 0.01, "no music in the first second")
# The loop point: no step between samples there is bigger than the biggest anywhere in the
# first loop, where the music runs on by itself.
start = next(k for k, v in enumerate(music.samples) if abs(v) > 0.001)
loop = 32 * RATE
steps = [abs(music.samples[k + 1] - music.samples[k]) for k in range(start, start + loop - 1)]
seam = max(abs(music.samples[k + 1] - music.samples[k]) for k in range(start + loop - 200, start + loop + 200))
print(f"loop point: biggest step {seam:.4f}, within the loop {max(steps):.4f}")
check(seam <= max(steps) * 1.05, "the loop point clicks")
peak, rms = music.level(start / RATE + 31, start / RATE + 33)
check(rms > 0.01, "the music stopped at the loop point")

# The start: from the first sample that is not silence the music rises, it does not step in.
def peak_at(samples, at, length):
    part = samples[max(0, at):max(0, at + length)]
    check(part, f"no sound recorded at sample {at}")
    return max(abs(v) for v in part)

ms = RATE // 1000
first = next(k for k, v in enumerate(music.samples) if v != 0)
full = peak_at(music.samples, first + 300 * ms, 1000 * ms)
opening = peak_at(music.samples, first, 3 * ms)
print(f"start: first 3 ms peak {opening:.4f}, then {full:.3f}")
check(opening < 0.1 * full, "the music steps in at its start instead of rising from silence")
check(peak_at(music.samples, first, 20 * ms) < peak_at(music.samples, first + 150 * ms, 100 * ms),
      "the music does not rise over its first moments")

# The quit: the music falls to silence before the last sample, where it was at full level just before.
last = max(k for k, v in enumerate(music.samples) if abs(v) > 0.001)
tail = len(music.samples) - 1 - last
closing = peak_at(music.samples, last - 5 * ms, 5 * ms)
before = peak_at(music.samples, last - 400 * ms, 200 * ms)
print(f"quit: last 5 ms peak {closing:.4f} against {before:.3f} before, then {tail / RATE * 1000:.0f} ms of "
      f"silence; the game ended {music.quit_seconds:.2f} s after it was asked to quit")
check(closing < 0.2 * before, "the music is cut off at the quit instead of falling silent")

# A game over stops the music: it falls silent there too. One free place; the move that leaves
# its own place free is filled by the spawning, and the board is full.
over = Recorded("over", {"Policy": 1, "tutorialProgress": 1, "SfxOn": 0})
write_json(os.path.join(over.data, "jsonData.txt"), {"Hexagon": crowded_record("Hexagon", 1)})
over.send("choose Hexagon")
s = over.state()
free = {tuple(t) for t in s["tiles"]} - {(c[0], c[1]) for c in s["cells"]}
(fi, fj), = free
ci, cj = next(n for n in near(fi, fj, s["width"], s["height"]) if n not in free and list(n) in s["tiles"])
over.play_for(1.5)
over.send(f"cell {ci} {cj}")
over.send(f"tile {fi} {fj}")
for _ in range(200):
    over.play_for(0.05)
    if over.state()["state"] == "GAME_OVER":
        break
check(over.state()["state"] == "GAME_OVER", "no game over")
over.play_for(0.5)
over.finish()
last = max(k for k, v in enumerate(over.samples) if abs(v) > 0.001)
closing = peak_at(over.samples, last - 5 * ms, 5 * ms)
before = peak_at(over.samples, last - 400 * ms, 200 * ms)
print(f"game over: last 5 ms peak {closing:.4f} against {before:.3f} before")
check(closing < 0.2 * before, "the music is cut off at the game over instead of falling silent")
print("ok")
PY
