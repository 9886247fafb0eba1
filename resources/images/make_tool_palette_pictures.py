#!/usr/bin/env python3
"""Draws the tool palette's pictures (our own art) and writes them as 'PICT' resources
into ../ToolPalette.r: 520/521 the whole palette (65 x 298) normal and highlighted,
522/523 the five path-tool icons and 540/541 the nine shape icons (29-pixel cells),
normal and highlighted. Each picture is a version 2 PICT holding one 32-bit direct
pixel image. Run from this folder."""
import math, struct

S = 4  # supersampling per axis

W, H = 65, 298
GRID_TOP, GRID_LEFT, BW, BH = 32, 4, 29, 24
ROWS = [0, 26, 54, 78, 102, 126, 154, 182, 210, 238]

BACK = (214, 214, 214)
FACE = (236, 236, 236)
FACE_HI = (92, 128, 196)
INK = (20, 20, 20)
INK_HI = (255, 255, 255)


class Canvas:
    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def cover(self, x0, y0, x1, y1, inside, colour):
        """Blends colour over the pixels of the box by the coverage of inside(x, y)."""
        for y in range(max(0, int(y0)), min(self.h, int(math.ceil(y1)))):
            for x in range(max(0, int(x0)), min(self.w, int(math.ceil(x1)))):
                n = 0
                for j in range(S):
                    for i in range(S):
                        if inside(x + (i + 0.5) / S, y + (j + 0.5) / S):
                            n += 1
                if n:
                    a = n / (S * S)
                    old = self.px[y][x]
                    self.px[y][x] = tuple(round(o + (c - o) * a) for o, c in zip(old, colour))

    def rect(self, l, t, r, b, colour):
        self.cover(l, t, r, b, lambda x, y: l <= x < r and t <= y < b, colour)


def poly_inside(pts):
    def f(x, y):
        c = False
        for i in range(len(pts)):
            (x1, y1), (x2, y2) = pts[i], pts[i - 1]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                c = not c
        return c
    return f


def seg_dist(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = 0 if dx == dy == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def stroke(pts, width, closed=False):
    segs = list(zip(pts, pts[1:])) + ([(pts[-1], pts[0])] if closed else [])
    return lambda x, y: any(seg_dist(x, y, a, b) <= width / 2 for a, b in segs)


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def disc(cx, cy, rx, ry=None):
    ry = ry or rx
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)


def minus(f, g):
    return lambda x, y: f(x, y) and not g(x, y)


def rrect(l, t, r, b, rad):
    def f(x, y):
        if not (l <= x <= r and t <= y <= b):
            return False
        cx = min(max(x, l + rad), r - rad)
        cy = min(max(y, t + rad), b - rad)
        return math.hypot(x - cx, y - cy) <= rad
    return f


def star_pts(cx, cy, ro, ri, n, rot=-90):
    pts = []
    for k in range(2 * n):
        a = math.radians(rot + k * 180 / n)
        r = ro if k % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_band(cx, cy, r, width, a0, a1):
    def f(x, y):
        if abs(math.hypot(x - cx, y - cy) - r) > width / 2:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)
    return f


def arrow(cx, cy):
    return [(cx - 5, cy - 8), (cx - 5, cy + 6), (cx - 1.5, cy + 2.5), (cx + 1, cy + 8),
            (cx + 3, cy + 7), (cx + 0.5, cy + 1.5), (cx + 5, cy + 1.5)]


# Each icon: a list of (shape function of the cell centre, colour role) pairs; role
# "ink" follows the button state, "paper" is white, "mid" a grey.
def icon(name, cx, cy):
    ink, paper = "ink", "paper"
    if name == "mover":
        return [(poly_inside(arrow(cx, cy)), ink)]
    if name == "direct":
        p = arrow(cx, cy)
        return [(poly_inside(p), paper), (stroke(p, 1.2, True), ink)]
    if name == "headline":
        a = [(cx - 7, cy + 8), (cx - 1.5, cy - 8), (cx + 1.5, cy - 8), (cx + 7, cy + 8), (cx + 4, cy + 8),
             (cx + 2.6, cy + 4), (cx - 2.6, cy + 4), (cx - 4, cy + 8)]
        hole = [(cx - 1.6, cy + 1.2), (cx, cy - 3.8), (cx + 1.6, cy + 1.2)]
        return [(minus(poly_inside(a), poly_inside(hole)), ink)]
    if name == "body":
        lines = [stroke([(cx - 8, cy + dy), (cx + (8 if dy < 6 else 2), cy + dy)], 1.6) for dy in (-6, -2, 2, 6)]
        return [(union(*lines), ink)]
    if name == "rect":
        return [(stroke([(cx - 8, cy - 6), (cx + 8, cy - 6), (cx + 8, cy + 6), (cx - 8, cy + 6)], 1.8, True), ink)]
    if name == "rrect":
        return [(minus(rrect(cx - 9, cy - 7, cx + 9, cy + 7, 4), rrect(cx - 7.3, cy - 5.3, cx + 7.3, cy + 5.3, 2.5)), ink)]
    if name == "oval":
        return [(minus(disc(cx, cy, 9, 7), disc(cx, cy, 7.3, 5.3)), ink)]
    if name == "arc":
        return [(arc_band(cx, cy + 3, 7.5, 4, 180, 360), ink)]
    if name == "polygon":
        pts = [(cx + 8 * math.cos(math.radians(a)), cy + 8 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
        return [(stroke(pts, 1.8, True), ink)]
    if name == "star":
        return [(poly_inside(star_pts(cx, cy + 1, 9, 4, 5)), ink)]
    if name == "custom":
        blob = union(disc(cx - 4, cy - 2, 5), disc(cx + 4, cy - 2, 5), poly_inside([(cx - 8.5, cy), (cx + 8.5, cy), (cx, cy + 9)]))
        return [(blob, ink)]
    if name == "glyph":
        g = union(minus(disc(cx, cy - 2, 6), disc(cx, cy - 2, 3.6)), stroke([(cx + 5, cy - 6), (cx + 5, cy + 5), (cx + 1, cy + 8), (cx - 4, cy + 7)], 2.2))
        return [(g, ink)]
    if name == "line":
        return [(stroke([(cx - 8, cy + 7), (cx + 8, cy - 7)], 1.8), ink)]
    if name in ("pen", "penadd", "pendel", "convert", "cut"):
        nib = [(cx - 1, cy - 9), (cx + 5, cy + 1), (cx + 2, cy + 8), (cx - 4, cy + 8), (cx - 7, cy + 1)]
        nib = [(x - 2, y) for x, y in nib]
        shapes = [(minus(poly_inside(nib), union(disc(cx - 3, cy + 1, 1.2), stroke([(cx - 3, cy - 8), (cx - 3, cy + 1)], 0.8))), ink)]
        if name == "penadd":
            shapes.append((stroke([(cx + 6, cy - 8), (cx + 6, cy - 2)], 1.5), ink))
            shapes.append((stroke([(cx + 3, cy - 5), (cx + 9, cy - 5)], 1.5), ink))
        if name == "pendel":
            shapes.append((stroke([(cx + 3, cy - 5), (cx + 9, cy - 5)], 1.5), ink))
        if name == "convert":
            shapes = [(stroke([(cx - 7, cy - 7), (cx, cy + 7), (cx + 7, cy - 7)], 1.8), ink)]
        if name == "cut":
            shapes = [(union(stroke([(cx - 6, cy - 8), (cx + 4, cy + 5)], 1.6), stroke([(cx + 6, cy - 8), (cx - 4, cy + 5)], 1.6),
                             ring(cx - 5, cy + 6, 2.5, 1.4), ring(cx + 5, cy + 6, 2.5, 1.4)), ink)]
        return shapes
    if name == "place":
        frame = stroke([(cx - 9, cy - 7), (cx + 9, cy - 7), (cx + 9, cy + 7), (cx - 9, cy + 7)], 1.4, True)
        hills = poly_inside([(cx - 8, cy + 6), (cx - 3, cy - 1), (cx + 1, cy + 3), (cx + 4, cy), (cx + 8, cy + 6)])
        return [(union(frame, hills, disc(cx + 4, cy - 3, 1.8)), ink)]
    if name == "shaper":
        box = stroke([(cx - 7, cy - 6), (cx + 7, cy - 6), (cx + 7, cy + 6), (cx - 7, cy + 6)], 1.0, True)
        handles = union(*[lambda x, y, hx=hx, hy=hy: abs(x - hx) <= 2 and abs(y - hy) <= 2
                          for hx in (cx - 7, cx + 7) for hy in (cy - 6, cy + 6)])
        return [(box, ink), (handles, ink)]
    if name in ("rotate", "rotatebox"):
        curve = arc_band(cx, cy, 7, 1.8, 200, 110)
        head = poly_inside([(cx - 1, cy + 4), (cx - 1, cy + 10), (cx - 6, cy + 7)])
        shapes = [(union(curve, head), ink)]
        if name == "rotatebox":
            shapes.append((lambda x, y: abs(x - cx) <= 3 and abs(y - cy) <= 3, ink))
        return shapes
    if name == "hand":
        palm = rrect(cx - 5, cy - 1, cx + 5, cy + 9, 3)
        fingers = union(*[rrect(cx + dx - 1.3, cy - 8 + abs(dx) * 0.4, cx + dx + 1.3, cy + 2, 1.3) for dx in (-4, -1.3, 1.3, 4)])
        thumb = stroke([(cx - 5, cy + 3), (cx - 8, cy - 1)], 2.6)
        shape = union(palm, fingers, thumb)
        return [(shape, paper), (minus(shape, minus(union(rrect(cx - 4, cy, cx + 4, cy + 8, 2.3),
                                                               *[rrect(cx + dx - 0.5, cy - 7 + abs(dx) * 0.4, cx + dx + 0.5, cy + 1, 0.5) for dx in (-4, -1.3, 1.3, 4)]), thumb)), ink)]
    if name == "magnify":
        return [(union(ring(cx - 2, cy - 2, 5.5, 1.8), stroke([(cx + 2, cy + 2), (cx + 8, cy + 8)], 3)), ink)]
    if name == "help":
        return []
    raise ValueError(name)


PALETTE = {
    (0, 0): "mover", (1, 0): "direct", (0, 1): "headline", (1, 1): "body",
    (0, 2): "rect", (1, 2): "rrect", (0, 3): "oval", (1, 3): "arc",
    (0, 4): "polygon", (1, 4): "star", (0, 5): "custom", (1, 5): "glyph",
    (0, 6): "line", (1, 6): "pen", (0, 7): "place", (1, 7): "shaper",
    (0, 8): "rotatebox", (1, 8): "rotate", (0, 9): "hand", (1, 9): "magnify",
}
SHAPES = ["rect", "rrect", None, "oval", "arc", "polygon", "star", "custom", "glyph"]
PATHS = ["pen", "penadd", "pendel", "convert", "cut"]


def draw_button(c, l, t, hi, name):
    face = FACE_HI if hi else FACE
    c.rect(l, t, l + BW, t + BH, (150, 150, 150))
    c.rect(l + 1, t + 1, l + BW - 1, t + BH - 1, face)
    c.rect(l + 1, t + 1, l + BW - 1, t + 2, (255, 255, 255) if not hi else (60, 90, 150))
    if name:
        for shape, role in icon(name, l + BW / 2, t + BH / 2):
            colour = {"ink": INK_HI if hi else INK, "paper": face if role == "paper" and hi else (255, 255, 255), "mid": (128, 128, 128)}[role]
            if role == "paper" and hi:
                colour = FACE_HI
            c.cover(l, t, l + BW, t + BH, shape, colour)


def palette(hi):
    c = Canvas(W, H, BACK)
    # The help area: a framed well with a question mark.
    c.rect(4, 4, 63, 28, (170, 170, 170))
    c.rect(5, 5, 62, 27, (246, 246, 246))
    q = union(arc_band(33.5, 12, 3.6, 1.8, 170, 90), stroke([(37, 13), (33.5, 16.5), (33.5, 19)], 1.8), disc(33.5, 23, 1.2))
    c.cover(4, 4, 63, 28, q, (70, 70, 70))
    for (col, row), name in PALETTE.items():
        draw_button(c, GRID_LEFT + col * BW, GRID_TOP + ROWS[row], hi, name)
    return c


def strip(names, hi):
    c = Canvas(BW * len(names), BH, BACK)
    for i, name in enumerate(names):
        draw_button(c, i * BW, 0, hi, name)
    return c


def pict(c):
    w, h = c.w, c.h
    body = bytearray()
    body += struct.pack(">HHH", 0x0011, 0x02FF, 0x0C00)
    body += struct.pack(">hhIIhhhhI", -2, 0, 0x00480000, 0x00480000, 0, 0, h, w, 0)[:24]
    body += struct.pack(">H", 0x009A)
    body += struct.pack(">I", 0x000000FF)
    body += struct.pack(">H", 0x8000 | (w * 4))
    body += struct.pack(">hhhh", 0, 0, h, w)
    body += struct.pack(">HHIIIHHHHIII", 0, 2, 0, 0x00480000, 0x00480000, 16, 32, 3, 8, 0, 0, 0)
    body += struct.pack(">hhhh", 0, 0, h, w)
    body += struct.pack(">hhhh", 0, 0, h, w)
    body += struct.pack(">H", 0)
    for row in c.px:
        for r, g, b in row:
            body += bytes((r, g, b))
    if len(body) % 2:
        body += b"\0"
    body += struct.pack(">H", 0x00FF)
    head = struct.pack(">Hhhhh", (10 + len(body)) & 0xFFFF, 0, 0, h, w)
    return head + body


def resource(rid, name, data):
    hexs = data.hex().upper()
    lines = [hexs[i:i + 96] for i in range(0, len(hexs), 96)]
    return f"resource 'PICT' {rid} \"{name}\" purgeable hex {{\n" + "\n".join("    " + l for l in lines) + "\n}\n"


def main():
    out = ["# The tool palette's pictures, written by images/make_tool_palette_pictures.py (our",
           "# own art): do not edit by hand.", ""]
    out.append(resource(520, "Tool palette", pict(palette(False))))
    out.append(resource(521, "Tool palette highlighted", pict(palette(True))))
    out.append(resource(522, "Path tools", pict(strip(PATHS, False))))
    out.append(resource(523, "Path tools highlighted", pict(strip(PATHS, True))))
    out.append(resource(540, "Shape tools", pict(strip(SHAPES, False))))
    out.append(resource(541, "Shape tools highlighted", pict(strip(SHAPES, True))))
    with open("../ToolPalette.r", "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
