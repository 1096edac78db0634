#!/usr/bin/env python3
"""Start-up, memory and idle CPU of a windowed program under a private Xvfb.

usage: tools/perf.py [--runs N] [--idle SECONDS] NAME=COMMAND ...

For each program, each run: start Xvfb's screen afresh, start the program, and watch the screen
(XGetImage of the root window, every millisecond or so). The first painted frame is the first
moment the screen shows the picture it settles on (the picture at 3 s). Resident memory is VmRSS
at 3 s; idle CPU is the process's user+system time over the next SECONDS while nothing happens.
Prints one line per run and the medians.
"""
import argparse
import ctypes
import hashlib
import os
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
    for _ in range(500):
        d = x.XOpenDisplay(display.encode())
        if d:
            return x, d, x.XDefaultRootWindow(d)
        time.sleep(0.01)
    raise SystemExit("cannot reach the X server " + display)


def grab(x, d, root):
    img = x.XGetImage(d, root, 0, 0, W, H, 0xFFFFFFFF, 2)  # ZPixmap
    im = img.contents
    data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
    x.XFree(im.data)
    x.XFree(img)
    return hashlib.blake2b(data, digest_size=16).digest()


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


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
        x, d, root = open_x(display)
        time.sleep(0.5)  # let the server settle before the clock starts
        before = grab(x, d, root)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", NO_AT_BRIDGE="1")
        t0 = time.monotonic()
        proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seen = []  # (time, picture)
        while time.monotonic() - t0 < 3.0:
            t = time.monotonic() - t0  # the picture grabbed was there when the request went out
            h = grab(x, d, root)
            if not seen or seen[-1][1] != h:
                seen.append((t, h))
            time.sleep(0.002)  # leave the server time for the program's own requests
        final = grab(x, d, root)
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
        first = next((t for t, h in seen if h == final and h != before), float("nan"))
        return first * 1000.0, rss, cpu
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
    for name, cmd in progs:  # warm the file cache once
        one_run(cmd, 0.1)
    for k in range(a.runs):
        for name, cmd in progs:
            ff, rss, cpu = one_run(cmd, a.idle)
            results[name].append((ff, rss, cpu))
            print(f"run {k + 1} {name}: first frame {ff:.0f} ms, resident {rss:.1f} MB, idle CPU {cpu:.2f} %", flush=True)
    print()
    med = {}
    for name, rs in results.items():
        med[name] = tuple(statistics.median(v[i] for v in rs) for i in range(3))
        print(f"median {name}: first frame {med[name][0]:.0f} ms, resident {med[name][1]:.1f} MB, idle CPU {med[name][2]:.2f} %")
    if len(progs) == 2:
        (n1, m1), (n2, m2) = med.items()
        print(f"ratio {n1}/{n2}: first frame {m1[0] / m2[0]:.2f}, resident {m1[1] / m2[1]:.2f}")


if __name__ == "__main__":
    sys.exit(main())
