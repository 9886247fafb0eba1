#!/usr/bin/env python3
"""Draws the pictures of the shape presets (our own art) and writes them as 'PICT'
resources 2000-2044 into ../library/ShapeGridPictures.r, which the build puts into the
picture library: picture 2000 + n shows shape preset n of ../ShapePresets.r. The shape
grid menu shows them in its cells (1999 + cell) and the Shape menu's preview shows
pictures 2000-2019 beside its items 4-23. Each shape is a tinted envelope with three
letter blocks set through it, so a cell shows how it bends text; arcs are bands with the
blocks along them. Each picture is a version 2 PICT holding one 32-bit direct pixel image
of 84 x 84 that asks to be averaged when it is drawn smaller (the grid's cells are 42).
Run from this folder."""
import math
import re

SIZE = 84
S = 4  # samples a pixel along each axis
BACK = (236, 236, 236)  # the menu's own background, so a cell shows only its shape
ENV_TOP = (204, 222, 248)
ENV_BOTTOM = (150, 184, 232)
EDGE = (52, 84, 140)
INK = (28, 32, 44)
BLOCKS = [(0.08, 0.30), (0.39, 0.61), (0.70, 0.92)]
FIRST_ID = 2000
COUNT = 45


def read_presets(path):
    """The presets of the 'SHAP' 256 source, in order: ('shape', top points, top curved,
    bottom points, bottom curved) or ('arc', start, extent, thickness)."""
    presets = []
    for line in open(path, encoding='utf-8'):
        s = line.split('#', 1)[0].strip()
        m = re.match(r'shape \{ top (.*?)( curve)? bottom (.*?)( curve)? \}$', s)
        if m:
            def points(text):
                return [tuple(float(v) for v in p.split()) for p in text.split(',')]
            presets.append(('shape', points(m.group(1)), bool(m.group(2)), points(m.group(3)), bool(m.group(4))))
            continue
        m = re.match(r'arc \{ start (-?\d+) extent (\d+) thickness (\d+) \}$', s)
        if m:
            presets.append(('arc', int(m.group(1)), int(m.group(2)), int(m.group(3))))
    return presets


def edge_at(pts, curved, u):
    """The point at u (0..1) along an edge: its cubic, or the line between its ends."""
    if not curved:
        (x0, y0), (x3, y3) = pts[0], pts[3]
        return (x0 + (x3 - x0) * u, y0 + (y3 - y0) * u)
    a = 1 - u
    w = (a * a * a, 3 * a * a * u, 3 * a * u * u, u * u * u)
    return (sum(k * p[0] for k, p in zip(w, pts)), sum(k * p[1] for k, p in zip(w, pts)))


def envelope_picture(top, top_curved, bottom, bottom_curved):
    def env(u, v):
        (tx, ty), (bx, by) = edge_at(top, top_curved, u), edge_at(bottom, bottom_curved, u)
        return (tx + (bx - tx) * v, ty + (by - ty) * v)

    # The shape's own bounds go into a landscape box, as a text set in it would stand.
    samples = [env(i / 64, v) for i in range(65) for v in (0, 1)]
    x0, x1 = min(p[0] for p in samples), max(p[0] for p in samples)
    y0, y1 = min(p[1] for p in samples), max(p[1] for p in samples)
    box = (5, 17, SIZE - 5, SIZE - 17)

    def place(p):
        return (box[0] + (p[0] - x0) / max(x1 - x0, 1e-6) * (box[2] - box[0]),
                box[1] + (p[1] - y0) / max(y1 - y0, 1e-6) * (box[3] - box[1]))

    def outline(u0, u1, v0, v1, n=24):
        pts = [env(u0 + (u1 - u0) * i / n, v0) for i in range(n + 1)]
        pts += [env(u1 - (u1 - u0) * i / n, v1) for i in range(n + 1)]
        return [place(p) for p in pts]

    c = Canvas(SIZE, SIZE, BACK)
    shape = outline(0, 1, 0, 1, 48)
    shade(c, [shape])
    fill(c, [outline(u0, u1, 0.2, 0.8) for u0, u1 in BLOCKS], INK)
    frame(c, [shape], EDGE)
    return c


def arc_picture(start, extent, thickness):
    """A band of the circle (angles in degrees clockwise from the top) whose width is
    thickness / 10000 of the radius, with the blocks along its middle."""
    cx = cy = SIZE / 2
    r = SIZE / 2 - 6
    inner = r * (1 - thickness / 10000)

    def at(angle, radius):
        a = math.radians(angle)
        return (cx + radius * math.sin(a), cy - radius * math.cos(a))

    def band(a0, a1, r0, r1, n=48):
        pts = [at(a0 + (a1 - a0) * i / n, r1) for i in range(n + 1)]
        pts += [at(a1 - (a1 - a0) * i / n, r0) for i in range(n + 1)]
        return pts

    c = Canvas(SIZE, SIZE, BACK)
    whole = extent >= 360
    if whole:
        edges = [[at(360 * i / 96, r) for i in range(96)], [at(360 * i / 96, inner) for i in range(96)]]
    else:
        edges = [band(start, start + extent, inner, r)]
    shade(c, edges)
    # Three blocks spread over the band (a whole ring gets more, evenly round it).
    blocks = [(i / 8, (i + 0.7) / 8) for i in range(8)] if whole else BLOCKS
    mid0, mid1 = inner + (r - inner) * 0.2, inner + (r - inner) * 0.8
    fill(c, [band(start + extent * u0, start + extent * u1, mid0, mid1, 12) for u0, u1 in blocks], INK)
    frame(c, edges, EDGE)
    return c


class Canvas:
    """RGB pixels; shapes are rasterised as masks of S x S samples a pixel, built from
    the spans where each sample row crosses the shape, and blended by their coverage."""

    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def new_mask(self):
        return [bytearray(self.w * S) for _ in range(self.h * S)]

    def polygon(self, mask, pts, toggle=False):
        """Sets the samples inside the polygon (even-odd); with toggle, flips them, so that
        a shape of several outlines is filled even-odd over all of them."""
        edges = list(zip(pts, pts[1:] + pts[:1]))
        top = max(0, int(min(p[1] for p in pts) * S))
        bottom = min(self.h * S, int(math.ceil(max(p[1] for p in pts) * S)) + 1)
        for sy in range(top, bottom):
            y = (sy + 0.5) / S
            xs = sorted(x1 + (y - y1) * (x2 - x1) / (y2 - y1)
                        for (x1, y1), (x2, y2) in edges if (y1 > y) != (y2 > y))
            row = mask[sy]
            for xa, xb in zip(xs[0::2], xs[1::2]):
                a = max(0, int(math.ceil(xa * S - 0.5)))
                b = min(self.w * S, int(math.ceil(xb * S - 0.5)))
                if b > a:
                    row[a:b] = bytes(1 - v for v in row[a:b]) if toggle else b"\1" * (b - a)

    def stroke(self, mask, pts, width):
        """Sets the samples within width / 2 of the closed outline: a quadrilateral along
        each segment and a small octagon at each corner."""
        half = width / 2
        for (x1, y1), (x2, y2) in zip(pts, pts[1:] + pts[:1]):
            length = math.hypot(x2 - x1, y2 - y1)
            if length > 1e-9:
                nx, ny = -(y2 - y1) / length * half, (x2 - x1) / length * half
                self.polygon(mask, [(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)])
            self.polygon(mask, [(x1 + half * math.cos(k * math.pi / 4), y1 + half * math.sin(k * math.pi / 4))
                                for k in range(8)])

    def paint(self, mask, colour_at):
        """Blends colour_at(y) over each pixel by the share of its samples the mask holds."""
        for y in range(self.h):
            rows = mask[y * S:(y + 1) * S]
            colour = colour_at(y)
            for x in range(self.w):
                n = sum(sum(r[x * S:(x + 1) * S]) for r in rows)
                if n:
                    a = n / (S * S)
                    old = self.px[y][x]
                    self.px[y][x] = tuple(round(o + (c - o) * a) for o, c in zip(old, colour))


def fill(c, shapes, colour):
    mask = c.new_mask()
    for pts in shapes:
        c.polygon(mask, pts)
    c.paint(mask, lambda y: colour)


def frame(c, shapes, colour):
    mask = c.new_mask()
    for pts in shapes:
        c.stroke(mask, pts, 1.6)
    c.paint(mask, lambda y: colour)


def shade(c, shapes):
    """Fills the shape (even-odd over its outlines) with the envelope's tint, lighter at
    the top."""
    mask = c.new_mask()
    for pts in shapes:
        c.polygon(mask, pts, toggle=True)
    top = min(p[1] for pts in shapes for p in pts)
    bottom = max(p[1] for pts in shapes for p in pts)

    def tint(y):
        t = min(1.0, max(0.0, (y + 0.5 - top) / max(bottom - top, 1)))
        return tuple(round(a + (b - a) * t) for a, b in zip(ENV_TOP, ENV_BOTTOM))
    c.paint(mask, tint)


def pict(c):
    """A version 2 PICT of the canvas as one direct pixel image, copied in ditherCopy mode
    so that a smaller destination averages the pixels instead of dropping them."""
    w, h = c.w, c.h
    body = bytearray()
    body += bytes.fromhex("001102FF0C00")
    body += bytes.fromhex("FFFE0000") + (0x00480000).to_bytes(4, 'big') * 2
    body += bytes(4) + h.to_bytes(2, 'big') + w.to_bytes(2, 'big') + bytes(4)
    body += (0x009A).to_bytes(2, 'big') + (0x000000FF).to_bytes(4, 'big')
    body += (0x8000 | (w * 4)).to_bytes(2, 'big')
    body += bytes(4) + h.to_bytes(2, 'big') + w.to_bytes(2, 'big')
    # version, pack type 2 (the pixels' three bytes), pack size, resolutions, pixel type
    # 16 (direct), 32 bits, 3 components of 8 bits, no plane, table or reserve.
    body += (0).to_bytes(2, 'big') + (2).to_bytes(2, 'big') + bytes(4)
    body += (0x00480000).to_bytes(4, 'big') * 2
    body += (16).to_bytes(2, 'big') + (32).to_bytes(2, 'big') + (3).to_bytes(2, 'big') + (8).to_bytes(2, 'big')
    body += bytes(12)
    body += (bytes(4) + h.to_bytes(2, 'big') + w.to_bytes(2, 'big')) * 2
    body += (8).to_bytes(2, 'big')  # ditherCopy
    for row in c.px:
        for r, g, b in row:
            body += bytes((r, g, b))
    if len(body) % 2:
        body += b"\0"
    body += (0x00FF).to_bytes(2, 'big')
    head = ((10 + len(body)) & 0xFFFF).to_bytes(2, 'big') + bytes(4) + h.to_bytes(2, 'big') + w.to_bytes(2, 'big')
    return head + bytes(body)


def resource(rid, name, data):
    hexs = data.hex().upper()
    lines = [hexs[i:i + 96] for i in range(0, len(hexs), 96)]
    return f"resource 'PICT' {rid} \"{name}\" purgeable hex {{\n" + "\n".join("    " + l for l in lines) + "\n}\n"


def names(path):
    """The presets' names, from the comment above each entry."""
    out = []
    for line in open(path, encoding='utf-8'):
        m = re.match(r'\s+# (\d+) (.+)$', line)
        if m and int(m.group(1)) == len(out):
            out.append(m.group(2).strip())
    return out


def main():
    presets = read_presets("../ShapePresets.r")
    titles = names("../ShapePresets.r")
    assert len(presets) >= COUNT and len(titles) >= COUNT
    out = ["# The pictures of the shape presets in the picture library (PICT 2000 + preset), written",
           "# by images/make_shape_grid_pictures.py (our own art): do not edit by hand.", ""]
    for n in range(COUNT):
        p = presets[n]
        c = envelope_picture(*p[1:]) if p[0] == 'shape' else arc_picture(*p[1:])
        out.append(resource(FIRST_ID + n, titles[n], pict(c)))
    with open("../library/ShapeGridPictures.r", "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
