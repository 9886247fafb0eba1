#!/usr/bin/env python3
"""Draws the Text menu's preview pictures (our own art) and writes them as 'PICT'
resources 3000-3018 into ../fill-library/TextMenuPictures.r, which the build puts into the
fill library (the library of effect pictures). The preview beside the Text menu (MENU 144)
shows picture 3000 + n for its items: the case items 8-10 give 0-2 (a word in normal case,
all capitals, small capitals), the fill-series items 12-18 give 3-9 (two lines of words
in one ink, then coloured, or striped as images stand, in turn by letter, word and line)
and the letter-shape items 20-28 give 10-18 (a row of letters moved as the shape moves
them, over a faint guide). The fill-series popup (MENU 147, items 1-7) and the
letter-shape popup (MENU 141, items 1-9) preview the same pictures: 3000 + item + 2 and
3000 + item + 9. Letters are drawn with a small
stroke alphabet of our own. Each picture is a version 2 PICT holding one 32-bit direct
pixel image of 112 x 88, its rows packed component by component (pack type 4).
Run from this folder."""
import math
import random

from make_shape_grid_pictures import Canvas, resource

W, H = 112, 88
FIRST_ID = 3000
WHITE = (255, 255, 255)
INK = (28, 32, 44)
SMALL = (64, 74, 104)
GUIDE = (176, 198, 232)
PEN = 3.2  # the letters' stroke at a cap height of 30 pixels

# ---- The stroke alphabet ---------------------------------------------------------------
# Each glyph: its advance and its strokes, open polylines in a box whose cap height is 1
# (y grows downwards, the baseline at 1); lower-case letters stand 0.62 high.


def arc(cx, cy, rx, ry, a0, a1, n=20):
    """Points along an ellipse, angles in degrees counter-clockwise from the right."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy - ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def bowl(x0, top, bottom, reach):
    """A B's bowl: out from the stem at top, round, back to the stem at bottom."""
    r = (bottom - top) / 2
    return [(x0, top)] + arc(x0 + reach - r, top + r, r, r, 90, -90, 12) + [(x0, bottom)]


GLYPHS = {
    'A': (0.74, [[(0.02, 1), (0.36, 0), (0.70, 1)], [(0.14, 0.66), (0.58, 0.66)]]),
    'B': (0.66, [[(0.04, 0), (0.04, 1)], bowl(0.04, 0, 0.47, 0.52), bowl(0.04, 0.47, 1, 0.58)]),
    'C': (0.72, [arc(0.40, 0.5, 0.36, 0.5, 45, 315, 28)]),
    'E': (0.60, [[(0.52, 0), (0.04, 0), (0.04, 1), (0.52, 1)], [(0.04, 0.5), (0.44, 0.5)]]),
    'a': (0.58, [arc(0.26, 0.69, 0.24, 0.31, 0, 360, 24), [(0.50, 0.38), (0.50, 1)]]),
    'b': (0.60, [[(0.04, 0), (0.04, 1)], arc(0.28, 0.69, 0.24, 0.31, 0, 360, 24)]),
    'c': (0.54, [arc(0.28, 0.69, 0.24, 0.31, 50, 310, 22)]),
}
SPACING = 0.10


def word_strokes(text, small_caps=False):
    """The strokes of a word from (0, 0), cap height 1, and its width. With small caps,
    capitals after the first stand at the lower-case height."""
    out, x = [], 0.0
    for i, ch in enumerate(text):
        scale = 0.66 if small_caps and i > 0 else 1.0
        advance, strokes = GLYPHS[ch]
        for s in strokes:
            out.append([(x + px * scale, 1 - (1 - py) * scale) for px, py in s])
        x += (advance + SPACING) * scale
    return out, x - SPACING


# ---- Drawing ---------------------------------------------------------------------------


def stroke_open(c, mask, pts, width):
    """Sets the samples within width / 2 of the open polyline: a quadrilateral along each
    segment and an octagon at each point, so that joints and ends are round."""
    half = width / 2
    for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
        length = math.hypot(x2 - x1, y2 - y1)
        if length > 1e-9:
            nx, ny = -(y2 - y1) / length * half, (x2 - x1) / length * half
            c.polygon(mask, [(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)])
    for x, y in pts:
        c.polygon(mask, [(x + half * math.cos(k * math.pi / 4), y + half * math.sin(k * math.pi / 4)) for k in range(8)])


def ink(c, polylines, colour, width):
    mask = c.new_mask()
    for pts in polylines:
        stroke_open(c, mask, pts, width)
    c.paint(mask, lambda y: colour)


def set_word(c, text, height, colour=INK, small_caps=False):
    """The word centred in the picture at a cap height of `height` pixels."""
    strokes, width = word_strokes(text, small_caps)
    x0, y0 = (W - width * height) / 2, (H - height) / 2
    ink(c, [[(x0 + x * height, y0 + y * height) for x, y in s] for s in strokes], colour, PEN * height / 30)


def case_picture(text, small_caps=False):
    c = Canvas(W, H, WHITE)
    # A baseline and a cap line, faint, so that the heights read.
    height = 34
    for y in ((H - height) / 2, (H + height) / 2):
        mask = c.new_mask()
        c.polygon(mask, [(8, y - 0.5), (W - 8, y - 0.5), (W - 8, y + 0.5), (8, y + 0.5)])
        c.paint(mask, lambda _: GUIDE)
    set_word(c, text, height, small_caps=small_caps)
    return c

# ---- The fill series: letters, words or lines coloured in turn -------------------------

# The colours of a colour series, and the two-tone stripes that stand for the images of an
# image series, one entry for each letter, word or line in turn.
SERIES_COLOURS = [(206, 44, 52), (242, 150, 22), (40, 140, 64), (36, 92, 196), (128, 52, 160)]
SERIES_IMAGES = [((196, 40, 48), (250, 200, 60)), ((30, 80, 190), (110, 200, 240)),
                 ((30, 130, 60), (170, 220, 90)), ((120, 40, 150), (240, 140, 200)),
                 ((160, 90, 30), (240, 210, 150))]

# (name, unit, images): unit 0 none, 1 letter, 2 word, 3 line. The menu's items 1-7 (the
# Text menu's 12-18) give the series kinds 0-6.
SERIES = [
    ("No Series", 0, False),
    ("Colours by Letter", 1, False),
    ("Colours by Word", 2, False),
    ("Colours by Line", 3, False),
    ("Images by Letter", 1, True),
    ("Images by Word", 2, True),
    ("Images by Line", 3, True),
]

# Two lines of two words each.
SERIES_TEXT = [["AB", "CAB"], ["BE", "ACE"]]


def series_picture(unit, images):
    c = Canvas(W, H, WHITE)
    height, gap, word_gap = 22, 12, 0.42
    top = (H - 2 * height - gap) / 2
    pen = PEN * height / 30 * (1.9 if images else 1.2)
    letter = word = 0
    for line, words in enumerate(SERIES_TEXT):
        # The line's width at cap height 1, to centre it.
        widths = [word_strokes(w)[1] for w in words]
        x = (W - (sum(widths) + word_gap * (len(words) - 1)) * height) / 2
        y0 = top + line * (height + gap)
        for w, width in zip(words, widths):
            for ch in w:
                advance, strokes = GLYPHS[ch]
                k = {0: 0, 1: letter, 2: word, 3: line}[unit]
                polylines = [[(x + px * height, y0 + py * height) for px, py in s] for s in strokes]
                if images:
                    dark, light = SERIES_IMAGES[k % len(SERIES_IMAGES)]
                    mask = c.new_mask()
                    for pts in polylines:
                        stroke_open(c, mask, pts, pen)
                    c.paint(mask, lambda yy, dark=dark, light=light: dark if int(yy) % 4 < 2 else light)
                else:
                    ink(c, polylines, INK if unit == 0 else SERIES_COLOURS[k % len(SERIES_COLOURS)], pen)
                x += (advance + SPACING) * height
                letter += 1
            x += (word_gap - SPACING) * height
            word += 1
    return c

# ---- The effects: a row of letters, each moved -----------------------------------------

ROW = "ABCAB"


def effect_placements(name):
    """(dx, dy, scale, angle in degrees) of each letter of the row, and the guide the row
    follows as a function of x in 0..1 (an offset in pixels from the middle), or None."""
    n = len(ROW)
    plain = [(0, 0, 1, 0)] * n
    if name == "No Effect":
        return plain, lambda x: 0
    if name == "Wave":
        f = lambda x: -12 * math.sin(2 * math.pi * x)
        return [(0, f((i + 0.5) / n), 1, 0) for i in range(n)], f
    if name == "Bounce":
        f = lambda x: -16 * abs(math.sin(2 * math.pi * x)) + 6
        return [(0, f((i + 0.5) / n), 1, 0) for i in range(n)], f
    if name == "Jitter":
        rng = random.Random(7)
        return [(rng.uniform(-2, 2), rng.uniform(-8, 8), 1, rng.uniform(-14, 14)) for _ in range(n)], None
    if name == "Tilt":
        return [(0, 0, 1, -18)] * n, lambda x: 0
    if name == "Grow":
        return [(0, 0, 0.55 + 0.16 * i, 0) for i in range(n)], None
    if name == "Shrink":
        return [(0, 0, 1.19 - 0.16 * i, 0) for i in range(n)], None
    if name == "Ripple":
        return [(0, 0, 0.8 + 0.35 * math.sin(math.pi * i / 2), 0) for i in range(n)], None
    if name == "Stagger":
        return [(0, -9 if i % 2 == 0 else 9, 1, 0) for i in range(n)], None
    raise ValueError(name)


EFFECTS = ["No Effect", "Wave", "Bounce", "Jitter", "Tilt", "Grow", "Shrink", "Ripple", "Stagger"]


def effect_picture(name):
    c = Canvas(W, H, WHITE)
    placements, guide = effect_placements(name)
    height, mid = 24, H / 2
    left, right = 8, W - 8
    if guide:
        pts = [(left + (right - left) * i / 60, mid + height / 2 + guide(i / 60)) for i in range(61)]
        ink(c, [pts], GUIDE, 1.2)
    cell = (right - left) / len(ROW)
    letters = []
    for i, (ch, (dx, dy, scale, angle)) in enumerate(zip(ROW, placements)):
        advance, strokes = GLYPHS[ch]
        size = height * scale
        # The letter stands on the row's baseline (moved by dy), centred in its cell,
        # turned about its foot.
        cx, base = left + cell * (i + 0.5) + dx, mid + height / 2 + dy
        a = math.radians(angle)
        for s in strokes:
            pts = []
            for px, py in s:
                x, y = (px - advance / 2) * size, (py - 1) * size
                pts.append((cx + x * math.cos(a) - y * math.sin(a), base + x * math.sin(a) + y * math.cos(a)))
            letters.append((pts, size))
    for pts, size in letters:
        ink(c, [pts], INK, max(1.6, PEN * size / 30))
    return c

# ---- The picture file ------------------------------------------------------------------


def pack_bits(data):
    """PackBits: runs of 3 or more equal bytes as (1 - n, byte), the rest as literals."""
    out, i, n = bytearray(), 0, len(data)
    while i < n:
        run = 1
        while i + run < n and run < 128 and data[i + run] == data[i]:
            run += 1
        if run >= 3:
            out += bytes(((257 - run) & 0xFF, data[i]))
            i += run
            continue
        start = i
        while i < n and i - start < 128:
            if i + 2 < n and data[i] == data[i + 1] == data[i + 2]:
                break
            i += 1
        out += bytes((i - start - 1,)) + data[start:i]
    return bytes(out)


def be16(v):
    return (v & 0xFFFF).to_bytes(2, 'big')


def be32(v):
    return (v & 0xFFFFFFFF).to_bytes(4, 'big')


def pict(c):
    """A version 2 PICT of the canvas as one direct pixel image whose rows are packed a
    component at a time: the red bytes of the row, then the green, then the blue."""
    w, h = c.w, c.h
    frame = be16(0) + be16(0) + be16(h) + be16(w)
    body = bytearray()
    body += be16(0x0011) + be16(0x02FF) + be16(0x0C00)
    body += be16(0xFFFE) + be16(0) + be32(0x00480000) * 2 + frame + be32(0)
    body += be16(0x009A) + be32(0x000000FF) + be16(0x8000 | (w * 4)) + frame
    # version 0, pack type 4, pack size, resolutions, pixel type 16 (direct), 32 bits,
    # 3 components of 8 bits, no plane, table or reserve.
    body += be16(0) + be16(4) + be32(0) + be32(0x00480000) * 2
    body += be16(16) + be16(32) + be16(3) + be16(8) + be32(0) * 3
    body += frame + frame + be16(0)  # srcCopy
    for row in c.px:
        planes = bytes(p[0] for p in row) + bytes(p[1] for p in row) + bytes(p[2] for p in row)
        packed = pack_bits(planes)
        body += be16(len(packed)) + packed
    if len(body) % 2:
        body += b"\0"
    body += be16(0x00FF)
    return be16(10 + len(body)) + frame + bytes(body)


def pictures():
    """(id, name, canvas) of every picture, in order."""
    out = [(FIRST_ID + 0, "Normal Case", case_picture("Abc")),
           (FIRST_ID + 1, "All Capitals", case_picture("ABC")),
           (FIRST_ID + 2, "Small Capitals", case_picture("ABC", small_caps=True))]
    for k, (name, unit, images) in enumerate(SERIES):
        out.append((FIRST_ID + 3 + k, name, series_picture(unit, images)))
    for k, name in enumerate(EFFECTS):
        out.append((FIRST_ID + 10 + k, name, effect_picture(name)))
    return out


def main():
    out = ["# The Text menu's preview pictures in the fill library (PICT 3000 + n), written by",
           "# images/make_text_menu_pictures.py (our own art): do not edit by hand.", ""]
    for rid, name, c in pictures():
        out.append(resource(rid, name, pict(c)))
    with open("../fill-library/TextMenuPictures.r", "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
