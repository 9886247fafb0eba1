"""Scenarios of the text editor's samples and diagnostics: Help > Glyph Outlines draws its
sample lines of glyph outlines, Help > Transparent Window's slider makes the window
see-through (the circle gives way to the pentagram below 0.7), View > Developer > Log
Editor Text writes the front text document's text system to the log, and the properties
panel's edits of one field are taken back by one Undo."""

import re
import time

from harness import MENU_BAR_HEIGHT, Rect, check, click_menu_title, scenario, wait_until
from scenario_editor_print import help_item_y
from scenario_files import choose_file_item
from scenario_gl_views import developer_item
from scenario_styling import start, window_named

# Items of the Developer submenu counted in key presses from its first.
LOG_EDITOR_TEXT = 18
# The properties panel: the Author field and the Apply button (content coordinates).
AUTHOR_FIELD = (200, 22)
APPLY_BUTTON = (324, 223)


def help_item(s, desk, doc, from_last):
    menus = click_menu_title(desk, doc, 455, "the Help menu opens")
    time.sleep(0.5)
    desk.click(menus[-1][1].x + 40, help_item_y(menus[-1][1], from_last))


def text_windows(desk, edited=None):
    """The text document windows (the drawing's are named "Untitled-1 @ 100%")."""
    return [w for w in desk.windows() if w.name.startswith("Untitled") and " @ " not in w.name
            and (edited is None or ("Edited" in w.name) == edited)]


def count(desk, shot, area, test):
    return sum(1 for row in desk.pixels(shot, area) for p in row if test(*p))


@scenario("editor-samples")
def editor_samples(s):
    desk, program, doc, page = start(s)

    with s.step("Help > Glyph Outlines draws its three lines of glyph outlines in their colours"):
        help_item(s, desk, doc, 2)
        sample = window_named(desk, "Glyph Outlines")
        time.sleep(0.8)
        shot = s.shot(desk, "glyph-outlines")
        area = Rect(sample.client.x, sample.client.y, sample.client.width, sample.client.height)
        yellow = count(desk, shot, area, lambda r, g, b: r > 220 and g > 220 and b < 60)
        green = count(desk, shot, area, lambda r, g, b: r < 60 and g > 200 and b < 60)
        orange = count(desk, shot, area, lambda r, g, b: r > 220 and 100 < g < 160 and b < 60)
        purple = count(desk, shot, area, lambda r, g, b: 90 < r < 170 and g < 40 and 90 < b < 170)
        check(min(yellow, green, orange, purple) > 100,
              f"each line shows in its colours (yellow {yellow}, green {green}, orange {orange}, purple {purple})")
        # The window's own menu bar takes none of the content's height: below the bar the
        # whole 340 rows show, and the rule under the last line lies 20 rows above the foot.
        column = [row[0] for row in desk.pixels(shot, Rect(sample.client.right - 4, sample.client.y, 1, sample.client.height))]
        bar = next(y for y, p in enumerate(column) if p == (255, 255, 255))
        rules = [y for y, p in enumerate(column) if max(p) < 200 and y > bar]
        check(sample.client.height - bar == 340, f"the content is 340 rows high below a bar of {bar}: {sample.client.height - bar}")
        check(rules and sample.client.height - rules[-1] == 20, f"the rule lies 20 rows above the foot: rows {rules}")
        desk.click(sample.frame.right - 12, sample.frame.y + 9)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Glyph Outlines"], 5, "the window closes")

    with s.step("Help > Transparent Window: its slider makes the window see-through and the pentagram shows"):
        help_item(s, desk, doc, 1)
        window = window_named(desk, "Transparent Window")
        time.sleep(0.8)
        before = s.shot(desk, "transparent-window-opaque")
        # The content starts below the window's own menu bar.
        top = window.client.y + MENU_BAR_HEIGHT
        image = Rect(window.client.x + 12, top + 12, 260, 260)
        blue = lambda r, g, b: b > 180 and r < 100
        red = lambda r, g, b: r > 180 and g < 100 and b < 110
        check(count(desk, before, image, blue) > 5000, "the opaque window shows the circle")
        slider_y = top + 12 + 260 + 12 + 12
        desk.drag((window.client.x + 12 + 255, slider_y), (window.client.x + 12 + 60, slider_y))
        time.sleep(0.8)
        after = s.shot(desk, "transparent-window-see-through")
        opacity = desk.run("xprop", "-id", window.wid, "_NET_WM_WINDOW_OPACITY", check_status=False)
        found = re.search(r"= (\d+)", opacity)
        check(found and int(found.group(1)) < 0.7 * 0xFFFFFFFF, f"the window asks to be see-through: {opacity.strip()}")
        check(count(desk, after, image, red) > 2000, "the pentagram shows once the window is see-through")
        desk.click(window.frame.right - 12, window.frame.y + 9)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Transparent Window"], 5, "the window closes")

    with s.step("View > Developer > Log Editor Text writes the front text document's text system to the log"):
        choose_file_item(s, desk, doc, "New Text Document")
        text = wait_until(lambda: text_windows(desk), 10, "the text document's window opens")[0]
        time.sleep(0.8)
        desk.click(text.client.x + 60, text.client.y + 40)
        desk.run("xdotool", "type", "--delay", "40", "Logged words")
        time.sleep(0.5)
        s.shot(desk, "text-document-typed")
        developer_item(s, desk, doc, LOG_EDITOR_TEXT)
        wait_until(lambda: "text storage: 12 characters: Logged words" in program.stderr(), 5,
                   "the log names the text")
        log = program.stderr()
        check("layout manager:" in log and "line fragments in full:" in log, "the log has the layout's parts")

    with s.step("two edits of the Author field, each applied, are one Undo step"):
        choose_file_item(s, desk, doc, "Text Document Properties...")
        panel = window_named(desk, "Document Properties")
        time.sleep(0.6)
        desk.click(panel.client.x + AUTHOR_FIELD[0], panel.client.y + AUTHOR_FIELD[1])
        desk.run("xdotool", "type", "--delay", "40", "Ada")
        desk.click(panel.client.x + APPLY_BUTTON[0], panel.client.y + APPLY_BUTTON[1])
        time.sleep(0.3)
        desk.click(panel.client.x + AUTHOR_FIELD[0] + 100, panel.client.y + AUTHOR_FIELD[1])
        desk.key("End")
        desk.run("xdotool", "type", "--delay", "40", " Lovelace")
        desk.click(panel.client.x + APPLY_BUTTON[0], panel.client.y + APPLY_BUTTON[1])
        time.sleep(0.5)
        field = Rect(panel.client.x + 112, panel.client.y + 14, 250, 18)
        applied = s.shot(desk, "properties-applied")
        ink = count(desk, applied, field, lambda r, g, b: max(r, g, b) < 100)
        check(ink > 60, f"the Author field holds the name ({ink} dark pixels)")
        # Hiding the panel gives the keyboard back; the text document's window, behind the
        # drawing's since its menus were used, comes to the front.
        choose_file_item(s, desk, doc, "Text Document Properties...")
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Document Properties"], 5, "the panel hides")
        text = text_windows(desk)[0]
        desk.run("xdotool", "windowactivate", "--sync", text.wid, check_status=False)
        time.sleep(0.6)
        desk.click(text.client.x + 200, text.client.y + 120)
        time.sleep(0.3)
        desk.key("ctrl+z")
        time.sleep(0.6)
        s.shot(desk, "text-document-undone-once")
        choose_file_item(s, desk, doc, "Text Document Properties...")
        panel = window_named(desk, "Document Properties")
        time.sleep(0.6)
        undone = s.shot(desk, "properties-undone")
        ink = count(desk, undone, field, lambda r, g, b: max(r, g, b) < 100)
        check(ink < 10, f"one Undo took back both edits of the Author field ({ink} dark pixels left)")
        check(text_windows(desk, edited=True), "the typing is still there: the document stays edited")
