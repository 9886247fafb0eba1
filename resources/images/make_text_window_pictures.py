#!/usr/bin/env python3
"""Writes the text window's pictures (our own art) as version 2 'PICT' resources into
../TextWindow-Pictures.r: 128, the picture shown above the text in the window and on the
first printed page (178 x 132), and 153, the small picture the copies check draws
(64 x 48). Both are drawn with QuickDraw opcodes (colours, rectangles, ovals, text), so
they stay sharp at any size. Run from this folder."""
import struct

from make_tool_palette_pictures import resource


def rect(t, l, b, r):
    return struct.pack(">hhhh", t, l, b, r)


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.ops = bytearray()
        self.ops += struct.pack(">HH", 0x0011, 0x02FF)
        # Header: version -2, 72 dpi, the frame.
        self.ops += struct.pack(">Hhh", 0x0C00, -2, 0) + struct.pack(">II", 0x00480000, 0x00480000)
        self.ops += rect(0, 0, h, w) + struct.pack(">I", 0)
        self.ops += struct.pack(">H", 0x001E)  # default highlight

    def colour(self, r, g, b):
        self.ops += struct.pack(">HHHH", 0x001A, r * 257, g * 257, b * 257)

    def paint_rect(self, t, l, b, r):
        self.ops += struct.pack(">H", 0x0031) + rect(t, l, b, r)

    def frame_rect(self, t, l, b, r):
        self.ops += struct.pack(">H", 0x0030) + rect(t, l, b, r)

    def paint_oval(self, t, l, b, r):
        self.ops += struct.pack(">H", 0x0051) + rect(t, l, b, r)

    def text(self, v, h, size, s, font=3, face=0):
        self.ops += struct.pack(">Hh", 0x0003, font) + struct.pack(">HH", 0x0004, face << 8)
        self.ops += struct.pack(">Hh", 0x000D, size)
        data = s.encode("mac_roman")
        self.ops += struct.pack(">Hhh", 0x0028, v, h) + bytes([len(data)]) + data
        if len(self.ops) % 2:
            self.ops += b"\0"

    def data(self):
        body = bytes(self.ops) + struct.pack(">H", 0x00FF)
        return struct.pack(">H", (10 + len(body)) & 0xFFFF) + rect(0, 0, self.h, self.w) + body


def window_picture():
    p = Picture(178, 132)
    p.colour(226, 236, 248)
    p.paint_rect(0, 0, 132, 178)
    p.colour(214, 64, 52)
    p.paint_oval(14, 12, 74, 72)
    p.colour(246, 190, 40)
    p.paint_rect(30, 58, 84, 112)
    p.colour(40, 110, 190)
    p.paint_oval(44, 100, 96, 152)
    p.colour(20, 20, 30)
    p.frame_rect(0, 0, 132, 178)
    p.text(120, 14, 18, "Lettrovane", face=1)
    return p.data()


def copies_picture():
    p = Picture(64, 48)
    p.colour(250, 250, 250)
    p.paint_rect(0, 0, 48, 64)
    p.colour(0, 150, 120)
    p.paint_oval(6, 6, 42, 42)
    p.colour(230, 90, 20)
    p.paint_rect(12, 30, 40, 58)
    p.colour(0, 0, 0)
    p.frame_rect(0, 0, 48, 64)
    return p.data()


def main():
    out = ["# The text window's pictures, written by images/make_text_window_pictures.py (our",
           "# own art): do not edit by hand.", ""]
    out.append(resource(128, "Text window", window_picture()))
    out.append(resource(153, "Picture copies", copies_picture()))
    with open("../TextWindow-Pictures.r", "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
