#!/usr/bin/env python3
"""Writes the pictures that stand in for an image that cannot be had (our own art) as
version 2 'PICT' resources into ../MissingImagePictures.r: 12001, the program's missing
picture (a library or browser picture that cannot be loaded), and 12002, an image of the
document's catalogue whose file is gone or unreadable. Both are the placeholder the
program draws wherever a picture is missing: a pale field, framed, crossed by its two
diagonals, so that the object still shows where its image belongs. They are drawn with
QuickDraw opcodes, so they stretch over any object; the pen is left at its normal size,
so the lines stay one pixel wide at any size. Run from this folder."""
import struct

from make_text_window_pictures import Picture
from make_tool_palette_pictures import resource

SIDE = 40


class Placeholder(Picture):
    def line(self, v0, h0, v1, h1):
        self.ops += struct.pack(">Hhhhh", 0x0020, v0, h0, v1, h1)


def placeholder():
    p = Placeholder(SIDE, SIDE)
    p.colour(236, 236, 236)
    p.paint_rect(0, 0, SIDE, SIDE)
    p.colour(128, 128, 128)
    p.frame_rect(0, 0, SIDE, SIDE)
    # As the Parts' placeholders: one pixel inside the bottom and right edges.
    p.line(0, 0, SIDE - 1, SIDE - 1)
    p.line(0, SIDE - 1, SIDE - 1, 0)
    return p.data()


def main():
    out = ["# The missing-picture placeholders, written by images/make_missing_image_pictures.py",
           "# (our own art): do not edit by hand.", ""]
    out.append(resource(12001, "Missing picture", placeholder()))
    out.append(resource(12002, "Missing image", placeholder()))
    with open("../MissingImagePictures.r", "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
