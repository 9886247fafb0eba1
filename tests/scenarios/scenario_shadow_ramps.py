"""Scenario of shadows whose opacity ramps along them: a word whose cast shadow, thrown up
the page, is opaque at the word and fades to nothing at its far end, and a panel whose drop
shadow runs from light on its left to dark on its right, on the screen and in the PNG the
File menu exports."""

import os
import shutil
import time

from harness import check, scenario, wait_until
from scenario_files import export_through_dialog, keep, wait_file
from scenario_shadows import flattened, neutral, screen_rows, whole, within, words

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "scenarios",
                       "shadow-ramps.zqdx")
GREY = 0x50


def darkness(p):
    return 255 - p[0]


def row_darkest(rows, y, x0, x1):
    row = rows[y]
    values = [darkness(row[x]) for x in range(max(0, x0), min(len(row), x1)) if neutral(row[x], 252)]
    return max(values) if values else 0


def check_cast_ramp(rows, word, label, page):
    """The shadow is darkest at the word's foot (left of its first letter, where the letter
    hides none of it) and fades up the page to nothing above the letters."""
    # The page round the word, clear of the pasteboard and the rulers: the shadow reaches
    # less than 120 points above the letters.
    area = within((word.x - 50, word.y - 120, word.width + 100, 120), page)
    darkest = {y: row_darkest(rows, y, area[0], area[0] + area[2]) for y in range(area[1], word.y)}
    shadow_rows = [y for y, d in darkest.items() if d > 8]
    check(shadow_rows, f"{label}: the cast shadow shows above its word {word}")
    top = min(shadow_rows)
    far = max(darkest[y] for y in range(top, top + max(2, (word.y - top) // 5)))
    near = max(darkest[y] for y in range(word.y - 6, word.y))
    foot = max(row_darkest(rows, y, word.x - 50, word.x)
               for y in range(word.y + word.height // 2, min(len(rows), word.y + word.height)))
    print(f"    {label}: shadow from row {top}: darkest {far} at its far end, {near} at the letters' tops, "
          f"{foot} at the word's foot (the grey at full opacity is {255 - GREY})", flush=True)
    check(foot > 255 - GREY - 50, f"{label}: at the word's foot the shadow is not near its full grey ({foot})")
    check(far < 30, f"{label}: the shadow's far end is not nearly clear ({far})")
    check(far < near < foot, f"{label}: the shadow does not fade from the foot ({foot}) up the page ({near}, {far})")


def check_drop_ramp(rows, panel, label, page):
    """Below the panel the drop shadow runs from light on its left to dark on its right."""
    y = panel.y + panel.height + 12
    row = rows[y]
    x0, x1 = max(page[0], panel.x), min(page[0] + page[2], panel.x + panel.width + 60)
    xs = [x for x in range(x0, x1) if neutral(row[x], 252) and darkness(row[x]) > 8]
    check(len(xs) > 100, f"{label}: the drop shadow shows under the panel on row {y} ({len(xs)} px)")
    span = max(xs) - min(xs)
    left = sum(darkness(row[x]) for x in range(min(xs) + 2, min(xs) + 2 + span // 10)) / max(1, span // 10)
    right = sum(darkness(row[x]) for x in range(max(xs) - 1 - span // 10, max(xs) - 1)) / max(1, span // 10)
    print(f"    {label}: drop shadow on row {y} from x {min(xs)} to {max(xs)}: {left:.0f} on the left, "
          f"{right:.0f} on the right", flush=True)
    # 20 % and 90 % of the grey's darkness.
    full = 255 - GREY
    check(abs(left - full * 0.2) < 25, f"{label}: the shadow's left end is not about 20 % ({left:.0f})")
    check(abs(right - full * 0.9) < 25, f"{label}: the shadow's right end is not about 90 % ({right:.0f})")


@scenario("shadow-ramps")
def shadow_ramps(s):
    desk = s.login()
    home = desk.home
    with s.step("the document with ramped shadows opens from the command line"):
        package = os.path.join(home, "Ramps.zqdx")
        shutil.copytree(FIXTURE, package)
        program = s.start(desk, package)
        wait_until(lambda: [d for d in s.documents(desk) if d.name.startswith("Ramps")], 20,
                   "the document's window opens")
        s.wait_ready(desk)
        doc = [d for d in s.documents(desk) if d.name.startswith("Ramps")][0]
        time.sleep(1.0)
        shot = s.shot(desk, "ramps")
        rows = screen_rows(desk, shot, doc)
        word, panel = words(rows)
    with s.step("on the screen the cast shadow fades from the word up the page"):
        check_cast_ramp(rows, word, "screen", whole(rows))
    with s.step("on the screen the drop shadow ramps from 20 % on the left to 90 % on the right"):
        check_drop_ramp(rows, panel, "screen", whole(rows))
    with s.step("the PNG at 72 dpi shows the same two ramps"):
        export_through_dialog(s, desk, doc, "Export PNG...", "Ramps-72")
        png = keep(s, wait_file(os.path.join(home, "Ramps-72.png")))
        exported, flat = flattened(png, s, "png-72")
        s.key_shots.append((flat, f"{s.name}: PNG 72 dpi over white"))
        word, panel = words(exported)
        check_cast_ramp(exported, word, "PNG", whole(exported))
        check_drop_ramp(exported, panel, "PNG", whole(exported))
    with s.step("Quit: the export changed nothing in the document"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
