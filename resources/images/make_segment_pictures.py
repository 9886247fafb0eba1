#!/usr/bin/env python3
"""Draws the segmented control's pieces (our own art): a left cap, a right cap, a fill and
a one-pixel separator, 26 pixels high, in six states (N normal, D disabled, O other
pressed or inactive, OD selected and disabled, P pressed, S selected), and the four
tiling icons of 17 x 17. Run from this folder; it rewrites the PNGs beside it."""
import math, struct, zlib

H = 26
RADIUS = 6.0
# Top and bottom colours of the face and the outline colour per state.
STATES = {
    'N': ((252, 252, 252), (222, 222, 222), (140, 140, 140)),
    'D': ((248, 248, 248), (236, 236, 236), (190, 190, 190)),
    'O': ((226, 226, 226), (200, 200, 200), (130, 130, 130)),
    'OD': ((214, 224, 240), (196, 208, 228), (170, 180, 200)),
    'P': ((70, 120, 210), (40, 84, 170), (30, 60, 120)),
    'S': ((120, 170, 250), (60, 120, 220), (40, 80, 160)),
}

def png(path, w, h, pixel):
    rows = b''
    for y in range(h):
        rows += b'\0' + b''.join(bytes(pixel(x, y)) for x in range(w))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

def face(state, y):
    top, bottom, _ = STATES[state]
    t = y / (H - 1)
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))

def piece(state, w, kind):
    outline = STATES[state][2]
    def pixel(x, y):
        if kind == 'separator':
            return outline + (255,)
        if kind in ('left', 'right'):
            # A rounded end: radius 6 at the outer side.
            r = RADIUS
            cx = r if kind == 'left' else w - 1 - r
            for cy in (r, H - 1 - r):
                outer = (x < cx) if kind == 'left' else (x > cx)
                near = (y < cy) if cy == r else (y > cy)
                if outer and near:
                    d = math.hypot(x - cx, y - cy)
                    if d > r + 0.5:
                        return (0, 0, 0, 0)
                    if d > r - 0.5:
                        return outline + (255,)
            edge = 0 if kind == 'left' else w - 1
            if x == edge:
                return outline + (255,)
        if y == 0 or y == H - 1:
            return outline + (255,)
        return face(state, y) + (255,)
    return pixel

def pieces(prefix, fill, cap):
    for state in STATES:
        png(f'{prefix}SegmentFill{state}.png', fill, H, piece(state, fill, 'fill'))
        png(f'{prefix}SegmentLeft{state}.png', cap, H, piece(state, cap, 'left'))
        png(f'{prefix}SegmentRight{state}.png', cap, H, piece(state, cap, 'right'))
        png(f'{prefix}SegmentSeparator{state}.png', 1, H, piece(state, 1, 'separator'))

pieces('', 21, 10)
# The huge pieces of the emboss-type chooser: 75 high, caps of 20.
H, RADIUS = 75, 12.0
pieces('Huge', 60, 20)

# Tiling icons: one tile, a row of tiles, rings from the centre, nested rectangles.
INK = (40, 40, 40, 255)
CLEAR = (0, 0, 0, 0)

def icon(name, inside):
    png(name, 17, 17, lambda x, y: INK if inside(x, y) else CLEAR)

def frame(x, y, l, t, r, b):
    return l <= x <= r and t <= y <= b and (x in (l, r) or y in (t, b))

icon('SingleTile.png', lambda x, y: frame(x, y, 4, 4, 12, 12) or (6 <= x <= 10 and 6 <= y <= 10 and (x + y) % 2 == 0))
icon('LinearTile.png', lambda x, y: any(frame(x, y, l, 2, l + 4, 14) for l in (1, 6, 11)))
icon('RadialOval.png', lambda x, y: any(abs(math.hypot(x - 8, y - 8) - r) < 0.6 for r in (2.5, 5, 7.5)))
icon('RadialRectangle.png', lambda x, y: any(frame(x, y, 8 - r, 8 - r, 8 + r, 8 + r) for r in (2, 5, 8)))

# Emboss types, 48 x 52: a cross-section of the raised edge under a lit face.
def emboss_icon(name, profile):
    """profile(u) gives the surface height 0..1 across the shape (u in 0..1)."""
    def pixel(x, y):
        u = x / 47
        top = 40 - 26 * profile(u)
        if y < 6 or y > 46 or x < 2 or x > 45:
            return CLEAR
        if y >= top:
            slope = profile(min(1, u + 0.02)) - profile(max(0, u - 0.02))
            g = max(40, min(230, round(150 - slope * 900)))
            return (g, g, g, 255)
        return CLEAR
    png(name, 48, 52, pixel)

def ramp(u, w=0.25):
    return min(1.0, u / w, (1 - u) / w)

emboss_icon('Inside.png', lambda u: 0.3 + 0.7 * (1 - ramp(u)) if 0.1 < u < 0.9 else 0.3)
emboss_icon('Outside.png', lambda u: ramp(u) if 0.05 < u < 0.95 else 0.0)
emboss_icon('Pillow.png', lambda u: math.sin(math.pi * u) ** 0.6)
emboss_icon('Full.png', lambda u: min(1.0, 4 * u, 4 * (1 - u)) if 0.0 < u < 1.0 else 0.0)

# Panel shapes for the panel palette's chooser, 25 x 19: outlines of the shapes.
def shape_icon(name, inside):
    def pixel(x, y):
        edge = inside(x, y) and not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        return INK if edge else CLEAR
    png(name, 25, 19, pixel)

def round_rect(x, y):
    if not (3 <= x <= 21 and 2 <= y <= 16):
        return False
    cx = min(max(x, 7), 17)
    cy = min(max(y, 6), 12)
    return math.hypot(x - cx, y - cy) <= 4.2

def polygon(x, y, n=6, r=8.5):
    a = math.atan2(y - 9, x - 12)
    step = 2 * math.pi / n
    edge = math.cos(math.pi / n) / math.cos((a % step) - step / 2)
    return math.hypot(x - 12, y - 9) <= r * edge

def arc(x, y):
    d = math.hypot(x - 12, y - 15)
    return 5 <= d <= 12 and y <= 15

def star(x, y, n=5, outer=9.0, inner=4.0):
    a = math.atan2(y - 9.5, x - 12) + math.pi / 2
    step = 2 * math.pi / n
    t = abs(((a % step) / step) * 2 - 1)
    return math.hypot(x - 12, y - 9.5) <= inner + (outer - inner) * t

shape_icon('RoundRectanglePP.png', round_rect)
shape_icon('PolygonPP.png', polygon)
shape_icon('ArcPP.png', arc)
shape_icon('StarPP.png', star)
