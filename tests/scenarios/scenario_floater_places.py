"""Scenarios of where the floating windows stand: the media browser first opens below the
document's title and menu bar, wholly on the screen, and a browser left hanging over the
screen's corner comes back wholly onto it when it is shown again; the preference that
runs Document Setup after start-up sets up the untitled document a start shows, never the
document named on the command line."""

import os
import shutil
import time

from harness import check, scenario, wait_until
from scenario_document_setup import DOCUMENT_SETUP_ITEM, SETUP_CANCEL, SETUP_OK
from scenario_files import FILE_ITEMS, choose_file_item
from scenario_styling import window_named

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "scenarios", "shadows.zqdx")
# The toolbar's Media button, from the toolbar's client corner.
MEDIA_BUTTON = (26, 25)
# Document Setup's "Show this dialog at start-up" check box, in the dialog's content.
SHOW_AT_STARTUP_BOX = (30, 419)


def shown(desk, name):
    return [w for w in desk.windows() if w.name == name]


def check_wholly_on_screen(desk, window):
    f = window.frame
    check(f.x >= -2 and f.y >= 0 and f.right <= desk.width + 2 and f.bottom <= desk.height + 2,
          f"{window} lies wholly inside the {desk.width}x{desk.height} screen")


@scenario("floater-places")
def floater_places(s):
    desk = s.login()
    program = s.start(desk)
    doc = s.wait_ready(desk)
    bar = s.toolbar(desk)
    check(bar, "the toolbar is shown")

    def toggle_media():
        desk.click(bar.client.x + MEDIA_BUTTON[0], bar.client.y + MEDIA_BUTTON[1])
        time.sleep(1.0)

    with s.step("the document is moved down the screen, its menu bar lower than the browsers open"):
        desk.run("xdotool", "windowsize", str(doc.wid), "1100", "520", "windowmove", str(doc.wid), "120", "230")
        doc = wait_until(lambda: (lambda d: d[0] if d and d[0].client.y > 200 else None)(s.documents(desk)), 5,
                         "the document moves down")
        time.sleep(0.5)
    with s.step("the toolbar's Media button opens the browser below the document's menu bar, on the screen"):
        toggle_media()
        media = window_named(desk, "Media Browser")
        time.sleep(1.0)
        s.shot(desk, "media-first-place")
        print(f"    media browser {media.frame}, document {doc.client}", flush=True)
        check_wholly_on_screen(desk, media)
        s.check_below_toolbar(desk, media)
        s.check_menu_titles_uncovered(desk, doc)
    with s.step("left hanging over the screen's bottom-right corner, it comes back wholly onto the screen"):
        desk.run("xdotool", "windowmove", str(media.wid), "1150", "720")
        wait_until(lambda: (lambda m: m if m and m[0].frame.x > 1000 else None)(shown(desk, "Media Browser")), 5,
                   "the browser moves to the corner")
        s.shot(desk, "media-in-the-corner", key=False)
        toggle_media()
        wait_until(lambda: not shown(desk, "Media Browser"), 5, "the browser hides")
        toggle_media()
        media = window_named(desk, "Media Browser")
        time.sleep(1.0)
        s.shot(desk, "media-back-on-screen")
        print(f"    media browser {media.frame}", flush=True)
        check_wholly_on_screen(desk, media)
        check(media.frame.x > 400, f"it comes back near where it was left, not to a fixed place: {media.frame}")
        toggle_media()
    with s.step("Styles > Style Browser left over the corner comes back wholly onto the screen too"):
        s.open_menu(desk, doc, "Styles")
        desk.key("Down", "Return")
        browser = window_named(desk, "Style Browser")
        time.sleep(1.0)
        check_wholly_on_screen(desk, browser)
        desk.run("xdotool", "windowmove", str(browser.wid), "1100", "700")
        wait_until(lambda: (lambda b: b if b and b[0].frame.x > 1000 else None)(shown(desk, "Style Browser")), 5,
                   "the browser moves to the corner")
        s.open_menu(desk, doc, "Styles")
        desk.key("Down", "Return")
        wait_until(lambda: not shown(desk, "Style Browser"), 5, "the browser hides")
        s.open_menu(desk, doc, "Styles")
        desk.key("Down", "Return")
        browser = window_named(desk, "Style Browser")
        time.sleep(1.0)
        s.shot(desk, "style-browser-back-on-screen")
        check_wholly_on_screen(desk, browser)
    with s.step("the program is still running"):
        check(program.running(), "the program runs")


@scenario("setup-after-start")
def setup_after_start(s):
    desk = s.login()
    carton = os.path.join(desk.home, "Carton.zqdx")
    shutil.copytree(FIXTURE, carton)
    with s.step("Document Setup's \"Show this dialog at start-up\" is ticked, and the program quits"):
        program = s.start(desk)
        doc = s.wait_ready(desk)
        FILE_ITEMS.setdefault("Document Setup...", DOCUMENT_SETUP_ITEM)
        choose_file_item(s, desk, doc, "Document Setup...")
        dialog = window_named(desk, "Document Setup")
        time.sleep(0.8)
        desk.click(dialog.client.x + SHOW_AT_STARTUP_BOX[0], dialog.client.y + SHOW_AT_STARTUP_BOX[1])
        time.sleep(0.5)
        s.shot(desk, "show-at-startup-ticked")
        desk.click(dialog.client.x + SETUP_OK[0], dialog.client.y + SETUP_OK[1])
        wait_until(lambda: not shown(desk, "Document Setup"), 10, "the setup closes")
        time.sleep(0.5)
        # The setup accepted may count as a change to the untitled document: its question
        # is answered Don't Save.
        desk.key("ctrl+q")
        deadline = time.time() + 10
        while program.running() and time.time() < deadline:
            if [w for w in desk.windows() if w.is_dialog]:
                time.sleep(0.5)
                desk.key("Tab", "space")  # Don't Save
                break
            time.sleep(0.2)
        check(program.wait_exit(10) == 0, "the program ended")
    with s.step("`lettrovane Carton.zqdx` opens the carton alone, and no Document Setup runs on a hidden document"):
        program = s.start(desk, carton, name="lettrovane-named")
        s.wait_ready(desk, settle=2.0)
        time.sleep(2.0)
        s.shot(desk, "named-no-setup")
        names = [d.name for d in s.documents(desk)]
        print(f"    documents: {names}, windows: {[w.name for w in desk.windows()]}", flush=True)
        check(len(names) == 1 and names[0].startswith("Carton"), f"the documents shown are {names}")
        check(not shown(desk, "Document Setup"), "no Document Setup is shown")
        check(program.running(), "the program runs")
        s.quit_and_check(desk, program)
    with s.step("a start naming nothing runs Document Setup on the untitled document it shows"):
        program = s.start(desk, name="lettrovane-plain")
        s.wait_document(desk)
        dialog = window_named(desk, "Document Setup")
        time.sleep(1.0)
        s.shot(desk, "plain-start-setup")
        names = [d.name for d in s.documents(desk)]
        check(len(names) == 1 and names[0].startswith("Untitled-1"), f"the documents shown are {names}")
        desk.click(dialog.client.x + SETUP_CANCEL[0], dialog.client.y + SETUP_CANCEL[1])
        wait_until(lambda: not shown(desk, "Document Setup"), 10, "the setup closes")
        s.quit_and_check(desk, program)
