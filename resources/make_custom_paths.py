#!/usr/bin/env python3
"""Writes the 32 shape files of the custom panel tool into resources/CustomPaths/.

Each file is one filled path in the Illustrator path text the program's EPS path reader
reads: a prolog ending in %%EndSetup, then moves, lines and curves (m, L, C, c), closed
subpaths (h) and a final fill (f). Coordinates are points in a 200 by 200 box, y up.
Holes run the other way round from their outer outline, so the shapes fill the same by
the winding and the even-odd rule. Run it again after changing a shape; the output is
the same on every run.
"""

import math
import os
import sys

BOX = 200.0


class Subpath:
    def __init__(self, start):
        self.start = start
        self.segments = []  # ('L', p) or ('C', c1, c2, p)

    def end(self):
        return self.segments[-1][-1] if self.segments else self.start

    def line(self, p):
        self.segments.append(('L', p))
        return self

    def curve(self, c1, c2, p):
        self.segments.append(('C', c1, c2, p))
        return self

    def arc(self, cx, cy, rx, ry, a0, a1):
        """Elliptical arc from angle a0 to a1 (degrees, counter-clockwise when a1 > a0),
        as cubic pieces of at most 90 degrees, starting with a line to its first point
        when the subpath is not there yet."""
        first = (cx + rx * math.cos(math.radians(a0)), cy + ry * math.sin(math.radians(a0)))
        if distance(first, self.end()) > 1e-6:
            self.line(first)
        pieces = max(1, int(math.ceil(abs(a1 - a0) / 90.0 - 1e-9)))
        step = (a1 - a0) / pieces
        k = 4.0 / 3.0 * math.tan(math.radians(step) / 4.0)
        for i in range(pieces):
            t0 = math.radians(a0 + i * step)
            t1 = math.radians(a0 + (i + 1) * step)
            p0 = (cx + rx * math.cos(t0), cy + ry * math.sin(t0))
            p1 = (cx + rx * math.cos(t1), cy + ry * math.sin(t1))
            c1 = (p0[0] - k * rx * math.sin(t0), p0[1] + k * ry * math.cos(t0))
            c2 = (p1[0] + k * rx * math.sin(t1), p1[1] - k * ry * math.cos(t1))
            self.curve(c1, c2, p1)
        return self

    def points(self):
        out = [self.start]
        for s in self.segments:
            out.extend(s[1:])
        return out

    def area(self):
        pts = self.points()
        return 0.5 * sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(pts, pts[1:] + pts[:1]))

    def reversed(self):
        nodes = [self.start] + [s[-1] for s in self.segments]
        r = Subpath(nodes[-1])
        for i in range(len(self.segments) - 1, -1, -1):
            s = self.segments[i]
            if s[0] == 'L':
                r.line(nodes[i])
            else:
                r.curve(s[2], s[1], nodes[i])
        return r


def distance(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def outer(sp):
    return sp if sp.area() > 0 else sp.reversed()


def hole(sp):
    return sp if sp.area() < 0 else sp.reversed()


def polygon(pts):
    sp = Subpath(pts[0])
    for p in pts[1:]:
        sp.line(p)
    return sp


def smooth(pts):
    """A closed smooth curve through the points (Catmull-Rom as cubic pieces)."""
    n = len(pts)
    sp = Subpath(pts[0])
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        sp.curve(c1, c2, p2)
    return sp


def ellipse(cx, cy, rx, ry):
    sp = Subpath((cx + rx, cy))
    return sp.arc(cx, cy, rx, ry, 0, 360)


def rect(l, b, r, t):
    return polygon([(l, b), (r, b), (r, t), (l, t)])


def rounded_rect(l, b, r, t, radius):
    sp = Subpath((l + radius, b))
    sp.line((r - radius, b)).arc(r - radius, b + radius, radius, radius, -90, 0)
    sp.line((r, t - radius)).arc(r - radius, t - radius, radius, radius, 0, 90)
    sp.line((l + radius, t)).arc(l + radius, t - radius, radius, radius, 90, 180)
    sp.line((l, b + radius)).arc(l + radius, b + radius, radius, radius, 180, 270)
    return sp


def polar(cx, cy, radius_of, count, start=90.0):
    return [(cx + radius_of(a) * math.cos(math.radians(a)), cy + radius_of(a) * math.sin(math.radians(a)))
            for a in (start + 360.0 * i / count for i in range(count))]


def bumpy_ellipse(cx, cy, rx, ry, bumps, bulge):
    """Scallops outward between points on an ellipse."""
    sp = Subpath((cx + rx, cy))
    for i in range(bumps):
        a0 = math.radians(360.0 * i / bumps)
        a1 = math.radians(360.0 * (i + 1) / bumps)
        am = (a0 + a1) / 2
        p0 = (cx + rx * math.cos(a0), cy + ry * math.sin(a0))
        p1 = (cx + rx * math.cos(a1), cy + ry * math.sin(a1))
        out = (math.cos(am) * bulge, math.sin(am) * bulge)
        c1 = (p0[0] + out[0] + (p1[0] - p0[0]) * 0.1, p0[1] + out[1] + (p1[1] - p0[1]) * 0.1)
        c2 = (p1[0] + out[0] - (p1[0] - p0[0]) * 0.1, p1[1] + out[1] - (p1[1] - p0[1]) * 0.1)
        sp.curve(c1, c2, p1)
    return sp


def star(cx, cy, outer_r, inner_r, points, start=90.0):
    return polygon(polar(cx, cy, lambda a: outer_r if round((a - start) * points / 180.0) % 2 == 0 else inner_r,
                         2 * points, start))


def scaled(sp, factor, cx, cy):
    f = lambda p: (cx + (p[0] - cx) * factor, cy + (p[1] - cy) * factor)
    r = Subpath(f(sp.start))
    for s in sp.segments:
        r.segments.append((s[0],) + tuple(f(p) for p in s[1:]))
    return r


# ---- The shapes -------------------------------------------------------------------------

def cloud():
    return [outer(bumpy_ellipse(100, 100, 80, 55, 11, 22))]


def speech_bubble_1():
    sp = Subpath((70, 60))
    sp.line((155, 60)).arc(155, 80, 20, 20, -90, 0).line((175, 160)).arc(155, 160, 20, 20, 0, 90)
    sp.line((45, 180)).arc(45, 160, 20, 20, 90, 180).line((25, 80)).arc(45, 80, 20, 20, 180, 270)
    sp.line((30, 15))
    return [outer(sp)]


def speech_bubble_2():
    sp = Subpath((100 + 85 * math.cos(math.radians(-80)), 115 + 60 * math.sin(math.radians(-80))))
    sp.arc(100, 115, 85, 60, -80, 240)
    sp.line((45, 10))
    sp.line(sp.start)
    return [outer(sp)]


def speech_bubble_3():
    return [outer(polygon([(40, 40), (190, 40), (190, 170), (40, 170), (40, 120), (5, 95), (40, 100)]))]


def speech_bubble_4():
    sp = Subpath((115, 55))
    sp.line((160, 55)).arc(160, 85, 30, 30, -90, 0).line((190, 150)).arc(160, 150, 30, 30, 0, 90)
    sp.line((40, 180)).arc(40, 150, 30, 30, 90, 180).line((10, 85)).arc(40, 85, 30, 30, 180, 270)
    sp.line((85, 55)).curve((90, 35), (95, 20), (100, 8)).curve((103, 25), (108, 40), (115, 55))
    return [outer(sp)]


def thought_bubble_1():
    return [outer(bumpy_ellipse(112, 120, 70, 52, 10, 18)), outer(ellipse(42, 40, 14, 11)),
            outer(ellipse(20, 15, 8, 6))]


def thought_bubble_2():
    return [outer(ellipse(112, 125, 80, 55)), outer(ellipse(55, 48, 15, 12)), outer(ellipse(35, 25, 10, 8)),
            outer(ellipse(20, 9, 6, 5))]


def sign_1():  # an arrow to the right
    return [outer(polygon([(10, 70), (110, 70), (110, 30), (190, 100), (110, 170), (110, 130), (10, 130)]))]


def sign_2():  # an octagon with a band inside
    o = polygon(polar(100, 100, lambda a: 95, 8, 22.5))
    i = polygon(polar(100, 100, lambda a: 80, 8, 22.5))
    return [outer(o), hole(i), outer(rect(40, 85, 160, 115))]


def sign_3():  # a diamond sign with a diamond window
    return [outer(polygon([(100, 5), (195, 100), (100, 195), (5, 100)])),
            hole(polygon([(100, 30), (170, 100), (100, 170), (30, 100)])),
            outer(polygon([(100, 55), (145, 100), (100, 145), (55, 100)]))]


def sign_4():  # a double arrow
    return [outer(polygon([(5, 100), (60, 40), (60, 75), (140, 75), (140, 40), (195, 100), (140, 160), (140, 125),
                           (60, 125), (60, 160)]))]


def sign_5():  # a warning triangle with an exclamation mark
    h = 100 * math.sqrt(3)
    o = polygon([(10, 15), (190, 15), (100, 15 + 0.9 * h)])
    i = polygon([(38, 31), (162, 31), (100, 31 + 0.62 * h)])
    return [outer(o), hole(i), outer(polygon([(94, 75), (106, 75), (109, 130), (91, 130)])),
            outer(ellipse(100, 55, 8, 8))]


def sign_6():  # a signpost
    return [outer(polygon([(15, 120), (155, 120), (190, 150), (155, 180), (15, 180)])),
            outer(rect(45, 5, 65, 115))]


def oval_frame():
    return [outer(ellipse(100, 100, 90, 70)), hole(ellipse(100, 100, 72, 52))]


def square_frame():
    return [outer(rect(10, 10, 190, 190)), hole(rect(32, 32, 168, 168))]


def bumpy_frame():
    sp = Subpath((20, 20))
    for (a, b) in (((20, 20), (180, 20)), ((180, 20), (180, 180)), ((180, 180), (20, 180)), ((20, 180), (20, 20))):
        n = 6
        dx, dy = (b[0] - a[0]) / n, (b[1] - a[1]) / n
        nx, ny = dy / math.hypot(dx, dy) * 10, -dx / math.hypot(dx, dy) * 10  # outward for a counter-clockwise run
        for i in range(n):
            p0 = (a[0] + dx * i, a[1] + dy * i)
            p1 = (a[0] + dx * (i + 1), a[1] + dy * (i + 1))
            sp.curve((p0[0] + nx, p0[1] + ny), (p1[0] + nx, p1[1] + ny), p1)
    return [outer(sp), hole(rounded_rect(42, 42, 158, 158, 14))]


def award_ribbon():
    rosette = bumpy_ellipse(100, 125, 66, 66, 16, 9)
    return [outer(rosette), hole(ellipse(100, 125, 45, 45)), outer(ellipse(100, 125, 36, 36)),
            outer(polygon([(62, 48), (92, 48), (80, 5), (68, 18), (50, 12)])),
            outer(polygon([(108, 48), (138, 48), (150, 12), (132, 18), (120, 5)]))]


def stamp():
    sp = Subpath((20, 20))
    for (a, b) in (((20, 20), (180, 20)), ((180, 20), (180, 180)), ((180, 180), (20, 180)), ((20, 180), (20, 20))):
        n = 8
        dx, dy = (b[0] - a[0]) / n, (b[1] - a[1]) / n
        length = math.hypot(dx, dy)
        nx, ny = -dy / length, dx / length  # inward for a counter-clockwise run
        for i in range(n):
            p0 = (a[0] + dx * i, a[1] + dy * i)
            sp.line((p0[0] + dx * 0.25, p0[1] + dy * 0.25))
            sp.curve((p0[0] + dx * 0.25 + nx * 6, p0[1] + dy * 0.25 + ny * 6),
                     (p0[0] + dx * 0.75 + nx * 6, p0[1] + dy * 0.75 + ny * 6), (p0[0] + dx * 0.75, p0[1] + dy * 0.75))
            sp.line((a[0] + dx * (i + 1), a[1] + dy * (i + 1)))
    return [outer(sp), hole(rect(40, 40, 160, 160))]


def heart_points(cx, cy, scale, count=40, flip=False):
    pts = []
    for i in range(count):
        t = 2 * math.pi * i / count
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * scale, cy + (-y if flip else y) * scale))
    return pts


def hearts():
    return [outer(smooth(heart_points(100, 110, 5.6)))]


def clubs():
    leaf = polar(100, 120, lambda a: 42 + 38 * abs(math.cos(math.radians(1.5 * (a - 90)))), 72, 90)
    return [outer(smooth(leaf)), outer(polygon([(100, 78), (116, 8), (84, 8)]))]


def spades():
    pts = heart_points(100, 105, 5.2, flip=True)
    return [outer(smooth(pts)), outer(polygon([(100, 70), (114, 5), (86, 5)]))]


def diamonds():
    sp = Subpath((100, 5))
    sp.curve((130, 45), (150, 75), (170, 100)).curve((150, 125), (130, 155), (100, 195))
    sp.curve((70, 155), (50, 125), (30, 100)).curve((50, 75), (70, 45), (100, 5))
    return [outer(sp)]


def badge():
    return [outer(star(100, 100, 95, 80, 16)), hole(ellipse(100, 100, 64, 64)), outer(ellipse(100, 100, 54, 54))]


def ribbon():
    return [outer(polygon([(5, 70), (35, 70), (35, 50), (165, 50), (165, 70), (195, 70), (180, 100), (195, 130),
                           (165, 130), (165, 150), (35, 150), (35, 130), (5, 130), (20, 100)]))]


def maple_leaf():
    half = [(100, 195), (112, 170), (130, 178), (124, 140), (150, 160), (158, 145), (185, 150), (176, 122), (192, 110),
            (150, 80), (158, 62), (112, 66), (106, 55), (106, 10)]
    pts = half + [(200 - x, y) for (x, y) in reversed(half)]
    # The stem's two sides are distinct points; the top meets itself once.
    pts = pts[:-1]
    return [outer(polygon(pts))]


def ornament():
    return [outer(smooth(polar(100, 100, lambda a: 60 + 32 * math.cos(math.radians(4 * a)), 64, 0))),
            hole(smooth(polar(100, 100, lambda a: 16 + 6 * math.cos(math.radians(4 * a)), 32, 0)))]


def floral():
    petals = polar(100, 100, lambda a: 45 + 50 * abs(math.cos(math.radians(3 * (a - 90)))) ** 0.7, 96, 90)
    return [outer(smooth(petals)), hole(ellipse(100, 100, 22, 22)), outer(ellipse(100, 100, 14, 14))]


def yin_yang():
    r = 88.0
    half = Subpath((100, 100 + r))
    half.arc(100, 100, r, r, 90, -90)                   # the right half, clockwise
    half.arc(100, 100 - r / 2, r / 2, r / 2, -90, 90)  # the lower small circle, back up
    half.arc(100, 100 + r / 2, r / 2, r / 2, -90, -270)  # the upper small circle, the other way
    ring_outer = ellipse(100, 100, r + 8, r + 8)
    ring_inner = ellipse(100, 100, r + 3, r + 3)
    return [outer(half), hole(ellipse(100, 100 - r / 2, 12, 12)), outer(ellipse(100, 100 + r / 2, 12, 12)),
            outer(ring_outer), hole(ring_inner)]


def snowflake():
    def radius(a):
        k = a % 60.0
        table = {0: 95, 6: 30, 14: 64, 20: 28, 30: 22, 40: 28, 46: 64, 54: 30}
        return table[int(round(k))]
    angles = []
    for arm in range(6):
        for k in (0, 6, 14, 20, 30, 40, 46, 54):
            angles.append(90 + arm * 60 + k)
    pts = [(100 + radius(a - 90) * math.cos(math.radians(a)), 100 + radius(a - 90) * math.sin(math.radians(a)))
           for a in angles]
    return [outer(polygon(pts)), hole(polygon(polar(100, 100, lambda a: 12, 6, 90)))]


def spiral():
    turns, start_r, growth, width = 2.6, 10.0, 28.0, 14.0
    steps = int(turns * 24)
    out_pts, in_pts = [], []
    for i in range(steps + 1):
        t = turns * 2 * math.pi * i / steps
        r = start_r + growth * t / (2 * math.pi)
        w = width * min(1.0, 0.35 + i / 12.0)
        out_pts.append((100 + (r + w / 2) * math.cos(t), 100 + (r + w / 2) * math.sin(t)))
        in_pts.append((100 + (r - w / 2) * math.cos(t), 100 + (r - w / 2) * math.sin(t)))
    return [outer(polygon(out_pts + list(reversed(in_pts))))]


def t_shirt():
    sp = Subpath((55, 10))
    sp.line((145, 10)).line((145, 120)).line((165, 105)).line((195, 140)).line((150, 185)).line((125, 185))
    sp.curve((120, 165), (80, 165), (75, 185))
    sp.line((50, 185)).line((5, 140)).line((35, 105)).line((55, 120))
    return [outer(sp)]


def shaded_star():
    o = star(100, 95, 95, 38, 5)
    i = star(100, 95, 80, 30, 5)
    facets = []
    inner = polar(100, 95, lambda a: 72 if round((a - 90) / 36.0) % 2 == 0 else 27, 10, 90)
    for k in range(0, 10, 2):
        facets.append(outer(polygon([(100, 95), inner[k], inner[(k + 1) % 10]])))
    return [outer(o), hole(i)] + facets


SHAPES = [
    ("Cloud.ai", cloud), ("SpeechBubble1.ai", speech_bubble_1), ("SpeechBubble2.ai", speech_bubble_2),
    ("SpeechBubble3.ai", speech_bubble_3), ("SpeechBubble4.ai", speech_bubble_4),
    ("ThoughtBubble1.ai", thought_bubble_1), ("ThoughtBubble2.ai", thought_bubble_2), ("Sign1.ai", sign_1),
    ("Sign2.ai", sign_2), ("Sign3.ai", sign_3), ("Sign4.ai", sign_4), ("Sign5.ai", sign_5), ("Sign6.ai", sign_6),
    ("OvalFrame1.ai", oval_frame), ("SquareFrame.ai", square_frame), ("BumpyFrame.ai", bumpy_frame),
    ("AwardRibbon.ai", award_ribbon), ("Stamp.ai", stamp), ("Hearts.ai", hearts), ("Clubs.ai", clubs),
    ("Spades.ai", spades), ("Diamonds.ai", diamonds), ("Badge.ai", badge), ("Ribbon.ai", ribbon),
    ("MapleLeaf.ai", maple_leaf), ("Oranament1.ai", ornament), ("Floral1.ai", floral), ("YinYang.ai", yin_yang),
    ("Snowflake1.ai", snowflake), ("Spiral.ai", spiral), ("TShirt.ai", t_shirt), ("ShadedStar.ai", shaded_star),
]


def number(v):
    text = "%.3f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def point(p):
    return number(p[0]) + " " + number(p[1])


def file_text(name, subpaths):
    pts = [p for sp in subpaths for p in sp.points()]
    left = math.floor(min(p[0] for p in pts))
    bottom = math.floor(min(p[1] for p in pts))
    right = math.ceil(max(p[0] for p in pts))
    top = math.ceil(max(p[1] for p in pts))
    lines = ["%!PS-Adobe-3.0 EPSF-3.0",
             "%%Creator: Lettrovane make_custom_paths.py",
             "%%Title: " + name,
             "%%%%BoundingBox: %d %d %d %d" % (left, bottom, right, top),
             "%%EndComments",
             "%%BeginProlog",
             # The operators the shape uses, so that any PostScript reader draws it too.
             "/m { moveto } bind def /L { lineto } bind def /C { curveto } bind def",
             "/h { closepath } bind def /f { closepath fill } bind def /g { setgray } bind def",
             "%%EndProlog",
             "%%BeginSetup",
             "%%EndSetup",
             "0 g"]
    for index, sp in enumerate(subpaths):
        lines.append(point(sp.start) + " m")
        for s in sp.segments:
            if s[0] == 'L':
                lines.append(point(s[1]) + " L")
            else:
                lines.append(" ".join(point(p) for p in s[1:]) + " C")
        lines.append("f" if index == len(subpaths) - 1 else "h")
    # showpage stands after the page trailer, where the path reader has stopped reading.
    lines += ["%%PageTrailer", "showpage", "%%Trailer", "%%EOF"]
    return "\n".join(lines) + "\n"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                               "CustomPaths")
    os.makedirs(folder, exist_ok=True)
    for name, make in SHAPES:
        with open(os.path.join(folder, name), "w", newline="\n") as f:
            f.write(file_text(name, make()))


if __name__ == "__main__":
    main()
