#!/usr/bin/env python3
"""Draws the pictures of the UI gallery scene (assets/Resources/UIGallery/*.png).

Plain Python (zlib and struct only): shapes are drawn from distance functions with a
one-pixel soft edge. Run from anywhere; it rewrites the files.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources", "UIGallery")


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):  # top row first
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x + 0.5, height - y - 0.5)  # y up, pixel centres
            rows += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(round(v * 255))))


def coverage(d):
    """Distance to the edge (negative inside) to coverage, a pixel of soft edge."""
    return max(0.0, min(1.0, 0.5 - d))


def rounded_box(x, y, w, h, radius):
    """Signed distance to a rounded rectangle centred in a w x h picture."""
    qx = abs(x - w / 2) - (w / 2 - radius)
    qy = abs(y - h / 2) - (h / 2 - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def over(top, bottom):
    """`top` (rgb, a) over `bottom` (rgb, a), straight alpha."""
    (tr, tg, tb), ta = top
    (br, bg, bb), ba = bottom
    a = ta + ba * (1 - ta)
    if a <= 0:
        return (0, 0, 0), 0
    mix = lambda t, b: (t * ta + b * ba * (1 - ta)) / a
    return (mix(tr, br), mix(tg, bg), mix(tb, bb)), a


def button(name, fill, rim, w=192, h=72):
    def pixel(x, y):
        d = rounded_box(x, y, w, h, 24)
        body = (fill, coverage(d + 4))
        edge = (rim, coverage(d))
        (r, g, b), a = over(body, edge)
        # A light band across the top half.
        if y > h * 0.55 and d < -4:
            r, g, b = (r + (1 - r) * 0.12, g + (1 - g) * 0.12, b + (1 - b) * 0.12)
        return r, g, b, a

    write_png(os.path.join(OUT, name + ".png"), w, h, pixel)


def main():
    os.makedirs(OUT, exist_ok=True)
    button("button_normal", (0.25, 0.55, 0.95), (0.10, 0.30, 0.65))
    button("button_highlighted", (0.40, 0.68, 1.00), (0.10, 0.30, 0.65))
    button("button_pressed", (0.12, 0.38, 0.75), (0.05, 0.20, 0.50))
    button("button_selected", (0.25, 0.55, 0.95), (1.00, 0.80, 0.10))
    button("button_disabled", (0.70, 0.72, 0.75), (0.50, 0.52, 0.55))

    # A panel to slice: 64 x 64 with 20-pixel corners.
    def panel(x, y):
        d = rounded_box(x, y, 64, 64, 20)
        (r, g, b), a = over(((1.0, 0.98, 0.92), coverage(d + 4)), ((0.85, 0.55, 0.20), coverage(d)))
        return r, g, b, a

    write_png(os.path.join(OUT, "panel.png"), 64, 64, panel)

    def checkbox(x, y):
        d = rounded_box(x, y, 48, 48, 10)
        (r, g, b), a = over(((1, 1, 1), coverage(d + 4)), ((0.30, 0.30, 0.35), coverage(d)))
        return r, g, b, a

    write_png(os.path.join(OUT, "checkbox.png"), 48, 48, checkbox)

    def checkmark(x, y):
        # Two strokes of a tick.
        def segment(px, py, ax, ay, bx, by):
            vx, vy = bx - ax, by - ay
            t = max(0, min(1, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
            return math.hypot(px - ax - vx * t, py - ay - vy * t)

        d = min(segment(x, y, 10, 24, 20, 13), segment(x, y, 20, 13, 38, 36)) - 4
        return 0.15, 0.65, 0.25, coverage(d)

    write_png(os.path.join(OUT, "checkmark.png"), 48, 48, checkmark)

    def ring(x, y):
        d = math.hypot(x - 20, y - 20)
        (r, g, b), a = over(((1, 1, 1), coverage(d - 15)), ((0.30, 0.30, 0.35), coverage(d - 19)))
        return r, g, b, a

    write_png(os.path.join(OUT, "radio.png"), 40, 40, ring)

    def dot(x, y):
        return 0.95, 0.45, 0.15, coverage(math.hypot(x - 20, y - 20) - 9)

    write_png(os.path.join(OUT, "radio_dot.png"), 40, 40, dot)

    def track(x, y):
        return 0.80, 0.82, 0.86, coverage(rounded_box(x, y, 64, 16, 8))

    write_png(os.path.join(OUT, "slider_track.png"), 64, 16, track)

    def fill(x, y):
        return 0.20, 0.70, 0.35, coverage(rounded_box(x, y, 64, 16, 8))

    write_png(os.path.join(OUT, "slider_fill.png"), 64, 16, fill)

    def handle(x, y):
        d = math.hypot(x - 24, y - 24)
        (r, g, b), a = over(((1, 1, 1), coverage(d - 17)), ((0.20, 0.50, 0.30), coverage(d - 22)))
        return r, g, b, a

    write_png(os.path.join(OUT, "slider_handle.png"), 48, 48, handle)

    # A wide leaf, twice as wide as high, for the kept proportions.
    def leaf(x, y):
        nx, ny = (x - 64) / 60, (y - 32) / 28
        d = (math.hypot(nx, ny) - 1) * 28
        shade = 0.55 + 0.35 * (x / 128)
        vein = abs(y - 32) < 1.5 and 10 < x < 118
        return (0.95 if vein else 0.20), (0.95 if vein else shade), (0.85 if vein else 0.25), coverage(d)

    write_png(os.path.join(OUT, "leaf.png"), 128, 64, leaf)

    # A bar that runs from yellow to red, for the filled image.
    def bar(x, y):
        t = x / 256
        return 1.0, 0.85 - 0.6 * t, 0.20, coverage(rounded_box(x, y, 256, 32, 12))

    write_png(os.path.join(OUT, "bar.png"), 256, 32, bar)


if __name__ == "__main__":
    main()
