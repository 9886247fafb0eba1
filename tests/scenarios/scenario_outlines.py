"""Scenarios of outlines: a designer gives a rectangle a thick outline, saves, opens the
document again and exports it; the outline is as wide on the screen before the save, after
the reopen and in the 72 dpi PNG."""

import os
import time

from harness import Rect, check, scenario, wait_until
from scenario_files import (deselect, export_through_dialog, image_size, keep, rgb_rows, save_through_dialog,
                            start_document, wait_file)
from scenario_styling import STYLES, WORKSHOP, window_named

# Where the rectangle is drawn, relative to the document window's content: on the page at
# 100 %, below the panels.
RECTANGLE = (560, 450, 200, 90)
# The library style with an outline and no fill, in the Styles menu.
OUTLINED = "Navy Outline"
NAVY = (0x1B, 0x2A, 0x6B)
# The workshop's outline width slider (main page, outline tab), relative to the workshop's
# content: its thumb at the library style's 3 points, and where a drag takes it to 8.
WIDTH_THUMB_AT_3, WIDTH_AT_8 = (177, 270), (190, 270)
# An 8-point outline on an object 90 points high, whose style scales its lines with the
# object (a 120-point object at 100 %): 6 pixels at 100 %.
EXPECTED_WIDTH = 6


def near(p, q, within=48):
    return max(abs(a - b) for a, b in zip(p, q)) <= within


def outline_runs(rows):
    """The widths of the outline colour's runs met first from the left and from the right
    on the rows given (each a list of RGB pixels): the outline's left and right sides."""
    widths = []
    for row in rows:
        for line in (row, list(reversed(row))):
            x = 0
            while x < len(line) and not near(line[x], NAVY):
                x += 1
            run = 0
            while x < len(line) and near(line[x], NAVY):
                x, run = x + 1, run + 1
            widths.append(run)
    return widths


def screen_widths(desk, shot, doc):
    """The outline's side widths on the screen, on three rows through the rectangle."""
    x, y, w, h = RECTANGLE
    area = Rect(doc.client.x + x - 40, doc.client.y + y + h // 2 - 10, w + 80, 21)
    rows = desk.pixels(shot, area)
    return outline_runs([rows[0], rows[10], rows[20]])


def export_widths(path):
    width, height = image_size(path)
    rows = rgb_rows(path, width, height)
    inked = [y for y, row in enumerate(rows) if any(near(p, NAVY) for p in row)]
    check(inked, f"the export {path} shows the outline")
    middle = (inked[0] + inked[-1]) // 2
    return outline_runs([rows[middle - 10], rows[middle], rows[middle + 10]])


def settled_shot(s, desk, label):
    """A screenshot once two taken half a second apart agree (a busy machine draws late)."""
    time.sleep(0.8)
    path = s.shot(desk, label)
    for _ in range(8):
        time.sleep(0.5)
        again = desk.screenshot(path + ".again.png")
        same = open(path, "rb").read() == open(again, "rb").read()
        os.replace(again, path)
        if same:
            break
    return path


def check_agree(label, widths, expected):
    print(f"    {label}: outline sides {widths}", flush=True)
    check(all(abs(w - expected) <= 1 for w in widths),
          f"{label}: the outline's sides measure {widths} pixels, {expected} expected")


@scenario("outline-widths")
def outline_widths(s):
    desk = s.login()
    home = desk.home
    with s.step("a rectangle with the library's outline, 8 points wide from the style workshop"):
        program, doc = start_document(s, desk)
        s.choose_tool(desk, "rectangle")
        x, y, w, h = RECTANGLE
        desk.drag((doc.client.x + x, doc.client.y + y), (doc.client.x + x + w, doc.client.y + y + h))
        time.sleep(0.8)
        s.open_menu(desk, doc, "Styles")
        desk.key(*(["Down"] * (2 + STYLES.index(OUTLINED))), "Return")
        time.sleep(0.8)
        s.press_toolbar(desk, "workshop")
        workshop = window_named(desk, "Style Workshop").client
        time.sleep(0.8)
        for tab in ("main", "outline tab"):
            desk.click(workshop.x + WORKSHOP[tab][0], workshop.y + WORKSHOP[tab][1])
            time.sleep(0.5)
        desk.drag((workshop.x + WIDTH_THUMB_AT_3[0], workshop.y + WIDTH_THUMB_AT_3[1]),
                  (workshop.x + WIDTH_AT_8[0], workshop.y + WIDTH_AT_8[1]))
        time.sleep(0.8)
        s.shot(desk, "workshop-8pt")
        s.press_toolbar(desk, "workshop")
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Style Workshop"], 5, "the workshop closes")
        deselect(s, desk, doc)
        live = settled_shot(s, desk, "live")
        widths = screen_widths(desk, live, doc)
        check_agree("live", widths, EXPECTED_WIDTH)
        expected = sorted(widths)[len(widths) // 2]
    with s.step("saved, quit, and opened again: the outline is as wide as before"):
        save_through_dialog(s, desk, doc, "Outlined", home)
        time.sleep(0.5)
        s.quit_and_check(desk, program)
        program, doc = start_document(s, desk)
        desk.key("ctrl+o")
        s.wait_dialog(desk)
        time.sleep(0.6)
        desk.run("xdotool", "type", "--delay", "40", "Outlined.zqdx")
        desk.key("Return")
        wait_until(lambda: [d for d in s.documents(desk) if d.name.startswith("Outlined")], 10,
                   "the document's window opens")
        doc = [d for d in s.documents(desk) if d.name.startswith("Outlined")][0]
        reopened = settled_shot(s, desk, "reopened")
        check_agree("reopened", screen_widths(desk, reopened, doc), expected)
    with s.step("the 72 dpi PNG has the outline as wide as the screen"):
        export_through_dialog(s, desk, doc, "Export PNG...", "Outlined-72")
        png = keep(s, wait_file(os.path.join(home, "Outlined-72.png")))
        check_agree("PNG 72 dpi", export_widths(png), expected)
    with s.step("Quit: nothing is left behind"):
        s.quit_and_check(desk, program)
        s.check_left_clean()
