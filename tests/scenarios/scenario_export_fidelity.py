"""What is exported looks like the page on the screen beyond 72 dpi: the 150 and 300 dpi
PNGs brought down to the screen's scale, the PDF as poppler draws it and the EPS as
Ghostscript draws it, each against the program's own window, pixel by pixel."""

import os
import subprocess

from harness import check, scenario, wait_until
from scenario_files import (DIFFERENT, draw_objects, export_through_dialog, image_size, ink_box, keep,
                            largest_area, objects_area, rgb_rows, save_through_dialog, start_document, wait_file,
                            written_as)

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
# along its edge); everything else is held as tightly.
FIDELITY = {
    "png-150": (3.0, 40),
    "png-300": (3.0, 40),
    "pdf": (3.0, 120),
    "eps": (3.5, 1000),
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
        page = os.path.join(s.output, "eps-page.png")
        subprocess.run(["gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-dEPSCrop", "-sDEVICE=png16m", "-r72",
                        "-dGraphicsAlphaBits=4", "-dTextAlphaBits=4", f"-sOutputFile={page}", eps],
                       check=True, timeout=60, capture_output=True)
        check_fidelity(s, screen, area, page, "eps")
    with s.step("Quit: the exports changed nothing in the document"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
