#!/usr/bin/env python3
"""Draws the image libraries' pictures (our own art, made by procedure) and writes them
with their 'imgL' 256 image lists:

- ../image-library/Textures.r: the 28 textures of the image library (the swatch grid's
  texture cells, part settings 258-285 giving entry setting - 259), PICT 1-28, each a
  seamless 128 x 128 tile. Entry 22 is the soft dark texture a shadow's image source
  starts with. Their entries are of kind 1 (repeated at their own size).
- ../background-library/Pictures.r: the 18 pictures of the background library's list
  (the fill-type popup's Images tab, part settings 286 and up giving entry setting - 286;
  the swatch grid's last two texture cells choose entries 12 and 17), PICT 1-18 of
  192 x 192, of kind 2 (stretched over what they fill).

Every picture is a version 2 PICT holding one 8-bit indexed pixel image with its own
colour table (each picture is a field of values run through a colour ramp), its rows
PackBits-compressed, so the sources stay small. The lists are written in their stored,
big-endian order: a 10-byte head, the list's name, a 32-bit count, then per entry a word
(2), the kind, the flags (0x80), the 32-bit source (0 = the list's own file, 3 = the
background library), the 32-bit image id (its low 16 bits are the PICT id), six spare
bytes and the name. Run from this folder."""
import math
import random

from make_text_menu_pictures import be16, be32, pack_bits

TEXTURE = 128
PICTURE = 192


# ---- Periodic noise ----------------------------------------------------------------------

class Lattice:
    """Value noise on a lattice of `px` cells across and `py` down that wraps, so a field
    sampled over the unit square tiles without seams; unequal sides give streaks and
    threads."""

    def __init__(self, seed, px, py):
        rnd = random.Random(seed)
        self.px, self.py = px, py
        self.v = [[rnd.random() for _ in range(px)] for _ in range(py)]

    def at(self, x, y):
        fx, fy = x * self.px, y * self.py
        ix, iy = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        x0, x1, y0, y1 = ix % self.px, (ix + 1) % self.px, iy % self.py, (iy + 1) % self.py
        a = self.v[y0][x0] + (self.v[y0][x1] - self.v[y0][x0]) * tx
        b = self.v[y1][x0] + (self.v[y1][x1] - self.v[y1][x0]) * tx
        return a + (b - a) * ty


class Fbm:
    """Octaves of periodic noise, each twice as fine and half as strong; 0..1."""

    def __init__(self, seed, period, octaves=4):
        self.layers = []
        for o in range(octaves):
            self.layers.append((Lattice(seed * 31 + o, period << o, period << o), 0.5 ** o))
        self.total = sum(w for _, w in self.layers)

    def at(self, x, y):
        return sum(n.at(x, y) * w for n, w in self.layers) / self.total


def clamp(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def smooth(a, b, v):
    t = clamp((v - a) / (b - a))
    return t * t * (3 - 2 * t)


def hashed(seed, i, j):
    return random.Random(seed * 1000003 + i * 7919 + j).random()


def wrapped(d):
    """The shortest distance along a wrapping axis of length 1."""
    d = abs(d) % 1.0
    return min(d, 1 - d)


# ---- Colour ramps ------------------------------------------------------------------------

def ramp(stops):
    """256 colours through the (position, (r, g, b)) stops."""
    out = []
    for i in range(256):
        t = i / 255
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if t <= p1 or (p1, c1) == stops[-1]:
                u = 0 if p1 == p0 else clamp((t - p0) / (p1 - p0))
                out.append(tuple(round(a + (b - a) * u) for a, b in zip(c0, c1)))
                break
    return out


# ---- The textures ------------------------------------------------------------------------
# Each is (name, colour stops, field(x, y) -> 0..1, with x and y in 0..1 over the tile).

def paper():
    f, g = Fbm(1, 8, 4), Fbm(2, 32, 2)
    return ramp([(0, (214, 206, 186)), (0.5, (238, 232, 214)), (1, (252, 249, 240))]), \
        lambda x, y: clamp(0.3 + 0.5 * f.at(x, y) + 0.3 * (g.at(x, y) - 0.5))


def weave(threads, wobble_seed, amount):
    n = Fbm(wobble_seed, 16, 3)
    h, v = Lattice(wobble_seed + 1, 8, threads * 2), Lattice(wobble_seed + 2, threads * 2, 8)

    def field(x, y):
        over = (int(x * threads) + int(y * threads)) % 2
        u, w = (x * threads) % 1, (y * threads) % 1
        across = math.sin(math.pi * w) * (0.7 + 0.3 * h.at(x, y))
        down = math.sin(math.pi * u) * (0.7 + 0.3 * v.at(x, y))
        t = across if over else down
        return clamp(0.15 + 0.7 * t + amount * (n.at(x, y) - 0.5))
    return field


def canvas():
    return ramp([(0, (150, 132, 100)), (0.6, (214, 200, 170)), (1, (240, 232, 212))]), weave(32, 3, 0.25)


def linen():
    return ramp([(0, (168, 160, 140)), (0.6, (222, 216, 198)), (1, (244, 240, 228))]), weave(42, 5, 0.35)


def burlap():
    return ramp([(0, (70, 52, 30)), (0.4, (140, 110, 66)), (1, (204, 176, 122))]), weave(16, 7, 0.3)


def wood(seed, stops, rings):
    f = Fbm(seed, 4, 3)
    grain = Lattice(seed + 9, 64, 2)

    def field(x, y):
        r = (y * rings + 0.9 * f.at(x, y)) % 1.0
        ring = smooth(0.0, 0.55, r) * (1 - smooth(0.8, 1.0, r))
        return clamp(0.15 + 0.65 * ring + 0.25 * (grain.at(y, x) - 0.5))
    return ramp(stops), field


def marble(seed, stops, veins):
    f = Fbm(seed, 4, 5)

    def field(x, y):
        s = math.sin(2 * math.pi * (x * veins + y + 1.6 * f.at(x, y)))
        return clamp(1 - abs(s) ** 0.35 * 0.85 + 0.1 * (f.at(y, x) - 0.5))
    return ramp(stops), field


def speckled(seed, stops, period, contrast):
    f, g = Fbm(seed, period, 3), Fbm(seed + 1, 8, 2)
    return ramp(stops), lambda x, y: clamp(0.5 + contrast * (f.at(x, y) - 0.5) + 0.3 * (g.at(x, y) - 0.5))


def brushed(seed, stops):
    streak = Lattice(seed, 2, 96)
    fine = Lattice(seed + 1, 4, 128)
    sheen = Fbm(seed + 2, 2, 2)
    return ramp(stops), lambda x, y: clamp(0.2 + 0.35 * streak.at(x, y) + 0.2 * fine.at(x, y)
                                           + 0.45 * (sheen.at(x, y) - 0.3))


def bricks():
    f = Fbm(11, 16, 3)

    def field(x, y):
        row = int(y * 4)
        bx = x * 2 + (0.5 if row % 2 else 0)
        col = int(bx) % 2
        u, v = bx % 1, (y * 4) % 1
        edge = min(u * 64, (1 - u) * 64, v * 32, (1 - v) * 32)
        noise = f.at(x, y)
        if edge < 1.6:
            return 0.05 + 0.12 * noise
        tone = hashed(11, row, col)
        return clamp(0.3 + 0.35 * tone + 0.3 * noise + (0.05 if edge < 3 else 0))
    return ramp([(0, (150, 146, 138)), (0.2, (196, 192, 182)), (0.24, (110, 42, 30)), (0.65, (168, 70, 48)),
                 (1, (212, 128, 92))]), field


def sand():
    f, g = Fbm(13, 32, 2), Fbm(14, 4, 2)

    def field(x, y):
        ripple = 0.5 + 0.5 * math.sin(2 * math.pi * (y * 6 + 0.6 * g.at(x, y)))
        return clamp(0.25 + 0.3 * ripple + 0.5 * (f.at(x, y) - 0.3))
    return ramp([(0, (184, 150, 100)), (0.5, (222, 194, 146)), (1, (246, 228, 190))]), field


def water():
    f, g = Fbm(15, 4, 4), Fbm(16, 4, 4)

    def field(x, y):
        a = abs(f.at(x, y) - 0.5) * 2
        b = abs(g.at(x, y) - 0.5) * 2
        return clamp(1 - min(a, b) ** 0.5)
    return ramp([(0, (18, 70, 130)), (0.6, (40, 130, 190)), (0.9, (140, 210, 240)), (1, (230, 248, 255))]), field


def clouds():
    f = Fbm(17, 4, 5)
    return ramp([(0, (84, 140, 214)), (0.45, (130, 178, 232)), (0.7, (226, 236, 248)), (1, (255, 255, 255))]), \
        lambda x, y: clamp((f.at(x, y) - 0.25) * 1.9)


def leather():
    f, g = Fbm(19, 16, 3), Fbm(20, 4, 2)

    def field(x, y):
        ridge = 1 - abs(f.at(x, y) - 0.5) * 2
        return clamp(0.2 + 0.45 * ridge ** 3 + 0.45 * g.at(x, y))
    return ramp([(0, (54, 30, 16)), (0.5, (112, 64, 34)), (1, (164, 104, 60))]), field


def cork():
    f, g = Fbm(21, 32, 2), Fbm(22, 8, 2)

    def field(x, y):
        v = f.at(x, y)
        pit = 0.0 if v < 0.3 else 1.0
        return clamp(0.1 + 0.6 * pit * v + 0.4 * g.at(x, y))
    return ramp([(0, (96, 58, 28)), (0.4, (168, 118, 70)), (1, (222, 178, 124))]), field


def denim():
    f = Fbm(23, 16, 2)
    thread = Lattice(24, 64, 4)

    def field(x, y):
        twill = 0.5 + 0.5 * math.sin(2 * math.pi * (x + y) * 32)
        return clamp(0.2 + 0.45 * twill + 0.25 * thread.at(x, y) + 0.3 * (f.at(x, y) - 0.5))
    return ramp([(0, (22, 36, 74)), (0.6, (54, 82, 136)), (1, (150, 172, 206))]), field


def concrete():
    f, g = Fbm(25, 8, 4), Fbm(26, 64, 1)

    def field(x, y):
        pit = 0.35 if g.at(x, y) > 0.86 else 0.0
        return clamp(0.3 + 0.5 * f.at(x, y) - pit)
    return ramp([(0, (88, 88, 86)), (0.5, (150, 150, 146)), (1, (196, 196, 190))]), field


def rust():
    f, g = Fbm(27, 4, 5), Fbm(28, 32, 2)
    return ramp([(0, (70, 30, 14)), (0.4, (140, 62, 22)), (0.7, (196, 104, 42)), (1, (120, 96, 80))]), \
        lambda x, y: clamp(0.7 * f.at(x, y) + 0.45 * (g.at(x, y) - 0.2))


def carbon():
    def field(x, y):
        cx, cy = int(x * 16), int(y * 16)
        u, v = (x * 16) % 1, (y * 16) % 1
        along = u if (cx // 1 + cy // 2) % 2 else v
        return clamp(0.15 + 0.7 * math.sin(math.pi * along) ** 2)
    return ramp([(0, (14, 14, 16)), (0.7, (58, 60, 64)), (1, (104, 108, 114))]), field


def soft_shadow():
    f = Fbm(29, 4, 4)
    return ramp([(0, (34, 34, 40)), (1, (86, 86, 96))]), lambda x, y: clamp(0.2 + 0.8 * f.at(x, y))


def scattered(seed, cells):
    """Points on a jittered grid, one per cell, with a radius each: (x, y, r)."""
    rnd = random.Random(seed)
    return [((i + rnd.random()) / cells, (j + rnd.random()) / cells, rnd.random())
            for i in range(cells) for j in range(cells)]


def nearest(points, x, y, reach):
    best, found = 1e9, None
    for p in points:
        dx, dy = wrapped(x - p[0]), wrapped(y - p[1])
        if dx < reach and dy < reach:
            d = math.hypot(dx, dy)
            if d < best:
                best, found = d, p
    return best, found


def bubbles():
    points = scattered(31, 5)

    def field(x, y):
        t = 0.15
        for px, py, r in points:
            radius = 0.04 + 0.07 * r
            d = math.hypot(wrapped(x - px), wrapped(y - py))
            if d < radius:
                rim = d / radius
                t = max(t, 0.3 + 0.6 * rim ** 4)
                hx, hy = wrapped(x - px + radius * 0.35), wrapped(y - py + radius * 0.35)
                if math.hypot(hx, hy) < radius * 0.25:
                    t = 1.0
        return t
    return ramp([(0, (120, 178, 220)), (0.2, (150, 200, 234)), (0.8, (214, 240, 252)), (1, (255, 255, 255))]), field


def starfield():
    f = Fbm(33, 4, 4)
    points = scattered(34, 10)

    def field(x, y):
        t = 0.35 * f.at(x, y) ** 2
        for px, py, r in points:
            if r < 0.5:
                continue
            d = math.hypot(wrapped(x - px), wrapped(y - py)) * TEXTURE
            t = max(t, clamp(1.2 - d / (0.6 + 1.2 * r)))
        return clamp(t)
    return ramp([(0, (6, 8, 26)), (0.3, (40, 30, 84)), (0.6, (150, 150, 200)), (1, (255, 255, 255))]), field


def terrazzo():
    f = Fbm(35, 16, 2)
    points = scattered(36, 8)

    def field(x, y):
        d, p = nearest(points, x, y, 0.2)
        if p and d < 0.025 + 0.03 * p[2]:
            return 0.5 + 0.5 * hashed(36, int(p[0] * 1000), int(p[1] * 1000))
        return 0.1 + 0.25 * f.at(x, y)
    return ramp([(0, (220, 214, 204)), (0.35, (240, 236, 228)), (0.5, (178, 76, 60)), (0.7, (64, 90, 120)),
                 (0.85, (200, 170, 90)), (1, (60, 60, 60))]), field


TEXTURES = [
    ("Paper", paper),
    ("Canvas", canvas),
    ("Linen", linen),
    ("Oak", lambda: wood(41, [(0, (150, 104, 58)), (0.6, (192, 144, 88)), (1, (220, 180, 122))], 5)),
    ("Walnut", lambda: wood(43, [(0, (52, 30, 18)), (0.6, (98, 62, 36)), (1, (140, 96, 60))], 7)),
    ("White Marble", lambda: marble(45, [(0, (120, 120, 126)), (0.35, (200, 200, 204)), (1, (246, 246, 244))], 1)),
    ("Green Marble", lambda: marble(47, [(0, (10, 40, 30)), (0.5, (30, 96, 70)), (1, (170, 210, 190))], 2)),
    ("Granite", lambda: speckled(49, [(0, (30, 28, 30)), (0.35, (110, 100, 100)), (0.55, (176, 150, 146)),
                                      (0.7, (210, 200, 196)), (1, (60, 56, 58))], 64, 1.6)),
    ("Brushed Steel", lambda: brushed(51, [(0, (120, 124, 130)), (0.6, (176, 180, 186)), (1, (226, 230, 234))])),
    ("Gold", lambda: brushed(53, [(0, (140, 98, 20)), (0.5, (212, 168, 60)), (1, (255, 236, 150))])),
    ("Bricks", bricks),
    ("Slate", lambda: speckled(55, [(0, (40, 46, 56)), (0.5, (74, 84, 98)), (1, (118, 128, 140))], 8, 1.2)),
    ("Sand", sand),
    ("Water", water),
    ("Clouds", clouds),
    ("Leather", leather),
    ("Cork", cork),
    ("Denim", denim),
    ("Burlap", burlap),
    ("Concrete", concrete),
    ("Rust", rust),
    ("Carbon Fibre", carbon),
    ("Soft Shadow", soft_shadow),
    ("Bubbles", bubbles),
    ("Starfield", starfield),
    ("Copper", lambda: brushed(57, [(0, (110, 50, 24)), (0.5, (184, 100, 56)), (1, (246, 176, 130))])),
    ("Moss", lambda: speckled(59, [(0, (30, 50, 16)), (0.5, (74, 110, 40)), (1, (150, 180, 80))], 16, 1.4)),
    ("Terrazzo", terrazzo),
]
SHADOW_ENTRY = 22


# ---- The background library's pictures ---------------------------------------------------

def vertical(stops, extra=None):
    return ramp(stops), lambda x, y: clamp(extra(x, y) if extra else y)


def sunset():
    def field(x, y):
        if math.hypot(x - 0.5, (y - 0.62) * 1.0) < 0.11:
            return 1.0
        return clamp(y * 0.9)
    return ramp([(0, (32, 24, 80)), (0.35, (120, 48, 120)), (0.65, (236, 110, 60)), (0.9, (252, 196, 90)),
                 (1, (255, 246, 200))]), field


def foliage():
    f = Fbm(61, 8, 4)
    points = scattered(62, 9)

    def field(x, y):
        d, p = nearest(points, x, y, 0.18)
        leaf = clamp(1 - d / 0.09) if p else 0
        return clamp(0.25 * f.at(x, y) + 0.75 * leaf * (0.6 + 0.4 * p[2] if p else 0))
    return ramp([(0, (10, 36, 14)), (0.4, (40, 96, 34)), (0.8, (110, 170, 60)), (1, (200, 230, 120))]), field


def halftone(cells, stops):
    def field(x, y):
        u, v = (x * cells) % 1 - 0.5, (y * cells) % 1 - 0.5
        radius = 0.08 + 0.45 * (x + y) / 2
        return smooth(radius + 0.04, radius - 0.04, math.hypot(u, v))
    return ramp(stops), field


def grunge():
    f, g = Fbm(63, 4, 5), Fbm(64, 32, 2)

    def field(x, y):
        scratch = 1.0 if abs(math.sin(40 * x + 13 * y + 6 * f.at(x, y))) < 0.02 else 0.0
        return clamp(0.65 * f.at(x, y) + 0.35 * g.at(x, y) - 0.3 * scratch)
    return ramp([(0, (30, 26, 22)), (0.45, (96, 86, 72)), (0.8, (170, 156, 132)), (1, (220, 210, 190))]), field


def spotlight():
    return ramp([(0, (255, 250, 224)), (0.5, (190, 120, 60)), (1, (24, 12, 18))]), \
        lambda x, y: clamp(math.hypot(x - 0.5, y - 0.45) * 1.7)


def rainbow():
    return ramp([(0, (220, 40, 40)), (0.2, (246, 150, 30)), (0.4, (240, 220, 40)), (0.6, (50, 170, 80)),
                 (0.8, (40, 100, 210)), (1, (130, 50, 170))]), lambda x, y: x


def aurora():
    f = Fbm(65, 4, 4)

    def field(x, y):
        band = math.exp(-((y - 0.4 - 0.25 * (f.at(x, 0.3) - 0.5) * 2) / 0.12) ** 2)
        return clamp(0.15 * y + 0.85 * band * (0.6 + 0.4 * f.at(x, y)))
    return ramp([(0, (6, 10, 30)), (0.3, (14, 60, 70)), (0.7, (40, 200, 130)), (1, (200, 255, 210))]), field


def dunes():
    f = Fbm(66, 4, 3)

    def field(x, y):
        crest = (y * 5 + 0.8 * f.at(x, y) + 0.2 * math.sin(x * 6)) % 1
        return clamp(0.2 + 0.7 * crest ** 1.5)
    return ramp([(0, (150, 90, 40)), (0.5, (214, 158, 90)), (1, (250, 216, 160))]), field


def night_sky():
    points = scattered(67, 16)

    def field(x, y):
        t = 0.35 * (1 - y)
        d, p = nearest(points, x, y, 0.05)
        if p and p[2] > 0.55:
            t = max(t, clamp(1.1 - d * PICTURE / (0.5 + 1.5 * p[2])))
        return t
    return ramp([(0, (4, 6, 20)), (0.35, (30, 40, 90)), (0.6, (160, 170, 220)), (1, (255, 255, 255))]), field


def fire():
    f = Fbm(68, 8, 5)
    return ramp([(0, (20, 0, 0)), (0.35, (150, 20, 0)), (0.65, (240, 120, 10)), (0.85, (255, 210, 60)),
                 (1, (255, 255, 210))]), lambda x, y: clamp(y * 1.2 - 0.35 + 0.6 * (f.at(x, y * 0.7) - 0.5))


def ice():
    f = Fbm(69, 4, 5)

    def field(x, y):
        crack = 1 - abs(f.at(x, y) - 0.5) * 2
        return clamp(0.3 + 0.5 * f.at(y, x) + 0.5 * crack ** 12)
    return ramp([(0, (90, 140, 190)), (0.5, (180, 220, 244)), (1, (255, 255, 255))]), field


def watercolour():
    f, g = Fbm(70, 4, 5), Fbm(71, 2, 3)
    return ramp([(0, (250, 246, 240)), (0.4, (240, 190, 200)), (0.7, (150, 170, 230)), (1, (90, 110, 190))]), \
        lambda x, y: clamp(0.6 * g.at(x, y) + 0.6 * (f.at(x, y) - 0.3))


def blueprint():
    f = Fbm(72, 8, 2)

    def field(x, y):
        minor = min((x * 24) % 1, (y * 24) % 1) * PICTURE / 24
        major = min((x * 4) % 1, (y * 4) % 1) * PICTURE / 4
        if major < 1.5:
            return 0.95
        if minor < 0.8:
            return 0.6
        return 0.1 + 0.15 * f.at(x, y)
    return ramp([(0, (16, 54, 120)), (0.3, (30, 76, 150)), (0.6, (120, 160, 214)), (1, (230, 240, 255))]), field


def ocean():
    f = Fbm(73, 4, 4)
    return ramp([(0, (120, 200, 230)), (0.5, (20, 110, 170)), (1, (4, 24, 60))]), \
        lambda x, y: clamp(y * 0.9 + 0.25 * (f.at(x, y) - 0.5))


def meadow():
    f = Fbm(74, 16, 3)

    def field(x, y):
        if y < 0.55:
            return clamp(0.05 + 0.25 * y / 0.55)
        return clamp(0.45 + 0.3 * (y - 0.55) / 0.45 + 0.35 * (f.at(x, y) - 0.5))
    return ramp([(0, (120, 180, 236)), (0.3, (214, 232, 248)), (0.32, (150, 200, 90)), (0.7, (70, 140, 50)),
                 (1, (30, 80, 26))]), field


PICTURES = [
    ("Blue Sky", lambda: vertical([(0, (40, 100, 200)), (0.6, (120, 180, 236)), (1, (220, 236, 250))])),
    ("Sunset", sunset),
    ("Dawn", lambda: vertical([(0, (60, 80, 150)), (0.5, (230, 170, 190)), (1, (255, 230, 180))])),
    ("Ocean Depths", ocean),
    ("Foliage", foliage),
    ("Meadow", meadow),
    ("Halftone Dots", lambda: halftone(16, [(0, (255, 255, 255)), (1, (20, 24, 40))])),
    ("Red Halftone", lambda: halftone(12, [(0, (255, 246, 230)), (1, (200, 30, 40))])),
    ("Grunge", grunge),
    ("Spotlight", spotlight),
    ("Rainbow", rainbow),
    ("Aurora", aurora),
    ("Dunes", dunes),
    ("Night Sky", night_sky),
    ("Fire", fire),
    ("Ice", ice),
    ("Watercolour", watercolour),
    ("Blueprint", blueprint),
]


# ---- The picture and list bytes ----------------------------------------------------------

def render(size, make):
    colours, field = make()
    rows = []
    for j in range(size):
        y = (j + 0.5) / size
        rows.append(bytes(int(round(clamp(field((i + 0.5) / size, y)) * 255)) for i in range(size)))
    return colours, rows


def pict(size, colours, rows):
    """A version 2 PICT of one 8-bit indexed pixel image (PackBitsRect) with its colours."""
    frame = be16(0) + be16(0) + be16(size) + be16(size)
    body = bytearray()
    body += be16(0x0011) + be16(0x02FF) + be16(0x0C00)
    body += be16(0xFFFE) + be16(0) + be32(0x00480000) * 2 + frame + be32(0)
    body += be16(0x0098) + be16(0x8000 | size) + frame
    # version 0, pack type 0, pack size, resolutions, pixel type 0 (indexed), 8 bits,
    # one component of 8 bits, no plane, table or reserve.
    body += be16(0) + be16(0) + be32(0) + be32(0x00480000) * 2
    body += be16(0) + be16(8) + be16(1) + be16(8) + be32(0) * 3
    body += be32(0) + be16(0) + be16(len(colours) - 1)
    for i, (r, g, b) in enumerate(colours):
        body += be16(i) + be16(r * 257) + be16(g * 257) + be16(b * 257)
    body += frame + frame + be16(0)  # srcCopy
    for row in rows:
        packed = pack_bits(row)
        body += bytes((len(packed),)) + packed
    if len(body) % 2:
        body += b"\0"
    body += be16(0x00FF)
    return be16(10 + len(body)) + frame + bytes(body)


def pstring(text):
    data = text.encode('mac_roman')
    return bytes((len(data),)) + data


def image_list(title, entries):
    """The stored 'imgL' 256: (kind, source, image id, name) per entry."""
    out = bytearray(be16(1) + be16(0) + be16(0) + be32(0)) + pstring(title) + be32(len(entries))
    for kind, source, image_id, name in entries:
        out += be16(2) + bytes((kind, 0x80)) + be32(source) + be32(image_id) + be16(0) + be32(0) + pstring(name)
    return bytes(out)


def hex_resource(kind, rid, name, data):
    hexs = data.hex().upper()
    lines = [hexs[i:i + 96] for i in range(0, len(hexs), 96)]
    return f"resource '{kind}' {rid} \"{name}\" purgeable hex {{\n" + "\n".join("    " + l for l in lines) + "\n}\n"


def write_library(path, header, title, items, size, kind, source):
    out = header + [""]
    entries = []
    for n, (name, make) in enumerate(items):
        colours, rows = render(size, make)
        out.append(hex_resource('PICT', n + 1, name, pict(size, colours, rows)))
        entries.append((kind, source, n + 1, name))
    out.append(hex_resource('imgL', 256, title, image_list(title, entries)))
    with open(path, "w") as f:
        f.write("\n".join(out))


def main():
    assert len(TEXTURES) == 28 and TEXTURES[SHADOW_ENTRY][0] == "Soft Shadow"
    write_library("../image-library/Textures.r",
                  ["# The image library's textures (PICT 1-28) and their list ('imgL' 256), written by",
                   "# images/make_library_textures.py (our own art): do not edit by hand."],
                  "Textures", TEXTURES, TEXTURE, 1, 0)
    write_library("../background-library/Pictures.r",
                  ["# The background library's pictures (PICT 1-18) and their list ('imgL' 256), written",
                   "# by images/make_library_textures.py (our own art): do not edit by hand."],
                  "Pictures", PICTURES, PICTURE, 2, 3)


if __name__ == "__main__":
    main()
