"""Pictures placed with File > Import...: each shows on the page as the file shows in any
viewer. A logo's clear background stays white (not the black stored under it), a
camera's photo stands upright by its EXIF orientation, a CMYK photo for print and a
Photoshop file are placed in their colours, and a damaged file is refused with a message
while the page keeps its picture. A movie exported afterwards holds the picture, and the
window shows the animation's state as the user left it, not the movie's last frame. A
Photoshop copy at 1200 dpi holds the picture at its size in points."""

import os
import struct
import subprocess
import time

from harness import Rect, check, scenario, wait_until
from scenario_background_image import QUARTERS, check_quarters_on_screen, client_rows, make_picture, quarter_boxes
from scenario_files import (FILE_ITEMS, OPTION_ROW_LAST, RECTANGLE, answer_file_dialog_in_home, apply_animation_preset, choose_file_item,
                            draw, export_through_dialog, keep, rgb_rows, start_document, tool_output,
                            wait_file)

IMPORT_ITEM = 13
PHOTOSHOP_COPY_ITEM = 15


def import_file(s, desk, doc, name):
    FILE_ITEMS.setdefault("Import...", IMPORT_ITEM)
    choose_file_item(s, desk, doc, "Import...")
    answer_file_dialog_in_home(s, desk, name)
    time.sleep(1.5)


def clear_page(s, desk):
    desk.key("ctrl+a")
    time.sleep(0.3)
    desk.key("Delete")
    time.sleep(0.8)


def with_exif_orientation(path, orientation):
    """The JPEG with an EXIF block holding one orientation entry."""
    with open(path, "rb") as f:
        data = f.read()
    tiff = b"MM\x00\x2a" + struct.pack(">IH", 8, 1) + struct.pack(">HHIHH", 0x112, 3, 1, orientation, 0) + b"\0\0\0\0"
    body = b"Exif\x00\x00" + tiff
    with open(path, "wb") as f:
        f.write(data[:2] + b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body + data[2:])


def make_pictures(home):
    quarters = os.path.join(home, "Quarters.png")
    make_picture(quarters)
    # A logo: the green quarter clear (black stored under it), the yellow one half clear.
    subprocess.run(["convert", quarters, "-alpha", "set", "-channel", "A", "-fx",
                    "i>=200 && j<150 ? 0 : (i>=200 && j>=150 ? 0.5 : 1)", "+channel", "-channel", "RGB", "-fx",
                    "i>=200 && j<150 ? 0 : u", "+channel", "-define", "png:color-type=6",
                    os.path.join(home, "Logo.png")], check=True)
    # A camera's photo: the sensor's rows a quarter turn clockwise, EXIF 8 turning them back.
    photo = os.path.join(home, "Photo.jpg")
    subprocess.run(["convert", quarters, "-rotate", "90", "-quality", "95", photo], check=True)
    with_exif_orientation(photo, 8)
    subprocess.run(["convert", quarters, "-colorspace", "CMYK", "-quality", "95", os.path.join(home, "Print.jpg")],
                   check=True)
    subprocess.run(["convert", quarters, "+repage", "-type", "TrueColor", os.path.join(home, "Layered.psd")], check=True)
    with open(quarters, "rb") as f:
        data = f.read()
    with open(os.path.join(home, "Cut.png"), "wb") as f:
        f.write(data[:len(data) // 2])


def page_rows(s, desk, doc, label):
    shot = s.shot(desk, label)
    return client_rows(s, desk, shot, doc, label)


@scenario("placed-pictures")
def placed_pictures(s):
    desk = s.login()
    home = desk.home
    make_pictures(home)
    program, doc = start_document(s, desk)
    # The page's top scrolled into view: a placed picture comes to the middle of what the
    # window shows of the page.
    desk.run("xdotool", "mousemove", str(doc.client.x + 600), str(doc.client.y + 300))
    for _ in range(5):
        desk.run("xdotool", "click", "4")
    time.sleep(0.8)
    with s.step("a logo's clear background stays white, its half-clear quarter half its colour"):
        import_file(s, desk, doc, "Logo.png")
        rows = page_rows(s, desk, doc, "logo")
        boxes = quarter_boxes(rows)
        print(f"    quarters of the logo: {boxes}", flush=True)
        check(boxes["red"] and boxes["blue"], "the logo's opaque quarters are on the page")
        red = boxes["red"]
        clear = [rows[y][x] for y in range(red[1] + 10, red[3] - 10) for x in range(red[2] + 10, red[2] + 190)]
        dark = sum(1 for p in clear if max(p) < 60)
        check(dark == 0, f"{dark} pixels of the logo's clear quarter are black, not white")
        half = rows[red[3] + 75][red[2] + 100]
        expected = tuple(round((c + 255) / 2) for c in QUARTERS["yellow"])
        check(max(abs(half[i] - expected[i]) for i in range(3)) <= 12,
              f"the half-clear quarter is {half}, not yellow half over white {expected}")
    with s.step("the placed logo is an object the arrow picks up and moves"):
        s.choose_tool(desk, "arrow")
        time.sleep(0.3)
        # A click on the empty page below the logo, then a drag from the red quarter's middle.
        desk.click(doc.client.x + red[0] + 100, doc.client.y + min(red[3] + 300, doc.client.height - 60))
        time.sleep(0.6)
        grab = (doc.client.x + (red[0] + red[2]) // 2, doc.client.y + (red[1] + red[3]) // 2)
        desk.drag(grab, (grab[0] + 80, grab[1] + 50))
        time.sleep(1.2)
        moved = quarter_boxes(page_rows(s, desk, doc, "logo-moved"))["red"]
        print(f"    the red quarter {red} -> {moved}", flush=True)
        check(moved and abs(moved[0] - red[0] - 80) <= 3 and abs(moved[1] - red[1] - 50) <= 3,
              f"the logo did not follow the drag: its red quarter went from {red} to {moved}")
        clear_page(s, desk)
    for name, what in (("Photo.jpg", "a camera's photo stands upright by its EXIF orientation"),
                       ("Print.jpg", "a CMYK photo for print is placed in its colours"),
                       ("Layered.psd", "a Photoshop file is placed as its merged image")):
        with s.step(what):
            import_file(s, desk, doc, name)
            dialogs = [w for w in desk.windows() if w.is_dialog]
            check(not dialogs, f"{name} is refused: {dialogs}")
            boxes = quarter_boxes(page_rows(s, desk, doc, name.replace(".", "-")))
            print(f"    quarters of {name}: {boxes}", flush=True)
            check_quarters_on_screen(boxes, name)
            if name != "Layered.psd":
                clear_page(s, desk)
    with s.step("a damaged picture is refused with a message; the page keeps its picture"):
        choose_file_item(s, desk, doc, "Import...")
        answer_file_dialog_in_home(s, desk, "Cut.png")
        wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 10, "an alert tells why")
        time.sleep(0.5)
        s.shot(desk, "damaged-picture-alert")
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 10, "the alert closes")
        time.sleep(1.0)
        check_quarters_on_screen(quarter_boxes(page_rows(s, desk, doc, "after-damaged")), "after the damaged file")
    with s.step("a movie of an animated rectangle beside the picture holds the picture"):
        draw(s, desk, doc, "rectangle", RECTANGLE)
        apply_animation_preset(s, desk, doc)
        x, y, w, h = RECTANGLE
        centre = (doc.client.x + x + w // 2, doc.client.y + y + h // 2)
        before = desk.pixels(s.shot(desk, "animated"), Rect(centre[0], centre[1], 1, 1))[0][0]
        export_through_dialog(s, desk, doc, "Export GIF...", "Pictures-movie", options=[(1, "M")])
        movie = keep(s, wait_file(os.path.join(home, "Pictures-movie.mp4"), 40))
        frames = int(tool_output("ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                 "stream=nb_read_frames", "-of", "csv=p=0", movie).strip())
        check(frames >= 2, f"the movie has {frames} frame(s)")
        first = os.path.join(s.output, "movie-first-frame.png")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", movie, "-frames:v", "1", first], check=True)
        s.key_shots.append((first, f"{s.name}: the movie's first frame"))
        width, height = map(int, tool_output("identify", "-format", "%w %h", first).split())
        mboxes = quarter_boxes(rgb_rows(first, width, height))
        print(f"    quarters in the movie's first frame: {mboxes}", flush=True)
        check(all(mboxes.values()), f"the movie's frame shows the picture: {mboxes}")
    with s.step("after the movie the window shows the rectangle as the user left it, not the last frame"):
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 20, "the export is over")
        time.sleep(2.0)
        after = desk.pixels(s.shot(desk, "after-movie"), Rect(centre[0], centre[1], 1, 1))[0][0]
        print(f"    the rectangle's colour before the movie {before}, after {after}", flush=True)
        check(max(abs(before[i] - after[i]) for i in range(3)) <= 8,
              f"the rectangle shows {after} after the movie, not its own state's {before}")
    with s.step("a Photoshop copy at 1200 dpi holds the picture at its size in points"):
        FILE_ITEMS.setdefault("Save a Photoshop Copy...", PHOTOSHOP_COPY_ITEM)
        choose_file_item(s, desk, doc, "Save a Photoshop Copy...")
        dialog = wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 10, "the copy's dialog asks")[0]
        time.sleep(0.6)
        desk.key("ctrl+a")
        desk.run("xdotool", "type", "--delay", "40", "Pictures.psd")
        time.sleep(0.4)
        if desk.popups():
            desk.key("Escape")
            time.sleep(0.3)
        # The resolution, the sheet's only option row.
        desk.click(dialog.client.x + dialog.client.width // 2 + 40, dialog.client.bottom - OPTION_ROW_LAST)
        time.sleep(0.6)
        desk.run("xdotool", "type", "--delay", "60", "1200")
        desk.key("Return")
        time.sleep(0.4)
        s.shot(desk, "photoshop-copy-1200-dpi")
        desk.key("Return")
        psd = wait_file(os.path.join(home, "Pictures.psd"), 60)
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 30, "the copy's dialog closes")
        layers = [line.split() for line in tool_output("identify", "-units", "PixelsPerInch", "-format",
                                                        "%w %h %x\n", psd).split("\n") if line.strip()]
        print(f"    the copy's images (width, height, dpi): {layers}", flush=True)
        sizes = [(int(w) * 72 / float(dpi), int(h) * 72 / float(dpi)) for w, h, dpi in layers]
        check(any(abs(w - 400) <= 4 and abs(h - 300) <= 4 for w, h in sizes),
              f"no layer of the copy prints at the picture's 400 x 300 points: {sizes}")
    with s.step("Quit, Don't Save: the program ends"):
        s.quit_without_saving(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean(expected=("Cut.png could not be opened",))
