"""A picture as the page background: File > Background Image... takes an image file as the
page (its size and its pixels), the screen shows it under the objects, the web page
export's slice holds the same background as the screen, a damaged picture is refused with a message and the
page keeps its picture, and the saved package carries the picture file."""

import os
import subprocess
import time

from harness import check, scenario, wait_until
from scenario_gl_demos import ATSUI_TEST, close_window
from scenario_gl_views import developer_item
from scenario_styling import window_named
from scenario_files import (answer_file_dialog_in_home, choose_file_item, draw, export_through_dialog,
                            image_size, rgb_rows, save_through_dialog, start_document, wait_file, written_as)

# The picture's quarters (top-left, top-right, bottom-left, bottom-right), 200 x 150 pixels
# each at 72 dpi: the page is 400 x 300 points.
QUARTERS = {"red": (0xE0, 0x30, 0x30), "green": (0x30, 0xC0, 0x40), "blue": (0x30, 0x50, 0xE0),
            "yellow": (0xE0, 0xD0, 0x30)}
QUARTER_SIZE = (200, 150)
# How far a pixel may be from a quarter's colour and still count as it.
NEAR = 24
# The web page's slice (a GIF of at most 256 colours) against the screen over the slice's
# area: mean absolute difference of the channels (0-255).
MEAN_TOLERANCE = 6.0


def make_picture(path):
    colour = lambda name: "xc:#%02x%02x%02x" % QUARTERS[name]
    size = "%dx%d" % QUARTER_SIZE
    subprocess.run(["convert", "-size", size, colour("red"), "-size", size, colour("green"), "+append",
                    "(", "-size", size, colour("blue"), "-size", size, colour("yellow"), "+append", ")", "-append",
                    "-units", "PixelsPerInch", "-density", "72", path], check=True)


def near(p, q):
    return max(abs(p[i] - q[i]) for i in range(3)) <= NEAR


def quarter_boxes(rows):
    """Each quarter colour's box (left, top, right, bottom) in the rows, or None."""
    boxes = {}
    for name, colour in QUARTERS.items():
        xs, ys = [], []
        for y, row in enumerate(rows):
            for x, p in enumerate(row):
                if near(p, colour):
                    xs.append(x)
                    ys.append(y)
        boxes[name] = (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None
    return boxes


def client_rows(s, desk, shot, doc, label):
    crop = os.path.join(s.output, f"{label}-client.png")
    c = doc.client
    subprocess.run(["convert", shot, "-crop", f"{c.width}x{c.height}+{c.x}+{c.y}", "+repage", crop], check=True)
    return rgb_rows(crop, c.width, c.height)


def check_quarters_on_screen(boxes, label):
    for name, box in boxes.items():
        check(box, f"{label}: the {name} quarter is on the screen")
        w, h = box[2] - box[0], box[3] - box[1]
        check(abs(w - QUARTER_SIZE[0]) <= 2 and abs(h - QUARTER_SIZE[1]) <= 2,
              f"{label}: the {name} quarter measures {w}x{h}, not {QUARTER_SIZE[0]}x{QUARTER_SIZE[1]}")
    red, green, blue = boxes["red"], boxes["green"], boxes["blue"]
    check(abs(green[0] - red[2]) <= 1 and abs(blue[1] - red[3]) <= 1,
          f"{label}: the quarters lie as in the picture (red {red}, green {green}, blue {blue})")


@scenario("background-image")
def background_image(s):
    desk = s.login()
    home = desk.home
    picture = os.path.join(home, "Quarters.png")
    make_picture(picture)
    with open(picture, "rb") as f:
        data = f.read()
    with open(os.path.join(home, "Cut.png"), "wb") as f:
        f.write(data[:len(data) // 2])
    with s.step("File > Background Image... takes the picture as the page, under the objects"):
        program, doc = start_document(s, desk)
        choose_file_item(s, desk, doc, "Background Image...")
        answer_file_dialog_in_home(s, desk, "Quarters.png")
        time.sleep(1.5)
        shot = s.shot(desk, "picture-page")
        boxes = quarter_boxes(client_rows(s, desk, shot, doc, "picture-page"))
        print(f"    quarters on the screen: {boxes}", flush=True)
        check_quarters_on_screen(boxes, "the page")
        # A rectangle across the page's centre, where the four quarters meet.
        cx, cy = boxes["red"][2], boxes["red"][3]
        draw(s, desk, doc, "rectangle", (cx - 70, cy - 50, 140, 100))
        s.choose_tool(desk, "arrow")
        desk.click(doc.client.x + boxes["red"][0] + 20, doc.client.y + boxes["red"][1] + 20)
        time.sleep(1.0)
        screen = s.shot(desk, "picture-page-with-rectangle")
    with s.step("Export GIF as a web page: its slice, read by ImageMagick, shows the screen's picture and rectangle"):
        export_through_dialog(s, desk, doc, "Export GIF...", "Wrapped-web", options=[(1, "W")])
        wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.name == "Web Page Options"], 10,
                   "the web page's options are asked")
        time.sleep(0.5)
        desk.key("Return")
        html = wait_file(wait_until(lambda: written_as(home, "Wrapped_web"), 20, "the web page is written"))
        time.sleep(1.0)
        gifs = [os.path.join(folder, f) for folder, _, files in os.walk(home) for f in files
                if f.lower().endswith(".gif") and os.path.getmtime(os.path.join(folder, f)) >= os.path.getmtime(picture)]
        print(f"    web page {html}, images {gifs}", flush=True)
        check(gifs, "the web page has its images")
        gif = max(gifs, key=lambda g: (lambda w, h: w * h)(*image_size(g)))
        png = os.path.join(s.output, "export-web-slice.png")
        subprocess.run(["convert", gif + "[0]", "+repage", png], check=True)
        width, height = image_size(png)
        exported = rgb_rows(png, width, height)
        eboxes = quarter_boxes(exported)
        print(f"    slice {width}x{height}, quarters in it: {eboxes}", flush=True)
        check(all(eboxes.values()), "the slice shows all four quarters of the picture behind the rectangle")
        # The quarters meet at the page's centre in both: that point aligns the two.
        ex, ey = eboxes["red"][2], eboxes["red"][3]
        rows = client_rows(s, desk, screen, doc, "compared")
        total = 0
        for y in range(height):
            for x in range(width):
                p, q = exported[y][x], rows[cy - ey + y][cx - ex + x]
                total += sum(abs(p[i] - q[i]) for i in range(3))
        mean = total / (3.0 * width * height)
        crop = os.path.join(s.output, "web-screen-part.png")
        subprocess.run(["convert", os.path.join(s.output, "compared-client.png"), "-crop",
                        f"{width}x{height}+{cx - ex}+{cy - ey}", "+repage", crop], check=True)
        beside = os.path.join(s.output, "web-beside-screen.png")
        subprocess.run(["convert", crop, png, "+append", beside], check=True)
        s.key_shots.append((beside, f"{s.name}: screen | web page slice"))
        print(f"    slice against the screen: mean difference {mean:.2f}", flush=True)
        check(mean <= MEAN_TOLERANCE, f"the slice differs from the screen by {mean:.2f} on average (at most "
              f"{MEAN_TOLERANCE})")
    with s.step("a damaged picture is refused with a message; the page keeps its picture"):
        choose_file_item(s, desk, doc, "Background Image...")
        answer_file_dialog_in_home(s, desk, "Cut.png")
        alert = wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 10, "an alert tells why")[0]
        time.sleep(0.5)
        s.shot(desk, "damaged-picture-alert")
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 10, "the alert closes")
        time.sleep(1.0)
        after = s.shot(desk, "after-damaged-picture")
        check_quarters_on_screen(quarter_boxes(client_rows(s, desk, after, doc, "after")), "after the damaged picture")
        del alert
    with s.step("View > Developer > ATSUI Test: the document's picture lies behind the test's text"):
        developer_item(s, desk, doc, ATSUI_TEST)
        window = window_named(desk, "ATSUI Test").client
        time.sleep(1.0)
        shot = s.shot(desk, "atsui-test-over-picture")
        pixels = desk.pixels(shot, window)
        shown = {name: sum(1 for row in pixels for p in row if near(p, colour)) for name, colour in QUARTERS.items()}
        print(f"    picture pixels in the test's window: {shown}", flush=True)
        check(sum(shown.values()) > 2000, "the test's window does not show the document's picture")
        close_window(s, desk, program, window, "ATSUI Test")
    with s.step("Save: the package carries the picture file"):
        package = save_through_dialog(s, desk, doc, "Wrapped", home)
        copy = os.path.join(package, "contents", "Quarters.png")
        wait_file(copy)
        with open(copy, "rb") as f:
            check(f.read() == data, "the package's copy is the picture file")
    with s.step("Quit: nothing is left unsaved"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
