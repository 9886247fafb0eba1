#!/usr/bin/env python3
"""Draws the dots of the palettes' window widgets (our own art): the grey menu dot and the
blue close dot, 18 x 18, each normal and highlighted (pressed: darker, with the light
spot dimmed). Shapes are sampled 4 x 4 per pixel. Run from this folder; it rewrites the
PNGs beside it."""
import math

from make_object_list_icons import ellipse, icon


def dot(path, rim, body, spot_alpha):
    """A round button: a darker rim, the body and a soft highlight above its centre."""
    icon(path, 18, 18, [
        (rim, ellipse(9, 9, 7.5, 7.5)),
        (body, ellipse(9, 9, 6.5, 6.5)),
        ((255, 255, 255, spot_alpha), ellipse(9, 6.6, 3.6, 2.3)),
    ])


def main():
    dot('grayDot18.png', (112, 112, 118), (176, 176, 182), 170)
    dot('grayDotHL18.png', (80, 80, 86), (128, 128, 134), 90)
    dot('blueDot18.png', (36, 78, 160), (84, 140, 226), 170)
    dot('blueDotHL18.png', (20, 50, 118), (48, 96, 180), 90)


if __name__ == '__main__':
    main()
