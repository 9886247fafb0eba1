"""Scenario of a packaging designer's output: a fold-up box made from the visualizer's box
menu, a rectangle drawn with the panel tool on its front panel, then Save as PDF, Export
EPS and Export PNG, each read by an outside tool (poppler, Ghostscript, ImageMagick) and
laid beside the window: the rectangle alone where the window shows it, and the die lines
only when the document's template lets them into exports and prints."""

import os
import struct
import subprocess
import time

from harness import Rect, check, scenario, wait_until
from scenario_die_lines import PANEL_EDGES, FRONT_TOP, ink, page_box, vertical_lines, view_of, wheel, zoom_to
from scenario_files import (FILE_ITEMS, export_through_dialog, image_size, keep, rgb_rows, save_through_dialog,
                            start_document, wait_file, written_as)
from scenario_styling import window_named
from scenario_visualizer import BOX_ICON, DOCUMENT_SETUP_ITEM, VISUALIZER_BUTTON, choose_menu_row, hold_icon


def blue(p):
    """The die lines' blue: much more blue than red."""
    return p[2] > 180 and p[2] - p[0] > 50


def dark(p):
    return min(p) < 200


def rows_of(path):
    width, height = image_size(path)
    return rgb_rows(path, width, height), width, height


def rasterised_pdf(s, pdf, label):
    stem = os.path.join(s.output, label)
    subprocess.run(["pdftoppm", "-r", "72", "-png", "-singlefile", pdf, stem], check=True, timeout=60)
    return stem + ".png"


def rasterised_eps(s, eps, label):
    page = os.path.join(s.output, label + ".png")
    subprocess.run(["gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-dEPSCrop", "-sDEVICE=png16m", "-r72",
                    f"-sOutputFile={page}", eps], check=True, timeout=60, capture_output=True)
    return page


def outlines(rows, width, height, wanted=dark):
    """The boxes of the connected areas of `wanted` pixels, largest first."""
    seen = [[False] * width for _ in range(height)]
    boxes = []
    for y in range(height):
        for x in range(width):
            if seen[y][x] or not wanted(rows[y][x]):
                continue
            stack, xs, ys = [(x, y)], [], []
            seen[y][x] = True
            while stack:
                cx, cy = stack.pop()
                xs.append(cx)
                ys.append(cy)
                for nx, ny in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                    if 0 <= nx < width and 0 <= ny < height and not seen[ny][nx] and wanted(rows[ny][nx]):
                        seen[ny][nx] = True
                        stack.append((nx, ny))
            if len(xs) >= 20:
                boxes.append((len(xs), Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)))
    boxes.sort(key=lambda b: -b[0])
    return boxes


def make_box(s, desk):
    FILE_ITEMS.setdefault("Document Setup...", DOCUMENT_SETUP_ITEM)
    program, doc = start_document(s, desk)
    bar = s.toolbar(desk)
    check(bar, "the toolbar is shown")
    visualizer_button = (bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
    desk.click(*visualizer_button)
    window = window_named(desk, "Visualizer")
    time.sleep(2.0)
    choose_menu_row(desk, hold_icon(desk, window, BOX_ICON), "nnnn", 1)
    time.sleep(1.0)
    desk.click(*visualizer_button)
    wait_until(lambda: not [w for w in desk.windows() if w.name == "Visualizer"], 10, "the visualizer hides")
    time.sleep(1.5)
    return program, s.documents(desk)[0]


def window_page(s, desk, doc, label):
    """A shot of the window at 100 % and the page's box in it."""
    shot = s.shot(desk, label)
    area = view_of(doc)
    page = page_box(desk.pixels(shot, area), area)
    check(page, f"the window shows the page: {shot}")
    return shot, page


# The template flags of the document setup record ('docX' 257, big-endian, the flag word
# at byte 20): the construction template goes into exports, into prints.
TEMPLATE_IS_EXPORTED, TEMPLATE_IS_PRINTED = 0x0800, 0x0400


def set_template_flags(package, bits):
    """Raises the flag bits in the saved document's setup record, which the resource fork
    of the package's contents file holds (its AppleDouble sidecar); the setup dialog has
    no control for them."""
    path = os.path.join(package, "contents", "._ZQDoc.zqx")
    data = bytearray(open(path, "rb").read())
    count = struct.unpack(">H", data[24:26])[0]
    fork = None
    for i in range(count):
        kind, offset, _ = struct.unpack(">III", data[26 + 12 * i:38 + 12 * i])
        if kind == 2:
            fork = offset
    check(fork is not None, "the contents file has a resource fork")
    data_start, map_start = struct.unpack(">II", data[fork:fork + 8])
    m = fork + map_start
    types = m + struct.unpack(">H", data[m + 24:m + 26])[0]
    for t in range(struct.unpack(">H", data[types:types + 2])[0] + 1):
        entry = types + 2 + 8 * t
        if bytes(data[entry:entry + 4]) != b"docX":
            continue
        refs = types + struct.unpack(">H", data[entry + 6:entry + 8])[0]
        for r in range(struct.unpack(">H", data[entry + 4:entry + 6])[0] + 1):
            ref = refs + 12 * r
            if struct.unpack(">h", data[ref:ref + 2])[0] != 257:
                continue
            record = fork + data_start + (struct.unpack(">I", data[ref + 4:ref + 8])[0] & 0xFFFFFF) + 4
            flags = struct.unpack(">H", data[record + 20:record + 22])[0]
            data[record + 20:record + 22] = struct.pack(">H", flags | bits)
            open(path, "wb").write(bytes(data))
            return
    check(False, "the saved document has its setup record")


def line_pixels(rows, outside):
    """The die lines' blue pixels, away from the rectangle (whose fill is blue too)."""
    grown = Rect(outside.x - 4, outside.y - 4, outside.width + 8, outside.height + 8)
    return sum(1 for y, row in enumerate(rows) for x, p in enumerate(row)
               if ink(p) and not (grown.x <= x < grown.right and grown.y <= y < grown.bottom))


def rectangle_area(boxes):
    """The largest ink area of an output: the rectangle, with its outline and shadow."""
    check(boxes, "the output has ink")
    return boxes[0][1]


def lines_in(rows, width, height, least):
    return vertical_lines(rows, Rect(0, 0, width, height), least)


def check_lines(label, found, wanted, dx):
    """The four panel edges (page points) among the output's vertical lines, moved by dx."""
    missing = [round(w) for w in wanted if not any(abs(x - dx - w) <= 1.5 for x in found)]
    print(f"    {label}: vertical lines at {[round(x - dx) for x in found]} (page points), "
          f"the window's at {[round(w) for w in wanted]}", flush=True)
    check(not missing, f"{label}: the die lines at {missing} are not in the output")


@scenario("die-line-output")
def die_line_output(s):
    desk = s.login()
    home = desk.home
    with s.step("a fold-up box from the visualizer's box menu, a rectangle on its front panel"):
        program, doc = make_box(s, desk)
        zoom_to(s, desk, doc, 100)
        wheel(desk, doc, 4, 4)
        shot, page = window_page(s, desk, doc, "box")
        s.choose_tool(desk, "rectangle")
        left, top = int(page.x + PANEL_EDGES[0] + 30), int(page.y + FRONT_TOP + 40)
        desk.drag((left, top), (left + 90, top + 60))
        time.sleep(1.0)
        s.choose_tool(desk, "arrow")
        desk.click(int(page.x + PANEL_EDGES[2] + 40), int(page.y + FRONT_TOP + 200))
        time.sleep(1.0)
        shot, page = window_page(s, desk, doc, "box-with-rectangle")
        area = view_of(doc)
        window_lines = [x - page.x for x in vertical_lines(desk.pixels(shot, area), area, 60)]
        rect = (left - page.x, top - page.y)
        print(f"    page on screen {page}, rectangle at {rect} (points), the window's lines at "
              f"{[round(x) for x in window_lines]}", flush=True)
        check(all(any(abs(x - e) <= 1.5 for x in window_lines) for e in PANEL_EDGES),
              "the window shows the box's panel edges")

    def outputs(label, zoomed=False):
        """Save as PDF, Export EPS and Export PNG: each output's image, with the page
        point of its top-left pixel."""
        made = []
        export_through_dialog(s, desk, doc, "Save as PDF...", f"{label}-pdf")
        pdf = keep(s, wait_file(os.path.join(home, f"{label}-pdf.pdf"), 40))
        made.append(("PDF", rasterised_pdf(s, pdf, f"{label}-pdf-page"), (0, 0)))
        export_through_dialog(s, desk, doc, "Export EPS...", f"{label}-eps")
        eps = keep(s, wait_file(wait_until(lambda: written_as(home, f"{label}-eps"), 40, "the EPS is written")))
        made.append(("EPS", rasterised_eps(s, eps, f"{label}-eps-page"), None))
        if not zoomed:
            export_through_dialog(s, desk, doc, "Export PNG...", f"{label}-png", options=[(1, "72")])
            made.append(("PNG", keep(s, wait_file(os.path.join(home, f"{label}-png.png"), 40)), None))
        for kind, png, _ in made:
            s.key_shots.append((png, f"{s.name}: {label} {kind}"))
        return made

    with s.step("the box's stock setup keeps its die lines out of exports and prints: "
                "the PDF, the EPS and the PNG hold the rectangle alone, where the window has it"):
        for kind, png, corner in outputs("Box"):
            rows, width, height = rows_of(png)
            boxes = outlines(rows, width, height)
            blues = line_pixels(rows, rectangle_area(boxes))
            print(f"    {kind} {width}x{height}: ink areas {[(n, str(b)) for n, b in boxes[:4]]}, "
                  f"{blues} die-line pixels", flush=True)
            check(blues < 10, f"{kind}: die lines in an output of a template kept out of it")
            check(len(boxes) == 1, f"{kind}: more than the rectangle: {[str(b) for _, b in boxes]}")
            if corner is not None:
                r = rectangle_area(boxes)
                check(abs(r.x - rect[0]) <= 3 and abs(r.y - rect[1]) <= 3,
                      f"{kind}: the rectangle at {r.x},{r.y}, the window's at {rect}")
    with s.step("zoomed out to 50 %, the PDF and the EPS are the page as it is: "
                "no stray outline at half the size, no empty EPS"):
        zoom_to(s, desk, doc, 50)
        s.shot(desk, "box-50")
        for kind, png, corner in outputs("Box-50", zoomed=True):
            rows, width, height = rows_of(png)
            boxes = outlines(rows, width, height)
            print(f"    {kind} {width}x{height}: ink areas {[(n, str(b)) for n, b in boxes[:4]]}", flush=True)
            check(len(boxes) == 1, f"{kind} at 50 %: not the rectangle alone: {[str(b) for _, b in boxes]}")
            if corner is not None:
                r = rectangle_area(boxes)
                check(abs(r.x - rect[0]) <= 3 and abs(r.y - rect[1]) <= 3,
                      f"{kind} at 50 %: the rectangle at {r.x},{r.y}, the window's at {rect}")
        zoom_to(s, desk, doc, 100)
    with s.step("saved, its template let into exports and prints, opened again"):
        package = save_through_dialog(s, desk, doc, "Box", home)
        time.sleep(1.0)
        s.quit_and_check(desk, program)
        set_template_flags(package, TEMPLATE_IS_EXPORTED | TEMPLATE_IS_PRINTED)
        program, doc = start_document(s, desk)
        desk.key("ctrl+o")
        s.wait_dialog(desk)
        time.sleep(0.6)
        desk.run("xdotool", "type", "--delay", "40", "Box.zqdx")
        desk.key("Return")
        wait_until(lambda: [d for d in s.documents(desk) if d.name.startswith("Box")], 10,
                   "the document's window opens")
        time.sleep(1.5)
        def box_window():
            return [d for d in s.documents(desk) if d.name.startswith("Box")][0]

        # The window opens the page fitted into it; zoomed in to 100 % from the keyboard.
        for _ in range(6):
            if box_window().name.endswith("@ 100%"):
                break
            before = box_window().name
            desk.key("ctrl+equal")
            wait_until(lambda: box_window().name != before, 5, "the zoom changes")
            time.sleep(0.8)
        doc = box_window()
        check(doc.name.endswith("@ 100%"), f"the reopened window is at 100 %: {doc.name}")
        wheel(desk, doc, 4, 4)
        shot, page = window_page(s, desk, doc, "box-reopened")
        area = view_of(doc)
        reopened_lines = [x - page.x for x in vertical_lines(desk.pixels(shot, area), area, 60)]
        check(all(any(abs(x - e) <= 1.5 for x in reopened_lines) for e in PANEL_EDGES),
              f"the reopened window shows the box's panel edges: {reopened_lines}")
    with s.step("the PDF, the EPS and the PNG carry the die lines where the window draws them, "
                "and the rectangle over them"):
        for kind, png, corner in outputs("Box-lines"):
            rows, width, height = rows_of(png)
            r = rectangle_area(outlines(rows, width, height, lambda p: min(p) < 200 and not ink(p)))
            blues = line_pixels(rows, r)
            lines = lines_in(rows, width, height, 60)
            # The EPS's box is the page with 2 points to spare; the PNG is the page.
            dx = 0 if kind != "EPS" else 2
            print(f"    {kind} {width}x{height}: {blues} die-line pixels", flush=True)
            check(blues > 1000, f"{kind}: no die lines")
            check_lines(kind, lines, PANEL_EDGES, dx)
            check(abs(r.x - dx - rect[0]) <= 3 and abs(r.y - dx - rect[1]) <= 3,
                  f"{kind}: the rectangle at {r.x - dx},{r.y - dx}, the window's at {rect}")
    with s.step("Quit: the exports changed nothing in the document"):
        s.quit_and_check(desk, program)
