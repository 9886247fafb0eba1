"""Scenario of a packaging designer's die lines: a new document made a fold-up box from the
visualizer's box menu (the Fold-up Box's saved setup, 3.1 x 4.3 x 1.7 inches), the page
showing the box's cut and fold lines where its panels are at 100 %, 200 %, 50 % and 25 %
(as strong there as at 100 %) and after a scroll, Document Setup's preview showing them on its page, and a rectangle dragged
off a fold leaving the fold drawn again."""

import os
import re
import shutil
import subprocess
import time

from harness import Rect, check, scenario, wait_until, zoom_of
from scenario_files import FILE_ITEMS, choose_file_item, image_size, rgb_rows, start_document
from scenario_print import PrivateCups, ocr, wait_print_dialog, wait_printed, wait_sized_window
from scenario_styling import window_named
from scenario_visualizer import BOX_ICON, DOCUMENT_SETUP_ITEM, VISUALIZER_BUTTON, choose_menu_row, hold_icon

# The Document Setup dialog's preview item and its Cancel button.
PREVIEW = Rect(270, 30, 290, 306)
SETUP_CANCEL = (420, 446)
# The box: 3.1 x 4.3 x 1.7 inches takes a glue tab of 0.31 of its depth and tuck tabs of
# 0.85 inch, so its page is 10.13 x 9.40 inches. In points from the page's top-left: the
# four vertical panel edges (front, first side, back, second side) between the page's
# left and right edges, and the front panel's top and bottom.
WIDTH, HEIGHT, DEPTH, TUCK = 3.1, 4.3, 1.7, 0.85
GLUE = DEPTH * 0.31
PANEL_EDGES = [72 * e for e in (GLUE, GLUE + WIDTH, GLUE + WIDTH + DEPTH, GLUE + 2 * WIDTH + DEPTH)]
PAGE_WIDTH = 72 * (GLUE + 2 * WIDTH + 2 * DEPTH)
FRONT_TOP, FRONT_BOTTOM = 72 * (TUCK + DEPTH), 72 * (TUCK + DEPTH + HEIGHT)
# The page view inside the document window's content: below the menu bar and the ruler,
# right of the tool palette, clear of the scroll bars.
VIEW_INSET = (90, 48, 16, 16)


def ink(p):
    """The die lines' light blue on the white page: much more blue than red."""
    return p[2] > 200 and p[2] - p[0] > 25


def white(p):
    return p[0] >= 250 and p[1] >= 250 and p[2] >= 250


def view_of(doc):
    left, top, right, bottom = VIEW_INSET
    return Rect(doc.client.x + left, doc.client.y + top, doc.client.width - left - right,
                doc.client.height - top - bottom)


def grid(desk, shot, area):
    return desk.pixels(shot, area)


def page_box(rows, area):
    """The white page's extent in the area (screen coordinates), or None."""
    xs, ys = [], []
    for y, row in enumerate(rows):
        run = 0
        for x, p in enumerate(row):
            run = run + 1 if white(p) else 0
            if run == 20:
                xs.append(x - 19)
                ys.append(y)
                break
    if not ys:
        return None
    rights = [max(x for x, p in enumerate(rows[y]) if white(p)) for y in (ys[0], ys[len(ys) // 2], ys[-1])]
    return Rect(area.x + min(xs), area.y + ys[0], max(rights) - min(xs) + 1, ys[-1] - ys[0] + 1)


def vertical_lines(rows, area, least):
    """The centres (screen x) of the column groups that carry at least `least` inked
    pixels each."""
    counts = [0] * area.width
    for row in rows:
        for x, p in enumerate(row):
            if ink(p):
                counts[x] += 1
    centres, group = [], []
    for x, n in enumerate(counts + [0]):
        if n >= least:
            group.append(x)
        elif group:
            centres.append(area.x + sum(group) / len(group))
            group = []
    return centres


def fold_share(rows, area, x, top, bottom):
    """Of the rows from top to bottom (screen), the share with ink within a pixel of
    column x, and the share with ink 6 or 7 pixels right of it."""
    on = beside = total = 0
    for y in range(int(top) + 3, int(bottom) - 3):
        if not area.y <= y < area.bottom:
            continue
        row = rows[y - area.y]
        cx = int(x) - area.x
        total += 1
        on += any(ink(row[cx + d]) for d in (-1, 0, 1) if 0 <= cx + d < len(row))
        beside += any(ink(row[cx + d]) for d in (6, 7) if 0 <= cx + d < len(row))
    return (on / total if total else 0.0), (beside / total if total else 0.0)


def check_panels(s, desk, doc, label, whole_page):
    """The page's die lines where the box's panels are: the four vertical panel edges at
    the panels' widths apart at the window's zoom and, with the page's width and front
    panel in view, the front panel's left fold dashed along the panel's height from the
    page's corner."""
    shot = s.shot(desk, label)
    zoom = zoom_of(s, desk) / 100.0
    area = view_of(doc)
    rows = grid(desk, shot, area)
    lines = vertical_lines(rows, area, max(20, int(60 * zoom)))
    steps = [round((b - a) / zoom, 1) for a, b in zip(lines, lines[1:])]
    print(f"    {label}: {zoom * 100:.0f} %, vertical lines at {[round(x) for x in lines]}, "
          f"{steps} points apart", flush=True)
    # At least three edges in a row, as many as the view holds, the panels' widths apart.
    edges = [0.0] + PANEL_EDGES + [PAGE_WIDTH]
    wanted = [round(b - a, 1) for a, b in zip(edges, edges[1:])]
    run = min(3 if whole_page else 2, len(wanted))
    found = any(all(abs(steps[i + k] - wanted[j + k]) * zoom <= 2.5 for k in range(run))
                for i in range(len(steps) - run + 1) for j in range(len(wanted) - run + 1))
    check(found, f"no {run + 1} panel edges {wanted} points apart among the lines on the page: {steps}")
    if not whole_page:
        return shot, None
    # The page's top-left corner, its width and most of its front panel in view (the
    # panel's lower part and the tabs below it may lie past the view's bottom; the fold
    # is measured along the rows in view).
    page = page_box(rows, area)
    check(page and page.x > area.x and page.y > area.y and page.right < area.right
          and page.y + (FRONT_TOP + (FRONT_BOTTOM - FRONT_TOP) * 0.6) * zoom < area.bottom,
          f"the page's front panel is in view: {page}")
    x = page.x + PANEL_EDGES[0] * zoom
    on, beside = fold_share(rows, area, x, page.y + FRONT_TOP * zoom, page.y + FRONT_BOTTOM * zoom)
    print(f"    {label}: page {page}, front panel's left fold {on:.2f} inked, beside it {beside:.2f}", flush=True)
    check(0.35 < on < 0.9, f"the fold along the front panel's left edge is not drawn dashed: {on:.2f}")
    check(beside == 0, f"ink inside the front panel: {beside:.2f}")
    return shot, (page, x)


def wheel(desk, doc, button, notches):
    """Notches of the mouse wheel over the page view: button 4 scrolls up, 5 down."""
    area = view_of(doc)
    desk.run("xdotool", "mousemove", "--sync", str(area.x + area.width // 2), str(area.y + area.height // 2),
             "click", "--delay", "150", "--repeat", str(notches), str(button))
    time.sleep(1.0)


def zoom_to(s, desk, doc, percent):
    """Zoom In or Out from the keyboard until the title shows `percent`."""
    for _ in range(8):
        now = zoom_of(s, desk)
        if now == percent:
            break
        desk.key("ctrl+equal" if now < percent else "ctrl+minus")
        wait_until(lambda: zoom_of(s, desk) != now, 5, "the zoom changes")
        time.sleep(0.8)
    check(zoom_of(s, desk) == percent, f"the window's title shows {percent}%")
    time.sleep(0.8)


def make_box(s, desk, env=None, in_visualizer=None):
    """A new document made a fold-up box from the visualizer's box menu, the visualizer
    hidden again: the program (started with `env` when given) and the box's window.
    `in_visualizer`, when given, is called with the visualizer's window once the box is
    made, before it hides."""
    FILE_ITEMS.setdefault("Document Setup...", DOCUMENT_SETUP_ITEM)
    if env:
        program = s.start(desk, env=env)
        doc = s.wait_ready(desk)
    else:
        program, doc = start_document(s, desk)
    bar = s.toolbar(desk)
    check(bar, "the toolbar is shown")
    visualizer_button = (bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
    desk.click(*visualizer_button)
    window = window_named(desk, "Visualizer")
    time.sleep(2.0)
    choose_menu_row(desk, hold_icon(desk, window, BOX_ICON), "nnnn", 1)
    time.sleep(1.0)
    if in_visualizer:
        in_visualizer(window)
    desk.click(*visualizer_button)
    wait_until(lambda: not [w for w in desk.windows() if w.name == "Visualizer"], 10, "the visualizer hides")
    time.sleep(1.5)
    return program, s.documents(desk)[0]


@scenario("die-lines")
def die_lines(s):
    FILE_ITEMS.setdefault("Document Setup...", DOCUMENT_SETUP_ITEM)
    desk = s.login()
    with s.step("the visualizer's box menu makes the document a fold-up box of the box's saved setup"):
        program, doc = make_box(s, desk)
    with s.step("the page shows the box's cut and fold lines on its panels at 100 %"):
        doc = s.documents(desk)[0]
        zoom_to(s, desk, doc, 100)
        wheel(desk, doc, 4, 2)  # the page's top into view
        check_panels(s, desk, doc, "page-100", True)
    with s.step("at 200 % and 50 % the lines are where the panels are"):
        zoom_to(s, desk, doc, 200)
        check_panels(s, desk, doc, "page-200", False)
        zoom_to(s, desk, doc, 50)
        check_panels(s, desk, doc, "page-50", True)
    with s.step("zoomed out to 25 %, the lines are as strong and as dashed as at 100 %"):
        zoom_to(s, desk, doc, 25)
        check_panels(s, desk, doc, "page-25", True)
    with s.step("scrolled with the wheel at 200 %, the lines move with the page"):
        zoom_to(s, desk, doc, 200)
        wheel(desk, doc, 5, 2)
        check_panels(s, desk, doc, "page-200-scrolled", False)
    with s.step("Document Setup's preview shows the box's die lines on its page"):
        choose_file_item(s, desk, doc, "Document Setup...")
        setup = window_named(desk, "Document Setup").client
        time.sleep(1.0)
        shot = s.shot(desk, "setup")
        area = Rect(setup.x + PREVIEW.x, setup.y + PREVIEW.y, PREVIEW.width, PREVIEW.height)
        rows = grid(desk, shot, area)
        inked = sum(1 for row in rows for p in row if ink(p))
        page = page_box(rows, area)
        lines = vertical_lines(rows, area, 30)
        print(f"    preview: page {page}, {inked} die-line pixels, vertical lines at {[round(x) for x in lines]}",
              flush=True)
        check(inked > 400, "the preview page shows no die lines")
        check(page, "the preview shows no page")
        scale = page.width / PAGE_WIDTH
        wanted = [page.x + e * scale for e in PANEL_EDGES]
        check(all(any(abs(x - w) <= 2 for x in lines) for w in wanted),
              f"the preview's panel edges {[round(w) for w in wanted]} are not among its lines")
        desk.click(setup.x + SETUP_CANCEL[0], setup.y + SETUP_CANCEL[1])
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Document Setup"], 10, "the setup closes")
        time.sleep(1.0)
    with s.step("a rectangle over the front panel's fold hides it; dragged off the page, the fold is drawn again"):
        zoom_to(s, desk, doc, 100)
        wheel(desk, doc, 4, 4)  # the page's top into view
        _, (page, x) = check_panels(s, desk, doc, "before-rectangle", True)
        s.choose_tool(desk, "rectangle")
        top = int(page.y + FRONT_TOP + 30)
        desk.drag((int(x) - 15, top), (int(x) + 45, top + 120))
        time.sleep(1.0)
        shot = s.shot(desk, "rectangle-on-fold")
        area = view_of(doc)
        # The rectangle's blue is the lines' hue: under it the fold's column is no
        # different from the columns beside it.
        on, beside = fold_share(grid(desk, shot, area), area, x, top + 8, top + 112)
        print(f"    under the rectangle: {on:.2f} of the fold's rows blue, {beside:.2f} beside it", flush=True)
        check(on - beside < 0.1, "the fold shows through the rectangle over it")
        s.choose_tool(desk, "arrow")
        desk.drag((int(x) + 15, top + 60), (int(x) - 185, top + 60))
        time.sleep(1.0)
        check_panels(s, desk, doc, "rectangle-moved-off", True)
    s.quit_without_saving(desk, program)


# The print options dialog's Template Alignment button, the alignment dialog's content
# size and its Print Test Page and Cancel buttons (centres in the dialogs' content).
TEMPLATE_ALIGNMENT_BUTTON = (246, 458)
ALIGNMENT_DIALOG_SIZE = (440, 250)
TEST_PRINT_BUTTON = (108, 160)
ALIGNMENT_CANCEL = (292, 224)


def rendered_page(s, pdf, label, dpi=36):
    """The printed PDF's first page rendered by Ghostscript: its PNG, rows and size."""
    png = os.path.join(s.output, label + ".png")
    subprocess.run(["gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-dFirstPage=1", "-dLastPage=1",
                    "-sDEVICE=png16m", f"-r{dpi}", f"-sOutputFile={png}", pdf], check=True, timeout=60,
                   capture_output=True)
    width, height = image_size(png)
    return png, rgb_rows(png, width, height), width, height


@scenario("die-lines-test-print")
def die_lines_test_print(s):
    desk = s.login()
    cups = PrivateCups(os.path.join(s.scratch, "cups"))
    try:
        with s.step("a private CUPS scheduler with a PDF printer runs; a fold-up box from the box menu"):
            cups.start()
            program, doc = make_box(s, desk, env=desk.env(CUPS_SERVER=cups.socket))
            zoom_to(s, desk, doc, 100)
        with s.step("Print, Template Alignment, Print Test Page: the test page arrives"):
            desk.key("ctrl+p")
            dialog = wait_print_dialog(desk)
            desk.click(dialog.client.x + TEMPLATE_ALIGNMENT_BUTTON[0], dialog.client.y + TEMPLATE_ALIGNMENT_BUTTON[1])
            alignment = wait_sized_window(desk, ALIGNMENT_DIALOG_SIZE, "the template alignment dialog opens")
            s.shot(desk, "alignment-dialog")
            desk.click(alignment.client.x + TEST_PRINT_BUTTON[0], alignment.client.y + TEST_PRINT_BUTTON[1])
            data = wait_printed(cups)
            check(data.startswith(b"%PDF"), f"the printer wrote a PDF: {data[:16]!r}")
            kept = os.path.join(s.output, "test-print.pdf")
            shutil.copyfile(cups.output, kept)
        with s.step("the test page is the calibration sheet on Letter paper, though the printer's default is A4"):
            info = subprocess.run(["pdfinfo", kept], capture_output=True, text=True, timeout=30).stdout
            size = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
            print(f"    printed page: {size.group(0) if size else info!r}", flush=True)
            check(size and abs(float(size.group(1)) - 612) < 1 and abs(float(size.group(2)) - 792) < 1,
                  f"the test page is not on US Letter: {size.group(0) if size else info!r}")
            png, rows, width, height = rendered_page(s, kept, "test-print-page")
            s.key_shots.append((png, f"{s.name}: the test page"))
            blues = sum(1 for row in rows for p in row if ink(p))
            check(blues == 0, f"the test page carries die lines: {blues} pixels")
            # The calibration sheet's only rows inked across it are its inch ruler's, 1.75
            # inches down; the box page's outline in the panel's style added its own.
            bands = [y for y, row in enumerate(rows) if sum(1 for p in row if min(p) < 200) > width // 2]
            ruler = 1.75 * 36
            strays = [y for y in bands if abs(y - ruler) > 3]
            print(f"    test page {width}x{height}: rows inked across it at {bands}", flush=True)
            check(not strays, f"an outline runs across the test page at rows {strays}")
            # The heading and the two calibration values over the sheet, read as a person reads them.
            sharp, _, sw, sh = rendered_page(s, kept, "test-print-page-144", dpi=144)
            words = [w for w, _ in ocr(desk, sharp, Rect(sw // 2 + 40, sh // 4, sw // 2 - 60, sh // 5))]
            print(f"    words on the sheet: {words}", flush=True)
            for word in ("Current", "Calibration", "Settings", "Horizontal", "Vertical"):
                check(word in words, f"the calibration page does not read {word!r}: {words}")
        with s.step("Cancel closes the alignment dialog; the window shows the box's die lines as before; Quit"):
            desk.click(alignment.client.x + ALIGNMENT_CANCEL[0], alignment.client.y + ALIGNMENT_CANCEL[1])
            wait_until(lambda: not [w for w in desk.windows() if (w.client.width, w.client.height) == ALIGNMENT_DIALOG_SIZE],
                       10, "the alignment dialog closes")
            time.sleep(1.0)
            check_panels(s, desk, doc, "after-test-print", False)
            desk.key("ctrl+q")
            status = program.wait_exit(10)
            check(status == 0, f"the program ended with status {status}")
            s.check_left_clean()
    finally:
        cups.stop()
