#!/usr/bin/env python3
"""Draws the object list's row icons (our own art): the eye open and closed, the lock open
and closed, the edit badge in three states, the opacity slider icon, the link chain and
the template row's over-under arrows. Shapes are sampled 4 x 4 per pixel. Run from this
folder; it rewrites the PNGs beside it."""
import math, struct, zlib

def png(path, w, h, pixel):
    rows = b''
    for y in range(h):
        rows += b'\0' + b''.join(bytes(pixel(x, y)) for x in range(w))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

def icon(path, w, h, layers):
    """layers: (colour, inside(x, y)) painted in order, sampled 4 x 4 per pixel."""
    def pixel(px, py):
        r = g = b = a = 0.0
        for colour, inside in layers:
            cover = sum(inside(px + (i + 0.5) / 4, py + (j + 0.5) / 4) for i in range(4) for j in range(4)) / 16
            if cover == 0:
                continue
            ca = cover * (colour[3] / 255 if len(colour) > 3 else 1)
            r = colour[0] * ca + r * (1 - ca)
            g = colour[1] * ca + g * (1 - ca)
            b = colour[2] * ca + b * (1 - ca)
            a = ca + a * (1 - ca)
        if a == 0:
            return (0, 0, 0, 0)
        return (round(r / a), round(g / a), round(b / a), round(a * 255))
    png(path, w, h, pixel)

def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1

def ring(cx, cy, rx, ry, width):
    return lambda x, y: ellipse(cx, cy, rx, ry)(x, y) and not ellipse(cx, cy, rx - width, ry - width)(x, y)

def rect(l, t, r, b):
    return lambda x, y: l <= x <= r and t <= y <= b

def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) <= width / 2
    return inside

def lens(cx, cy, half, height):
    # An eye's outline: two arcs meeting at the corners.
    def inside(x, y):
        u = (x - cx) / half
        if abs(u) > 1:
            return False
        return abs(y - cy) <= height * (1 - u * u)
    return inside

def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)

def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)

INK = (60, 60, 66)
GREY = (150, 150, 156)
BLUE = (52, 110, 210)

def main():
    # The eye: 25 x 20.
    icon('EyeOpen.png', 25, 20, [
        (INK, minus(lens(12.5, 10, 10.5, 6.5), lens(12.5, 10, 9.2, 5.3))),
        ((255, 255, 255), lens(12.5, 10, 9.2, 5.3)),
        (BLUE, ellipse(12.5, 10, 3.6, 3.6)),
        ((20, 20, 30), ellipse(12.5, 10, 1.6, 1.6)),
    ])
    icon('EyeClosed.png', 25, 20, [
        (GREY, both(minus(lens(12.5, 9, 10.5, 6.5), lens(12.5, 9, 9.2, 5.3)), lambda x, y: y >= 9)),
        (GREY, segment(6, 13.5, 5, 16, 1.2)), (GREY, segment(12.5, 15.5, 12.5, 18, 1.2)),
        (GREY, segment(19, 13.5, 20, 16, 1.2)),
    ])

    # The lock: 25 x 20, a body and a shackle, open to the right.
    def lock(shackle_dx, colour):
        return [
            (colour, minus(ellipse(12.5 + shackle_dx, 8, 4.5, 5.5), ellipse(12.5 + shackle_dx, 8, 3, 4))),
            ((0, 0, 0, 0), rect(0, 8, 25, 20)),
            (colour, rect(8 + shackle_dx, 7.5, 9.5 + shackle_dx, 10)),
            (colour, rect(15.5 + shackle_dx, 7.5, 17 + shackle_dx, 10 if shackle_dx == 0 else 8)),
            (colour, rect(7, 9.5, 18, 18.5)),
            ((255, 255, 255), ellipse(12.5, 13, 1.3, 1.3)),
            ((255, 255, 255), rect(12, 13, 13, 16)),
        ]
    icon('LockClosed.png', 25, 20, lock(0, (176, 120, 40)))
    icon('LockOpen.png', 25, 20, [l for l in lock(5, GREY) if l[0] != (0, 0, 0, 0)])

    # The edit badge: 27 x 18, a rounded tag with a pencil.
    def edit_badge(face, ink):
        def rounded(x, y):
            r = 4
            cx = min(max(x, 1 + r), 26 - r)
            cy = min(max(y, 1 + r), 17 - r)
            return math.hypot(x - cx, y - cy) <= r
        return [(ink, rounded), (face, lambda x, y: rounded(x, y) and rect(2, 2, 25, 16)(x, y) and math.hypot(
                    x - min(max(x, 5), 22), y - min(max(y, 5), 13)) <= 3),
                (ink, segment(8, 13, 18, 5, 2.4)), (face, segment(8, 13, 18, 5, 1.0)),
                (ink, segment(17, 4, 20, 6.5, 2.2))]
    icon('EDITOff.png', 27, 18, edit_badge((236, 236, 238), (150, 150, 156)))
    icon('EDITOn.png', 27, 18, edit_badge((120, 170, 250), (40, 80, 160)))
    icon('EDITActive.png', 27, 18, edit_badge((250, 200, 90), (150, 100, 20)))

    # The opacity slider icon: 36 x 16, a track with a thumb and an arrow for the popup.
    icon('PopupSlider1.png', 36, 16, [
        (GREY, rect(3, 7, 25, 9)),
        (INK, ellipse(17, 8, 4.5, 4.5)), ((240, 240, 244), ellipse(17, 8, 3.3, 3.3)),
        (INK, lambda x, y: 28 <= x <= 34 and 6 <= y <= 11 and abs(x - 31) <= (11 - y) * 0.6),
    ])

    # The link chain: 7 x 16, two links straddling the line between two rows.
    icon('Chain.png', 7, 16, [
        (INK, ring(3.5, 4.5, 2.8, 4.2, 1.1)),
        (INK, ring(3.5, 11.5, 2.8, 4.2, 1.1)),
    ])

    # The template row's over-under arrows: 10 x 48.
    icon('OverUnderArrows.png', 10, 48, [
        (GREY, rect(4.4, 8, 5.6, 40)),
        (INK, lambda x, y: y <= 9 and abs(x - 5) <= (y - 1) * 0.55),
        (INK, lambda x, y: y >= 39 and abs(x - 5) <= (47 - y) * 0.55),
    ])

if __name__ == '__main__':
    main()
