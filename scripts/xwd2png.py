#!/usr/bin/env python3
"""Turns an X server's 24/32-bit ZPixmap dump (xwd -root) into a PNG, standard library only.

    scripts/xwd2png.py in.xwd out.png
"""
import struct
import sys
import zlib


def main(src, dst):
    data = open(src, "rb").read()
    h = struct.unpack(">25I", data[:100])
    header, width, height, bpp, line, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
    order = "little" if h[7] == 0 else "big"  # byte order: 0 is least significant first
    pixels = data[header + ncolors * 12:]
    step = bpp // 8
    rows = []
    for y in range(height):
        row = bytearray(b"\0")
        base = y * line
        for x in range(width):
            v = int.from_bytes(pixels[base + x * step: base + x * step + step], order)
            row += bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255))
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b"")
    open(dst, "wb").write(png)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
