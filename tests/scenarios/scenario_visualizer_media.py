"""Scenario of the visualizer's toolbar row as a packaging designer uses it: the model icons
(a click picks the family's model, holding one offers its variants), a movie put on the
box's label from the media button, where it plays, the camera on the backdrop (FFmpeg's
generated test picture stands in for a camera here), the rain and cloud compositions on
backdrops A and B, the composition parameters panel changing the rain, a picture the box
reflects, the orbiting object's own surface, and the snapshot button's live QuickTime and DV
exports, checked with ffprobe."""

import os
import plistlib
import subprocess
import time

from harness import Rect, check, scenario, wait_until
from scenario_die_lines import page_box, view_of, wheel, zoom_to
from scenario_files import FILE_ITEMS, choose_file_item, export_through_dialog, image_size, keep, rgb_rows, save_through_dialog, wait_file
from scenario_styling import window_named
from scenario_visualizer import (COMMANDS, COMMANDS_POPUP, DOCUMENT_SETUP_ITEM, FOLD_UP_BOX_RADIO, SETUP_OK,
                                 VISUALIZER_BUTTON, choose_popup_item, colourful, view_pixels)

# The toolbar column right of the view: icon buttons of 40 pixels, 44 apart, from y = 8,
# with a gap of 24 before the media and the snapshot buttons.
COLUMN_X = 640 + 4 + 20
ICONS = {"controls": 28, "plane": 72, "box": 116, "bag": 160, "can": 204, "bottle": 248, "jar": 292,
         "media": 360, "snapshot": 428}
# The composition parameters panel: its first row's centre and its sliders' span.
PANEL_FIRST_ROW_Y = 42
PANEL_SLIDER_X = (130, 290)
# The menus' rows: "n" an item, "-" a separator.
MENUS = {
    "bottle": "nnn",
    "media": "nnnn-nn-nnnn-nnn",
    "snapshot": "nn-nnnn-nnnnn",
}


def changed_share(desk, a, b, view):
    pa, pb = view_pixels(desk, a, view), view_pixels(desk, b, view)
    return sum(1 for p, q in zip(pa, pb) if max(abs(x - y) for x, y in zip(p, q)) > 40) / len(pa)


def hold_icon(desk, window, name):
    """Presses the icon and keeps the button down until its menu opens."""
    x, y = window.client.x + COLUMN_X, window.client.y + ICONS[name]
    desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1", "sleep", "0.8")
    menu = wait_until(desk.popups, 5, f"the {name} menu opens")[-1][1]
    desk.run("xdotool", "mouseup", "1")
    time.sleep(0.3)
    return menu


def choose_item(desk, menu, layout, index):
    """Clicks item `index` (1-based, separators counted) of the open menu."""
    normal, separators = layout.count("n"), layout.count("-")
    row = (menu.height - 2 - 2 * separators) / normal
    before = layout[:index - 1]
    y = menu.y + 1 + before.count("n") * row + before.count("-") * 2 + row / 2
    desk.click(menu.x + 60, int(y))
    wait_until(lambda: not desk.popups(), 5, "the menu closes")


def probe(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                          "stream=codec_name,width,height,nb_read_frames,r_frame_rate", "-of",
                          "default=noprint_wrappers=1", path], capture_output=True, text=True).stdout
    return dict(line.split("=", 1) for line in out.splitlines() if "=" in line)


def corner_share(desk, a, b, view):
    return changed_share(desk, a, b, Rect(view.x, view.y, 120, 80))


def bars(rows):
    """The colour bars' yellow and magenta pixels (nothing else on the page has them) as
    their count and bounding box (x, y, right, bottom) in the rows."""
    count, xs, ys = 0, [], []
    for y, row in enumerate(rows):
        for x, (r, g, b) in enumerate(row):
            if r > 180 and min(g, b) < 90 and max(g, b) > 180:
                count += 1
                xs.append(x)
                ys.append(y)
    return count, (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None


def answer_file_dialog(s, desk, name):
    s.wait_dialog(desk)
    time.sleep(0.6)
    desk.key("ctrl+a")
    desk.run("xdotool", "type", "--delay", "40", name)
    time.sleep(0.4)
    if desk.popups():
        desk.key("Escape")
        time.sleep(0.3)
    desk.key("Return")
    wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 10, "the dialog closes")


@scenario("visualizer-media")
def visualizer_media(s):
    FILE_ITEMS.setdefault("Document Setup...", DOCUMENT_SETUP_ITEM)
    desk = s.login()
    # A short movie of FFmpeg's colour bars with a moving counter, beside the documents.
    movie = os.path.join(desk.home, "Bars.mov")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=3",
                    "-c:v", "qtrle", movie], check=True)
    with s.step("a fold-up box with artwork, shown in the visualizer"):
        program = s.start(desk, name="lettrovane-0",
                          env=desk.env(LV_CAMERA_DEVICE="lavfi:testsrc2=size=320x240:rate=30"))
        doc = s.wait_ready(desk)
        choose_file_item(s, desk, doc, "Document Setup...")
        setup = window_named(desk, "Document Setup").client
        time.sleep(0.5)
        desk.click(setup.x + FOLD_UP_BOX_RADIO[0], setup.y + FOLD_UP_BOX_RADIO[1])
        time.sleep(0.5)
        desk.click(setup.x + SETUP_OK[0], setup.y + SETUP_OK[1])
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Document Setup"], 10, "the setup closes")
        time.sleep(1.0)
        s.choose_tool(desk, "rectangle")
        area = Rect(doc.client.x + 120, doc.client.y + 140, doc.client.width - 300, doc.client.height - 260)
        desk.drag((area.x, area.y), (area.right, area.bottom))
        time.sleep(1.0)
        bar = s.toolbar(desk)
        desk.click(bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
        window = window_named(desk, "Visualizer")
        view = Rect(window.client.x, window.client.y, 640, 480)
        time.sleep(2.0)
        box = s.shot(desk, "toolbar-row")
    with s.step("a click on the can icon puts the artwork on the can"):
        desk.click(window.client.x + COLUMN_X, window.client.y + ICONS["can"])
        time.sleep(1.5)
        can = s.shot(desk, "can")
        share = changed_share(desk, box, can, view)
        print(f"    can: {share:.3f} of the view changed", flush=True)
        check(share > 0.05, "the model did not change")
        check(sum(1 for p in view_pixels(desk, can, view) if colourful(p)) > 300, "no artwork on the can")
    with s.step("holding the bottle icon offers the bottles; Pepper Sauce is chosen"):
        menu = hold_icon(desk, window, "bottle")
        s.shot(desk, "bottle-menu")
        choose_item(desk, menu, MENUS["bottle"], 2)
        time.sleep(1.5)
        bottle = s.shot(desk, "pepper-sauce")
        share = changed_share(desk, can, bottle, view)
        print(f"    bottle: {share:.3f} of the view changed", flush=True)
        check(share > 0.02, "the bottle menu's choice did not change the model")
    with s.step("a movie put on label 1 of the saved document plays on the box"):
        package = save_through_dialog(s, desk, doc, "Carton", desk.home)
        desk.click(window.client.x + COLUMN_X, window.client.y + ICONS["box"])
        time.sleep(1.0)
        plain = s.shot(desk, "box-again", key=False)
        menu = hold_icon(desk, window, "media")
        s.shot(desk, "media-menu")
        choose_item(desk, menu, MENUS["media"], 3)
        answer_file_dialog(s, desk, "Bars.mov")
        time.sleep(1.0)
        first = s.shot(desk, "movie-label")
        time.sleep(0.7)
        later = s.shot(desk, "movie-label-later", key=False)
        put = changed_share(desk, plain, first, view)
        plays = changed_share(desk, first, later, view)
        print(f"    movie: {put:.3f} of the view took it, {plays:.4f} changed as it played", flush=True)
        check(put > 0.03, "the movie does not show on the box")
        check(plays > 0.001, "the movie does not play")
    with s.step("the camera on the backdrop"):
        menu = hold_icon(desk, window, "media")
        choose_item(desk, menu, MENUS["media"], 2)
        time.sleep(1.5)
        camera = s.shot(desk, "camera-backdrop")
        corner = Rect(view.x, view.y, 120, 80)
        share = changed_share(desk, first, camera, corner)
        print(f"    camera: {share:.3f} of the corner changed", flush=True)
        check(share > 0.3, "the backdrop does not show the camera")
    with s.step("rain drops on the backdrop, clouds mixed in as backdrop B"):
        menu = hold_icon(desk, window, "media")
        choose_item(desk, menu, MENUS["media"], 9)
        time.sleep(1.5)
        rain = s.shot(desk, "raindrops-backdrop")
        time.sleep(0.5)
        falling = s.shot(desk, "raindrops-later", key=False)
        print(f"    rain: {corner_share(desk, camera, rain, view):.3f} of the corner changed, "
              f"{changed_share(desk, rain, falling, view):.4f} of the view moved", flush=True)
        check(corner_share(desk, camera, rain, view) > 0.3, "the backdrop does not show the rain")
        check(changed_share(desk, rain, falling, view) > 0.002, "the rain does not fall")
    with s.step("the composition parameters panel sets the rain's drop count, kept in the defaults"):
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Composition Parameters"])
        panel = window_named(desk, "Composition Parameters")
        time.sleep(0.8)
        s.shot(desk, "composition-parameters")
        # The drop count's slider (2 to 40, at 12): its thumb dragged to the right end.
        y = panel.client.y + PANEL_FIRST_ROW_Y
        desk.run("xdotool", "mousemove", "--sync", str(panel.client.x + PANEL_SLIDER_X[0] + 42), str(y),
                 "mousedown", "1", "mousemove", str(panel.client.x + PANEL_SLIDER_X[1] + 20), str(y), "sleep", "0.3",
                 "mouseup", "1")
        time.sleep(1.5)
        more = s.shot(desk, "more-raindrops")
        desk.click(panel.frame.right - 12, panel.frame.y + 9)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Composition Parameters"], 5,
                   "the panel hides")
        found = {}
        for root, _, files in os.walk(os.path.join(desk.home, ".config")):
            for f in files:
                if f.endswith(".plist"):
                    with open(os.path.join(root, f), "rb") as handle:
                        found.update(plistlib.load(handle).get("settings", {}))
        count = found.get("Raindrops", {}).get("DropCount")
        print(f"    parameters: {found}", flush=True)
        check(count == 40, f"the drop count kept in the defaults is {count}, not the slider's end (40)")
        # More drops, and smaller: many more edges between a drop and the sky.
        sky = Rect(view.x, view.y, 600, 120)

        def edges(shot):
            return sum(1 for row in desk.pixels(shot, sky) for a, b in zip(row, row[1:]) if abs(sum(a) - sum(b)) > 15)
        print(f"    rain edges: {edges(falling)} before, {edges(more)} after", flush=True)
        check(edges(more) > 2 * edges(falling), "the rain does not show the larger drop count")
        # Backdrop B's clouds come in by the blend; with A removed they are the backdrop.
        menu = hold_icon(desk, window, "media")
        choose_item(desk, menu, MENUS["media"], 10)
        time.sleep(1.0)
        menu = hold_icon(desk, window, "media")
        choose_item(desk, menu, MENUS["media"], 6)
        time.sleep(1.5)
        clouds = s.shot(desk, "clouds-backdrop")
        share = changed_share(desk, falling, clouds, Rect(view.x, view.y, 640, 200))
        print(f"    clouds: {share:.3f} of the sky changed", flush=True)
        check(share > 0.3, "backdrop B's clouds do not show")
    with s.step("a picture of a room reflected in the box"):
        room = os.path.join(desk.home, "Room.png")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=512x256", "-frames:v", "1",
                        room], check=True)
        before = s.shot(desk, "before-reflection", key=False)
        menu = hold_icon(desk, window, "media")
        choose_item(desk, menu, MENUS["media"], 11)
        answer_file_dialog(s, desk, "Room.png")
        time.sleep(1.5)
        reflected = s.shot(desk, "reflection")
        middle = Rect(view.x + 220, view.y + 140, 200, 200)
        share = changed_share(desk, before, reflected, middle)
        print(f"    reflection: {share:.3f} of the box changed", flush=True)
        check(share > 0.05, "the box reflects nothing")
    with s.step("the orbiting object wears its own picture"):
        ball = os.path.join(desk.home, "Ball.png")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=0x1030E0:size=256x128",
                        "-frames:v", "1", ball], check=True)
        # The model is held still, so that the blue of its own turning surface does not
        # come and go between the looks: only the orbiting object moves.
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Stationary"])
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Orbit"])
        plain = s.shot(desk, "orbit-plain", key=False)
        menu = hold_icon(desk, window, "media")
        choose_item(desk, menu, MENUS["media"], 12)
        answer_file_dialog(s, desk, "Ball.png")
        time.sleep(1.5)

        # The picture's blue, 0x1030E0, as the lit and the shaded faces show it: a face
        # turned from the light comes out near (57, 77, 188), paler than the picture.
        def deep_blue(shot):
            return sum(1 for r, g, b in view_pixels(desk, shot, view) if b > 140 and 2 * b > 5 * r and b > 2 * g)
        # The object circles the model and passes behind it: a few looks over one turn.
        before, after = deep_blue(plain), 0
        for look in range(6):
            after = max(after, deep_blue(s.shot(desk, "orbit-surface", key=look == 0)))
            if after > before + 150:
                break
            time.sleep(0.5)
        print(f"    orbit: {before} deep blue pixels before, {after} after", flush=True)
        check(after > before + 150, "the orbiting object does not show its picture")
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Orbit"])
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Spin Right"])
    with s.step("a live QuickTime export records the frames until No Video Export"):
        menu = hold_icon(desk, window, "snapshot")
        s.shot(desk, "snapshot-menu")
        choose_item(desk, menu, MENUS["snapshot"], 7)
        answer_file_dialog(s, desk, "Spin.mov")
        time.sleep(2.0)
        menu = hold_icon(desk, window, "snapshot")
        choose_item(desk, menu, MENUS["snapshot"], 4)
        path = os.path.join(desk.home, "Spin.mov")
        wait_until(lambda: os.path.exists(path), 10, "the movie is written")
        info = probe(path)
        print(f"    movie: {info}", flush=True)
        check(info.get("codec_name") == "qtrle", f"not a QuickTime Animation movie: {info}")
        check((info.get("width"), info.get("height")) == ("640", "480"), f"not the view's size: {info}")
        check(info.get("r_frame_rate") == "30/1", f"not 30 frames a second: {info}")
        check(int(info.get("nb_read_frames", "0")) >= 5, f"too few frames: {info}")
    with s.step("a live DV export writes NTSC DV"):
        menu = hold_icon(desk, window, "snapshot")
        choose_item(desk, menu, MENUS["snapshot"], 5)
        answer_file_dialog(s, desk, "Spin.dv")
        time.sleep(1.5)
        menu = hold_icon(desk, window, "snapshot")
        choose_item(desk, menu, MENUS["snapshot"], 4)
        path = os.path.join(desk.home, "Spin.dv")
        wait_until(lambda: os.path.exists(path), 10, "the DV stream is written")
        info = probe(path)
        print(f"    dv: {info}", flush=True)
        check(info.get("codec_name") == "dvvideo", f"not DV: {info}")
        check((info.get("width"), info.get("height")) == ("720", "480"), f"not NTSC's frame: {info}")
        check(info.get("r_frame_rate") == "30000/1001", f"not NTSC's rate: {info}")
        leftovers = [f for f in os.listdir(desk.home) if f.startswith(".lv-save-")]
        check(not leftovers, f"temporary files left: {leftovers}")
    with s.step("saved again, the package keeps the movie and catalogues it"):
        desk.key("ctrl+s")
        time.sleep(2.0)
        kept = [os.path.join(root, f) for root, _, files in os.walk(package) for f in files if f == "Bars.mov"]
        listing = [os.path.relpath(os.path.join(root, f), package) for root, _, files in os.walk(package) for f in files]
        check(kept, f"the movie is not in the package: {listing}")
        catalogue = os.path.join(os.path.dirname(kept[0]), "Lettrovane Document.xml")
        wait_until(lambda: os.path.exists(catalogue), 10, "the catalogue is written")
        with open(catalogue, "rb") as f:
            listed = plistlib.load(f)
        names = []

        def walk(x):
            if isinstance(x, dict):
                if "Name" in x:
                    names.append(x["Name"])
                for v in x.values():
                    walk(v)
            elif isinstance(x, list):
                for v in x:
                    walk(v)
        walk(listed)
        print(f"    catalogue: {names}", flush=True)
        check("Bars.mov" in names, f"the catalogue does not list the movie: {names}")
    with s.step("the visualizer hidden and the artwork cleared, the page shows the movie's frame on label 1's panel"):
        desk.click(bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Visualizer"], 10, "the visualizer hides")
        # The label lies on the template under the objects, where the artwork covered it.
        desk.key("ctrl+a")
        time.sleep(0.3)
        desk.key("Delete")
        time.sleep(1.2)
        page = s.shot(desk, "page-with-movie-label")
        count, _ = bars(desk.pixels(page, doc.client))
        print(f"    page: {count} pixels of the bars", flush=True)
        check(count > 2000, "the movie's frame is not on the page")
    with s.step("at 100 %, with a rectangle drawn clear of the label, Export PNG carries the frame where the page shows it"):
        # Two notches up bring the page's top corner into the view above the label.
        zoom_to(s, desk, doc, 100)
        wheel(desk, doc, 4, 2)
        area = view_of(doc)
        shot = s.shot(desk, "page-at-100")
        rows = desk.pixels(shot, area)
        corner = page_box(rows, area)
        check(corner, f"the window shows the page's corner: {shot}")
        count, box = bars(rows)
        check(box and box[3] < area.height - 2, f"the movie's frame is whole in the view at 100 %: {box}")
        # An empty page has nothing to export: the export waits for an object, drawn
        # in the page's top corner, away from the label.
        s.choose_tool(desk, "rectangle")
        left, top = corner.x + 12, corner.y + 12
        desk.drag((left, top), (left + 30, top + 20))
        time.sleep(1.0)
        s.choose_tool(desk, "arrow")
        export_through_dialog(s, desk, doc, "Export PNG...", "Bars-png", options=[(1, "72")])
        png = keep(s, wait_file(os.path.join(desk.home, "Bars-png.png"), 40))
        s.key_shots.append((png, f"{s.name}: the PNG with the movie's frame"))
        width, height = image_size(png)
        exported, their_box = bars(rgb_rows(png, width, height))
        # The page's corner is the PNG's.
        dx, dy = corner.x - area.x, corner.y - area.y
        mine = (box[0] - dx, box[1] - dy, box[2] - dx, box[3] - dy)
        print(f"    PNG: {exported} pixels of the bars at {their_box}, the page's {count} at {mine}", flush=True)
        check(0.8 * count <= exported <= 1.25 * count, f"the PNG has {exported} pixels of the bars, the page {count}")
        check(their_box and all(abs(p - q) <= 3 for p, q in zip(mine, their_box)),
              f"the frame lies at {their_box} in the PNG, at {mine} on the page")
    with s.step("Quit without saving the cleared page: the program ends"):
        s.quit_without_saving(desk, program)
    s.check_left_clean()
