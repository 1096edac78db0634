#!/usr/bin/env python3
"""Start-up, memory and idle CPU of a windowed program under a private Xvfb.

usage: tools/perf.py [--runs N] [--idle SECONDS] NAME=COMMAND ...   (the last one is the reference)

For each program, each run: start a private Xvfb afresh, start the program, and watch the screen:
the X server reports every change of the screen (the DAMAGE extension), and each change is
grabbed (XGetImage of the root window) as it comes, so the watching costs the server nothing in
between. The first painted frame is the first moment the screen shows a painted picture: at
least 32 distinct colours, where a window that is mapped but not yet drawn shows one or two. Its
CPU time is what the program's threads had run when that change was reported (the scheduler's
own count, in nanoseconds, of every thread then alive). Resident memory is VmRSS at 3 s; idle CPU
is the process's user+system time over the next SECONDS while nothing happens. Prints one line
per run and the medians, the CPU figure's lowest and highest beside its median.
"""
import argparse
import ctypes
import hashlib
import os
import select
import shlex
import signal
import statistics
import subprocess
import sys
import time

W, H = 800, 1000


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def open_x(display):
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    for _ in range(500):
        d = x.XOpenDisplay(display.encode())
        if d:
            return x, d, x.XDefaultRootWindow(d)
        time.sleep(0.01)
    return None


def watch_damage(x, d, root):
    xd = ctypes.CDLL("libXdamage.so.1")
    ev, er = ctypes.c_int(), ctypes.c_int()
    if not xd.XDamageQueryExtension(ctypes.c_void_p(d), ctypes.byref(ev), ctypes.byref(er)):
        raise SystemExit("the X server has no DAMAGE extension")
    xd.XDamageCreate.restype = ctypes.c_ulong
    xd.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    xd.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    damage = xd.XDamageCreate(d, root, 3)  # XDamageReportNonEmpty
    x.XFlush(d)
    return xd, damage, ev.value


def drain(x, d, xd, damage, event_base):
    """True if the screen changed since the last call."""
    changed = False
    buf = ctypes.create_string_buffer(192)
    while x.XPending(d):
        x.XNextEvent(d, buf)
        if ctypes.c_int.from_buffer(buf).value == event_base:  # XDamageNotify
            changed = True
    if changed:
        xd.XDamageSubtract(d, damage, 0, 0)
        x.XFlush(d)
    return changed


def grab(x, d, root):
    img = x.XGetImage(d, root, 0, 0, W, H, 0xFFFFFFFF, 2)  # ZPixmap
    im = img.contents
    data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    x.XFree(im.data)
    x.XFree(img)
    colours = len({data[k:k + 3] for k in range(0, len(data) - 3, 4 * 7)})  # every 7th pixel
    return hashlib.blake2b(data, digest_size=16).digest(), colours


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def run_ms(pid):
    """CPU time so far of the process's threads still alive, in milliseconds."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass  # a thread that ended meanwhile
    except OSError:
        return float("nan")
    return total / 1e6


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def one_run(cmd, idle):
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", f"{W}x{H}x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    display = ":" + os.read(r, 64).decode().strip()
    os.close(r)
    try:
        conn = open_x(display)
        if conn is None:
            return None
        x, d, root = conn
        xd, damage, event_base = watch_damage(x, d, root)
        time.sleep(0.5)  # let the server settle before the clock starts
        drain(x, d, xd, damage, event_base)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", NO_AT_BRIDGE="1")
        t0 = time.monotonic()
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seen = []  # (time, picture)
        fd = x.XConnectionNumber(d)
        while time.monotonic() - t0 < 3.0:
            select.select([fd], [], [], 0.05)
            if drain(x, d, xd, damage, event_base):
                t = time.monotonic() - t0  # the picture grabbed now was there when it was told
                cpu_then = run_ms(proc.pid)
                h = grab(x, d, root)
                if not seen or seen[-1][1] != h:
                    seen.append((t, h, cpu_then))
        rss = rss_mb(proc.pid)
        c0 = cpu_ticks(proc.pid)
        time.sleep(idle)
        c1 = cpu_ticks(proc.pid)
        cpu = 100.0 * (c1 - c0) / os.sysconf("SC_CLK_TCK") / idle
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        first, first_cpu = next(((t, c) for t, (h, colours), c in seen if colours >= 32),
                                (float("nan"), float("nan")))
        return first * 1000.0, rss, cpu, first_cpu
    finally:
        xvfb.terminate()
        xvfb.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--idle", type=float, default=10.0)
    ap.add_argument("programs", nargs="+", help="NAME=COMMAND")
    a = ap.parse_args()
    progs = [(p.split("=", 1)[0], shlex.split(p.split("=", 1)[1])) for p in a.programs]
    results = {name: [] for name, _ in progs}
    def run(cmd, idle):
        for _ in range(5):  # a display that could not be reached is tried again
            r = one_run(cmd, idle)
            if r is not None:
                return r
        raise SystemExit("cannot start Xvfb")

    for name, cmd in progs:  # warm the file cache once
        run(cmd, 0.1)
    for k in range(a.runs):
        for name, cmd in progs:
            ff, rss, cpu, ffcpu = run(cmd, a.idle)
            results[name].append((ff, rss, cpu, ffcpu))
            print(f"run {k + 1} {name}: first frame {ff:.0f} ms (CPU {ffcpu:.0f} ms), resident {rss:.1f} MB, "
                  f"idle CPU {cpu:.2f} %", flush=True)
    print()
    med = {}
    for name, rs in results.items():
        med[name] = tuple(statistics.median(v[i] for v in rs) for i in range(4))
        lo, hi = min(v[3] for v in rs), max(v[3] for v in rs)  # the spread of the CPU figure
        print(f"median {name}: first frame {med[name][0]:.0f} ms (CPU {med[name][3]:.0f} ms, "
              f"{lo:.0f} to {hi:.0f}), resident {med[name][1]:.1f} MB, idle CPU {med[name][2]:.2f} %")
    if len(progs) >= 2:
        (n2, m2) = list(med.items())[-1]  # the last program is the reference
        for n1, m1 in list(med.items())[:-1]:
            print(f"ratio {n1}/{n2}: first frame {m1[0] / m2[0]:.2f} (CPU {m1[3] / m2[3]:.2f}), "
                  f"resident {m1[1] / m2[1]:.2f}")


if __name__ == "__main__":
    sys.exit(main())
