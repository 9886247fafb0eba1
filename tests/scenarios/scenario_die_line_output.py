"""Scenario of a packaging designer's output: a fold-up box made from the visualizer's box
menu, a rectangle drawn with the panel tool on its front panel, then Save as PDF, Export
EPS and Export PNG, each read by an outside tool (poppler, Ghostscript, ImageMagick) and
laid beside the window: the die lines where the window draws them, the rectangle over
them where the window shows it, and nothing else, whatever the window's zoom."""

import os
import subprocess
import time

from harness import Rect, check, scenario, wait_until
from scenario_die_lines import PANEL_EDGES, FRONT_TOP, ink, make_box, page_box, vertical_lines, view_of, wheel, zoom_to
from scenario_files import export_through_dialog, image_size, keep, rgb_rows, wait_file, written_as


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


def window_page(s, desk, doc, label):
    """A shot of the window at 100 % and the page's box in it."""
    shot = s.shot(desk, label)
    area = view_of(doc)
    page = page_box(desk.pixels(shot, area), area)
    check(page, f"the window shows the page: {shot}")
    return shot, page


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

    def check_outputs(label, made):
        for kind, png, corner in made:
            rows, width, height = rows_of(png)
            # The rectangle: the dark area that is not the die lines' light blue.
            boxes = outlines(rows, width, height, lambda p: min(p) < 200 and not ink(p))
            r = rectangle_area(boxes)
            blues = line_pixels(rows, r)
            lines = lines_in(rows, width, height, 60)
            # The EPS's box is the page with 2 points to spare; the PDF and the PNG are the page.
            dx = 0 if kind != "EPS" else 2
            print(f"    {label} {kind} {width}x{height}: ink areas {[(n, str(b)) for n, b in boxes[:4]]}, "
                  f"{blues} die-line pixels", flush=True)
            check(blues > 1000, f"{label} {kind}: no die lines")
            check_lines(f"{label} {kind}", lines, PANEL_EDGES, dx)
            check(len(boxes) == 1, f"{label} {kind}: more than the rectangle: {[str(b) for _, b in boxes]}")
            check(abs(r.x - dx - rect[0]) <= 3 and abs(r.y - dx - rect[1]) <= 3,
                  f"{label} {kind}: the rectangle at {r.x - dx},{r.y - dx}, the window's at {rect}")

    with s.step("the PDF, the EPS and the PNG carry the die lines where the window draws them, "
                "and the rectangle over them where the window has it"):
        check_outputs("100 %", outputs("Box"))
    with s.step("zoomed out to 50 %, the PDF and the EPS are the page as it is: "
                "no stray outline at half the size, no empty EPS"):
        zoom_to(s, desk, doc, 50)
        s.shot(desk, "box-50")
        check_outputs("50 %", outputs("Box-50", zoomed=True))
        zoom_to(s, desk, doc, 100)
    with s.step("Quit, Don't Save: the program ends"):
        s.quit_without_saving(desk, program)
