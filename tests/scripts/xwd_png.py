#!/usr/bin/env python3
"""Turns a 24/32-bit ZPixmap XWD dump (`xwd -id WINDOW`) into an RGB PNG, with zlib alone.

usage: xwd_png.py IN.xwd OUT.png
"""
import struct
import sys
import zlib


def read_xwd(path):
    with open(path, "rb") as f:
        d = f.read()
    h = struct.unpack(">25I", d[:100])
    header_size, width, height, byte_order, bpp, bpl, ncolors = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
    # The server may hand out either packing for a depth-24 window.
    if bpp not in (24, 32):
        raise SystemExit(f"{path}: {bpp} bits per pixel, expected 24 or 32")
    step = bpp // 8
    off = header_size + ncolors * 12
    rows = []
    for y in range(height):
        line = d[off + y * bpl:off + y * bpl + width * step]
        px = bytearray(width * 3)
        # Least significant byte first is B G R (X); the other order (X) R G B.
        r, g, b = (2, 1, 0) if byte_order == 0 else (step - 3, step - 2, step - 1)
        px[0::3], px[1::3], px[2::3] = line[r::step], line[g::step], line[b::step]
        rows.append(bytes(px))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png(sys.argv[2], *read_xwd(sys.argv[1]))
