#!/usr/bin/env python3
"""Draws the item sheets of the tool palette's press-and-hold popups (our own art) and
writes them as 'PICT' resources into ../ToolPopups.r: each sheet holds every item of one
popup in its grid, normal and highlighted. 544/545 arcs, 546/547 stars, 554/555
polygons, 556/557 rounded rectangles (4 x 4 cells of 58 x 54), 558/559 ovals and 560/561
effects (5 x 1 cells of 58 x 54), 550/551 custom shapes (8 x 8 cells of 29 x 24). The
last item of the arc, star, polygon and rounded-rectangle sheets opens the shape's
designer. Run from this folder."""
import math

from make_tool_palette_pictures import (Canvas, disc, minus, pict, poly_inside, rrect, star_pts, stroke, union,
                                        BACK, FACE, FACE_HI, INK, INK_HI)

FRAME = (150, 150, 150)


def sheet(cols, rows, cw, ch, extra, draw, hi):
    c = Canvas(cols * cw + 1, rows * ch + extra, BACK)
    for n in range(cols * rows):
        l, t = (n % cols) * cw, (n // cols) * ch
        c.rect(l, t, l + cw, t + ch, FRAME)
        c.rect(l + 1, t + 1, l + cw, t + ch, FACE_HI if hi else FACE)
        draw(c, n, l + 1 + (cw - 1) / 2, t + 1 + (ch - 1) / 2, INK_HI if hi else INK)
    return c


def polygon_pts(cx, cy, r, sides, rotation):
    return [(cx + r * math.sin(math.radians(rotation + 360 * k / sides)),
             cy - r * math.cos(math.radians(rotation + 360 * k / sides))) for k in range(sides)]


def dots(c, cx, cy, ink):
    for dx in (-5, 0, 5):
        c.cover(cx + dx - 2, cy - 2, cx + dx + 2, cy + 2, disc(cx + dx, cy, 1.4), ink)


def designer(c, cx, cy, ink, shape):
    """The designer item: the family's shape, smaller, with three dots beneath."""
    c.cover(cx - 20, cy - 22, cx + 20, cy + 8, shape, ink)
    dots(c, cx, cy + 16, ink)


# Arc presets: extent, start (degrees clockwise from the top), build from top, kind
# (0 a band, 2 a pie).
ARCS = [(90, 315, 1, 0), (90, 135, 0, 0), (90, 315, 1, 2), (90, 135, 0, 2), (180, 270, 1, 0), (180, 90, 0, 0),
        (180, 270, 1, 2), (180, 90, 0, 2), (270, 225, 1, 0), (270, 45, 0, 0), (270, 225, 1, 2), (270, 45, 0, 2),
        (360, 0, 1, 0), (359, 180, 0, 2), (359, 0, 1, 2)]


def in_sweep(x, y, cx, cy, start, extent):
    a = (math.degrees(math.atan2(x - cx, cy - y)) - start) % 360
    return a <= extent


def arc_shape(cx, cy, extent, start, kind, r=19):
    def f(x, y):
        d = math.hypot(x - cx, y - cy)
        if d > r or (kind == 0 and d < r * 0.6):
            return False
        return extent >= 360 or in_sweep(x, y, cx, cy, start, extent)
    return f


def draw_arc(c, n, cx, cy, ink):
    if n == 15:
        designer(c, cx, cy, ink, arc_shape(cx, cy - 7, 270, 225, 0, 13))
        return
    extent, start, _, kind = ARCS[n]
    c.cover(cx - 20, cy - 20, cx + 20, cy + 20, arc_shape(cx, cy, extent, start, kind), ink)


# Star presets: spikes and spike depth in per cent (the depth sets the inner radius).
STARS = [(5, 55), (5, 29), (6, 58), (7, 26), (13, 12), (17, 18), (12, 47), (16, 27), (6, 89), (10, 88), (10, 89),
         (22, 77), (8, 99), (10, 60), (10, 54)]


def draw_star(c, n, cx, cy, ink):
    if n == 15:
        designer(c, cx, cy, ink, poly_inside(star_pts(cx, cy - 7, 13, 6, 5)))
        return
    spikes, depth = STARS[n]
    inner = max(0.12, 1 - depth / 100)
    c.cover(cx - 21, cy - 21, cx + 21, cy + 21, poly_inside(star_pts(cx, cy, 20, 20 * inner, spikes)), ink)


POLYGONS = [(3, 0), (3, 180), (3, 90), (3, 270), (4, 45), (4, 0), (5, 0), (5, 180), (6, 30), (6, 0), (7, 180),
            (7, 0), (8, 22.5), (8, 0), (9, 20)]


def draw_polygon(c, n, cx, cy, ink):
    if n == 15:
        designer(c, cx, cy, ink, poly_inside(polygon_pts(cx, cy - 7, 13, 5, 0)))
        return
    sides, rotation = POLYGONS[n]
    c.cover(cx - 21, cy - 21, cx + 21, cy + 21, poly_inside(polygon_pts(cx, cy, 20, sides, rotation)), ink)


def chamfer(l, t, r, b, k):
    return poly_inside([(l + k, t), (r - k, t), (r, t + k), (r, b - k), (r - k, b), (l + k, b), (l, b - k), (l, t + k)])


def concave(l, t, r, b, k):
    box = lambda x, y: l <= x < r and t <= y < b
    return minus(box, union(disc(l, t, k), disc(r, t, k), disc(l, b, k), disc(r, b, k)))


def notched(l, t, r, b, k):
    box = lambda x, y: l <= x < r and t <= y < b
    cut = lambda x, y: (min(x - l, r - x) < k and min(y - t, b - y) < k)
    return minus(box, cut)


# Rounded-rectangle presets: the corner family and its size in pixels.
CORNERS = [(1, 3), (1, 5), (1, 8), (1, 11), (11, 3), (11, 5), (11, 8), (11, 11), (12, 4), (12, 6), (12, 9),
           (12, 12), (13, 3), (13, 5), (13, 8)]


def corner_shape(kind, l, t, r, b, k):
    if kind == 1:
        return rrect(l, t, r, b, k)
    if kind == 11:
        return chamfer(l, t, r, b, k)
    if kind == 12:
        return concave(l, t, r, b, k)
    return notched(l, t, r, b, k)


def draw_corner(c, n, cx, cy, ink):
    if n == 15:
        designer(c, cx, cy, ink, rrect(cx - 16, cy - 19, cx + 16, cy + 4, 6))
        return
    kind, k = CORNERS[n]
    c.cover(cx - 22, cy - 17, cx + 22, cy + 17, corner_shape(kind, cx - 21, cy - 16, cx + 21, cy + 16, k), ink)


def draw_oval(c, n, cx, cy, ink):
    shapes = [
        lambda x, y: ((x - cx) / 22) ** 2 + ((y - cy) / 15) ** 2 <= 1,
        disc(cx, cy, 18),
        minus(disc(cx, cy, 19), disc(cx, cy, 11)),
        lambda x, y: ((x - cx) / 22) ** 2 + ((y - cy - 8) / 22) ** 2 <= 1 and y <= cy + 8,
        lambda x, y: ((x - cx) / 14) ** 2 + ((y - cy) / (19 if y < cy else 16)) ** 2 <= 1,
    ]
    c.cover(cx - 23, cy - 23, cx + 23, cy + 23, shapes[n], ink)


def draw_effect(c, n, cx, cy, ink):
    l, t, r, b = cx - 20, cy - 15, cx + 20, cy + 15
    face = rrect(l, t, r, b, 4)
    if n == 0:
        c.cover(l, t, r, b, stroke([(l, t), (r, t), (r, b), (l, b)], 1.5, True), ink)
        c.cover(l, t, r, b, stroke([(l, b), (r, t)], 1.5), ink)
        return
    c.cover(l, t, r, b, face, (120, 120, 120))
    if n == 1:  # emboss: light from the top left
        c.cover(l, t, r, b, lambda x, y: face(x, y) and (x - l) + (y - t) < 14, (250, 250, 250))
        c.cover(l, t, r, b, lambda x, y: face(x, y) and (r - x) + (b - y) < 14, (40, 40, 40))
    elif n == 2:  # bevel: four facets
        c.cover(l, t, r, b, lambda x, y: face(x, y) and y - t < 7, (230, 230, 230))
        c.cover(l, t, r, b, lambda x, y: face(x, y) and b - y < 7, (60, 60, 60))
        c.cover(l, t, r, b, rrect(l + 7, t + 7, r - 7, b - 7, 2), (160, 160, 160))
    elif n == 3:  # bump: a texture of dots
        for i in range(5):
            for j in range(4):
                x, y = l + 5 + i * 7.5, t + 5 + j * 7
                c.cover(x - 3, y - 3, x + 3, y + 3, disc(x, y, 2.2), (220, 220, 220))
    else:  # gloss: a bright sheen over the upper half
        c.cover(l, t, r, b, lambda x, y: face(x, y) and ((x - cx) / 18) ** 2 + ((y - t - 6) / 7) ** 2 <= 1,
                (245, 245, 245))
    c.cover(l, t, r, b, stroke([(l, t), (r, t), (r, b), (l, b)], 1, True), ink)


def custom_shape(n, cx, cy):
    """Sixty-four small shapes: eight families, each in eight variations."""
    family, v = n % 8, n // 8
    if family == 0:
        return poly_inside(star_pts(cx, cy, 10, 4 + v * 0.3, 4 + v))
    if family == 1:
        return poly_inside(polygon_pts(cx, cy, 10, 3 + v, 15 * v))
    if family == 2:  # arrows turned in steps of 45 degrees
        a = math.radians(45 * v)
        pts = [(-9, -3), (2, -3), (2, -8), (10, 0), (2, 8), (2, 3), (-9, 3)]
        return poly_inside([(cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a))
                            for x, y in pts])
    if family == 3:  # hearts of growing width
        w = 0.8 + v * 0.05
        return lambda x, y: ((((x - cx) / (9 * w)) ** 2 + ((cy - y - 1) / 9) ** 2 - 0.35) ** 3
                             - ((x - cx) / (9 * w)) ** 2 * ((cy - y - 1) / 9) ** 3 <= 0)
    if family == 4:  # crosses and plus signs
        k = 2 + v * 0.5
        a = math.radians(45 * (v % 2))
        def cross(x, y):
            dx, dy = x - cx, y - cy
            u, w2 = dx * math.cos(a) + dy * math.sin(a), -dx * math.sin(a) + dy * math.cos(a)
            return (abs(u) <= k and abs(w2) <= 9) or (abs(w2) <= k and abs(u) <= 9)
        return cross
    if family == 5:  # rings and crescents
        off = v * 1.2
        return minus(disc(cx, cy, 9), disc(cx + off, cy - off * 0.5, 6 + v * 0.3))
    if family == 6:  # speech bubbles and tags
        return union(rrect(cx - 11, cy - 8, cx + 11, cy + 4, 2 + v * 0.7),
                     poly_inside([(cx - 4 + v, cy + 3), (cx + v - 8, cy + 10), (cx + 2 + v, cy + 3)]))
    # clouds and blobs
    return union(*[disc(cx + 7 * math.cos(math.radians(k * 360 / (3 + v % 4))),
                        cy + 4 * math.sin(math.radians(k * 360 / (3 + v % 4))), 4 + v * 0.2) for k in range(3 + v % 4)],
                 disc(cx, cy, 5))


def draw_custom(c, n, cx, cy, ink):
    c.cover(cx - 13, cy - 11, cx + 13, cy + 11, custom_shape(n, cx, cy), ink)


def resource(rid, name, data):
    hexs = data.hex().upper()
    lines = [hexs[i:i + 96] for i in range(0, len(hexs), 96)]
    return f"resource 'PICT' {rid} \"{name}\" purgeable hex {{\n" + "\n".join("    " + l for l in lines) + "\n}\n"


SHEETS = [
    (544, "Arc popup", (4, 4, 58, 54, 1, draw_arc)),
    (546, "Star popup", (4, 4, 58, 54, 1, draw_star)),
    (550, "Custom shape popup", (8, 8, 29, 24, 0, draw_custom)),
    (554, "Polygon popup", (4, 4, 58, 54, 1, draw_polygon)),
    (556, "Rounded rectangle popup", (4, 4, 58, 54, 1, draw_corner)),
    (558, "Oval popup", (5, 1, 58, 54, 1, draw_oval)),
    (560, "Effects popup", (5, 1, 58, 54, 1, draw_effect)),
]


def main():
    out = ["# The item sheets of the tool palette's press-and-hold popups, written by",
           "# images/make_tool_popup_pictures.py (our own art): do not edit by hand.", ""]
    for rid, name, (cols, rows, cw, ch, extra, draw) in SHEETS:
        out.append(resource(rid, name, pict(sheet(cols, rows, cw, ch, extra, draw, False))))
        out.append(resource(rid + 1, name + " highlighted", pict(sheet(cols, rows, cw, ch, extra, draw, True))))
    with open("../ToolPopups.r", "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
