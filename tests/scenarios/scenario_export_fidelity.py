"""What is exported looks like the page on the screen beyond 72 dpi: the 150 and 300 dpi
PNGs brought down to the screen's scale, the PDF as poppler draws it and the EPS as
Ghostscript draws it, each against the program's own window, pixel by pixel. Then a body
text joins the shapes: its words, set in their panel by the text system, are in the PNG,
the PDF and the EPS where the window shows them."""

import os
import subprocess
import time

from harness import Rect, check, scenario, wait_until
from scenario_files import (DIFFERENT, deselect, draw_objects, export_through_dialog, image_size, ink_box, keep,
                            largest_area, objects_area, rgb_rows, save_through_dialog, start_document, wait_file,
                            written_as)
from scenario_styling import make_body_text, window_named

# Against the screen over the objects' area, aligned by their ink and both evened out by a
# 3x3 average (a finer raster brought down to the screen's scale, or an outside renderer,
# anti-aliases an edge over a pixel the window draws sharp): the mean absolute difference
# of the channels (0-255) and the largest connected area of pixels differing by more than
# DIFFERENT in a channel. A dropped shadow, a moved or rescaled object or a changed colour
# exceeds them many times over. The vector outline over the PDF's and the EPS's raster is
# drawn by poppler and Ghostscript from the curve itself; along the oval's long arc it
# lies up to half a pixel from the window's own edge, a thin band of some 80 pixels.
# Export EPS writes the Illustrator form unless asked otherwise: vectors only, so the
# rectangle's see-through drop shadow is drawn flat there (a band of some 770 pixels
# along its edge); everything else is held as tightly. With the body text the shapes are
# held as before (its panel painted out of both) and its words on their own.

# The body text's box in the window's content, on the page left of the rectangle, and the
# words typed into it.
BODY_TEXT = (372, 220, 180, 200)
WORDS = "Words set in their panel"

FIDELITY = {
    "png-150": (3.0, 40),
    "png-300": (3.0, 40),
    "pdf": (3.0, 120),
    "eps": (3.5, 1000),
    "png-150-words": (3.0, 40),
    "pdf-words": (3.0, 120),
    "eps-words": (3.5, 1000),
}


def brought_to_screen_scale(s, path, dpi, label):
    """The raster at `dpi` averaged down to 72 dpi, as the screen shows the page at 100 %."""
    width, height = image_size(path)
    small = os.path.join(s.output, f"{label}-at-72.png")
    subprocess.run(["convert", path, "-background", "white", "-flatten", "-filter", "Box", "-resize",
                    f"{round(width * 72 / dpi)}x{round(height * 72 / dpi)}!", small], check=True)
    return small


def evened(path, out):
    subprocess.run(["convert", path, "-background", "white", "-flatten", "-statistic", "Mean", "3x3", out],
                   check=True)
    return out


def compare_evened(s, screen_shot, area, export, label):
    """The export against the screen's objects: roughly aligned by their ink, then placed
    where it matches best within two pixels (a PNG holds only its objects, and its pixels
    brought down to the screen's scale fall a fraction of a pixel off the screen's grid).
    Writes the pair side by side with the pixels that count as different (red); answers
    (mean, largest area, (dx, dy) of the best place)."""
    crop = os.path.join(s.output, f"{label}-screen.png")
    subprocess.run(["convert", screen_shot, "-crop", f"{area.width}x{area.height}+{area.x}+{area.y}", "+repage", crop],
                   check=True)
    width, height = image_size(export)
    a, b = ink_box(rgb_rows(crop, area.width, area.height)), ink_box(rgb_rows(export, width, height))
    check(a and b, f"{label}: ink on the screen ({a}) and in the export ({b})")
    check(abs(a.width - b.width) <= 3 and abs(a.height - b.height) <= 3,
          f"{label}: the export's objects measure {b.width}x{b.height}, the screen's {a.width}x{a.height}")
    w, h = a.width + 8, a.height + 8
    screen_part = os.path.join(s.output, f"{label}-screen-part.png")
    subprocess.run(["convert", crop, "-crop", f"{w}x{h}+{a.x - 4}+{a.y - 4}", "+repage", "-background", "white",
                    "-extent", f"{w}x{h}", screen_part], check=True)
    # The export with two more pixels each side to move it in.
    wide = os.path.join(s.output, f"{label}-export-part.png")
    subprocess.run(["convert", export, "-background", "white", "-flatten", "-crop",
                    f"{w + 4}x{h + 4}+{b.x - 6}+{b.y - 6}", "+repage", "-extent", f"{w + 4}x{h + 4}", wide], check=True)
    p = rgb_rows(evened(screen_part, os.path.join(s.output, f"{label}-screen-evened.png")), w, h)
    q = rgb_rows(evened(wide, os.path.join(s.output, f"{label}-evened.png")), w + 4, h + 4)

    def differences(dx, dy):
        return [[max(abs(p[y][x][i] - q[y + 2 + dy][x + 2 + dx][i]) for i in range(3)) for x in range(w)]
                for y in range(h)], sum(abs(p[y][x][i] - q[y + 2 + dy][x + 2 + dx][i])
                                        for y in range(h) for x in range(w) for i in range(3)) / (3.0 * w * h)

    means = {(dx, dy): differences(dx, dy)[1] for dx in range(-2, 3) for dy in range(-2, 3)}
    dx, dy = min(means, key=means.get)
    worst_channel, mean = differences(dx, dy)
    mask = {(x, y) for y in range(h) for x in range(w) if worst_channel[y][x] > DIFFERENT}
    worst = largest_area(mask, w, h)
    aligned = os.path.join(s.output, f"{label}-aligned.png")
    subprocess.run(["convert", wide, "-crop", f"{w}x{h}+{2 + dx}+{2 + dy}", "+repage", aligned], check=True)
    difference = os.path.join(s.output, f"{label}-difference.png")
    subprocess.run(["convert", os.path.join(s.output, f"{label}-evened.png"), "-crop", f"{w}x{h}+{2 + dx}+{2 + dy}",
                    "+repage", os.path.join(s.output, f"{label}-aligned-evened.png")], check=True)
    subprocess.run(["compare", "-metric", "AE", "-fuzz", f"{100.0 * DIFFERENT / 255:.1f}%",
                    os.path.join(s.output, f"{label}-screen-evened.png"),
                    os.path.join(s.output, f"{label}-aligned-evened.png"), difference], capture_output=True)
    beside = os.path.join(s.output, f"{label}-beside-screen.png")
    subprocess.run(["convert", screen_part, aligned, difference, "+append", beside], check=True)
    s.key_shots.append((beside, f"{s.name}: screen | {label} | difference"))
    print(f"    {label}: mean difference {mean:.2f}, largest differing area {worst} px, placed at {dx:+d},{dy:+d}",
          flush=True)
    return mean, worst


def check_fidelity(s, screen, area, export, label):
    mean, worst = compare_evened(s, screen, area, export, label)
    mean_limit, area_limit = FIDELITY[label]
    check(mean <= mean_limit and worst <= area_limit,
          f"{label}: mean difference {mean:.2f} (at most {mean_limit}), largest differing area {worst} px "
          f"(at most {area_limit}); see {label}-beside-screen.png")


def place_body_text(s, desk, doc):
    """The body text of WORDS at BODY_TEXT; answers its box on the screen."""
    x, y, w, h = BODY_TEXT
    box = Rect(doc.client.x + x, doc.client.y + y, w, h)
    make_body_text(s, desk, box, WORDS)
    time.sleep(1.0)
    return box


def united(a, b):
    x, y = min(a.x, b.x), min(a.y, b.y)
    return Rect(x, y, max(a.right, b.right) - x, max(a.bottom, b.bottom) - y)


def painted_out(path, rect, out):
    """A copy of the image with the rectangle painted white."""
    subprocess.run(["convert", path, "-background", "white", "-flatten", "-fill", "white", "-draw",
                    f"rectangle {rect.x},{rect.y} {rect.right - 1},{rect.bottom - 1}", out], check=True)
    return out


def dark_box(path, region):
    """The dark pixels (the words) inside the region of the image: their count and box."""
    width, height = image_size(path)
    rows = rgb_rows(path, width, height)
    points = [(x, y) for y in range(max(region.y, 0), min(region.bottom, height))
              for x in range(max(region.x, 0), min(region.right, width)) if max(rows[y][x]) < 110]
    if not points:
        return 0, None
    xs, ys = [x - region.x for x, _ in points], [y - region.y for _, y in points]
    return len(points), (min(xs), min(ys), max(xs), max(ys))


def check_export(s, screen, area, box, export, label):
    """The export against the window: the shapes as closely as check_fidelity holds them,
    with the body text's panel painted out of both (a panel's wide outline comes out a
    little thinner at a finer scale, and its see-through shadow flat in the Illustrator
    form); then the words inside the panel: as many dark pixels as the window shows (a
    page's raster with the words' outlines over it makes their edges a little darker), in
    the same place. Words left out have none; words the raster misplaces lie elsewhere."""
    crop = os.path.join(s.output, f"{label}-whole-screen.png")
    subprocess.run(["convert", screen, "-crop", f"{area.width}x{area.height}+{area.x}+{area.y}", "+repage", crop],
                   check=True)
    width, height = image_size(export)
    a, b = ink_box(rgb_rows(crop, area.width, area.height)), ink_box(rgb_rows(export, width, height))
    check(a and b, f"{label}: ink on the screen ({a}) and in the export ({b})")
    # From the screen's coordinates to the export's, by the ink of all objects.
    dx, dy = b.x - a.x - area.x, b.y - a.y - area.y
    panel = Rect(box.x - 8, box.y - 8, box.width + 24, box.height + 24)
    screen_shapes = painted_out(screen, panel, os.path.join(s.output, f"{label}-screen-shapes.png"))
    export_shapes = painted_out(export, Rect(panel.x + dx, panel.y + dy, panel.width, panel.height),
                                os.path.join(s.output, f"{label}-export-shapes.png"))
    check_fidelity(s, screen_shapes, area, export_shapes, label)
    words = Rect(box.x + 2, box.y + 2, box.width - 4, box.height - 4)
    mine, mine_box = dark_box(screen, words)
    theirs, their_box = dark_box(export, Rect(words.x + dx, words.y + dy, words.width, words.height))
    subprocess.run(["convert", "(", screen, "-crop", f"{words.width}x{words.height}+{words.x}+{words.y}", "+repage",
                    ")", "(", export, "-crop", f"{words.width}x{words.height}+{words.x + dx}+{words.y + dy}",
                    "+repage", ")", "+append", os.path.join(s.output, f"{label}-words-beside-screen.png")], check=True)
    s.key_shots.append((os.path.join(s.output, f"{label}-words-beside-screen.png"),
                        f"{s.name}: the body text on the screen | {label}"))
    print(f"    {label}: the words' dark pixels {theirs} at {their_box}, the window's {mine} at {mine_box}", flush=True)
    check(mine > 150, f"{label}: the window shows the words ({mine} dark pixels)")
    check(0.6 * mine <= theirs <= 1.8 * mine, f"{label}: the export has {theirs} dark pixels of the words, the window {mine}")
    check(their_box and all(abs(p - q) <= 3 for p, q in zip(mine_box, their_box)),
          f"{label}: the words lie at {their_box} in the export, at {mine_box} in the window")


@scenario("export-fidelity")
def export_fidelity(s):
    desk = s.login()
    home = desk.home
    with s.step("a saved document with a rectangle and an oval, as the window shows it"):
        program, doc = start_document(s, desk)
        draw_objects(s, desk, doc)
        save_through_dialog(s, desk, doc, "Poster", home)
        screen = s.shot(desk, "page")
        area = objects_area(doc)
    for dpi in (150, 300):
        with s.step(f"PNG at {dpi} dpi, brought down to the screen's scale, is the screen's page"):
            name = f"Poster-{dpi}"
            export_through_dialog(s, desk, doc, "Export PNG...", name, options=[(1, str(dpi))])
            png = keep(s, wait_file(os.path.join(home, name + ".png"), 40))
            check_fidelity(s, screen, area, brought_to_screen_scale(s, png, dpi, f"png-{dpi}"), f"png-{dpi}")
    with s.step("Save as PDF: poppler draws the screen's page"):
        export_through_dialog(s, desk, doc, "Save as PDF...", "Poster-pdf")
        pdf = keep(s, wait_file(os.path.join(home, "Poster-pdf.pdf"), 40))
        stem = os.path.join(s.output, "pdf-page")
        subprocess.run(["pdftoppm", "-r", "72", "-png", "-singlefile", pdf, stem], check=True, timeout=60)
        check_fidelity(s, screen, area, stem + ".png", "pdf")
    with s.step("Export EPS (the Illustrator form): Ghostscript draws the screen's page, its shadow flat"):
        export_through_dialog(s, desk, doc, "Export EPS...", "Poster-eps")
        eps = keep(s, wait_file(wait_until(lambda: written_as(home, "Poster-eps"), 40, "the EPS is written")))
        check_fidelity(s, screen, area, ghostscript_page(s, eps, "eps-page"), "eps")
    with s.step("a body text beside the shapes, its words set in their panel by the text system, saved"):
        box = place_body_text(s, desk, doc)
        deselect(s, desk, doc)
        desk.key("ctrl+s")
        time.sleep(2.0)
        screen = s.shot(desk, "page-with-body-text")
        area = united(objects_area(doc), Rect(box.x - 30, box.y - 30, box.width + 60, box.height + 60))
    with s.step("PNG at 150 dpi: the body text's words where the window shows them"):
        export_through_dialog(s, desk, doc, "Export PNG...", "Poster-words-150", options=[(1, "150")])
        png = keep(s, wait_file(os.path.join(home, "Poster-words-150.png"), 40))
        check_export(s, screen, area, box, brought_to_screen_scale(s, png, 150, "png-150-words"), "png-150-words")
    # The shapes' see-through shadows put the page's raster, at 144 dpi, under the objects
    # of the PDF: the words lie in the raster and as their glyphs' outlines over it.
    with s.step("Save as PDF: poppler draws the body text's words where the window shows them"):
        export_through_dialog(s, desk, doc, "Save as PDF...", "Poster-words-pdf")
        pdf = keep(s, wait_file(os.path.join(home, "Poster-words-pdf.pdf"), 40))
        stem = os.path.join(s.output, "pdf-words-page")
        subprocess.run(["pdftoppm", "-r", "72", "-png", "-singlefile", pdf, stem], check=True, timeout=60)
        check_export(s, screen, area, box, stem + ".png", "pdf-words")
    with s.step("Export EPS (the Illustrator form): Ghostscript draws the words as their glyphs' outlines"):
        export_through_dialog(s, desk, doc, "Export EPS...", "Poster-words-eps")
        eps = keep(s, wait_file(wait_until(lambda: written_as(home, "Poster-words-eps"), 40, "the EPS is written")))
        check_export(s, screen, area, box, ghostscript_page(s, eps, "eps-words-page"), "eps-words")
    with s.step("Quit: the exports changed nothing in the document"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


def ghostscript_page(s, eps, label):
    page = os.path.join(s.output, label + ".png")
    subprocess.run(["gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-dEPSCrop", "-sDEVICE=png16m", "-r72",
                    "-dGraphicsAlphaBits=4", "-dTextAlphaBits=4", f"-sOutputFile={page}", eps],
                   check=True, timeout=60, capture_output=True)
    return page
