#!/usr/bin/env python3
"""Draws the toolbar's pictures (our own art): the twelve container item pictures, the
glyph button's shadowed popup frame, and the fonts and library icon files (a PNG inside
an 'icns' file). Shapes are sampled 4 x 4 per pixel. Run from this folder; it rewrites
the files beside it."""
import math, struct, zlib

def png_bytes(w, h, pixel):
    rows = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))

def painter(layers, scale=1.0):
    """layers: (colour, inside(x, y)) in a 32-unit design space, painted in order."""
    def pixel(px, py):
        r = g = b = a = 0.0
        for colour, inside in layers:
            cover = sum(inside((px + (i + 0.5) / 4) / scale, (py + (j + 0.5) / 4) / scale)
                        for i in range(4) for j in range(4)) / 16
            if cover == 0:
                continue
            c = colour(px / scale, py / scale) if callable(colour) else colour
            ca = cover * (c[3] / 255 if len(c) > 3 else 1)
            r, g, b = (c[0] * ca + r * (1 - ca), c[1] * ca + g * (1 - ca), c[2] * ca + b * (1 - ca))
            a = ca + a * (1 - ca)
        if a == 0:
            return (0, 0, 0, 0)
        return (round(r / a), round(g / a), round(b / a), round(a * 255))
    return pixel

def picture(name, layers, w=32, h=32):
    open(name, 'wb').write(png_bytes(w, h, painter(layers)))

def icns(name, layers, side=128):
    data = png_bytes(side, side, painter(layers, side / 32))
    element = b'ic07' + struct.pack('>I', len(data) + 8) + data
    open(name, 'wb').write(b'icns' + struct.pack('>I', len(element) + 8) + element)

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def rect(l, t, r, b):
    return lambda x, y: l <= x <= r and t <= y <= b

def rounded(l, t, r, b, rad):
    def inside(x, y):
        if not (l <= x <= r and t <= y <= b):
            return False
        cx, cy = min(max(x, l + rad), r - rad), min(max(y, t + rad), b - rad)
        return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad
    return inside

def line(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) <= width / 2
    return inside

def polygon(points):
    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside

def ring(cx, cy, r, width):
    return lambda x, y: r - width <= math.hypot(x - cx, y - cy) <= r

def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)

def vertical(top, bottom, y0=2, y1=30):
    def colour(x, y):
        t = max(0, min(1, (y - y0) / (y1 - y0)))
        return tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
    return colour

INK = (40, 44, 52)
SHADOW = (0, 0, 0, 60)

# Opacity: a checkerboard tile half covered by a translucent blue disc.
checks = lambda x, y: 4 <= x <= 28 and 4 <= y <= 28 and (int(x / 6) + int(y / 6)) % 2 == 0
picture('OpacityPopup.png', [
    ((0, 0, 0, 50), rounded(4, 5, 29, 30, 3)),
    ((255, 255, 255), rounded(3, 3, 28, 28, 3)), ((190, 190, 196), lambda x, y: rounded(3, 3, 28, 28, 3)(x, y) and checks(x, y)),
    ((40, 110, 230, 170), disc(19, 19, 10)), ((90, 90, 100), minus(rounded(3, 3, 28, 28, 3), rounded(4, 4, 27, 27, 2)))])

# Styles and the glossy button that replaces it: a lit sphere with a highlight.
def sphere(x, y):
    d = math.hypot(x - 13, y - 11) / 18
    return (round(30 + 120 * (1 - d)), round(90 + 140 * (1 - d)), round(200 + 55 * (1 - d)))
for name in ('Styles.png', 'Gloss.png'):
    picture(name, [((0, 0, 0, 60), disc(17, 18, 13)), (sphere, disc(16, 16, 13)),
                   ((255, 255, 255, 170), lambda x, y: ((x - 16) / 9) ** 2 + ((y - 9) / 5) ** 2 <= 1)])

# Shapes: a rectangle bent into an arch, with its corner handles.
arch = lambda x, y: 5 <= x <= 27 and 10 - 5 * math.sin(math.pi * (x - 5) / 22) <= y <= 26 - 5 * math.sin(math.pi * (x - 5) / 22)
picture('Shapes.png', [(vertical((250, 160, 60), (220, 80, 40)), arch)] +
        [((255, 255, 255), rect(x - 2, y - 2, x + 2, y + 2)) for x, y in ((5, 10), (27, 10), (5, 26), (27, 26))] +
        [(INK, minus(rect(x - 2, y - 2, x + 2, y + 2), rect(x - 1, y - 1, x + 1, y + 1))) for x, y in ((5, 10), (27, 10), (5, 26), (27, 26))])

# Containers: a framed panel holding lines of text.
picture('Containers.png', [(SHADOW, rounded(5, 5, 29, 30, 2)), ((252, 252, 248), rounded(4, 3, 28, 28, 2)),
    ((110, 120, 140), minus(rounded(4, 3, 28, 28, 2), rounded(5, 4, 27, 27, 1)))] +
    [(INK, rect(8, y, 24 - (6 if y == 21 else 0), y + 1.6)) for y in (8, 12.5, 17, 21)])

# Spacing: two letter stems pushed apart by a double arrow.
picture('Spacing.png', [(INK, rect(4, 5, 7, 27)), (INK, rect(25, 5, 28, 27)),
    ((40, 110, 230), line(10, 16, 22, 16, 2.4)), ((40, 110, 230), polygon([(9, 16), (13, 11.5), (13, 20.5)])),
    ((40, 110, 230), polygon([(23, 16), (19, 11.5), (19, 20.5)]))])

# Objects: rows of a list, each with its eye.
picture('ObjectList.png', [(SHADOW, rounded(4, 4, 30, 30, 2)), ((250, 250, 252), rounded(3, 3, 29, 29, 2)),
    ((120, 126, 140), minus(rounded(3, 3, 29, 29, 2), rounded(4, 4, 28, 28, 1)))] +
    [c for y in (9, 16, 23) for c in (((60, 120, 220), lambda x, yy, y=y: ((x - 9) / 3) ** 2 + ((yy - y) / 2) ** 2 <= 1),
                                     (INK, rect(14, y - 1, 25, y + 1)))])

# Visualizer: a folded carton seen from above a corner.
picture('Visualizer.png', [((245, 205, 120), polygon([(16, 4), (28, 10), (16, 16), (4, 10)])),
    ((215, 160, 70), polygon([(4, 10), (16, 16), (16, 29), (4, 23)])),
    ((185, 130, 50), polygon([(16, 16), (28, 10), (28, 23), (16, 29)])),
    ((120, 80, 30), line(16, 16, 16, 29, 0.8)), ((120, 80, 30), line(4, 10, 16, 16, 0.8)), ((120, 80, 30), line(16, 16, 28, 10, 0.8))])

# Workshop: a painter's palette with its colours.
palette_shape = minus(lambda x, y: ((x - 16) / 13) ** 2 + ((y - 16) / 11) ** 2 <= 1, disc(21, 22, 3))
picture('Workshop.png', [(SHADOW, lambda x, y: palette_shape(x - 1, y - 1)), ((226, 190, 140), palette_shape),
    ((220, 40, 40), disc(10, 12, 2.6)), ((250, 200, 30), disc(16, 9, 2.6)), ((40, 160, 70), disc(22, 11, 2.6)),
    ((40, 100, 220), disc(9, 19, 2.6))])

# Media: a framed picture of hills under a sun.
picture('LibraryBrowser.png', [(SHADOW, rect(4, 6, 30, 28)), ((255, 255, 255), rect(3, 5, 29, 27)),
    (vertical((140, 200, 250), (200, 230, 250), 7, 25), rect(5, 7, 27, 25)), ((250, 210, 60), disc(21, 12, 3)),
    ((70, 150, 80), lambda x, y: 5 <= x <= 27 and y <= 25 and y >= 20 - 5 * math.sin((x - 5) / 22 * math.pi * 1.5))])

# Characters: a grid of glyph cells with one chosen.
picture('Characters.png', [((250, 250, 252), rect(3, 3, 29, 29))] +
    [((200, 215, 240) if (i, j) == (1, 1) else (236, 236, 240), rect(4 + 8.5 * i, 4 + 8.5 * j, 11 + 8.5 * i, 11 + 8.5 * j))
     for i in range(3) for j in range(3)] +
    [(INK, polygon([(12.8, 18.5), (16, 10), (19.2, 18.5), (17.8, 18.5), (16, 13.5), (14.2, 18.5)])),
     ((130, 136, 150), minus(rect(3, 3, 29, 29), rect(4, 4, 28, 28)))])

# Colours: three overlapping discs.
picture('Colors.png', [((230, 50, 50, 210), disc(16, 11, 8)), ((50, 180, 70, 210), disc(11, 20, 8)),
    ((50, 100, 230, 210), disc(21, 20, 8))])

# The glyph button's frame: a raised rounded panel with a shadow and a popup triangle.
picture('ShadowedPopup.png', [((0, 0, 0, 45), rounded(2, 3, 45, 31, 5)),
    (vertical((255, 255, 255), (222, 224, 230), 1, 29), rounded(1, 1, 43, 29, 5)),
    ((140, 144, 156), minus(rounded(1, 1, 43, 29, 5), rounded(2, 2, 42, 28, 4))),
    (INK, polygon([(36, 13), (41, 13), (38.5, 17)]))], w=46, h=32)

# The icon files: the fonts item's "Aa" and the library's books.
icns('fonts.icns', [((250, 250, 250), rounded(2, 2, 30, 30, 5)), ((150, 150, 160), minus(rounded(2, 2, 30, 30, 5), rounded(3, 3, 29, 29, 4))),
    (INK, polygon([(5, 25), (11, 6), (13.5, 6), (19.5, 25), (16.5, 25), (15, 20), (9.5, 20), (8, 25)])),
    ((250, 250, 250), polygon([(10.4, 17), (12.2, 10.5), (14.1, 17)])),
    (INK, ring(23, 20.5, 4.5, 2.2)), (INK, rect(25.6, 15.5, 27.8, 25))])
icns('library.icns', [((180, 60, 50), rect(5, 6, 11, 27)), ((50, 90, 170), rect(12, 4, 18, 27)),
    ((60, 140, 80), polygon([(19, 8), (24, 6.5), (29, 25.5), (24, 27)])), (INK, rect(3, 27, 29, 28.5))])
