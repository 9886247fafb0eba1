"""Scenario of the visualizer's controls that reach into the document and the scene: the
box button's Cereal Box making a page document a fold-up box (and Edit > Undo giving the
page back), the model's colour well through the colour panel, and backdrop A's projection
kind and trackball."""

import time

from harness import Rect, check, scenario, wait_until
from scenario_files import start_document
from scenario_styling import window_named
from scenario_visualizer import (BACKDROP_A_POPUP, BOX_ICON, SIDE, VISUALIZER_BUTTON, caption, changed_share,
                                 choose_menu_row, choose_popup_item, hold_icon)

# The model's colour well and backdrop A's trackball in the surroundings' pane (relative to
# the window's content), and backdrop A's projection popup below its list.
MODEL_COLOUR_WELL = (SIDE + 8 + 62 + 20, 10 + 26 * 23 + 10)
BACKDROP_A_BALL = Rect(SIDE + 240, 10, 46, 46)
BACKDROP_A_PROJECTION = (SIDE + 44, 46)
# The colour panel's first basic colours (relative to its content): a red and a blue.
PANEL_SWATCH = (20, 34)


def undo(s, desk, doc):
    """Edit > Undo, the Edit menu's first item (highlighted as the menu opens)."""
    s.open_menu(desk, doc, "Edit")
    s.shot(desk, "edit-menu", key=False)
    desk.key("Return")
    wait_until(lambda: not desk.popups(), 5, "the menu closes")
    time.sleep(1.5)


def toggle_visualizer(desk, bar, shown=True):
    """The toolbar's Visualizer button shows the visualizer (answered) or hides it."""
    desk.click(bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
    if not shown:
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Visualizer"], 10, "the visualizer hides")
        time.sleep(1.0)
        return None
    window = window_named(desk, "Visualizer")
    time.sleep(2.0)
    return window


@scenario("visualizer-controls")
def visualizer_controls(s):
    desk = s.login()
    with s.step("a page document with a rectangle, shown in the visualizer"):
        program, doc = start_document(s, desk)
        s.choose_tool(desk, "rectangle")
        desk.drag((doc.client.x + 150, doc.client.y + 160), (doc.client.x + 350, doc.client.y + 320))
        time.sleep(1.0)
        page = Rect(doc.client.x, doc.client.y + 60, doc.client.width, doc.client.height - 80)
        plain = s.shot(desk, "page-document")
        bar = s.toolbar(desk)
        window = toggle_visualizer(desk, bar)
        view = Rect(window.client.x, window.client.y, 640, 480)
    with s.step("the box button's Cereal Box makes the document a fold-up box"):
        menu = hold_icon(desk, window, BOX_ICON)
        s.shot(desk, "box-menu", key=False)
        choose_menu_row(desk, menu, "nnnn", 2)
        time.sleep(1.5)
        s.shot(desk, "cereal-box")
        words = caption(s, desk, window, "cereal-box-caption")
        print(f"    caption: {words!r}", flush=True)
        check("Cereal" in words, f"the cereal box is captioned {words!r}")
        toggle_visualizer(desk, bar, False)
        boxed = s.shot(desk, "cereal-box-document")
        share = changed_share(desk, plain, boxed, page)
        print(f"    document: {share:.3f} of the page changed", flush=True)
        check(share > 0.05, "the document does not become a fold-up box")
    with s.step("Edit > Undo gives the page document back in one step"):
        undo(s, desk, doc)
        # The visualizer, a floating window, comes back with its document's window.
        if [w for w in desk.windows() if w.name == "Visualizer"]:
            toggle_visualizer(desk, bar, False)
        undone = s.shot(desk, "box-undone")
        share = changed_share(desk, plain, undone, page)
        print(f"    undone: {share:.3f} of the page differs from before", flush=True)
        check(share < 0.02, "Undo does not give the page back")
        window = toggle_visualizer(desk, bar)
    with s.step("the model's colour well opens the colour panel; its colour goes on the model"):
        before = s.shot(desk, "before-colour", key=False)
        desk.click(window.client.x + MODEL_COLOUR_WELL[0], window.client.y + MODEL_COLOUR_WELL[1])
        panel = window_named(desk, "Colours")
        time.sleep(1.0)
        s.shot(desk, "colour-panel")
        desk.click(panel.client.x + PANEL_SWATCH[0], panel.client.y + PANEL_SWATCH[1])
        time.sleep(1.5)
        coloured = s.shot(desk, "model-coloured")
        share = changed_share(desk, before, coloured, view)
        print(f"    colour: {share:.3f} of the view changed", flush=True)
        check(share > 0.01, "the model does not take the well's colour")
    with s.step("backdrop A's panorama takes its projection kind; its trackball turns"):
        choose_popup_item(s, desk, window, BACKDROP_A_POPUP, 3)  # Cathedral Panorama
        s.shot(desk, "panorama")
        ball = Rect(window.client.x + BACKDROP_A_BALL.x, window.client.y + BACKDROP_A_BALL.y, BACKDROP_A_BALL.width,
                    BACKDROP_A_BALL.height)
        still = s.shot(desk, "ball-before", key=False)
        desk.drag((ball.x + 16, ball.y + 23), (ball.x + 34, ball.y + 18), steps=8)
        time.sleep(1.0)
        turned = s.shot(desk, "ball-turned")
        share = changed_share(desk, still, turned, ball)
        print(f"    trackball: {share:.3f} of the ball changed", flush=True)
        check(share > 0.02, "the trackball does not turn")
        choose_popup_item(s, desk, window, BACKDROP_A_PROJECTION, 0, "projection-menu")  # Flat
        s.shot(desk, "projection-flat")
    with s.step("Quit from the menu, Don't Save: the program ends"):
        s.open_menu(desk, doc, "Lettrovane")
        desk.key("Up", "Return")
        s.wait_dialog(desk)
        desk.key("Tab", "space")
        check(program.wait_exit(10) == 0, "the program does not end cleanly")
    s.check_left_clean()
