#!/usr/bin/env python3
"""Writes the printer-calibration sheet (bundle/AlignmentTest.pdf): one US Letter page
(612 x 792 points) of registration crosses, corner marks and inch rulers, drawn with a few
PostScript-like operators of PDF's own. The program draws this page under the calibration
values it prints; the area right of the centre, from 490 to 535 points up, is left clear
for them.

Run it again after a change: python3 make_alignment_test.py > bundle/AlignmentTest.pdf"""

import sys

WIDTH, HEIGHT = 612, 792
INCH = 72


def cross(x, y, arm=18, ring=9):
    """A registration cross: two hairlines through a circle."""
    k = 0.5523 * ring  # a circle from four cubic curves
    return "\n".join([
        f"{x - arm} {y} m {x + arm} {y} l S",
        f"{x} {y - arm} m {x} {y + arm} l S",
        f"{x + ring} {y} m",
        f"{x + ring} {y + k} {x + k} {y + ring} {x} {y + ring} c",
        f"{x - k} {y + ring} {x - ring} {y + k} {x - ring} {y} c",
        f"{x - ring} {y - k} {x - k} {y - ring} {x} {y - ring} c",
        f"{x + k} {y - ring} {x + ring} {y - k} {x + ring} {y} c S",
    ])


def corner(x, y, dx, dy, length=27):
    """A corner mark: two lines leaving the corner along the page's edges."""
    return f"{x + dx * length} {y} m {x} {y} l {x} {y + dy * length} l S"


def ruler(at, start, end, vertical):
    """A ruler along y = at (or, vertical, x = at) from start to end: ticks every eighth of
    an inch towards the page's inside (down, or to the right), longer at halves and inches."""
    def line(a0, b0, a1, b1):
        return f"{b0} {a0} m {b1} {a1} l S" if vertical else f"{a0} {b0} m {a1} {b1} l S"
    out = [line(start, at, end, at)]
    n = 0
    while start + n * INCH / 8 <= end + 0.01:
        t = f"{start + n * INCH / 8:.3f}"
        length = 12 if n % 8 == 0 else 8 if n % 4 == 0 else 5 if n % 2 == 0 else 3
        out.append(line(t, at, t, at + length if vertical else at - length))
        n += 1
    return "\n".join(out)


def label(x, y, size, text):
    return f"BT /F1 {size} Tf {x} {y} Td ({text}) Tj ET"


def page_content():
    parts = ["0 0 0 RG 0 0 0 rg 0.5 w 1 J"]
    # Crosses an inch in from each corner and at the centre.
    for x, y in ((INCH, INCH), (WIDTH - INCH, INCH), (INCH, HEIGHT - INCH), (WIDTH - INCH, HEIGHT - INCH),
                 (WIDTH / 2, HEIGHT / 2)):
        parts.append(cross(x, y))
    # Corner marks half an inch in from each corner.
    m = INCH / 2
    parts += [corner(m, m, 1, 1), corner(WIDTH - m, m, -1, 1), corner(m, HEIGHT - m, 1, -1),
              corner(WIDTH - m, HEIGHT - m, -1, -1)]
    # Inch rulers along the top and the left edge, from the page's corner, numbered.
    top = HEIGHT - INCH * 1.75
    parts.append(ruler(top, 0, WIDTH, False))
    left = INCH * 1.75
    parts.append(ruler(left, 0, HEIGHT, True))
    for i in range(1, 8):
        parts.append(label(i * INCH + 2, top + 4, 8, str(i)))
    for i in range(1, 11):
        parts.append(label(left - 14, i * INCH - 3, 8, str(i)))
    # The page's centre lines, dashed.
    parts.append(f"[4 4] 0 d {WIDTH / 2} {INCH * 2} m {WIDTH / 2} {HEIGHT / 2 - 30} l S")
    parts.append(f"{WIDTH / 2} {HEIGHT / 2 + 30} m {WIDTH / 2} {HEIGHT - INCH * 2} l S [] 0 d")
    parts.append(label(INCH * 2.25, INCH * 1.5, 9, "Lettrovane printer calibration: US Letter, 8.5 x 11 in, at 100 %"))
    parts.append(label(INCH * 2.25, INCH * 1.5 - 12, 9,
                       "Measure where the crosses fall on the sheet and enter the offsets in Template Alignment."))
    return "\n".join(parts).encode("ascii")


def pdf():
    content = page_content()
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        (f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {WIDTH} {HEIGHT}] "
         f"/Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>").encode("ascii"),
        b"<< /Length " + str(len(content)).encode("ascii") + b" >>\nstream\n" + content + b"\nendstream",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    ]
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for i, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += f"{i} 0 obj\n".encode("ascii") + body + b"\nendobj\n"
    xref = len(out)
    out += f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n".encode("ascii")
    for o in offsets:
        out += f"{o:010d} 00000 n \n".encode("ascii")
    out += f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode("ascii")
    return bytes(out)


if __name__ == "__main__":
    sys.stdout.buffer.write(pdf())
