#!/usr/bin/env python3
"""Draws the document setup dialog's kind icons (our own art), 32 x 32 pixels each: one
page, poster, banner, labels, gift bag, fold-up box, water bottle and video. Shapes are
sampled 4 x 4 per pixel. Run from this folder; it rewrites the PNGs beside it."""
from make_object_list_icons import icon, ellipse, rect, segment

INK = (40, 44, 52)
PAPER = (255, 255, 255)
BLUE = (70, 120, 200)
ORANGE = (230, 140, 50)
GREY = (150, 155, 165)

def outlined(l, t, r, b, width=1.5, fill=PAPER):
    """A filled rectangle with an ink edge: two layers."""
    return [(INK, rect(l, t, r, b)), (fill, rect(l + width, t + width, r - width, b - width))]

def folded_page():
    corner = lambda x, y: x + (32 - y) > 51 and x <= 26 and y >= 3
    cut = lambda x, y: x - y > 20 - 0.01
    return [(INK, lambda x, y: rect(5, 3, 27, 29)(x, y) and not cut(x, y)),
            (PAPER, lambda x, y: rect(6.5, 4.5, 25.5, 27.5)(x, y) and x - y < 19),
            (INK, segment(21, 3, 27, 9, 1.5)), (GREY, segment(9.5, 12, 22, 12, 1.5)),
            (GREY, segment(9.5, 16, 22, 16, 1.5)), (GREY, segment(9.5, 20, 18, 20, 1.5))]

def poster():
    return outlined(7, 1, 25, 31) + [(BLUE, rect(10, 4, 22, 16)), (ORANGE, ellipse(16, 10, 3.5, 3.5)),
            (GREY, segment(10.5, 20, 21.5, 20, 1.5)), (GREY, segment(10.5, 24, 19, 24, 1.5))]

def banner():
    return outlined(1, 10, 31, 22) + [(BLUE, segment(5, 16, 27, 16, 3))]

def labels():
    layers = outlined(3, 2, 29, 30, fill=(245, 245, 245))
    for row in range(3):
        for col in range(2):
            l, t = 6 + col * 11, 5 + row * 8.3
            layers += [(INK, rect(l, t, l + 9, t + 6)), (PAPER, rect(l + 1, t + 1, l + 8, t + 5))]
    return layers

def gift_bag():
    handle = lambda x, y: ellipse(16, 10, 6, 7)(x, y) and not ellipse(16, 10, 4.5, 5.5)(x, y) and y < 10
    return [(INK, handle), (INK, rect(5, 10, 27, 30)), (ORANGE, rect(6.5, 11.5, 25.5, 28.5)),
            (INK, segment(6, 15, 26, 15, 1))]

def foldup_box():
    # The net of a box: a cross of faces.
    faces = [(11, 1, 21, 9), (1, 9, 11, 19), (11, 9, 21, 19), (21, 9, 31, 19), (11, 19, 21, 31)]
    layers = []
    for l, t, r, b in faces:
        layers += outlined(l, t, r, b, width=1.2, fill=(250, 236, 210))
    return layers

def water_bottle():
    body = lambda x, y: rect(10, 10, 22, 30)(x, y) or ellipse(16, 10, 6, 4)(x, y)
    inner = lambda x, y: rect(11.5, 10, 20.5, 28.5)(x, y) or ellipse(16, 10, 4.5, 2.5)(x, y)
    return [(INK, rect(13, 1, 19, 8)), (INK, body), ((210, 230, 250), inner),
            (BLUE, rect(11.5, 16, 20.5, 23))]

def video():
    return [(INK, rect(1, 6, 31, 24)), ((30, 30, 40), rect(2.5, 7.5, 29.5, 22.5)),
            (GREY, lambda x, y: rect(5, 9.5, 27, 20.5)(x, y) and not rect(6, 10.5, 26, 19.5)(x, y)),
            (BLUE, lambda x, y: 13 <= x <= 20 and abs(y - 15) <= (20 - x) * 0.6),
            (INK, rect(12, 25, 20, 27))]

for name, layers in [('OnePageDocIcon', folded_page()), ('PosterDocIcon', poster()),
                     ('BannerDocIcon', banner()), ('LabelsDocIcon', labels()),
                     ('DocGiftBag', gift_bag()), ('FoldupDocIcon', foldup_box()),
                     ('DocWaterBottle', water_bottle()), ('VideoDocIcon', video())]:
    icon(name + '.png', 32, 32, layers)
