#!/usr/bin/env python3
"""Draws the nine pictures of the distortion options sheet (100 x 90 PNGs, our own art):
three letter blocks in an arched envelope for each character mode, a triangle with and
without curved edges, and a checked image fill clipped by or distorted with the envelope.
Run from this folder; it rewrites the PNGs beside it."""
import math, struct, zlib

W, H, S = 100, 90, 4  # size and supersampling per axis

def top(u): return 24 - 16 * math.sin(math.pi * u)
def bottom(u): return 74 - 6 * math.sin(math.pi * u)

def env(u, v):
    """Envelope point of (u, v) in 0..1: the sides lean out towards the bottom."""
    half = 38 + 8 * v
    return (50 + (u - 0.5) * 2 * half, top(u) + v * (bottom(u) - top(u)))

def inside(poly, x, y):
    c = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[i - 1]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            c = not c
    return c

def mapped_box(u0, u1, v0, v1, n=16):
    pts = [env(u0 + (u1 - u0) * i / n, v0) for i in range(n + 1)]
    pts += [env(u1, v0 + (v1 - v0) * i / n) for i in range(1, n + 1)]
    pts += [env(u1 - (u1 - u0) * i / n, v1) for i in range(1, n + 1)]
    pts += [env(u0, v1 - (v1 - v0) * i / n) for i in range(1, n)]
    return pts

ENVELOPE = mapped_box(0, 1, 0, 1, 40)
BLOCKS = [(0.06, 0.30), (0.38, 0.62), (0.70, 0.94)]

def blocks(mode):
    out = []
    for u0, u1 in BLOCKS:
        if mode == 'flexible':
            out.append(mapped_box(u0, u1, 0.12, 0.88))
        elif mode == 'parallel':
            xm0, xm1 = env(u0, 0.5)[0], env(u1, 0.5)[0]
            pts = [(xm0 + (xm1 - xm0) * i / 16, top_at(xm0 + (xm1 - xm0) * i / 16, 0.12)) for i in range(17)]
            pts += [(xm1 - (xm1 - xm0) * i / 16, top_at(xm1 - (xm1 - xm0) * i / 16, 0.88)) for i in range(17)]
            out.append(pts)
        else:
            um = (u0 + u1) / 2
            xm0, xm1 = env(u0, 0.5)[0], env(u1, 0.5)[0]
            if mode == 'squared':
                y0, y1 = env(um, 0.12)[1], env(um, 0.88)[1]
            elif mode == 'top':
                y0 = env(um, 0)[1] + 3; y1 = y0 + 26
            else:
                y1 = env(um, 1)[1] - 3; y0 = y1 - 26
            out.append([(xm0, y0), (xm1, y0), (xm1, y1), (xm0, y1)])
    return out

def top_at(x, v):
    """The envelope's y at horizontal position x on the line v (searched along u)."""
    lo, hi = 0.0, 1.0
    for _ in range(30):
        mid = (lo + hi) / 2
        if env(mid, v)[0] < x: lo = mid
        else: hi = mid
    return env(lo, v)[1]

ENV_FILL, INK, PAPER, CHECK = (214, 228, 250), (30, 30, 30), (255, 255, 255), (90, 130, 200)

def render(colour_at, name):
    rows = []
    for y in range(H):
        row = bytearray([0])
        for x in range(W):
            acc = [0, 0, 0]
            for sy in range(S):
                for sx in range(S):
                    c = colour_at(x + (sx + 0.5) / S, y + (sy + 0.5) / S)
                    for k in range(3): acc[k] += c[k]
            row += bytes(a // (S * S) for a in acc)
        rows.append(bytes(row))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b'')
    open(name, 'wb').write(png)

def letters(mode):
    polys = blocks(mode)
    def at(x, y):
        if any(inside(p, x, y) for p in polys): return INK
        return ENV_FILL if inside(ENVELOPE, x, y) else PAPER
    return at

def curve_lines(curved):
    corners = [(0.5, 0.1), (0.9, 0.9), (0.1, 0.9)]
    pts = []
    for i in range(3):
        (u0, v0), (u1, v1) = corners[i], corners[(i + 1) % 3]
        for k in range(16):
            t = k / 16
            pts.append(env(u0 + (u1 - u0) * t, v0 + (v1 - v0) * t) if curved else None)
    if not curved:
        pts = [env(u, v) for u, v in corners]
    def at(x, y):
        if inside(pts, x, y): return INK
        return ENV_FILL if inside(ENVELOPE, x, y) else PAPER
    return at

def image_fill(distort):
    def at(x, y):
        if not inside(ENVELOPE, x, y): return PAPER
        if distort:
            lo, hi = 0.0, 1.0
            for _ in range(20):
                mid = (lo + hi) / 2
                if env(mid, 0.5)[0] < x: lo = mid
                else: hi = mid
            u = lo
            v = (y - top(u)) / (bottom(u) - top(u))
            cell = int(u * 8) + int(v * 5)
        else:
            cell = int(x / 11) + int(y / 11)
        return CHECK if cell % 2 else PAPER
    return at

if __name__ == '__main__':
    render(letters('flexible'), 'Flexible.png')
    render(letters('parallel'), 'Parallel.png')
    render(letters('squared'), 'SquaredUp.png')
    render(letters('top'), 'RectangularTop.png')
    render(letters('bottom'), 'RectangularBottom.png')
    render(curve_lines(True), 'CurveLinesYes.png')
    render(curve_lines(False), 'CurveLinesNo.png')
    render(image_fill(False), 'ImageClip.png')
    render(image_fill(True), 'ImageDistort.png')
