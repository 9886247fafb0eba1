"""Shader fills: a designer draws a rectangle, switches its fill to a shader in the style
workshop, opens the fill-type popup's shader list, picks a gold ball from it, and sees the
rectangle embossed and lit in gold on the page and in the exported PNG."""

import os
import statistics
import time

from harness import Rect, check, scenario, wait_until
from scenario_files import deselect, export_through_dialog, image_size, keep, rgb_rows, start_document, wait_file
from scenario_styling import WORKSHOP, quit_without_saving, window_named

# Where the rectangle is drawn, relative to the document window's content: on the page at
# 100 %, right of where the workshop and its popup stand.
RECTANGLE = (800, 430, 240, 140)
# In the workshop's content (main page, fill element): the Shader source button and the
# fill-kind button that opens the fill-type popup.
SHADER_SOURCE = (165, 89)
FILL_KIND_BUTTON = (254, 373)
# In the fill-type popup's content: its Shaders tab, and the shader list's gold balls
# (second row), the third of which is picked.
SHADERS_TAB = (184, 18)
GOLD_CELL = (143, 127)
GOLD_ROW = [(33 + 55 * i, 127) for i in range(5)]


def is_gold(p):
    r, g, b = p
    return r > b + 40 and g > b + 20


def lit_and_gold(rows, label):
    """The rectangle's inner pixels are mostly gold, and not one flat colour: the shading
    picture's light and shade run over the embossed shape."""
    inner = [p for row in rows for p in row]
    gold = sum(1 for p in inner if is_gold(p)) / len(inner)
    spread = statistics.pstdev([sum(p) / 3 for p in inner])
    print(f"    {label}: gold share {gold:.2f}, brightness spread {spread:.1f}", flush=True)
    check(gold > 0.6, f"{label}: the rectangle is gold ({gold:.0%} of its pixels)")
    check(spread > 12, f"{label}: the rectangle is lit, not flat (brightness spread {spread:.1f})")


@scenario("shader-fill")
def shader_fill(s):
    desk = s.login()
    home = desk.home
    with s.step("a rectangle, given a shader fill in the style workshop"):
        program, doc = start_document(s, desk)
        s.choose_tool(desk, "rectangle")
        x, y, w, h = RECTANGLE
        desk.drag((doc.client.x + x, doc.client.y + y), (doc.client.x + x + w, doc.client.y + y + h))
        time.sleep(0.8)
        s.press_toolbar(desk, "workshop")
        workshop = window_named(desk, "Style Workshop").client
        time.sleep(0.8)
        desk.click(workshop.x + WORKSHOP["main"][0], workshop.y + WORKSHOP["main"][1])
        time.sleep(0.5)
        desk.click(workshop.x + SHADER_SOURCE[0], workshop.y + SHADER_SOURCE[1])
        time.sleep(0.8)
    with s.step("the fill-type popup's shader list shows the shading pictures"):
        desk.click(workshop.x + FILL_KIND_BUTTON[0], workshop.y + FILL_KIND_BUTTON[1])
        popup = window_named(desk, "Fill Type").client
        time.sleep(0.5)
        desk.click(popup.x + SHADERS_TAB[0], popup.y + SHADERS_TAB[1])
        time.sleep(0.8)
        shot = s.shot(desk, "shader-list")
        for cx, cy in GOLD_ROW:
            cell = [p for row in desk.pixels(shot, Rect(popup.x + cx - 8, popup.y + cy - 8, 17, 17)) for p in row]
            check(sum(1 for p in cell if is_gold(p)) > len(cell) // 3,
                  f"the shader list's cell at {cx},{cy} shows a gold ball, not an empty cell")
    with s.step("a gold ball picked from the list lights the rectangle on the page"):
        desk.click(popup.x + GOLD_CELL[0], popup.y + GOLD_CELL[1])
        time.sleep(0.8)
        s.shot(desk, "picked")
        # The popup's close box, then the workshop's.
        desk.click(popup.right - 11, popup.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Fill Type"], 5, "the popup closes")
        desk.click(workshop.right - 11, workshop.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Style Workshop"], 5, "the workshop closes")
        deselect(s, desk, doc)
        time.sleep(0.8)
        page = s.shot(desk, "page")
        x, y, w, h = RECTANGLE
        inner = Rect(doc.client.x + x + 12, doc.client.y + y + 12, w - 24, h - 24)
        lit_and_gold(desk.pixels(page, inner), "on the page")
    with s.step("exported as PNG: the file decodes, and the rectangle is gold and lit there too"):
        export_through_dialog(s, desk, doc, "Export PNG...", "Golden")
        png = keep(s, wait_file(os.path.join(home, "Golden.png")))
        width, height = image_size(png)
        rows = rgb_rows(png, width, height)
        gold = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if is_gold(p)]
        check(gold, "the PNG has the gold rectangle")
        xs, ys = [p[0] for p in gold], [p[1] for p in gold]
        box = Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
        print(f"    PNG {width}x{height}, gold box {box}", flush=True)
        check(abs(box.width - w) <= 0.1 * w and abs(box.height - h) <= 0.1 * h,
              f"the PNG's gold area {box.width}x{box.height} has the rectangle's size {w}x{h}")
        lit_and_gold([row[box.x + 12:box.x + box.width - 12] for row in rows[box.y + 12:box.y + box.height - 12]],
                     "in the PNG")
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
