#!/usr/bin/env python3
"""Writes the letter shapes (our own) as 'WaCk' resources 1001-1008 into
../fill-library/LetterShapes.r, which the build puts into the fill library. The Text
menu's letter-shape items 21-28 (and the letter-shape popup's items 2-9) choose record
item + 980. A record is a big-endian frame count, then one 16-byte frame per letter taken
in turn: four (v, h) moves of the letter box's corners, top-left, top-right, bottom-left,
bottom-right. At level 100 a value of 2000 moves a corner by the point size; v grows
downwards. The frames follow what the menu's preview pictures show
(make_text_menu_pictures.py). Run from this folder."""
import math
import random
import struct

FIRST_ID = 1001
HEIGHT = 2000  # a move of the point size
HALF_WIDTH = 600  # half a letter's width, about


def shift(dv, dh=0):
    return [(dv, dh)] * 4


def scaled(s):
    """The letter grown by s about the middle of its baseline."""
    up, side = round((1 - s) * HEIGHT * 0.7), round((s - 1) * HALF_WIDTH)
    return [(up * 1, -side), (up, side), (0, -side), (0, side)]


def tilted(lean):
    """The letter's top moved sideways by `lean` (a shear) and its top edge raised on one side."""
    return [(0, lean), (-lean // 3, lean), (0, 0), (-lean // 3, 0)]


def shapes():
    rng = random.Random(7)
    jitter = []
    for _ in range(7):
        dv, dh, lean = rng.randint(-320, 320), rng.randint(-80, 80), rng.randint(-260, 260)
        jitter.append([(dv, dh + lean), (dv - lean // 3, dh + lean), (dv, dh), (dv - lean // 3, dh)])
    return [
        ("Wave", [shift(round(-500 * math.sin(2 * math.pi * i / 8))) for i in range(8)]),
        ("Bounce", [shift(round(-640 * abs(math.sin(math.pi * i / 6)) + 160)) for i in range(6)]),
        ("Jitter", jitter),
        ("Tilt", [tilted(420)]),
        ("Grow", [scaled(0.55 + 0.16 * i) for i in range(5)]),
        ("Shrink", [scaled(1.19 - 0.16 * i) for i in range(5)]),
        ("Ripple", [scaled(0.8 + 0.35 * math.sin(math.pi * i / 2)) for i in range(4)]),
        ("Stagger", [shift(-360), shift(360)]),
    ]


def record(frames):
    data = struct.pack(">h", len(frames))
    for frame in frames:
        for v, h in frame:
            data += struct.pack(">hh", v, h)
    return data


def main():
    out = ["# The letter shapes in the fill library ('WaCk' 1001-1008), written by",
           "# images/make_letter_shapes.py (our own): do not edit by hand.", ""]
    for n, (name, frames) in enumerate(shapes()):
        data = record(frames).hex().upper()
        out.append(f"resource 'WaCk' {FIRST_ID + n} \"{name}\" purgeable hex {{")
        for i in range(0, len(data), 96):
            out.append("    " + data[i:i + 96])
        out.append("}")
        out.append("")
    with open("../fill-library/LetterShapes.r", "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
