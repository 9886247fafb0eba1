"""Scenario of the 3D visualizer as a packaging designer reaches it: a new document made a
fold-up box in Document Setup, artwork drawn on its template, the toolbar's Visualizer
button showing the box in 3D with the artwork on its sides over the backdrop and the floor
reflection, a drag in the view turning the box, its Snapshot button, and the saved package's
thumbnail made by the visualizer while it is shown."""

import os
import subprocess
import time

from harness import Rect, check, scenario, wait_until
from scenario_files import FILE_ITEMS, choose_file_item, image_size, save_through_dialog, start_document
from scenario_styling import window_named

# The File menu's Document Setup item (after Page Setup and Print).
DOCUMENT_SETUP_ITEM = 27
# The Document Setup dialog (its content): the "Fold-up Box" kind and the OK button.
FOLD_UP_BOX_RADIO = (60, 159)
SETUP_OK = (520, 446)
# The toolbar's Visualizer button (the last of the default groups), relative to the
# toolbar's content.
VISUALIZER_BUTTON = (710, 25)
# The visualizer's Snapshot button, below the view.
SNAPSHOT_BUTTON = (575, 490)
# The model slider's thumb at its first row (the box), below the view, and the travel of
# one row of its 34 (the packaging models, then the contour models).
MODEL_SLIDER = (97, 590)
MODEL_STEP = 144 / 33


def colourful(p):
    """A pixel of the artwork: saturated, unlike the grey box, backdrop and floor."""
    return max(p) - min(p) > 60


def view_pixels(desk, shot, view):
    return [p for row in desk.pixels(shot, view) for p in row]


@scenario("visualizer")
def visualizer(s):
    FILE_ITEMS.setdefault("Document Setup...", DOCUMENT_SETUP_ITEM)
    desk = s.login()
    with s.step("a new document becomes a fold-up box in Document Setup"):
        program, doc = start_document(s, desk)
        choose_file_item(s, desk, doc, "Document Setup...")
        setup = window_named(desk, "Document Setup").client
        time.sleep(0.5)
        desk.click(setup.x + FOLD_UP_BOX_RADIO[0], setup.y + FOLD_UP_BOX_RADIO[1])
        time.sleep(0.5)
        s.shot(desk, "setup", key=False)
        desk.click(setup.x + SETUP_OK[0], setup.y + SETUP_OK[1])
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Document Setup"], 10, "the setup closes")
        time.sleep(1.0)
    with s.step("artwork drawn across the box's template"):
        s.choose_tool(desk, "rectangle")
        area = Rect(doc.client.x + 120, doc.client.y + 140, doc.client.width - 300, doc.client.height - 260)
        desk.drag((area.x, area.y), (area.right, area.bottom))
        time.sleep(1.0)
        s.shot(desk, "artwork", key=False)
    with s.step("the toolbar's Visualizer button shows the box in 3D with the artwork on it"):
        bar = s.toolbar(desk)
        check(bar, "the toolbar is shown")
        desk.click(bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
        window = window_named(desk, "Visualizer")
        view = Rect(window.client.x, window.client.y, 640, 480)
        time.sleep(2.0)
        first = s.shot(desk, "visualizer")
        pixels = view_pixels(desk, first, view)
        shades = {(p[0] >> 4, p[1] >> 4, p[2] >> 4) for p in pixels}
        art = sum(1 for p in pixels if colourful(p))
        print(f"    visualizer: {len(shades)} shades, {art} artwork pixels", flush=True)
        check(len(shades) > 20, "the view is drawn flat: no box, backdrop or floor")
        check(art > 500, "no artwork shows on the box")
    with s.step("a drag in the view turns the box"):
        desk.drag((view.x + 250, view.y + 240), (view.x + 400, view.y + 260), steps=12)
        time.sleep(1.0)
        turned = s.shot(desk, "turned")
        a, b = view_pixels(desk, first, view), view_pixels(desk, turned, view)
        moved = sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > 40) / len(a)
        print(f"    turned: {moved:.3f} of the view changed", flush=True)
        check(moved > 0.02, "the drag did not turn the box")
    with s.step("Snapshot saves the box as a PNG cropped to what was drawn"):
        desk.click(view.x + SNAPSHOT_BUTTON[0], view.y + SNAPSHOT_BUTTON[1])
        s.wait_dialog(desk)
        time.sleep(0.6)
        desk.key("ctrl+a")
        desk.run("xdotool", "type", "--delay", "40", "Carton Snapshot.png")
        desk.key("Return")
        png = os.path.join(desk.home, "Carton Snapshot.png")
        wait_until(lambda: os.path.exists(png), 10, f"{png} is written")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the Save dialog closes")
        check(subprocess.run(["pngcheck", png], capture_output=True).returncode == 0, "pngcheck rejects the snapshot")
        w, h = image_size(png)
        print(f"    snapshot: {w} x {h}", flush=True)
        check(0 < w < 640 and 0 < h < 480, f"the snapshot is not cropped to the box: {w} x {h}")
    with s.step("the model slider puts the artwork on another model"):
        # The slider's thumb starts at the box (row 1); two rows on is the can.
        start = (view.x + MODEL_SLIDER[0], view.y + MODEL_SLIDER[1])
        desk.drag(start, (round(start[0] + MODEL_STEP * 2), start[1]), steps=10)
        time.sleep(1.5)
        can = s.shot(desk, "another-model")
        a, b = view_pixels(desk, turned, view), view_pixels(desk, can, view)
        changed = sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > 40) / len(a)
        art = sum(1 for p in b if colourful(p))
        print(f"    model: {changed:.3f} of the view changed, {art} artwork pixels", flush=True)
        check(changed > 0.05, "the model did not change")
        check(art > 300, "no artwork shows on the model")
    with s.step("the slider's last row turns the bundled egg contour"):
        at = (round(start[0] + MODEL_STEP * 2), start[1])
        desk.drag(at, (at[0] + 600, at[1]), steps=12)
        time.sleep(2.5)
        egg = s.shot(desk, "contour-egg")
        a, b = view_pixels(desk, can, view), view_pixels(desk, egg, view)
        changed = sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > 40) / len(a)
        print(f"    contour: {changed:.3f} of the view changed", flush=True)
        check(changed > 0.05, "the contour model did not replace the packaging model")
    with s.step("the toolbar's button hides the visualizer and shows it again"):
        desk.click(bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Visualizer"], 10, "the visualizer hides")
        desk.click(bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
        window_named(desk, "Visualizer")
        time.sleep(1.5)
        s.shot(desk, "shown-again", key=False)
    with s.step("saved while the visualizer is shown, the package's thumbnail is the visualizer's picture"):
        package = save_through_dialog(s, desk, doc, "Carton", desk.home)
        thumbnail = os.path.join(package, "QuickLook", "Thumbnail.png")
        wait_until(lambda: os.path.exists(thumbnail), 10, "the thumbnail is written")
        check(subprocess.run(["pngcheck", thumbnail], capture_output=True).returncode == 0, "pngcheck rejects the thumbnail")
        # The page's own thumbnail would be the rectangle at 1:1, wider than the whole view.
        tw, th = image_size(thumbnail)
        print(f"    thumbnail: {tw} x {th}", flush=True)
        check(0 < tw < 640 and 0 < th < 480, f"the thumbnail is not the visualizer's picture: {tw} x {th}")
        leftovers = [f for f in os.listdir(os.path.dirname(thumbnail)) if f != "Thumbnail.png"]
        check(not leftovers, f"temporary files left beside the thumbnail: {leftovers}")
    with s.step("Quit with the visualizer shown: the program ends"):
        s.quit_and_check(desk, program)
    s.check_left_clean()
