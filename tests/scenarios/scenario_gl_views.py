"""Scenarios of the GL views a designer and a developer reach: the fill-type popup's live
GL preview of the distorted picture (chosen from the swatch grid, turned with a drag, laid
round the centre by the Radial mapping), and the View menu's Developer submenu with the
texture-range window, the renderer descriptions, the spinning capture test, the bulge
demonstration and the model viewer."""

import time

from harness import Rect, check, scenario, wait_until
from scenario_files import start_document
from scenario_styling import window_named

# The workshop's fill-kind button (main page, fill element), which opens the fill-type popup.
FILL_KIND_BUTTON = (254, 373)
# In the fill-type popup's content: a picture cell of the swatch grid (row 1, column 2:
# the fill library's eighth picture), the GL preview below the well, and the Radial
# mapping's button (the fourth of the buttons beside the preview).
PICTURE_CELL = (97, 88)
PREVIEW = Rect(20, 458, 128, 128)
RADIAL_BUTTON = (168, 458 + 30 + 22 * 3 + 9)


def colours(desk, shot, rect):
    return {(p[0] >> 4, p[1] >> 4, p[2] >> 4) for row in desk.pixels(shot, rect) for p in row}


def changed(desk, a, b, rect):
    """The share of the rectangle's pixels that differ by more than 40 in a channel."""
    pa, pb = desk.pixels(a, rect), desk.pixels(b, rect)
    pairs = [(p, q) for ra, rb in zip(pa, pb) for p, q in zip(ra, rb)]
    return sum(1 for p, q in pairs if max(abs(x - y) for x, y in zip(p, q)) > 40) / max(1, len(pairs))


def developer_item(s, desk, doc, downs):
    """Chooses an item of the View menu's Developer submenu (its last item)."""
    s.open_menu(desk, doc, "View")
    desk.key("Up")
    time.sleep(0.3)
    desk.key("Right")
    time.sleep(0.5)
    desk.key(*(["Down"] * downs), "Return")
    time.sleep(1.0)


@scenario("gl-views")
def gl_views(s):
    desk = s.login()
    with s.step("the fill-type popup shows a GL preview of the fill below its well"):
        program, doc = start_document(s, desk)
        s.press_toolbar(desk, "workshop")
        workshop = window_named(desk, "Style Workshop").client
        time.sleep(0.8)
        desk.click(workshop.x + FILL_KIND_BUTTON[0], workshop.y + FILL_KIND_BUTTON[1])
        popup = window_named(desk, "Fill Type").client
        time.sleep(0.8)
        s.shot(desk, "popup")
    with s.step("a picture chosen in the swatch grid shows in the preview"):
        desk.click(popup.x + PICTURE_CELL[0], popup.y + PICTURE_CELL[1])
        time.sleep(1.0)
        picked = s.shot(desk, "picture-preview")
        preview = Rect(popup.x + PREVIEW.x, popup.y + PREVIEW.y, PREVIEW.width, PREVIEW.height)
        found = colours(desk, picked, preview)
        print(f"    the preview shows {len(found)} colours", flush=True)
        check(len(found) > 12, f"the preview shows no picture ({len(found)} colours)")
    with s.step("a drag across the preview turns the picture with the trackball"):
        y = preview.y + preview.height // 2
        desk.drag((preview.x + 20, y), (preview.x + preview.width - 30, y), steps=12)
        time.sleep(1.0)
        turned = s.shot(desk, "turned-preview")
        share = changed(desk, picked, turned, preview)
        print(f"    {share:.0%} of the preview changed", flush=True)
        check(share > 0.15, f"the drag did not turn the preview ({share:.0%} changed)")
    with s.step("the Radial mapping lays the picture round the preview's centre"):
        desk.click(popup.x + RADIAL_BUTTON[0], popup.y + RADIAL_BUTTON[1])
        time.sleep(1.0)
        check([w for w in desk.windows() if w.name == "Fill Type"], "the fill-type popup stays open")
        radial = s.shot(desk, "radial-preview")
        share = changed(desk, turned, radial, preview)
        print(f"    {share:.0%} of the preview changed", flush=True)
        check(share > 0.15, f"the Radial mapping did not change the preview ({share:.0%} changed)")
        # The popup's close box, then the workshop's.
        desk.click(popup.right - 11, popup.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Fill Type"], 5, "the popup closes")
        desk.click(workshop.right - 11, workshop.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Style Workshop"], 5, "the workshop closes")
    with s.step("View > Developer > Texture-Range Window shows the window with its GL view and picture grid"):
        developer_item(s, desk, doc, 0)
        window = window_named(desk, "TextureRange_2_ViewWindow").client
        time.sleep(1.5)
        shot = s.shot(desk, "texture-range-window")
        view = Rect(window.x + 32, window.y + 17, 246, 246)
        found = colours(desk, shot, view)
        grid = colours(desk, shot, Rect(window.x + 320, window.y + 28 + 12, 288, 144))
        print(f"    the view shows {len(found)} colours, the grid {len(grid)}", flush=True)
        check(len(found) > 12, f"the texture-range view shows no picture ({len(found)} colours)")
        check(len(grid) > 12, f"the picture grid is empty ({len(grid)} colours)")
        # The document's style fills with a plain colour: the turn has no arrows then.
        arrows = colours(desk, shot, Rect(window.x + 248, window.y + 28 + 272, 15, 22))
        check(len(arrows) <= 2, f"the turn's arrows show for a plain fill ({len(arrows)} colours)")
        desk.click(window.x + 320 + 36 * 6 + 18, window.y + 28 + 12 + 36 * 2 + 18)
        time.sleep(1.0)
        chosen = s.shot(desk, "texture-range-chosen")
        share = changed(desk, shot, chosen, view)
        print(f"    a picture chosen in the grid changed {share:.0%} of the view", flush=True)
        check(share > 0.15, "the view does not show the picture chosen in the grid")
    with s.step("the pattern grid shows the patterns and the tile scale slider tiles the view"):
        # The window's content starts below its menu bar.
        top = window.y + 28
        patterns = Rect(window.x + 320, top + 156, 288, 96)
        pixels = [p for row in desk.pixels(chosen, patterns) for p in row]
        dark = sum(1 for p in pixels if max(p) < 100)
        print(f"    {dark} of {len(pixels)} pattern grid pixels dark", flush=True)
        check(len(pixels) * 0.2 < dark < len(pixels) * 0.8, f"the pattern grid shows no patterns ({dark} dark)")
        desk.click(window.x + 320 + 12 * 5 + 6, top + 156 + 12 * 2 + 6)
        time.sleep(0.5)
        # The scale slider's thumb (100 % of 10 to 800) dragged to its far end.
        y = top + 264 + 2 * 26 + 8
        desk.drag((window.x + 416, y), (window.x + 606, y), steps=10)
        time.sleep(1.5)
        tiled = s.shot(desk, "texture-range-tiled")
        share = changed(desk, chosen, tiled, view)
        print(f"    the scale slider changed {share:.0%} of the view", flush=True)
        check(share > 0.15, f"the tile scale slider does not change the view ({share:.0%} changed)")
        desk.click(window.right - 11, window.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "TextureRange_2_ViewWindow"], 5,
                   "closing the window hides it")
        check(program.running(), "the program ended when the texture-range window was closed")
    with s.step("View > Developer > Renderer Descriptions lists the GL renderer"):
        developer_item(s, desk, doc, 3)
        window = window_named(desk, "Renderer Descriptions").client
        time.sleep(1.0)
        shot = s.shot(desk, "renderer-descriptions")
        ink = sum(1 for row in desk.pixels(shot, Rect(window.x, window.y, 300, 300)) for p in row if max(p) < 100)
        print(f"    {ink} dark pixels of text", flush=True)
        check(ink > 500, "the renderer descriptions show no text")
        desk.click(window.right - 11, window.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Renderer Descriptions"], 5,
                   "the close box closes the renderer descriptions")
        # Closed, the window comes back at the next choice of the item.
        developer_item(s, desk, doc, 3)
        window = window_named(desk, "Renderer Descriptions").client
        desk.click(window.right - 11, window.y - 11)
        time.sleep(0.5)
    with s.step("View > Developer > OpenGL Capture Test spins a four-coloured quad until clicked"):
        developer_item(s, desk, doc, 1)
        window = window_named(desk, "OpenGL Capture Test").client
        time.sleep(1.0)
        first = s.shot(desk, "capture-test")
        area = Rect(window.x + 156, window.y + 156, 200, 200)
        found = colours(desk, first, area)
        time.sleep(1.0)
        later = s.shot(desk, "capture-test-later", key=False)
        share = changed(desk, first, later, Rect(window.x, window.y, 512, 512))
        print(f"    {len(found)} colours in the quad; {share:.0%} changed in a second", flush=True)
        check(len(found) > 20, "the capture shows no shaded quad")
        check(share > 0.02, "the quad does not spin")
        desk.click(window.x + 256, window.y + 256)
        time.sleep(0.5)
        desk.click(window.right - 11, window.y - 11)
        time.sleep(0.5)
    with s.step("View > Developer > Bulge Demonstration animates a textured bulge until its window is closed"):
        # Keyboard travel over the submenu passes its separator: Bulge Demonstration is five down.
        developer_item(s, desk, doc, 5)
        window = window_named(desk, "Bulge Demonstration").client
        time.sleep(1.0)
        first = s.shot(desk, "bulge-demonstration")
        area = Rect(window.x + 56, window.y + 56, 400, 400)
        found = colours(desk, first, area)
        # The radius swings through its range in under a second: of a few shots a fraction
        # of a second apart, one at least catches the bulge elsewhere.
        share = 0
        for i in range(6):
            time.sleep(0.23)
            later = s.shot(desk, "bulge-demonstration-later", key=False)
            share = max(share, changed(desk, first, later, area))
        print(f"    {len(found)} colours in the mesh; up to {share:.0%} changed", flush=True)
        check(len(found) > 20, "the demonstration shows no textured mesh")
        check(share > 0.02, "the bulge does not move")
        desk.click(window.right - 11, window.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Bulge Demonstration"], 5,
                   "closing the window ends the demonstration")
        check(program.running(), "the program ended when the demonstration was closed")
        time.sleep(1.0)
        gone = s.shot(desk, "bulge-closed")
        left = changed(desk, first, gone, area)
        print(f"    {left:.0%} of the mesh's place changed once it closed", flush=True)
        check(left > 0.5, "the closed window's picture stays on the screen")
    with s.step("View > Developer > Model Viewer shows the first packaging model lit, until its window is closed"):
        developer_item(s, desk, doc, 6)
        window = window_named(desk, "Model Viewer").client
        time.sleep(1.0)
        shot = s.shot(desk, "model-viewer")
        area = Rect(window.x, window.y + 30, 500, 470)
        found = colours(desk, shot, area)
        print(f"    {len(found)} colours in the view", flush=True)
        check(len(found) > 12, "the viewer shows no lit model")
    with s.step("keys typed into the Model Viewer turn the model, and Escape closes it alone"):
        desk.key(*(["8"] * 6))
        time.sleep(1.0)
        turned = s.shot(desk, "model-viewer-turned")
        share = changed(desk, shot, turned, area)
        print(f"    six presses of 8 changed {share:.0%} of the view", flush=True)
        check(share > 0.05, f"the keys did not turn the model ({share:.0%} changed)")
        desk.key("Escape")
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Model Viewer"], 5,
                   "Escape ends the viewer")
        check(program.running(), "the program ended with the viewer")
    with s.step("Quit: the program ends"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
