"""The effect window: a designer opens View > Image Effects..., sees the sample picture
twirled with its control points, drags the twirl's centre across the picture, takes the
drag back with the Undo button (named after the change), and turns the twirl the other way
with the Angle slider of the filter parameter panel."""

import time

import os
import subprocess

import struct
import zlib

from harness import MENU_BAR_HEIGHT, Rect, check, scenario, wait_until
from scenario_files import start_document, wait_file
from scenario_styling import window_named

# In the window's content: the picture (480 by 360) at the top left, the panel right of it.
PICTURE = (0, 0, 480, 360)
PANEL_LEFT = 490
# The twirl starts on the middle of the picture.
TWIRL_CENTRE = (240, 180)
# The panel's Undo button (its buttons flow two to a row), and the twirl's Angle slider (third row of its section: the
# header at 66, the Center row at 86, Radius at 108, Angle at 130), its track from x 64 to
# 269 of the panel.
UNDO_BUTTON = (PANEL_LEFT + 81, 42)
ANGLE_ROW_Y = 130 + 8
ANGLE_TRACK = (PANEL_LEFT + 64, PANEL_LEFT + 269)


def below_menu_bar(client):
    """A window's own area: its content less the menu bar the program puts at its top."""
    return Rect(client.x, client.y + MENU_BAR_HEIGHT, client.width, client.height - MENU_BAR_HEIGHT)


def write_png(path, width, height, pixel):
    """An RGB PNG of pixel(x, y) colours."""
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def picture_rows(desk, shot, win, rect):
    x, y, w, h = rect
    return desk.pixels(shot, Rect(win.x + x, win.y + y, w, h))


def difference(a, b):
    """The share of pixels that differ clearly between two equal-sized pixel grids."""
    total = changed = 0
    for ra, rb in zip(a, b):
        for p, q in zip(ra, rb):
            total += 1
            if max(abs(p[i] - q[i]) for i in range(3)) > 40:
                changed += 1
    return changed / float(total)


def warm_and_blue(rows):
    """The checkerboard's two colours are both there."""
    warm = sum(1 for row in rows for p in row if p[0] > 200 and p[1] > 170 and p[2] < 170)
    blue = sum(1 for row in rows for p in row if p[2] > 120 and p[0] < 90)
    return warm, blue


@scenario("image-effects")
def image_effects(s):
    desk = s.login()
    with s.step("View > Image Effects... opens the effect window on its sample picture"):
        program, doc = start_document(s, desk)
        s.open_menu(desk, doc, "View")
        # The menu ends with Image Effects..., Open Image... and the Developer submenu.
        desk.key("Up", "Up", "Up", "Return")
        client = window_named(desk, "Image Effects").client
        effects = below_menu_bar(client)
        time.sleep(1.5)
        first = s.shot(desk, "effect-window")
        rows = picture_rows(desk, first, effects, PICTURE)
        warm, blue = warm_and_blue(rows)
        print(f"    checkerboard: {warm} warm and {blue} blue pixels", flush=True)
        check(warm > 20000 and blue > 20000, "the picture shows the checkerboard in both its colours")
        cx, cy = TWIRL_CENTRE
        marker = picture_rows(desk, first, effects, (cx - 12, cy - 12, 25, 25))
        white = sum(1 for row in marker for p in row if min(p) > 230)
        print(f"    {white} white pixels at the twirl's centre", flush=True)
        check(white >= 12, f"the twirl's centre carries its white marker ({white} white pixels)")
    with s.step("dragging the twirl's centre moves the twirl across the picture"):
        desk.drag((effects.x + cx, effects.y + cy), (effects.x + 120, effects.y + 110), steps=10)
        time.sleep(1.0)
        moved = s.shot(desk, "centre-dragged")
        share = difference(picture_rows(desk, first, effects, PICTURE), picture_rows(desk, moved, effects, PICTURE))
        print(f"    {share:.0%} of the picture changed", flush=True)
        check(share > 0.10, f"the picture follows the drag ({share:.0%} changed)")
        marker = picture_rows(desk, moved, effects, (120 - 12, 110 - 12, 25, 25))
        check(sum(1 for row in marker for p in row if min(p) > 230) >= 12, "the marker stands where the centre went")
    with s.step("Undo takes the drag back"):
        desk.click(effects.x + UNDO_BUTTON[0], effects.y + UNDO_BUTTON[1])
        time.sleep(1.0)
        undone = s.shot(desk, "undone")
        share = difference(picture_rows(desk, first, effects, PICTURE), picture_rows(desk, undone, effects, PICTURE))
        check(share < 0.01, f"the picture is as it was before the drag ({share:.1%} differs)")
    with s.step("the Angle slider of the parameter panel turns the twirl the other way"):
        left, right = ANGLE_TRACK
        # The angle starts at a quarter turn of -4π…4π: the thumb a little right of the middle.
        thumb = left + 8 + round((0.25 * 3.14159 * 2 + 4 * 3.14159) / (8 * 3.14159) * (right - left - 16))
        desk.drag((effects.x + thumb, effects.y + ANGLE_ROW_Y), (effects.x + left + 40, effects.y + ANGLE_ROW_Y), steps=8)
        time.sleep(1.0)
        turned = s.shot(desk, "angle-changed")
        share = difference(picture_rows(desk, undone, effects, PICTURE), picture_rows(desk, turned, effects, PICTURE))
        print(f"    {share:.0%} of the picture changed", flush=True)
        check(share > 0.05, f"the twirl turned ({share:.0%} of the picture changed)")
    with s.step("Add Filter > Zoom Blur puts a zoom blur over the picture, with its own rows"):
        desk.click(effects.x + PANEL_LEFT + 80, effects.y + 18)
        wait_until(desk.popups, 5, "the filter menu opens")
        time.sleep(0.5)
        # The menu opens with nothing highlighted: its title, Twirl Distortion, Zoom Blur.
        desk.key("Down", "Down", "Down", "Return")
        time.sleep(1.5)
        zoomed = s.shot(desk, "zoom-blur-added")
        share = difference(picture_rows(desk, turned, effects, PICTURE), picture_rows(desk, zoomed, effects, PICTURE))
        print(f"    {share:.0%} of the picture changed", flush=True)
        check(share > 0.05, f"the zoom blur shows ({share:.0%} of the picture changed)")
        warm, blue = warm_and_blue(picture_rows(desk, zoomed, effects, PICTURE))
        check(warm > 15000 and blue > 15000, "the picture is still there, blurred, in both its colours")
    with s.step("the window closes and the program quits"):
        desk.click(client.right - 11, client.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Image Effects"], 5, "the window closes")
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


def colourful(rows):
    """The share of pixels whose channels differ clearly: colour, not grey."""
    pixels = [p for row in rows for p in row]
    return sum(1 for p in pixels if max(p) - min(p) > 40) / float(len(pixels))


@scenario("image-document")
def image_document(s):
    desk = s.login()
    with s.step("a photo in the home folder, opened with View > Open Image..."):
        write_png(os.path.join(desk.home, "Photo.png"), 320, 240,
                  lambda x, y: (x * 255 // 319, y * 255 // 239, 255 - x * 255 // 319))
        program, doc = start_document(s, desk)
        s.open_menu(desk, doc, "View")
        desk.key("Up", "Up", "Return")
        s.wait_dialog(desk)
        time.sleep(0.6)
        desk.run("xdotool", "type", "--delay", "40", "Photo.png")
        desk.key("Return")
        client = window_named(desk, "Photo.png").client
        win = below_menu_bar(client)
        time.sleep(1.5)
        shot = s.shot(desk, "image-document")
        # The picture stands centred in the 640 by 440 view.
        inner = desk.pixels(shot, Rect(win.x + 160 + 20, win.y + 100 + 20, 280, 200))
        share = colourful(inner)
        print(f"    {share:.0%} of the picture is in colour", flush=True)
        check(share > 0.6, "the window shows the photo in its colours")
    with s.step("a printer profile chosen in the Soft proof popup changes the colours shown"):
        before = desk.pixels(shot, Rect(win.x + 160 + 20, win.y + 100 + 20, 280, 200))
        desk.click(win.x + 230, win.y + 440 + 12 + 36)
        wait_until(desk.popups, 5, "the profile menu opens")
        time.sleep(0.5)
        # The menu opens with nothing highlighted: the second item is the first profile.
        desk.key("Down", "Down", "Return")
        time.sleep(1.5)
        proofed = s.shot(desk, "soft-proof")
        share = difference(before, desk.pixels(proofed, Rect(win.x + 160 + 20, win.y + 100 + 20, 280, 200)))
        print(f"    {share:.0%} of the picture changed clearly", flush=True)
        check(share > 0.02, f"the soft proof changes the picture ({share:.0%} changed clearly)")
    with s.step("the Saturation slider drains the colour, with the effects switched on"):
        # The slider runs from x 374 to 520 under the view; saturation 1 is its middle.
        y = win.y + 440 + 12 + 9
        desk.drag((win.x + 447, y), (win.x + 376, y), steps=8)
        time.sleep(1.2)
        shot = s.shot(desk, "saturation-zero")
        share = colourful(desk.pixels(shot, Rect(win.x + 160 + 20, win.y + 100 + 20, 280, 200)))
        print(f"    {share:.0%} of the picture is in colour", flush=True)
        check(share < 0.05, f"the photo is grey ({share:.0%} in colour)")
    with s.step("Save As... writes a JPEG of the grey photo that djpeg reads"):
        desk.click(win.x + 640 - 60, win.y + 440 + 12 + 36)
        s.wait_dialog(desk)
        time.sleep(0.6)
        desk.key("ctrl+a")
        desk.run("xdotool", "type", "--delay", "40", "Grey.jpg")
        desk.key("Return")
        saved = wait_file(os.path.join(desk.home, "Grey.jpg"))
        result = subprocess.run(["djpeg", "-outfile", "/dev/null", saved], capture_output=True)
        check(result.returncode == 0, "djpeg reads the saved JPEG")
        time.sleep(1.0)
        s.shot(desk, "saved")
    with s.step("the window closes and the program quits"):
        client = window_named(desk, "Grey.jpg").client
        desk.click(client.right - 11, client.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Grey.jpg"], 5, "the window closes")
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
