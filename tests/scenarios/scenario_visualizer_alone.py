"""Scenario of the visualizer with no document open: the program's menu bar alone in its
own window, the toolbar's Visualizer button shows the visualizer below it, fitted to the
screen, with its controls out of use and a word of why; a new document brings them back
to life."""

import time

from harness import Rect, check, scenario, wait_until
from scenario_files import start_document
from scenario_styling import window_named
from scenario_visualizer import VISUALIZER_BUTTON, changed_share

# The panel of controls below the view is 190 pixels high, at the foot of the window's
# content; relative to it: the "Zoom" label at its first row, the Spin check box beside
# it, and the note laid over it while no document is open.
PANEL_HEIGHT = 190
ZOOM_LABEL = Rect(10, 10, 60, 16)
SPIN_BOX = (277, 20)
NOTE = Rect(150, 88, 340, 16)


def panel_area(window, area):
    top = window.client.bottom - PANEL_HEIGHT
    return Rect(window.client.x + area.x, top + area.y, area.width, area.height)


def darkest(desk, shot, window, area):
    return min(sum(p) // 3 for row in desk.pixels(shot, panel_area(window, area)) for p in row)


@scenario("visualizer-alone")
def visualizer_alone(s):
    desk = s.login()
    with s.step("the last document closed, the menu bar stands alone"):
        program, doc = start_document(s, desk)
        desk.key("ctrl+w")
        time.sleep(1.5)
        wait_until(lambda: not s.documents(desk), 8, "no document is left")
        main = wait_until(lambda: [w for w in desk.windows() if w.name == "Lettrovane" and not w.is_dialog
                                   and not w.is_floating], 8, "the menu bar's window is shown")[0]
        s.shot(desk, "menu-bar-alone", key=False)
    with s.step("the Visualizer button shows the visualizer below the menu bar, its controls veiled with a word of why"):
        bar = s.toolbar(desk)
        desk.click(bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
        window = window_named(desk, "Visualizer")
        time.sleep(2.0)
        alone = s.shot(desk, "visualizer-alone")
        label, note = darkest(desk, alone, window, ZOOM_LABEL), darkest(desk, alone, window, NOTE)
        print(f"    menu bar {main.frame}, visualizer {window.frame}; darkest label {label}, note {note}", flush=True)
        check(window.frame.y >= main.frame.bottom, f"the visualizer {window.frame} covers the menu bar {main.frame}")
        check(window.frame.bottom <= desk.height + 2, f"the visualizer {window.frame} reaches past the screen")
        check(label > 120, "the controls look live with no document to show")
        check(note < 80, "no note says why the controls are out of use")
    with s.step("with no document a drag in the view still turns the model: the window takes its presses"):
        view = Rect(window.client.x, window.client.y, 640, window.client.height - PANEL_HEIGHT)
        desk.drag((view.x + 250, view.y + 240), (view.x + 310, view.y + 248), steps=8)
        time.sleep(1.0)
        turned = s.shot(desk, "turned-alone")
        share = changed_share(desk, alone, turned, view)
        print(f"    drag: {share:.3f} of the view changed", flush=True)
        check(share > 0.02, "the drag in the view did not turn the model")
    with s.step("File > New: the visualizer's controls come back and the Spin box turns the model"):
        desk.key("ctrl+n")
        s.wait_dialog(desk)
        time.sleep(0.5)
        desk.key("Return")
        s.wait_document(desk)
        time.sleep(2.0)
        window = window_named(desk, "Visualizer")
        live = s.shot(desk, "visualizer-with-document")
        check(darkest(desk, live, window, ZOOM_LABEL) < 80, "the controls stay veiled with a document open")
        spin = panel_area(window, Rect(SPIN_BOX[0], SPIN_BOX[1], 1, 1))
        desk.click(spin.x, spin.y)
        time.sleep(0.5)
        view = Rect(window.client.x, window.client.y, 640, window.client.height - PANEL_HEIGHT)
        a = s.shot(desk, "spinning-1", key=False)
        # The page seen edge on shows little: the most that four moments over two seconds change.
        share = 0.0
        for k in range(4):
            time.sleep(0.5)
            share = max(share, changed_share(desk, a, s.shot(desk, f"spinning-{k + 2}", key=k == 1), view))
        print(f"    spin: {share:.3f} of the view changed within two seconds", flush=True)
        check(share > 0.01, "the Spin box does not turn the model")
    with s.step("the document closed again (untouched, without asking), the controls are veiled again"):
        desk.key("ctrl+w")
        wait_until(lambda: not s.documents(desk), 8, "no document is left")
        time.sleep(1.5)
        window = window_named(desk, "Visualizer")
        closed = s.shot(desk, "visualizer-document-closed")
        check(darkest(desk, closed, window, ZOOM_LABEL) > 120, "the controls look live again with no document")
        check(darkest(desk, closed, window, NOTE) < 80, "the note does not come back")
    with s.step("Quit: the program ends"):
        s.quit_and_check(desk, program, "ctrl+q")
    s.check_left_clean()
