"""Scenario of a packaging designer's label picture: a fold-up box made from the visualizer's
box menu, label 1 given the stock gradient and placed on the box's front in the
visualizer's label controls, then the page showing that picture on the template's front
panel (and nowhere else), a rectangle drawn above the back panel, Export PNG carrying it there, and Save a Photoshop Copy giving
it a "Box Face Image" layer of its own, read back by ImageMagick."""

import os
import time

from harness import Rect, check, scenario
from scenario_die_lines import FRONT_BOTTOM, FRONT_TOP, PANEL_EDGES, make_box, page_box, view_of, wheel, zoom_to
from scenario_files import FILE_ITEMS, export_through_dialog, image_size, keep, rgb_rows, wait_file
from scenario_layers import layers_of, save_photoshop_copy
from scenario_visualizer import DOCUMENT_SETUP_ITEM, LABEL_PICTURE_POPUP, LABEL_PLACE_POPUP, choose_popup_item

FILE_ITEMS.setdefault("Save a Photoshop Copy...", 15)


def grey(p):
    """A pixel of label 1's gradient, black to white: no colour of its own, darker than
    the page and the die lines."""
    return max(p) - min(p) <= 12 and max(p) < 215


def share_of(rows, area, wanted):
    """The share of the area's pixels (clipped to the rows) that are `wanted`."""
    hits = total = 0
    for y in range(max(0, int(area.y)), min(len(rows), int(area.bottom))):
        row = rows[y]
        for x in range(max(0, int(area.x)), min(len(row), int(area.right))):
            total += 1
            hits += wanted(row[x])
    return hits / total if total else 0.0


def panels(dx, dy):
    """The front panel and the back panel (one side panel across) in an image whose page
    corner lies at (dx, dy), each kept 6 points inside its edges."""
    front = Rect(dx + PANEL_EDGES[0] + 6, dy + FRONT_TOP + 6, PANEL_EDGES[1] - PANEL_EDGES[0] - 12,
                 FRONT_BOTTOM - FRONT_TOP - 12)
    back = Rect(dx + PANEL_EDGES[2] + 6, dy + FRONT_TOP + 6, PANEL_EDGES[3] - PANEL_EDGES[2] - 12,
                FRONT_BOTTOM - FRONT_TOP - 12)
    return front, back


def check_label(label, rows, dx, dy):
    front, back = panels(dx, dy)
    on, off = share_of(rows, front, grey), share_of(rows, back, grey)
    print(f"    {label}: gradient on {on:.2f} of the front panel, {off:.2f} of the back panel", flush=True)
    check(on > 0.8, f"{label}: the label's gradient is not on the front panel")
    check(off < 0.02, f"{label}: the label's gradient spills onto the back panel")


@scenario("box-face")
def box_face(s):
    FILE_ITEMS.setdefault("Document Setup...", DOCUMENT_SETUP_ITEM)
    desk = s.login()
    home = desk.home
    with s.step("a fold-up box from the visualizer's box menu, label 1's gradient placed on its front"):
        def place_label(window):
            choose_popup_item(s, desk, window, LABEL_PICTURE_POPUP, 1)  # None, Gradient
            choose_popup_item(s, desk, window, LABEL_PLACE_POPUP, 2)  # By the sliders, Whole template, Front
            time.sleep(1.0)
            s.shot(desk, "label-on-box")

        program, doc = make_box(s, desk, in_visualizer=place_label)
    with s.step("the page shows the gradient on the template's front panel, not on the others"):
        zoom_to(s, desk, doc, 100)
        wheel(desk, doc, 4, 4)
        shot = s.shot(desk, "page")
        area = view_of(doc)
        rows = desk.pixels(shot, area)
        page = page_box(rows, area)
        check(page, f"the window shows the page: {shot}")
        check_label("page", rows, page.x - area.x, page.y - area.y)
    with s.step("a rectangle drawn above the back panel, clear of the panels"):
        # An empty page has nothing to export: the exports wait for an object.
        s.choose_tool(desk, "rectangle")
        left, top = int(page.x + PANEL_EDGES[2] + 20), int(page.y + 20)
        desk.drag((left, top), (left + 80, top + 40))
        time.sleep(1.0)
        s.choose_tool(desk, "arrow")
        desk.click(int(page.x + PANEL_EDGES[2] + 40), int(page.y + FRONT_TOP + 200))
        time.sleep(1.0)
        s.shot(desk, "page-with-rectangle")
    with s.step("Export PNG carries the gradient on the front panel"):
        export_through_dialog(s, desk, doc, "Export PNG...", "Label-png", options=[(1, "72")])
        png = keep(s, wait_file(os.path.join(home, "Label-png.png"), 40))
        s.key_shots.append((png, f"{s.name}: the PNG"))
        width, height = image_size(png)
        check_label("PNG", rgb_rows(png, width, height), 0, 0)
    with s.step("Save a Photoshop Copy gives the label its own layer, \"Box Face Image\""):
        psd = save_photoshop_copy(s, desk, doc, home, "Label.psd")
        found = layers_of(psd)
        print(f"    layers: {[(label, w, h) for label, w, h, _ in found]}", flush=True)
        faces = [(w, h, raw) for label, w, h, raw in found if label == "Box Face Image"]
        check(len(faces) == 1, "the copy has one \"Box Face Image\" layer")
        w, h, raw = faces[0]
        rows = [[tuple(raw[(y * w + x) * 4:(y * w + x) * 4 + 3]) if raw[(y * w + x) * 4 + 3] > 200 else (255, 255, 255)
                 for x in range(w)] for y in range(h)]
        check_label("the layer", rows, 0, 0)
    with s.step("Quit, Don't Save: the program ends"):
        s.quit_without_saving(desk, program)
