"""Scenarios of windows and documents: a document named on the command line opens alone,
a reverted document shows its page as an opened one does, the toolbar's palettes keep
clear of the menu bar (a document's, or its own window's with no document open), and
the object palette's opacity box opens its popup on a click."""

import os
import shutil
import time

from harness import MENU_BAR_HEIGHT, MENU_TITLE_BAND, SCROLL_BAR, TOOLBAR_BUTTONS, Rect, check, click_menu_title, scenario, wait_until

# The rulers' thickness along the view's top and left.
RULER = 15

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "scenarios", "shadows.zqdx")


@scenario("named-document")
def named_document(s):
    desk = s.login()
    carton = os.path.join(desk.home, "Carton.zqdx")
    shutil.copytree(FIXTURE, carton)
    with s.step("`lettrovane Carton.zqdx` opens the named document alone, no untitled one beside it"):
        program = s.start(desk, carton)
        doc = s.wait_ready(desk, settle=2.0)
        time.sleep(1.0)
        s.shot(desk, "named-document")
        names = [d.name for d in s.documents(desk)]
        print(f"    documents: {names}", flush=True)
        check(len(names) == 1 and names[0].startswith("Carton"), f"the documents shown are {names}")
        check(program.running(), "the program runs")
    with s.step("the named document is the only one: closed, the menu bar stands alone"):
        desk.key("ctrl+w")
        wait_until(lambda: not s.documents(desk), 8, "no document is left")
        s.quit_and_check(desk, program)
    with s.step("a named file that is not there is told by its alert, which stays until it is "
                "dismissed, and an untitled document is shown instead"):
        program = s.start(desk, os.path.join(desk.home, "Missing.zqdx"), name="lettrovane-missing")
        s.wait_ready(desk, settle=2.0)
        s.wait_dialog(desk, timeout=10)
        time.sleep(2.0)
        s.shot(desk, "missing-named")
        check([w for w in desk.windows() if w.is_dialog], "the alert is still up two seconds on")
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the alert goes on OK")
        names = [d.name for d in s.documents(desk)]
        print(f"    documents: {names}", flush=True)
        check(len(names) == 1 and names[0].startswith("Untitled-1"), f"the documents shown are {names}")
        s.quit_and_check(desk, program)


REVERT_ITEM, DOCUMENT_SETUP_ITEM = 11, 27


def choose_file_item_number(s, desk, doc, number):
    """Clicks the File menu's item of that number (from 1)."""
    from scenario_files import FILE_ITEMS, choose_file_item
    label = {REVERT_ITEM: "Revert", DOCUMENT_SETUP_ITEM: "Document Setup..."}[number]
    FILE_ITEMS.setdefault(label, number)
    choose_file_item(s, desk, doc, label)
# Document Setup's Poster kind, and its OK button, from the dialog's client corner.
POSTER_RADIO, SETUP_OK = (51, 62), (520, 446)


def page_box(s, desk, shot, doc):
    """The white page's box inside the view (the pasteboard is grey): left and right on the
    view's middle row, top and bottom on the page's middle column."""
    view = Rect(doc.client.x + RULER, doc.client.y + MENU_BAR_HEIGHT + RULER, doc.client.width - RULER - SCROLL_BAR,
                doc.client.height - MENU_BAR_HEIGHT - RULER - SCROLL_BAR)
    row = desk.pixels(shot, Rect(view.x, view.y + view.height // 2, view.width, 1))[0]
    xs = [i for i, p in enumerate(row) if p == (255, 255, 255)]
    if not xs:
        return view, None
    middle = view.x + (xs[0] + xs[-1]) // 2
    column = [r[0] for r in desk.pixels(shot, Rect(middle, view.y, 1, view.height))]
    ys = [i for i, p in enumerate(column) if p == (255, 255, 255)]
    return view, Rect(view.x + xs[0], view.y + ys[0], xs[-1] - xs[0] + 1, ys[-1] - ys[0] + 1)


@scenario("revert-smaller-page")
def revert_smaller_page(s):
    desk = s.login()
    carton = os.path.join(desk.home, "Carton.zqdx")
    shutil.copytree(FIXTURE, carton)
    program = s.start(desk, carton)
    doc = s.wait_ready(desk, settle=2.0)
    with s.step("the saved carton opens centred on its page"):
        view, opened = page_box(s, desk, s.shot(desk, "opened"), doc)
        print(f"    view {view}, page {opened}", flush=True)
        check(opened, "the page is shown")
    with s.step("Document Setup makes the page a poster; the view is scrolled to its far corner"):
        choose_file_item_number(s, desk, doc, DOCUMENT_SETUP_ITEM)
        dialog = wait_until(lambda: [w for w in desk.windows() if w.name == "Document Setup"], 10,
                            "Document Setup opens")[0]
        time.sleep(0.8)
        desk.click(dialog.client.x + POSTER_RADIO[0], dialog.client.y + POSTER_RADIO[1])
        time.sleep(0.5)
        desk.click(dialog.client.x + SETUP_OK[0], dialog.client.y + SETUP_OK[1])
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Document Setup"], 10, "the setup closes")
        time.sleep(1.0)
        for _ in range(12):
            desk.click(view.right + SCROLL_BAR // 2, view.bottom - 30)
            desk.click(view.right - 30, view.bottom + SCROLL_BAR // 2)
        time.sleep(1.0)
        _, poster = page_box(s, desk, s.shot(desk, "poster-scrolled"), doc)
        print(f"    poster page {poster}", flush=True)
    with s.step("File > Revert, Discard: the saved page comes back centred as when opened"):
        choose_file_item_number(s, desk, doc, REVERT_ITEM)
        s.wait_dialog(desk)
        time.sleep(0.8)
        s.shot(desk, "revert-asks")
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 10, "the question closes")
        time.sleep(1.5)
        _, reverted = page_box(s, desk, s.shot(desk, "reverted"), doc)
        print(f"    reverted page {reverted}", flush=True)
        check(reverted, "the page is shown after the revert, not empty pasteboard")
        check(abs(reverted.x - opened.x) <= 1 and abs(reverted.y - opened.y) <= 1
              and abs(reverted.width - opened.width) <= 1, f"the page lies at {reverted}, not at {opened} as opened")
    with s.step("the reverted document closes without asking"):
        s.quit_and_check(desk, program)


# The toolbar's Styles button, from the toolbar's client corner.
STYLES_BUTTON = (134, 25)


def check_band_uncovered(desk, window, band, what):
    stack = desk.windows()
    for w in stack[[w.wid for w in stack].index(window.wid) + 1:]:
        check(not w.frame.intersects(band), f"{w} covers {what} {band}")


@scenario("palettes-lone-menu-bar")
def palettes_lone_menu_bar(s):
    desk = s.login()
    program = s.start(desk)
    doc = s.wait_ready(desk, settle=1.5)
    bar = s.toolbar(desk)
    fixed = {w.wid for w in desk.windows() if w.is_floating}

    def palettes():
        return [w for w in desk.windows() if w.is_floating and w.wid not in fixed]

    def show(button, label):
        """Presses the toolbar button until its palette is shown (a press on the button of
        a shown one hides it); answers the palettes shown."""
        x, y = STYLES_BUTTON if button == "styles" else TOOLBAR_BUTTONS[button]
        for _ in range(2):
            desk.click(bar.client.x + x, bar.client.y + y)
            time.sleep(1.5)
            if palettes():
                break
        shown = palettes()
        s.shot(desk, label, key=False)
        print(f"    {button}: {shown}", flush=True)
        check(shown, f"the {button} button shows its palette")
        return shown

    with s.step("with a document, the toolbar's palettes open below its title and menu bars"):
        for button in ("opacity", "styles", "panels"):
            show(button, f"{button}-with-document")
            s.check_menu_titles_uncovered(desk, doc)
        desk.key("Escape")
    with s.step("the tool palette dragged up under the toolbar, where the menus' own window stands with no document"):
        tools = s.tool_palette(desk)
        check(tools, "the tool palette is shown")
        title = tools.client.y - tools.frame.y
        grab = (tools.frame.x + tools.frame.width // 2, tools.frame.y + title // 2)
        desk.drag(grab, (grab[0] + 30, bar.frame.bottom + 20 + title // 2))
        time.sleep(1.0)
        tools = s.tool_palette(desk)
        print(f"    tool palette {tools.frame}", flush=True)
        check(tools.frame.y <= bar.frame.bottom + 40, f"the tool palette was dragged up, to {tools.frame}")
    with s.step("the document closed, the palettes shown again keep below the menu bar's own window"):
        desk.key("ctrl+w")
        wait_until(lambda: not s.documents(desk), 8, "no document is left")
        main = wait_until(lambda: [w for w in desk.windows() if w.name == "Lettrovane" and not w.is_dialog
                                   and not w.is_floating], 8, "the menu bar's window is shown")[0]
        time.sleep(1.0)
        band = Rect(main.client.x, main.client.y + MENU_TITLE_BAND[0], main.client.width,
                    MENU_TITLE_BAND[1] - MENU_TITLE_BAND[0])
        for button in ("opacity", "styles", "panels"):
            show(button, f"{button}-alone")
            check_band_uncovered(desk, main, band, "the menu titles of the menu bar's own window")
            check_band_uncovered(desk, bar, bar.client, "the toolbar's buttons")
        s.shot(desk, "palettes-alone")
    with s.step("Quit: the program ends"):
        s.quit_and_check(desk, program)


# The toolbar's Objects button, from the toolbar's client corner; the first row's opacity
# box in the object palette, from its client corner; the carton's "Harbour" on the page,
# from the document window's client corner, at 100 % as the carton opens.
OBJECTS_BUTTON = (73, 25)
FIRST_ROW_OPACITY_BOX = (274, 34)
HARBOUR = Rect(560, 540, 120, 60)


def greenness(desk, shot, area):
    """The mean green of the area's red pixels: it rises as the red text fades."""
    reds = [p[1] for row in desk.pixels(shot, area) for p in row if p[0] > 150 and p[0] - p[1] > 60]
    return sum(reds) / len(reds) if reds else None


@scenario("object-palette-opacity")
def object_palette_opacity(s):
    desk = s.login()
    carton = os.path.join(desk.home, "Carton.zqdx")
    shutil.copytree(FIXTURE, carton)
    program = s.start(desk, carton)
    doc = s.wait_ready(desk, settle=2.0)
    bar = s.toolbar(desk)
    with s.step("the Objects button shows the object palette below the document's bars"):
        desk.click(bar.client.x + OBJECTS_BUTTON[0], bar.client.y + OBJECTS_BUTTON[1])
        palette = wait_until(lambda: [w for w in desk.windows() if w.name == "Object Palette"], 10,
                             "the object palette is shown")[0]
        time.sleep(1.0)
        before = s.shot(desk, "object-palette")
        s.check_menu_titles_uncovered(desk, doc)
    with s.step("a click on a row's opacity box opens the opacity popup beside it"):
        known = {w.wid for w in desk.windows()}
        desk.click(palette.client.x + FIRST_ROW_OPACITY_BOX[0], palette.client.y + FIRST_ROW_OPACITY_BOX[1])
        popup = wait_until(lambda: [w for w in desk.windows() if w.wid not in known], 5, "the opacity popup opens")[0]
        time.sleep(0.5)
        s.shot(desk, "opacity-popup")
        print(f"    popup {popup}", flush=True)
        check(popup.frame.height > popup.frame.width, "the popup is a vertical slider")
        check(abs(popup.frame.x - (palette.client.x + FIRST_ROW_OPACITY_BOX[0])) < 80, "the popup opens beside the box")
    with s.step("a click in the popup's slider lowers the object's opacity: the text on the page fades"):
        desk.click(popup.client.x + popup.client.width // 2, popup.client.y + popup.client.height // 2)
        wait_until(lambda: popup.wid not in [w.wid for w in desk.windows()], 5, "the popup closes")
        time.sleep(1.0)
        after = s.shot(desk, "opacity-lowered")
        area = Rect(doc.client.x + HARBOUR.x, doc.client.y + HARBOUR.y, HARBOUR.width, HARBOUR.height)
        g0, g1 = greenness(desk, before, area), greenness(desk, after, area)
        print(f"    the text's green {g0} before, {g1} after", flush=True)
        check(g0 is not None and g1 is not None and g1 > g0 + 5, "the text does not fade")
    with s.step("quitting asks about the change; Don't Save ends the program"):
        s.quit_without_saving(desk, program)
