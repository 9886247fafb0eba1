"""Scenario of an image fill that follows its object's envelope: an arched panel whose fill
is a picture of the image library, its tiles set to follow the envelope. The picture is
warped into the arch through OpenGL (EGL, no window of its own) on the screen and in the
PNG the File menu exports, and the PDF shows it as the PNG does. With OpenGL at hand the toolbar offers the 3D visualizer."""

import os
import shutil
import subprocess
import time

from harness import Rect, check, scenario, wait_until
from scenario_files import export_through_dialog, keep, rgb_rows, wait_file
from scenario_shadows import flattened, screen_rows

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "scenarios",
                       "distorted-fill.zqdx")

# The export is the panel's bounds: 360 x 260, the arch's ends 60 below its summit.
WIDTH, HEIGHT, CORNER_TOP = 360, 260, 60


def is_white(p):
    return min(p) >= 250


def is_plain_red(p):
    return p[0] > 240 and p[1] < 20 and p[2] < 20


def is_mortar(p):
    return p[0] > 140 and abs(p[0] - p[1]) < 30 and abs(p[1] - p[2]) < 30


def first_mortar(rows, x):
    """The first row of the column's first mortar course, below the arch's edge."""
    top = next(y for y in range(HEIGHT) if not is_white(rows[y][x]))
    return next((y for y in range(top + 6, HEIGHT) if all(is_mortar(rows[y][x + d]) for d in (-1, 0, 1))), None)


def check_arch(rows, label):
    """The arch above the corners is filled, the page beside its ends is white, and the
    bricks' courses bend with the arch: the first mortar course lies far lower at the ends
    than at the middle, as it would not in a picture laid flat."""
    mid = WIDTH // 2
    inside = [rows[y][x] for y in range(12, CORNER_TOP) for x in range(mid - 40, mid + 40)]
    outside = [rows[y][x] for y in range(2, 30) for x in range(2, 30)]
    painted = sum(1 for p in inside if not is_white(p))
    clear = sum(1 for p in outside if is_white(p))
    courses = {x: first_mortar(rows, x) for x in (24, mid - 20, WIDTH - 24)}
    print(f"    {label}: {painted} of {len(inside)} pixels painted under the summit, {clear} of {len(outside)} "
          f"white beside the arch's end; first mortar course by column {courses}", flush=True)
    check(painted > len(inside) * 0.95, f"{label}: the arch above the panel's corners is not filled")
    check(clear > len(outside) * 0.9, f"{label}: the page beside the arch's end is painted")
    check(None not in courses.values(), f"{label}: no mortar course found: the fill is not the bricks")
    middle = courses[mid - 20]
    check(courses[24] - middle > 20 and courses[WIDTH - 24] - middle > 20,
          f"{label}: the bricks' courses do not bend with the arch ({courses})")


@scenario("distorted-fill")
def distorted_fill(s):
    desk = s.login()
    home = desk.home
    with s.step("the document with an arched picture-filled panel opens from the command line"):
        package = os.path.join(home, "Arch.zqdx")
        shutil.copytree(FIXTURE, package)
        program = s.start(desk, package)
        wait_until(lambda: [d for d in s.documents(desk) if d.name.startswith("Arch")], 20,
                   "the document's window opens")
        s.wait_ready(desk)
        doc = [d for d in s.documents(desk) if d.name.startswith("Arch")][0]
        time.sleep(1.0)
        shot = s.shot(desk, "arch")
    with s.step("the PNG at 72 dpi shows the picture warped into the arch"):
        export_through_dialog(s, desk, doc, "Export PNG...", "Arch-72")
        png = keep(s, wait_file(os.path.join(home, "Arch-72.png")))
        exported, flat = flattened(png, s, "png-72")
        s.key_shots.append((flat, f"{s.name}: PNG 72 dpi over white"))
        check(len(exported) == HEIGHT and len(exported[0]) == WIDTH,
              f"the PNG is the panel's {WIDTH} x {HEIGHT} ({len(exported[0])} x {len(exported)})")
        check_arch(exported, "PNG")
    with s.step("Save as PDF: poppler shows the picture warped into the arch, not the panel's plain red"):
        export_through_dialog(s, desk, doc, "Save as PDF...", "Arch-pdf")
        pdf = keep(s, wait_file(os.path.join(home, "Arch-pdf.pdf")))
        stem = os.path.join(s.output, "pdf-page")
        subprocess.run(["pdftoppm", "-r", "72", "-png", "-singlefile", pdf, stem], check=True, timeout=60)
        # The page cut to the panel's ink, which is the PNG's size.
        panel = os.path.join(s.output, "pdf-panel.png")
        subprocess.run(["convert", stem + ".png", "-trim", "+repage", "-background", "white", "-extent",
                        f"{WIDTH}x{HEIGHT}", panel], check=True)
        s.key_shots.append((panel, f"{s.name}: the PDF's panel as poppler draws it"))
        drawn = rgb_rows(panel, WIDTH, HEIGHT)
        red = sum(1 for row in drawn for p in row if is_plain_red(p))
        print(f"    PDF: {red} plain red pixels", flush=True)
        check(red < 200, f"the PDF paints the panel in its plain red fill ({red} px)")
        check_arch(drawn, "PDF")
    with s.step("on the screen the panel shows the picture, not its plain fill"):
        rows = screen_rows(desk, shot, doc)
        colours = {(p[0] >> 4, p[1] >> 4, p[2] >> 4) for row in rows for p in row}
        red = sum(1 for row in rows for p in row if is_plain_red(p))
        print(f"    screen: {len(colours)} colours, {red} plain red pixels", flush=True)
        check(len(colours) > 12, "the window shows no picture")
        check(red < 200, f"the window shows the panel's plain red fill ({red} px)")
    with s.step("OpenGL runs here, so the toolbar offers the 3D visualizer, and pressing it harms nothing"):
        bar = s.toolbar(desk)
        check(bar, "the toolbar is shown")
        # The visualizer's button stands after the panels' (its cube is orange).
        icon = desk.pixels(shot, Rect(bar.client.x + 690, bar.client.y + 20, 40, 30))
        orange = sum(1 for row in icon for p in row if p[0] > 180 and 90 < p[1] < 190 and p[2] < 90)
        print(f"    {orange} orange pixels where the visualizer's button stands", flush=True)
        check(orange > 40, "the toolbar has no visualizer button")
        desk.click(bar.client.x + 710, bar.client.y + 40)
        time.sleep(1.0)
        check(program.running(), "the program ended when the visualizer's button was pressed")
    with s.step("Quit: the export changed nothing in the document"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
