#!/usr/bin/env python3
"""Draws the brand strip's bitmaps (logo and three icons at five DPI levels)
into resources/ as 24-bit BMP files (image resources by number). Run from the source root."""
import math
import struct

SCALES = [1.0, 1.25, 1.5, 1.75, 2.0]
WHITE = (255, 255, 255)

# 5 x 7 capitals for the logo's word mark.
FONT = {
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'W': ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
}


def write_bmp(path, w, h, pixel):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - w * 3)
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def render(w, h, shapes, ss=3):
    """shapes: list of (inside(u, v) -> bool, colour) in unit coordinates
    (u = x / w, v = y / h); later shapes cover earlier ones."""
    def pixel(x, y):
        acc = [0.0, 0.0, 0.0]
        for sy in range(ss):
            for sx in range(ss):
                u = (x + (sx + 0.5) / ss) / w
                v = (y + (sy + 0.5) / ss) / h
                c = WHITE
                for inside, colour in shapes:
                    if inside(u, v):
                        c = colour(u, v) if callable(colour) else colour
                for i in range(3):
                    acc[i] += c[i]
        n = ss * ss
        return tuple(int(a / n + 0.5) for a in acc)
    return pixel


def circle(cx, cy, r, aspect=1.0):
    return lambda u, v: (u - cx) ** 2 + ((v - cy) / aspect) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def ring(cx, cy, r0, r1):
    return lambda u, v: r0 * r0 <= (u - cx) ** 2 + (v - cy) ** 2 <= r1 * r1


def text_mask(word, x0, y0, cell_w, cell_h):
    def inside(u, v):
        i = int((u - x0) / (cell_w * 6))
        if i < 0 or i >= len(word):
            return False
        cx = (u - x0) / cell_w - i * 6
        cy = (v - y0) / cell_h
        if cx < 0 or cx >= 5 or cy < 0 or cy >= 7:
            return False
        return FONT[word[i]][int(cy)][int(cx)] == "1"
    return inside


def logo_shapes():
    # Aspect 3:1 (210 x 70). A mountain over mist on the left, a word mark on the right.
    def badge(u, v):
        return circle(0.15, 0.5, 0.135, 3.0)(u, v)
    def gradient(u, v):
        t = v
        return (int(40 + 30 * t), int(120 + 60 * t), int(220 - 20 * t))
    def mountain(u, v):
        return v >= 0.30 + abs(u - 0.15) * 2.6 and v <= 0.62 and badge(u, v)
    def mist(u, v):
        return badge(u, v) and any(abs(v - (0.70 + k * 0.1) - 0.02 * math.sin(u * 60)) < 0.025 for k in range(2))
    shapes = [(badge, gradient), (mountain, WHITE), (mist, (220, 235, 255))]
    shapes.append((text_mask("CENWU", 0.33, 0.22, 0.0205, 0.055), (40, 90, 180)))
    shapes.append((rect(0.33, 0.68, 0.93, 0.70), (255, 136, 0)))
    shapes.append((text_mask("LUHE", 0.33, 0.76, 0.011, 0.022), (120, 120, 120)))
    return shapes


def help_shapes():
    q = "01110 10001 00001 00010 00100 00000 00100".split()
    def mark(u, v):
        cx = (u - 0.5) / 0.06 + 2.5
        cy = (v - 0.5) / 0.06 + 3.5
        return 0 <= cx < 5 and 0 <= cy < 7 and q[int(cy)][int(cx)] == "1"
    return [(circle(0.5, 0.5, 0.30), (25, 160, 80)), (mark, WHITE)]


def home_shapes():
    roof = lambda u, v: 0.18 <= v <= 0.50 and abs(u - 0.5) <= (v - 0.18) * 0.95 + 0.01
    body = rect(0.32, 0.48, 0.68, 0.85)
    door = rect(0.45, 0.62, 0.55, 0.85)
    return [(roof, (45, 140, 240)), (body, (45, 140, 240)), (door, WHITE)]


def contact_shapes():
    bubble = circle(0.5, 0.45, 0.28)
    tail = lambda u, v: 0.62 <= v <= 0.85 and 0.30 <= u <= 0.42 and (u - 0.30) <= (0.85 - v) * 0.6
    dots = lambda u, v: any(circle(0.5 + d * 0.12, 0.45, 0.04)(u, v) for d in (-1, 0, 1))
    return [(bubble, (255, 140, 0)), (tail, (255, 140, 0)), (dots, WHITE)]


def main():
    groups = [(532, 210, 70, logo_shapes()), (537, 64, 64, help_shapes()),
              (542, 64, 64, home_shapes()), (547, 64, 64, contact_shapes())]
    for base, w, h, shapes in groups:
        for level, s in enumerate(SCALES):
            W, H = int(w * s), int(h * s)
            write_bmp(f"resources/{base + level}.bmp", W, H, render(W, H, shapes))


if __name__ == "__main__":
    main()
