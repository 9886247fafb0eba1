#!/usr/bin/env python3
"""Draws the About window's picture (our own art) and writes it as 'DATD' 152 into
../AboutPicture.r. The picture is the whole window: a header with the program's name, the
stage (left 8, top 72, 483 x 146), where the About box plays its credits, a packaging scene
behind it, and the room below for the version lines and the two links, which the program
draws itself. It is a version 2 PICT of drawing operations (colours, rectangles,
polygons, ovals, lines and text), so it stays small and sharp. Run from this folder."""

W, H = 500, 330
STAGE = (72, 8, 218, 491)  # top, left, bottom, right
GENEVA, NEW_YORK = 3, 2
BOLD, ITALIC = 1, 2


def be16(v):
    return (v & 0xFFFF).to_bytes(2, 'big')


def rect(t, l, b, r):
    return be16(t) + be16(l) + be16(b) + be16(r)


class Picture:
    def __init__(self):
        self.ops = bytearray()

    def op(self, code, data=b""):
        self.ops += be16(code) + data
        if len(self.ops) % 2:
            self.ops += b"\0"

    def colour(self, rgb):
        self.op(0x001A, b"".join(be16(c * 257) for c in rgb))

    def paint_rect(self, t, l, b, r, rgb):
        self.colour(rgb)
        self.op(0x0031, rect(t, l, b, r))

    def paint_oval(self, t, l, b, r, rgb):
        self.colour(rgb)
        self.op(0x0051, rect(t, l, b, r))

    def paint_poly(self, pts, rgb):
        """pts: (h, v) pairs."""
        self.colour(rgb)
        vs = [p[1] for p in pts]
        hs = [p[0] for p in pts]
        data = be16(10 + 4 * len(pts)) + rect(min(vs), min(hs), max(vs), max(hs))
        data += b"".join(be16(v) + be16(h) for h, v in pts)
        self.op(0x0071, data)

    def line(self, h1, v1, h2, v2, rgb, width=1):
        self.colour(rgb)
        self.op(0x0007, be16(width) + be16(width))
        self.op(0x0020, be16(v1) + be16(h1) + be16(v2) + be16(h2))
        self.op(0x0007, be16(1) + be16(1))

    def text(self, h, v, s, font, size, face, rgb):
        self.colour(rgb)
        self.op(0x0003, be16(font))
        self.op(0x000D, be16(size))
        self.op(0x0004, bytes([face]))
        data = s.encode('mac_roman')
        self.op(0x0028, be16(v) + be16(h) + bytes([len(data)]) + data)

    def pict(self):
        frame = rect(0, 0, H, W)
        body = bytearray()
        body += be16(0x0011) + be16(0x02FF)
        body += be16(0x0C00) + be16(0xFFFE) + be16(0) + (0x00480000).to_bytes(4, 'big') * 2 + frame + bytes(4)
        body += self.ops
        body += be16(0x00FF)
        return be16(10 + len(body)) + frame + bytes(body)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def gradient(p, t, l, b, r, top, bottom, step=2):
    for v in range(t, b, step):
        p.paint_rect(v, l, min(v + step, b), r, mix(top, bottom, (v - t) / max(1, b - t - 1)))


def scene(p):
    t, l, b, r = STAGE
    # The sky, deep at the top, and the counter the packs stand on.
    gradient(p, t, l, 186, r, (30, 62, 120), (150, 190, 232))
    gradient(p, 186, l, b, r, (196, 160, 96), (132, 98, 48))
    p.line(l, 186, r - 1, 186, (226, 198, 140))
    for h, v, d in ((40, 84, 3), (96, 96, 2), (150, 80, 2), (212, 102, 3), (300, 86, 2), (356, 98, 2),
                    (420, 82, 3), (462, 104, 2), (268, 112, 2)):
        p.paint_oval(v, h, v + d, h + d, (236, 242, 255))
    # A folding carton: front, side and top faces, and its shadow on the counter.
    p.paint_poly([(44, 204), (150, 204), (178, 196), (178, 190), (72, 190)], (92, 68, 30))
    p.paint_poly([(44, 122), (124, 122), (124, 204), (44, 204)], (214, 84, 60))
    p.paint_poly([(124, 122), (152, 108), (152, 190), (124, 204)], (160, 56, 42))
    p.paint_poly([(44, 122), (72, 108), (152, 108), (124, 122)], (240, 130, 100))
    p.paint_rect(150, 56, 160, 112, (250, 232, 214))
    p.paint_rect(166, 56, 170, 100, (250, 232, 214))
    p.paint_rect(176, 56, 180, 106, (250, 232, 214))
    # A gift bag with its handle.
    p.paint_poly([(196, 206), (262, 206), (280, 198), (280, 192), (214, 192)], (92, 68, 30))
    p.paint_oval(120, 212, 152, 246, (40, 90, 92))
    p.paint_oval(124, 216, 148, 242, (150, 190, 232))
    p.paint_poly([(198, 136), (260, 136), (266, 204), (192, 204)], (56, 148, 140))
    p.paint_poly([(260, 136), (272, 130), (276, 196), (266, 204)], (36, 104, 100))
    p.paint_rect(160, 204, 166, 254, (236, 246, 240))
    # The letters, with their shadow.
    p.text(316, 182, "Aa", NEW_YORK, 72, BOLD, (20, 30, 56))
    p.text(311, 177, "Aa", NEW_YORK, 72, BOLD, (248, 206, 92))
    p.text(420, 180, "&", NEW_YORK, 40, BOLD | ITALIC, (255, 255, 255))


def main():
    p = Picture()
    p.paint_rect(0, 0, H, W, (245, 242, 234))
    # The header: the program's name and what it is for.
    p.paint_rect(0, 0, 64, W, (28, 58, 110))
    p.paint_rect(64, 0, 66, W, (248, 206, 92))
    p.text(16, 44, "Lettrovane", GENEVA, 30, BOLD, (255, 255, 255))
    p.text(232, 42, "Typography and packaging design", GENEVA, 12, 0, (184, 204, 238))
    # The stage's frame and the scene behind it.
    p.paint_rect(STAGE[0] - 1, STAGE[1] - 1, STAGE[2] + 1, STAGE[3] + 1, (34, 42, 58))
    scene(p)
    # The room below: a line of our own at the left, a rule above the links.
    p.text(18, 252, "Letters that stand out,", GENEVA, 11, ITALIC, (96, 92, 84))
    p.text(18, 268, "packs that stand up.", GENEVA, 11, ITALIC, (96, 92, 84))
    p.line(8, 294, 491, 294, (212, 206, 192))
    data = p.pict()
    hexs = data.hex().upper()
    lines = [hexs[i:i + 96] for i in range(0, len(hexs), 96)]
    out = ["# The About window's picture (the window's whole face and the stage's scene), written by",
           "# images/make_about_picture.py (our own art): do not edit by hand.", "",
           "resource 'DATD' 152 \"About\" purgeable hex {"]
    out += ["    " + s for s in lines]
    out.append("}")
    with open("../AboutPicture.r", "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
