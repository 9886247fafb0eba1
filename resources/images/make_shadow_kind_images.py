#!/usr/bin/env python3
"""Draws the four shadow kinds of the workshop's shadow page (our own art), 40 x 28 each:
a blue disc with a drop shadow, a shadow cast on the ground, a block extruded to the
shadow and a zoom of fading copies. Shapes are sampled 4 x 4 per pixel. Run from this
folder; it rewrites the PNGs beside it."""
from make_object_list_icons import ellipse, icon

W, H = 40, 28
DISC = (52, 110, 210)
RIM = (30, 62, 130)
SHADE = (70, 70, 78)


def disc(cx, cy, r):
    return [(RIM, ellipse(cx, cy, r, r)), (DISC, ellipse(cx, cy, r - 1.2, r - 1.2))]


def drop():
    # A soft copy down and to the right: three rings of falling strength.
    soft = [((*SHADE, a), ellipse(20, 16, r, r)) for r, a in ((10.5, 50), (9.5, 90), (8.5, 150))]
    return soft + disc(15, 11, 8.5)


def cast():
    # The disc stands on the ground; its shadow lies long and flat behind it.
    ground = ((*SHADE, 140), ellipse(27, 23, 11, 3.2))
    return [ground] + disc(13, 13, 8.5)


def block():
    # Copies one pixel apart from the offset place to the disc make the solid side.
    side = [(SHADE, ellipse(14 + k * 0.5, 10 + k * 0.5, 8.5, 8.5)) for k in range(12, 0, -1)]
    return side + disc(14, 10, 8.5)


def zoom():
    # Growing copies that fade away from the disc.
    copies = [((*SHADE, 40 + 30 * k), ellipse(15 + 2.6 * (4 - k), 12 + 1.6 * (4 - k), 8.5 + 1.2 * (4 - k),
              8.5 + 1.2 * (4 - k))) for k in range(4)]
    return copies + disc(13, 11, 7.5)


def main():
    icon('Drop.png', W, H, drop())
    icon('Cast.png', W, H, cast())
    icon('Block.png', W, H, block())
    icon('Zoom.png', W, H, zoom())


if __name__ == '__main__':
    main()
