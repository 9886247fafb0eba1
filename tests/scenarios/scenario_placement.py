"""Scenarios of placing PostScript from outside: Ghostscript draws it beside the event loop,
the program keeps answering, and the user's cancel stops a file that never ends."""

import os
import subprocess
import time

from harness import MENU_BAR_HEIGHT, Rect, check, scenario, wait_until
from scenario_print import ocr, text_of

# An EPS that never ends, and a good one: a red block of 120 x 90 points.
FOREVER_EPS = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 40\n{ } loop\n"
GOOD_EPS = ("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 120 90\n"
            "1 0 0 setrgbcolor 0 0 120 90 rectfill\nshowpage\n")
# The Placing dialog's Cancel button, from the top-left corner of the dialog's content.
CANCEL_BUTTON = (300, 66)


def ghostscripts(program):
    """The program's children that are Ghostscript."""
    found = []
    for pid in program.left_behind():
        try:
            with open(f"/proc/{pid}/comm") as comm:
                if comm.read().strip() == "gs":
                    found.append(pid)
        except OSError:
            pass
    return found


def placing_dialogs(desk):
    return [w for w in desk.windows() if w.is_dialog and w.name.startswith("Placing")]


def import_file(s, desk, name):
    """File > Import (Ctrl+I), the file's name typed into the dialog, Return."""
    wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 20, "no dialog is left open")
    desk.key("ctrl+i")
    s.wait_dialog(desk)
    time.sleep(0.6)
    desk.run("xdotool", "type", "--delay", "40", name)
    time.sleep(0.3)
    desk.key("Return")


def red_pixels(desk, shot, area):
    return sum(1 for row in desk.pixels(shot, area) for (r, g, b) in row if r > 200 and g < 60 and b < 60)


@scenario("placement-cancel")
def placement_cancel(s):
    desk = s.login()
    with open(os.path.join(desk.home, "Forever.eps"), "w") as f:
        f.write(FOREVER_EPS)
    with open(os.path.join(desk.home, "Block.eps"), "w") as f:
        f.write(GOOD_EPS)
    program = s.start(desk)
    doc = s.wait_ready(desk)
    page = Rect(doc.client.x, doc.client.y + MENU_BAR_HEIGHT, doc.client.width - 20, doc.client.height - 40)
    before = s.shot(desk, "before-placing", key=False)

    with s.step("importing an EPS that never ends: the Placing dialog shows while Ghostscript works"):
        import_file(s, desk, "Forever.eps")
        dialog = wait_until(lambda: placing_dialogs(desk), 10, "the Placing dialog shows")[0]
        check(ghostscripts(program), "Ghostscript runs as the program's child")
        time.sleep(0.3)
        s.shot(desk, "placing-forever")
    with s.step("the program answers meanwhile: the File menu opens and closes"):
        desk.click(doc.client.x + 99, doc.client.y + MENU_BAR_HEIGHT // 2)
        wait_until(desk.popups, 3, "the File menu opens while Ghostscript works")
        s.shot(desk, "menu-while-placing")
        # A click beside the menu closes it without choosing anything.
        desk.click(doc.client.x + doc.client.width // 2, doc.client.y + doc.client.height // 2)
        wait_until(lambda: not desk.popups(), 3, "the menu closes")
        check(placing_dialogs(desk), "the Placing dialog is still up")
    with s.step("Ctrl+period stops Ghostscript within a second and places nothing"):
        started = time.monotonic()
        desk.key("ctrl+period")
        wait_until(lambda: not placing_dialogs(desk), 3, "the Placing dialog goes")
        wait_until(lambda: not ghostscripts(program), 3, "Ghostscript has ended")
        took = time.monotonic() - started
        check(took < 1.5, f"stopped {took:.2f} s after the key")
        time.sleep(0.5)
        check(not [w for w in desk.windows() if w.is_dialog], "no alert follows a cancel")
        after = s.shot(desk, "cancelled")
        check(red_pixels(desk, after, page) == 0, "nothing was placed")
        check(desk.pixels(before, page) == desk.pixels(after, page), "the page is as it was before the import")
    with s.step("the Placing dialog's Cancel button stops it too"):
        import_file(s, desk, "Forever.eps")
        dialog = wait_until(lambda: placing_dialogs(desk), 10, "the Placing dialog shows again")[0]
        time.sleep(0.3)
        desk.click(dialog.client.x + CANCEL_BUTTON[0], dialog.client.y + CANCEL_BUTTON[1])
        wait_until(lambda: not placing_dialogs(desk), 3, "the Placing dialog goes at the click")
        wait_until(lambda: not ghostscripts(program), 3, "Ghostscript has ended")
        time.sleep(0.5)
        check(red_pixels(desk, s.shot(desk, "cancel-button", key=False), page) == 0, "nothing was placed")
    with s.step("a good EPS is placed and shows"):
        import_file(s, desk, "Block.eps")
        # The block goes at the page's top-left corner, which the window shows from
        # the page's top edge down when it opens scrolled: a band of it at least.
        shown = wait_until(lambda: (lambda shot: shot if red_pixels(desk, shot, page) > 1000 else None)(
            s.shot(desk, "placed-probe", key=False)), 15, "the red block shows on the page")
        s.shot(desk, "placed")
        check(not [w for w in desk.windows() if w.is_dialog], "no alert")
    with s.step("a PNG cut short is refused: the alert says the file could not be imported, and nothing more is placed"):
        subprocess.run(["convert", "-size", "300x200", "gradient:red-blue", os.path.join(desk.home, "whole.png")], check=True)
        with open(os.path.join(desk.home, "whole.png"), "rb") as f:
            data = f.read()
        with open(os.path.join(desk.home, "Cut.png"), "wb") as f:
            f.write(data[:len(data) // 3])
        before = s.shot(desk, "before-damaged-png", key=False)
        import_file(s, desk, "Cut.png")
        alert = wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.name == "Lettrovane"], 10,
                           "an alert is shown")[0]
        time.sleep(0.5)
        words = text_of(ocr(desk, s.shot(desk, "damaged-png-refused"), alert.client, scale=2))
        check("could not be imported" in words and "damaged" in words, f"the alert says why: {words!r}")
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the alert closes")
        time.sleep(0.5)
        check(desk.pixels(before, page) == desk.pixels(s.shot(desk, "after-damaged-png", key=False), page),
              "the page is as it was before the import")
    with s.step("quitting asks about the placed block; Don't Save ends the program"):
        desk.key("ctrl+q")
        s.wait_dialog(desk)
        time.sleep(0.5)
        desk.key("Tab", "space")
        check(program.wait_exit(10) == 0, "the program ended")
    with s.step("nothing is left behind"):
        s.check_left_clean(expected=["/Cut.png could not be opened"])
