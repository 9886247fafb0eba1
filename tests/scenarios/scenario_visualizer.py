"""Scenario of the 3D visualizer as a packaging designer reaches it: a new document made a
fold-up box in Document Setup, artwork drawn on its template, the toolbar's Visualizer
button showing the box in 3D with the artwork on its sides over the backdrop and the floor
reflection, a drag in the view turning the box, its Snapshot button, and the saved package's
thumbnail made by the visualizer while it is shown."""

import os
import subprocess
import time

from harness import Rect, check, scenario, wait_until
from scenario_print import ocr, text_of
from scenario_files import FILE_ITEMS, choose_file_item, image_size, save_through_dialog, start_document
from scenario_styling import window_named

# The File menu's Document Setup item (after Page Setup and Print).
DOCUMENT_SETUP_ITEM = 27
# The Document Setup dialog (its content): the "Fold-up Box" kind and the OK button.
FOLD_UP_BOX_RADIO = (60, 159)
GIFT_BAG_RADIO = (60, 135)
WATER_BOTTLE_RADIO = (60, 183)
SETUP_OK = (520, 446)
# The toolbar's Visualizer button (the last of the default groups), relative to the
# toolbar's content.
VISUALIZER_BUTTON = (710, 25)
# The visualizer's Snapshot button, below the view.
SNAPSHOT_BUTTON = (575, 490)
# The model slider's thumb at its first row (the plane), below the view, and the travel of
# one row of its 38 (every model the toolbar's popups choose, in their order); the rows
# the scenario visits, and the model's caption beside the slider.
MODEL_SLIDER = (97, 590)
MODEL_STEP = 144 / 37
MODEL_ROWS = {"Product Box": 4, "Cylinder": 12, "Egg": 37}
MODEL_CAPTION = Rect(260, 578, 210, 22)
# The surroundings beside the toolbar (relative to the window's content): the backdrop A
# list, the base colour, the reflection list and its eye, the label's mirror.
SIDE = 640 + 96
BACKDROP_A_POPUP = (SIDE + 158, 20)
BASE_COLOUR_BOX = (SIDE + 16, 124)
REFLECTION_POPUP = (SIDE + 158, 176)
REFLECTION_SHOWN_BOX = (SIDE + 16, 202)
LABEL_MIRROR_BOX = (SIDE + 16, 332)
ORBITER_BOX = (SIDE + 16, 410)
# The controls button, first in the toolbar's first column, and its menu's rows.
CONTROLS_ICON = (640 + 4 + 20, 28)
BOX_ICON = (640 + 4 + 20, 116)
TEAPOT_ICON = (640 + 4 + 48 + 20, 292)
CONTROLS_MENU = "nn-n-nnn"
# The render modes' list right of the surroundings: its first radio button (the package),
# the others 22 apart.
RENDER_MODES = (SIDE + 300 + 24, 44)
# The Commands menu at the right of the model row; the label row's popups below it.
COMMANDS_POPUP = (560, 590)
LABEL_PICTURE_POPUP = (325, 620)
LABEL_PLACE_POPUP = (560, 650)


def set_document_kind(s, desk, doc, radio):
    """Document Setup: the kind's radio button, then OK."""
    choose_file_item(s, desk, doc, "Document Setup...")
    setup = window_named(desk, "Document Setup").client
    time.sleep(0.5)
    desk.click(setup.x + radio[0], setup.y + radio[1])
    time.sleep(0.5)
    desk.click(setup.x + SETUP_OK[0], setup.y + SETUP_OK[1])
    wait_until(lambda: not [w for w in desk.windows() if w.name == "Document Setup"], 10, "the setup closes")
    time.sleep(2.0)


def choose_popup_item(s, desk, window, at, downs, label=None):
    """Opens the popup at `at` (relative to the window's content) and chooses its item
    `downs` steps below the first (the menu opens with nothing highlighted; separators are
    stepped over)."""
    desk.click(window.client.x + at[0], window.client.y + at[1])
    wait_until(desk.popups, 5, "the popup menu opens")
    time.sleep(0.4)
    if label:
        s.shot(desk, label, key=False)
    desk.key(*(["Down"] * (downs + 1)), "Return")
    wait_until(lambda: not desk.popups(), 5, "the popup menu closes")
    time.sleep(1.0)


# The Commands menu's items, as Down steps from its first (separators are stepped over).
COMMANDS = {"Spin Right": 0, "Spin Left": 1, "Stationary": 2, "Wireframe": 3, "Factory Defaults": 4,
            "Export Label Artwork": 11, "Composition Parameters": 12, "Orbit": 13, "Package": 14, "Bumpmap": 15,
            "Earth": 18, "Gooch": 22}


def hold_icon(desk, window, at):
    """Presses an icon of the toolbar and keeps the button down until its menu opens."""
    x, y = window.client.x + at[0], window.client.y + at[1]
    desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1", "sleep", "0.8")
    menu = wait_until(desk.popups, 5, "the menu opens")[-1][1]
    desk.run("xdotool", "mouseup", "1")
    time.sleep(0.3)
    return menu


def choose_menu_row(desk, menu, layout, index):
    """Clicks item `index` (1-based, separators counted) of the open menu."""
    normal, separators = layout.count("n"), layout.count("-")
    row = (menu.height - 2 - 2 * separators) / normal
    before = layout[:index - 1]
    y = menu.y + 1 + before.count("n") * row + before.count("-") * 2 + row / 2
    desk.click(menu.x + 60, int(y))
    wait_until(lambda: not desk.popups(), 5, "the menu closes")
    time.sleep(1.0)


def caption(s, desk, window, label):
    """The model's caption beside the model slider, as tesseract reads it."""
    shot = s.shot(desk, label, key=False)
    at = Rect(window.client.x + MODEL_CAPTION.x, window.client.y + MODEL_CAPTION.y, MODEL_CAPTION.width,
              MODEL_CAPTION.height)
    return text_of(ocr(desk, shot, at, layout=7))


def changed_share(desk, a, b, view):
    pa, pb = view_pixels(desk, a, view), view_pixels(desk, b, view)
    return sum(1 for p, q in zip(pa, pb) if max(abs(x - y) for x, y in zip(p, q)) > 40) / len(pa)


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
        # A degree a pixel: a little across and down, the box's front still in view.
        desk.drag((view.x + 250, view.y + 240), (view.x + 280, view.y + 244), steps=6)
        time.sleep(1.0)
        turned = s.shot(desk, "turned")
        a, b = view_pixels(desk, first, view), view_pixels(desk, turned, view)
        moved = sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > 40) / len(a)
        print(f"    turned: {moved:.3f} of the view changed", flush=True)
        check(moved > 0.02, "the drag did not turn the box")
    with s.step("two more drags across take the box a whole way round: it stands as it did"):
        # A degree a pixel: 240 and 120 pixels are a full turn about the upright axis.
        desk.drag((view.x + 150, view.y + 300), (view.x + 390, view.y + 300), steps=16)
        time.sleep(0.5)
        s.shot(desk, "turned-two-thirds", key=False)
        desk.drag((view.x + 200, view.y + 300), (view.x + 320, view.y + 300), steps=8)
        time.sleep(1.0)
        round_again = s.shot(desk, "turned-round")
        share = changed_share(desk, turned, round_again, view)
        print(f"    a whole turn: {share:.3f} of the view changed", flush=True)
        check(share < 0.01, "the box does not stand as it did after a whole turn")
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
    with s.step("a label's gradient picture, placed on the box's front, shows on the box"):
        before = s.shot(desk, "before-label", key=False)
        choose_popup_item(s, desk, window, LABEL_PICTURE_POPUP, 1, "picture-menu")
        choose_popup_item(s, desk, window, LABEL_PLACE_POPUP, 2, "place-menu")  # By the sliders, Whole template, Front
        labelled = s.shot(desk, "label-on-front")
        share = changed_share(desk, before, labelled, view)
        print(f"    label: {share:.3f} of the view changed", flush=True)
        check(share > 0.02, "the label does not show on the box")
    with s.step("Commands > Export Label Artwork writes the label as a PDF page of the template"):
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Export Label Artwork"], "commands-menu")
        s.wait_dialog(desk)
        time.sleep(0.6)
        desk.key("ctrl+a")
        desk.run("xdotool", "type", "--delay", "40", "Carton Labels.pdf")
        desk.key("Return")
        pdf = os.path.join(desk.home, "Carton Labels.pdf")
        wait_until(lambda: os.path.exists(pdf), 10, f"{pdf} is written")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the Export dialog closes")
        page = os.path.join(s.output, "label-artwork")
        check(subprocess.run(["pdftoppm", "-png", "-r", "40", "-singlefile", pdf, page]).returncode == 0,
              "pdftoppm rejects the label artwork")
        w, h = image_size(page + ".png")
        print(f"    label artwork page: {w} x {h}", flush=True)
        check(w > 50 and h > 50, "the label artwork page is empty")
    with s.step("Commands > Spin Right turns the box by itself; Stationary stops it"):
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Spin Right"])
        a = s.shot(desk, "spinning-1", key=False)
        time.sleep(1.0)
        b = s.shot(desk, "spinning-2")
        share = changed_share(desk, a, b, view)
        print(f"    spin: {share:.3f} of the view changed in a second", flush=True)
        check(share > 0.02, "the box does not spin")
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Stationary"])
        a = s.shot(desk, "stopped-1", key=False)
        time.sleep(1.0)
        b = s.shot(desk, "stopped-2", key=False)
        check(changed_share(desk, a, b, view) < 0.01, "the box still spins")
    with s.step("Commands > Orbit sends a second model round the first; Orbit again ends it"):
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Orbit"])
        a = s.shot(desk, "orbit-1")
        # The second model passes behind the first, where a moment can find it hidden and
        # the view as it was: the change is the most that four moments over two seconds show.
        share = 0.0
        for k in range(4):
            time.sleep(0.5)
            b = s.shot(desk, f"orbit-{k + 2}", key=k == 1)
            share = max(share, changed_share(desk, a, b, view))
        print(f"    orbit: {share:.3f} of the view changed within two seconds", flush=True)
        check(share > 0.02, "nothing orbits")
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Orbit"])
        time.sleep(0.5)
        a = s.shot(desk, "orbit-ended-1", key=False)
        time.sleep(1.0)
        b = s.shot(desk, "orbit-ended-2", key=False)
        check(changed_share(desk, a, b, view) < 0.01, "the orbit goes on")
        # The box is back, as it stood before the orbit.
        turned = b
    with s.step("Commands > Earth and Gooch show shader demonstrations in the view; Package brings the box back"):
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Earth"])
        earth = s.shot(desk, "demonstration-earth")
        share = changed_share(desk, turned, earth, view)
        blue = sum(1 for p in view_pixels(desk, earth, view) if p[2] > p[0] + 40)
        print(f"    earth: {share:.3f} of the view changed, {blue} ocean pixels", flush=True)
        check(share > 0.05, "the demonstration does not replace the box")
        check(blue > 300, "no globe shows")
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Gooch"], label="demonstration-menu")
        gooch = s.shot(desk, "demonstration-gooch")
        check(changed_share(desk, earth, gooch, view) > 0.02, "the Gooch teapot does not show")
        choose_popup_item(s, desk, window, COMMANDS_POPUP, COMMANDS["Package"])
        back = s.shot(desk, "demonstration-ended")
        check(changed_share(desk, turned, back, view) < 0.01, "the box does not come back")
    with s.step("the model slider puts the artwork on another model"):
        # The slider's thumb stands at the box's row; the cylinder is further on.
        def thumb(row):
            return (round(view.x + MODEL_SLIDER[0] + MODEL_STEP * (row - 1)), view.y + MODEL_SLIDER[1])
        desk.drag(thumb(MODEL_ROWS["Product Box"]), thumb(MODEL_ROWS["Cylinder"]), steps=10)
        time.sleep(1.5)
        can = s.shot(desk, "another-model")
        a, b = view_pixels(desk, turned, view), view_pixels(desk, can, view)
        changed = sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > 40) / len(a)
        art = sum(1 for p in b if colourful(p))
        print(f"    model: {changed:.3f} of the view changed, {art} artwork pixels", flush=True)
        check(changed > 0.05, "the model did not change")
        check(art > 300, "no artwork shows on the model")
    with s.step("the slider's egg row turns the bundled egg contour"):
        desk.drag(thumb(MODEL_ROWS["Cylinder"]), thumb(MODEL_ROWS["Egg"]), steps=12)
        time.sleep(2.5)
        egg = s.shot(desk, "contour-egg")
        a, b = view_pixels(desk, can, view), view_pixels(desk, egg, view)
        changed = sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > 40) / len(a)
        print(f"    contour: {changed:.3f} of the view changed", flush=True)
        check(changed > 0.05, "the contour model did not replace the cylinder")
        words = caption(s, desk, window, "egg-caption")
        print(f"    caption: {words!r}", flush=True)
        check("Egg" in words, f"the egg is captioned {words!r}")
    with s.step("made a gift bag in Document Setup, the document shows as a bag with its artwork"):
        set_document_kind(s, desk, doc, GIFT_BAG_RADIO)
        bag = s.shot(desk, "gift-bag")
        share = changed_share(desk, can, bag, view)
        art = sum(1 for p in view_pixels(desk, bag, view) if colourful(p))
        print(f"    bag: {share:.3f} of the view changed, {art} artwork pixels", flush=True)
        check(share > 0.05, "the visualizer does not follow the document to a bag")
        check(art > 300, "no artwork shows on the bag")
        words = caption(s, desk, window, "gift-bag-caption")
        print(f"    caption: {words!r}", flush=True)
        check("Gift Bag" in words, f"the gift bag is captioned {words!r}")
    with s.step("made a water bottle, the document shows as a bottle with its label"):
        set_document_kind(s, desk, doc, WATER_BOTTLE_RADIO)
        bottle = s.shot(desk, "water-bottle")
        share = changed_share(desk, bag, bottle, view)
        print(f"    bottle: {share:.3f} of the view changed", flush=True)
        check(share > 0.05, "the visualizer does not follow the document to a bottle")
        set_document_kind(s, desk, doc, FOLD_UP_BOX_RADIO)
    with s.step("the teapot icon, beside the jar's, puts the artwork on the teapot; the box icon brings the box back"):
        boxed = s.shot(desk, "before-teapot", key=False)
        desk.click(window.client.x + TEAPOT_ICON[0], window.client.y + TEAPOT_ICON[1])
        time.sleep(1.5)
        teapot = s.shot(desk, "teapot")
        check(changed_share(desk, boxed, teapot, view) > 0.05, "the teapot does not show")
        words = caption(s, desk, window, "teapot-caption")
        print(f"    caption: {words!r}", flush=True)
        check("Teapot" in words, f"the teapot is captioned {words!r}")
        desk.click(window.client.x + BOX_ICON[0], window.client.y + BOX_ICON[1])
        time.sleep(1.5)
    with s.step("backdrop A's list puts the red nebula behind the box; Base colour brings the colour back"):
        time.sleep(1.0)
        plain = s.shot(desk, "backdrop-plain", key=False)
        choose_popup_item(s, desk, window, BACKDROP_A_POPUP, 2, "backdrop-menu")  # Document, Stage, Red Nebula
        nebula = s.shot(desk, "backdrop-nebula")
        share = changed_share(desk, plain, nebula, view)
        print(f"    backdrop: {share:.3f} of the view changed", flush=True)
        check(share > 0.2, "the backdrop does not show the nebula")
        desk.click(window.client.x + BASE_COLOUR_BOX[0], window.client.y + BASE_COLOUR_BOX[1])
        time.sleep(1.0)
        back = s.shot(desk, "backdrop-base-colour", key=False)
        check(changed_share(desk, plain, back, view) < 0.02, "the base colour does not come back")
    with s.step("the reflection's list gives the box an environment to reflect"):
        choose_popup_item(s, desk, window, REFLECTION_POPUP, 2, "reflection-menu")  # Church, Cathedral, Green Glass
        s.shot(desk, "reflection-glass")
    with s.step("label 1 in glass, mirrored by its check box"):
        # The reflection's eye off first: the reflected picture laid over the box would hide
        # most of the label's change.
        desk.click(window.client.x + REFLECTION_SHOWN_BOX[0], window.client.y + REFLECTION_SHOWN_BOX[1])
        time.sleep(0.5)
        choose_popup_item(s, desk, window, LABEL_PICTURE_POPUP, 2)  # None, Gradient, Glass
        glass = s.shot(desk, "label-glass", key=False)
        desk.click(window.client.x + LABEL_MIRROR_BOX[0], window.client.y + LABEL_MIRROR_BOX[1])
        time.sleep(1.0)
        mirrored = s.shot(desk, "label-mirrored")
        share = changed_share(desk, glass, mirrored, view)
        print(f"    mirror: {share:.4f} of the view changed", flush=True)
        check(share > 0.001, "the label does not mirror")
    with s.step("the orbiter's check box sends a second model round the box and takes it away again"):
        alone = s.shot(desk, "before-orbiter", key=False)
        desk.click(window.client.x + ORBITER_BOX[0], window.client.y + ORBITER_BOX[1])
        time.sleep(1.0)
        orbiting = s.shot(desk, "orbiter")
        check(changed_share(desk, alone, orbiting, view) > 0.005, "no orbiting model shows")
        desk.click(window.client.x + ORBITER_BOX[0], window.client.y + ORBITER_BOX[1])
        time.sleep(1.0)
        check(changed_share(desk, alone, s.shot(desk, "orbiter-gone", key=False), view) < 0.02, "the orbiter stays")
    with s.step("the controls button's menu: wireframe, the render modes, the controls collapsed"):
        solid = s.shot(desk, "before-wireframe", key=False)
        menu = hold_icon(desk, window, CONTROLS_ICON)
        s.shot(desk, "controls-menu", key=False)
        choose_menu_row(desk, menu, CONTROLS_MENU, 4)  # View As Wireframe
        wire = s.shot(desk, "wireframe")
        check(changed_share(desk, solid, wire, view) > 0.02, "the wireframe does not show")
        choose_menu_row(desk, hold_icon(desk, window, CONTROLS_ICON), CONTROLS_MENU, 4)
        width = window_named(desk, "Visualizer").client.width
        choose_menu_row(desk, hold_icon(desk, window, CONTROLS_ICON), CONTROLS_MENU, 2)  # Show Render Modes
        modes = window_named(desk, "Visualizer")
        print(f"    render modes: {width} -> {modes.client.width} wide", flush=True)
        check(modes.client.width > width, "the render modes do not show")
        # The wider window may have been moved to stay on the screen.
        view = Rect(modes.client.x, modes.client.y, 640, 480)
        solid = s.shot(desk, "render-modes")
        desk.click(modes.client.x + RENDER_MODES[0], modes.client.y + RENDER_MODES[1] + 4 * 22)  # Earth
        time.sleep(1.0)
        earth = s.shot(desk, "render-mode-earth")
        check(changed_share(desk, solid, earth, view) > 0.05, "the Earth render mode does not show")
        desk.click(modes.client.x + RENDER_MODES[0], modes.client.y + RENDER_MODES[1])  # Package
        time.sleep(1.0)
        check(changed_share(desk, solid, s.shot(desk, "render-mode-package", key=False), view) < 0.02,
              "the package does not come back")
        window = modes
        choose_menu_row(desk, hold_icon(desk, window, CONTROLS_ICON), CONTROLS_MENU, 1)  # Show Visualizer Controls
        collapsed = window_named(desk, "Visualizer")
        s.shot(desk, "controls-collapsed")
        print(f"    collapsed: {collapsed.client.width} x {collapsed.client.height}", flush=True)
        check(collapsed.client.height < modes.client.height, "the controls do not collapse")
        choose_menu_row(desk, hold_icon(desk, window, CONTROLS_ICON), CONTROLS_MENU, 1)
        choose_menu_row(desk, hold_icon(desk, window, CONTROLS_ICON), CONTROLS_MENU, 2)
        shown = window_named(desk, "Visualizer")
        check((shown.client.width, shown.client.height) == (width, modes.client.height), "the panes do not come back")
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


@scenario("visualizer-round-models")
def visualizer_round_models(s):
    """Artwork wraps round the turned models as it lies on the page, not mirrored: a narrow
    panel left of a wide one on the page stays left of it on the cylinder and the cone."""
    desk = s.login()
    with s.step("a page with a narrow panel left of a wide one, shown in the visualizer"):
        program, doc = start_document(s, desk)
        # Where the round models, turned as the visualizer first shows them, face the
        # viewer: from the page's middle to three quarters across it.
        for left, right in ((622, 652), (683, 775)):
            s.choose_tool(desk, "rectangle")
            desk.drag((doc.client.x + left, doc.client.y + 300), (doc.client.x + right, doc.client.y + 420))
            time.sleep(0.5)
        desk.click(doc.client.x + 1100, doc.client.y + 650)
        time.sleep(1.0)
        s.shot(desk, "panels-on-page")
        bar = s.toolbar(desk)
        desk.click(bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
        window = window_named(desk, "Visualizer")
        view = Rect(window.client.x, window.client.y, 640, 480)
        time.sleep(2.0)

    def thumb(row):
        return (round(view.x + MODEL_SLIDER[0] + MODEL_STEP * (row - 1)), view.y + MODEL_SLIDER[1])

    def runs_of_artwork(shot):
        """The runs of columns of the model's body that show the artwork, left to right."""
        rows = desk.pixels(shot, Rect(view.x, view.y + 120, view.width, 220))
        inked = [sum(1 for row in rows if colourful(row[x])) > 3 for x in range(view.width)]
        runs, start = [], None
        for x, on in enumerate(inked + [False]):
            if on and start is None:
                start = x
            elif not on and start is not None:
                runs.append((start, x - start))
                start = None
        return runs

    cylinder = MODEL_ROWS["Cylinder"]
    for name, row, was in (("cylinder", cylinder, 1), ("cone", cylinder + 1, cylinder)):
        with s.step(f"on the {name} the narrow panel stays left of the wide one"):
            desk.drag(thumb(was), thumb(row), steps=10)
            time.sleep(2.0)
            runs = runs_of_artwork(s.shot(desk, f"panels-on-{name}"))
            print(f"    {name}: runs of artwork {runs}", flush=True)
            check(len(runs) == 2, f"the {name} does not show the two panels apart: {runs}")
            check(runs[0][1] < runs[1][1], f"the {name} shows the artwork mirrored: {runs}")
    with s.step("Quit, Don't Save: the program ends"):
        s.quit_without_saving(desk, program)
