"""Scenario of shadows as a designer sees them: a poster with a word whose cast shadow is
thrown up the page and a word with a soft drop shadow at 60 %, on the screen and in the
PNG the File menu exports; the Illustrator EPS throws the cast shadow as the screen does."""

import os
import shutil
import subprocess
import time

from harness import Rect, check, scenario, wait_until
from scenario_files import export_through_dialog, image_size, keep, rgb_rows, wait_file, written_as

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "scenarios", "shadows.zqdx")
# The poster's two words, in page points: the cast shadow's word above the drop shadow's.
CAST_WORD_ROWS = (440, 520)
DROP_WORD_ROWS = (560, 640)
# The shadows' grey, 0x50 in each channel, and 60 % of it over white.
GREY = 0x50
GREY_AT_60 = 255 - (255 - GREY) * 60 // 100


def letter(p):
    return p[0] > p[1] + 60


def neutral(p, lightest=235):
    return max(p) < lightest and max(p) - min(p) < 24 and not letter(p)


def box_of(rows, keep_pixel, area=None):
    """The box (Rect) of the pixels kept, within area (x, y, width, height) when given."""
    x0, y0, w, h = area or (0, 0, len(rows[0]), len(rows))
    xs, ys = [], []
    for y in range(max(0, y0), min(len(rows), y0 + h)):
        row = rows[y]
        for x in range(max(0, x0), min(len(row), x0 + w)):
            if keep_pixel(row[x]):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def words(rows):
    """The two words' letter boxes, the upper (cast shadow) first, found as the two bands of
    rows holding the letters' red."""
    counts = [sum(1 for p in row if letter(p)) for row in rows]
    bands, start = [], None
    for y, n in enumerate(counts + [0]):
        if n and start is None:
            start = y
        elif not n and start is not None:
            if y - start > 10:
                bands.append((start, y))
            start = None
    check(len(bands) >= 2, f"two words of letters are seen, not {len(bands)} band(s) {bands}")
    upper, lower = bands[0], bands[-1]
    return (box_of(rows, letter, (0, upper[0], len(rows[0]), upper[1] - upper[0])),
            box_of(rows, letter, (0, lower[0], len(rows[0]), lower[1] - lower[0])))


def page_area(rows, word):
    """The page around the word on the screen (x, y, width, height): the rulers, palettes and
    pasteboard round it have greys of their own."""
    y = word.y + word.height // 2
    row = rows[y]
    # The pasteboard's grey lies right of the page at the window's edge (an export has
    # none: its whole width is the page's).
    desk = row[-30]
    left = word.x
    while left > 0 and row[left - 1] != desk:
        left -= 1
    right = word.x + word.width
    while right < len(row) - 1 and row[right + 1] != desk:
        right += 1
    # Up the page's left edge from the word to the first pixel that is not the page's white.
    top = y
    while top > 0 and rows[top - 1][left + 1] == (255, 255, 255):
        top -= 1
    return left, top, right - left + 1, len(rows) - top


def within(area, other):
    x = max(area[0], other[0])
    y = max(area[1], other[1])
    return (x, y, min(area[0] + area[2], other[0] + other[2]) - x, min(area[1] + area[3], other[1] + other[3]) - y)


def whole(rows):
    return 0, 0, len(rows[0]), len(rows)


def check_cast_shadow(rows, word, label, page):
    """The cast shadow reaches far above its word, its first row narrow as letter tops are."""
    area = within((word.x - 120, 0, word.width + 240, word.y), page)
    counts = {}
    for y in range(area[1], word.y):
        row = rows[y]
        counts[y] = sum(1 for x in range(max(0, area[0]), min(len(row), area[0] + area[2])) if neutral(row[x]))
    # The shadow's rows: a stray grey pixel (the page's edge) is not the shadow.
    shadow_rows = [y for y, n in counts.items() if n >= 3]
    check(shadow_rows, f"{label}: the cast shadow shows above its word {word}")
    top = min(shadow_rows)
    check(top < word.y - 40, f"{label}: the cast shadow's top row {top} lies well above the word's {word.y}")
    widest = max(counts.values())
    first = sum(counts[y] for y in range(top, top + 2)) / 2.0
    print(f"    {label}: word {word}, shadow from row {top}, its first rows {first:.0f} px wide, widest {widest}",
          flush=True)
    check(first * 3 < widest, f"{label}: the shadow's top is cut flat ({first:.0f} px on its first rows, "
                              f"{widest} at its widest)")


def check_drop_shadow(rows, word, label, page):
    """Below and right of the word: the shadow's grey at 60 % over the page, softly edged."""
    area = within((word.x, word.y, word.width + 30, word.height + 30), page)
    values = [p[0] for y in range(area[1], min(len(rows), area[1] + area[3]))
              for p in rows[y][max(0, area[0]):area[0] + area[2]] if neutral(p, 250)]
    check(len(values) > 200, f"{label}: the drop shadow shows round its word ({len(values)} grey pixels)")
    darkest = min(values)
    levels = len(set(v // 8 for v in values if darkest + 8 < v < 247))
    print(f"    {label}: drop shadow's darkest {darkest} (60 % grey {GREY_AT_60}), {levels} levels in its edge",
          flush=True)
    # Softened round narrow letter strokes the shadow's core is a little lighter than 60 %
    # of its grey; a shadow drawn whole is its grey itself (or black).
    check(GREY_AT_60 - 12 <= darkest <= GREY_AT_60 + 35,
          f"{label}: the drop shadow's darkest pixel {darkest} is not about 60 % of its grey ({GREY_AT_60}); "
          f"the grey itself is {GREY}")
    check(levels >= 8, f"{label}: the drop shadow's edge has {levels} grey levels between it and the page: hard")


def screen_rows(desk, shot, doc):
    return desk.pixels(shot, Rect(doc.client.x, doc.client.y, doc.client.width, doc.client.height))


def flattened(path, s, label):
    """The exported PNG over white, as rows of RGB."""
    flat = os.path.join(s.output, f"{label}-over-white.png")
    subprocess.run(["convert", path, "-background", "white", "-flatten", flat], check=True)
    width, height = image_size(flat)
    return rgb_rows(flat, width, height), flat


@scenario("shadows")
def shadows(s):
    desk = s.login()
    home = desk.home
    with s.step("the poster with a cast shadow and a soft drop shadow opens from the command line"):
        package = os.path.join(home, "Shadows.zqdx")
        shutil.copytree(FIXTURE, package)
        program = s.start(desk, package)
        wait_until(lambda: [d for d in s.documents(desk) if d.name.startswith("Shadows")], 20,
                   "the poster's window opens")
        s.wait_ready(desk)
        doc = [d for d in s.documents(desk) if d.name.startswith("Shadows")][0]
        time.sleep(1.0)
        shot = s.shot(desk, "poster")
        rows = screen_rows(desk, shot, doc)
        cast_word, drop_word = words(rows)
    with s.step("on the screen the cast shadow keeps its letters' tops above the word"):
        check_cast_shadow(rows, cast_word, "screen", page_area(rows, cast_word))
    with s.step("on the screen the drop shadow is soft and 60 % grey"):
        check_drop_shadow(rows, drop_word, "screen", page_area(rows, drop_word))
    with s.step("the PNG at 72 dpi shows the same two shadows"):
        export_through_dialog(s, desk, doc, "Export PNG...", "Shadows-72")
        png = keep(s, wait_file(os.path.join(home, "Shadows-72.png")))
        exported, flat = flattened(png, s, "png-72")
        s.key_shots.append((flat, f"{s.name}: PNG 72 dpi over white"))
        cast_word, drop_word = words(exported)
        check_cast_shadow(exported, cast_word, "PNG", whole(exported))
        check_drop_shadow(exported, drop_word, "PNG", whole(exported))
    with s.step("Export EPS (the Illustrator form): Ghostscript shows the cast shadow thrown above its word"):
        export_through_dialog(s, desk, doc, "Export EPS...", "Shadows-eps")
        eps = keep(s, wait_file(wait_until(lambda: written_as(home, "Shadows-eps"), 40, "the EPS is written")))
        page = os.path.join(s.output, "eps-page.png")
        subprocess.run(["gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-dEPSCrop", "-sDEVICE=png16m", "-r72",
                        "-dGraphicsAlphaBits=4", "-dTextAlphaBits=4", f"-sOutputFile={page}", eps],
                       check=True, timeout=60, capture_output=True)
        drawn, flat = flattened(page, s, "eps")
        s.key_shots.append((flat, f"{s.name}: the EPS as Ghostscript draws it"))
        cast_word, _ = words(drawn)
        check_cast_shadow(drawn, cast_word, "EPS", whole(drawn))
    with s.step("Quit: the exports changed nothing in the document"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
