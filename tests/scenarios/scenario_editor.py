"""Scenarios of the styled-text editor in place: a designer double-clicks a text on the
page, edits it where it lies, leaves the editor with Escape (the typing one Undo away) or
with a click outside (the typing kept), and saves the document with the new words."""

import os
import time

from harness import Rect, check, click_menu_title, scenario, wait_until, wait_zoom
from scenario_files import save_through_dialog
from scenario_styling import changed_share, inked_share, make_text, start, text_place, window_named


def double_click(desk, x, y):
    desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat", "2", "--delay", "90", "1")


# The character palette's table of characters: its first cell's centre from the palette's
# client corner, the cell's side and the cells a row; and the place of é in the table of
# the first block, Latin-1 Supplement (printable characters from U+00A1, the soft hyphen
# left out).
CHARACTER_TABLE = (27, 64, 30, 12)
CHARACTER_E_ACUTE = 0xE9 - 0xA1 - 1


def character_cell(palette, index):
    x0, y0, side, columns = CHARACTER_TABLE
    return (palette.client.x + x0 + (index % columns) * side, palette.client.y + y0 + (index // columns) * side)


def editor_windows(desk):
    """Top-level windows the editor would have made of its own."""
    return [w for w in desk.windows() if w.name == "Text Editor"]


def empty_spot(doc):
    """A spot of the page far from the text and clear of the tool palette."""
    return doc.client.x + 700, doc.client.y + 150


def box_of(desk, shot, rect, wanted):
    """The screen rectangle of the pixels of `rect` that `wanted` takes, or None."""
    rows = desk.pixels(shot, rect)
    xs, ys = [], []
    for y, row in enumerate(rows):
        for x, p in enumerate(row):
            if wanted(p):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return Rect(rect.x + min(xs), rect.y + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def bluish(p):
    return p[2] > p[0] + 60


def frame_green(p):
    """The editor's frame around its text: a light green stroke."""
    return p[1] > 200 and p[0] < 140 and 120 < p[2] < 220


def package_holds(package, word):
    """Whether a file of the saved document package holds the word's bytes."""
    data = word.encode()
    for folder, _, files in os.walk(package):
        for name in files:
            with open(os.path.join(folder, name), "rb") as f:
                if data in f.read():
                    return True
    return False


@scenario("editor-in-place")
def editor_in_place(s):
    desk, program, doc, page = start(s)
    at, area = text_place(doc)
    with s.step("a text made with the text tool and committed"):
        make_text(s, desk, at, "Vane")
        time.sleep(0.5)
        desk.key("ctrl+Return")
        s.choose_tool(desk, "arrow")
        desk.click(*empty_spot(doc))
        made = page.shot("text-made", settle=area)
        check(inked_share(desk, made, area) > 0.03, "the committed text is drawn")
    with s.step("a double-click opens the editor in the document window, over the text"):
        double_click(desk, at[0] + 20, at[1])
        time.sleep(1.2)
        opened = page.shot("editor-open", key=True)
        check(not editor_windows(desk), "no window of its own: the editor lies in the document window")
        docs = s.documents(desk)
        check(docs and docs[0].client.x == doc.client.x and docs[0].client.y == doc.client.y,
              "the document window stays where it was, shown")
        # The page around the text is dimmed while the editor is open; the text itself is not
        # covered by anything but its own editing.
        check(changed_share(desk, made, opened, area) > 0.02, "the editor shows on the page where the text lies")
    with s.step("typing replaces the selected words where they lie"):
        desk.run("xdotool", "type", "--delay", "70", "Lettro")
        typed = page.shot("editor-typed", key=True)
        page.check_changed(opened, typed, area, "the typing shows in place")
    with s.step("letters beyond Latin-1 are typed too"):
        desk.run("xdotool", "type", "--delay", "120", "\u011f\u20ac\u6f22")
        wider = page.shot("editor-typed-unicode", key=True)
        page.check_changed(typed, wider, area, "the letters show after the typed words")
    with s.step("Edit > Special Characters opens the character palette; a character chosen there is typed"):
        s.open_menu(desk, doc, "Edit")
        # Special Characters is the menu's last item.
        desk.key("Up", "Return")
        palette = wait_until(lambda: [w for w in desk.windows() if w.name == "Characters"], 5,
                             "the character palette opens")[0]
        s.shot(desk, "character-palette")
        check(palette.is_floating, "the palette floats above the documents")
        s.check_below_toolbar(desk, palette)
        cell = character_cell(palette, CHARACTER_E_ACUTE)
        double_click(desk, *cell)
        time.sleep(0.8)
        chosen = page.shot("editor-character-chosen", key=True)
        page.check_changed(wider, chosen, area, "the chosen character shows after the typed letters")
        # The palette never took the keyboard: typing goes on into the text.
        desk.run("xdotool", "type", "--delay", "70", "s")
        page.check_changed(chosen, page.shot("editor-typed-after-palette", key=True), area,
                           "typing after the choice goes on into the text")
        desk.run("xdotool", "windowclose", str(palette.wid))
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Characters"], 5, "the palette closes")
        wider = page.shot("editor-palette-closed", key=True)
    with s.step("Escape closes the editor without the typing; Undo brings the typing back"):
        desk.key("Escape")
        escaped = page.shot("editor-escaped", settle=area)
        page.check_same(made, escaped, area, "Escape leaves the text as it was", most=0.02)
        desk.key("ctrl+z")
        undone = page.shot("editor-escape-undone", key=True, settle=area)
        page.check_changed(made, undone, area, "Undo brings the typed words onto the page")
        desk.key("ctrl+z")
        page.check_same(made, page.shot("editor-escape-redone", settle=area), area,
                        "Redo takes them away again", most=0.02)
    with s.step("a click outside the editor closes it and keeps the new words"):
        # Opening took the text tool; the arrow's double-click opens the editor on it again.
        s.choose_tool(desk, "arrow")
        double_click(desk, at[0] + 20, at[1])
        time.sleep(1.2)
        desk.run("xdotool", "type", "--delay", "70", "Rover")
        time.sleep(0.3)
        desk.click(*empty_spot(doc))
        kept = page.shot("editor-clicked-out", key=True, settle=area)
        page.check_changed(made, kept, area, "the page shows the new words")
        check(inked_share(desk, kept, area) > 0.03, "the new words are drawn in the text's style")
    with s.step("Undo takes the new words back, Redo puts them back"):
        desk.key("ctrl+z")
        page.check_back(made, kept, page.shot("editor-edit-undone", settle=area), area, "Undo takes the edit back")
        desk.key("ctrl+z")
        page.check_back(kept, made, page.shot("editor-edit-redone", settle=area), area, "Redo puts it back")
    with s.step("at 200 % the editor lies over the text as the page shows it"):
        desk.run("xdotool", "mousemove", "--sync", str(area.center()[0]), str(at[1]), "keydown", "ctrl",
                 "click", "4", "sleep", "0.4", "click", "4", "keyup", "ctrl")
        wait_zoom(s, desk, 200)
        # Right of the tool palette, whose chosen tool is blue too.
        window = Rect(doc.client.x + 100, doc.client.y + 40, doc.client.width - 140, doc.client.height - 60)
        zoomed = page.shot("zoomed-200")
        ink = box_of(desk, zoomed, window, bluish)
        check(ink and ink.width > 1.6 * 300, f"the text is drawn twice as large: {ink}")
        s.choose_tool(desk, "arrow")
        double_click(desk, *ink.center())
        time.sleep(1.2)
        editing = page.shot("zoomed-200-editor", key=True)
        frame = box_of(desk, editing, window, frame_green)
        check(frame is not None, "the editor's frame is shown")
        check(frame.bottom <= window.bottom, f"the editor {frame} is in sight, above the window's bottom {window}")
        desk.key("Escape")
        time.sleep(0.8)
        # The text ran past the window's bottom: the page scrolled to show the editor
        # whole, and stays so. The text is measured where the page shows it now, without
        # the selection's handles (blue too).
        desk.click(*empty_spot(doc))
        ink = box_of(desk, page.shot("zoomed-200-after-editor"), window, bluish)
        check(ink, "the text is drawn")
        check(frame.x <= ink.x + 4 and frame.y <= ink.y + 4 and frame.right >= ink.right - 4
              and frame.bottom >= ink.bottom - 4, f"the editor {frame} lies over the text {ink}")
        check(frame.width < ink.width * 1.5 and frame.height < ink.height * 2,
              f"the editor {frame} is the text's size {ink}, at the page's zoom")
    with s.step("the saved document holds the new words"):
        package = save_through_dialog(s, desk, doc, "Edited", desk.home)
        wait_until(lambda: package_holds(package, "Rover"), 10, "the package holds the new words")
        check(not package_holds(package, "Lettro"), "the words left with Escape are not saved")
    with s.step("after saving, a double-click and Escape leave nothing to save"):
        s.choose_tool(desk, "arrow")
        double_click(desk, *ink.center())
        time.sleep(1.2)
        desk.key("Escape")
        time.sleep(0.8)
    with s.step("Quit ends the program without asking: nothing is unsaved"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


# The Text menu's title, from the left of the document window's menu bar.
TEXT_MENU_TITLE = 414


def dark(p):
    return max(p) < 70


def inside(frame):
    """The editor's frame without its stroke and handles."""
    return Rect(frame.x + 7, frame.y + 7, frame.width - 14, frame.height - 14)


@scenario("editor-typesetting")
def editor_typesetting(s):
    """Letter spacing from the typesetting palette while the editor is open: the edited
    text stays within the editor's frame, squeezed into its object's box as the page will
    draw it, every letter in sight."""
    desk, program, doc, page = start(s)
    at, area = text_place(doc)
    with s.step("a text made with the text tool, its words selected in the editor"):
        make_text(s, desk, at, "Vane Lettro")
        time.sleep(0.8)
        desk.key("ctrl+a")
        window = Rect(doc.client.x + 100, doc.client.y + 40, doc.client.width - 140, doc.client.height - 60)
        shot = page.shot("editor-before-spacing", key=True)
        frame = box_of(desk, shot, window, frame_green)
        check(frame is not None, "the editor's frame is shown")
        words = box_of(desk, shot, inside(frame), dark)
        check(words and words.right < frame.right - 12, f"the words {words} lie inside the editor's frame {frame}")
    with s.step("Text > Typesetting Palette, and more letter spacing: the words stay inside the frame"):
        # The Text menu's third item, with the mouse (rows of 22 pixels): the keys go to
        # the editor.
        menu = click_menu_title(desk, doc, TEXT_MENU_TITLE, "the Text menu opens")[-1][1]
        desk.click(menu.x + 60, menu.y + 1 + 2 * 22 + 11)
        palette = window_named(desk, "Typesetting").client
        check(not palette.intersects(frame), f"the palette {palette} leaves the editor {frame} in view")
        # The document's menus stay in reach, and the tool palette in sight.
        s.check_menu_titles_uncovered(desk, doc)
        tools = s.tool_palette(desk)
        check(tools and not window_named(desk, "Typesetting").frame.intersects(tools.frame),
              f"the palette {palette} leaves the tool palette {tools} in view")
        # Well right of the letter spacing slider's middle.
        desk.click(palette.x + 215, palette.y + 19)
        spaced = page.shot("editor-letter-spaced", key=True, settle=frame)
        page.check_changed(shot, spaced, frame, "the spaced letters")
        frame = box_of(desk, spaced, window, frame_green)
        ink = box_of(desk, spaced, inside(frame), dark)
        # The object's box is the same: the wider words are squeezed into it, and end where
        # the words ended before, not cut off at the frame's edge.
        check(ink and abs(ink.right - words.right) <= 10 and abs(ink.x - words.x) <= 10,
              f"the spaced words {ink} fill the box the words {words} filled, in the editor's frame {frame}")
    with s.step("Escape takes the new text away; Quit ends the program without asking"):
        desk.click(frame.x + 20, frame.y + 20)
        desk.key("Escape")
        time.sleep(0.8)
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


def brightness(desk, shot, rect):
    rows = desk.pixels(shot, rect)
    return sum(sum(p) for row in rows for p in row) / float(3 * rect.width * rect.height)


@scenario("editor-next-text")
def editor_next_text(s):
    """A designer edits one text, then another: a click out of the editor and a
    double-click on the next text open the editor there; so does a double-click straight
    on the next text. A text edited among several selected objects is edited alone, the
    other objects dimmed with the page."""
    desk, program, doc, page = start(s)
    lower, _ = text_place(doc)
    upper = (lower[0], lower[1] - 330)
    window = Rect(doc.client.x + 100, doc.client.y + 40, doc.client.width - 140, doc.client.height - 60)
    # Points on the letters' strokes (a click between letters misses the text).
    on_upper, on_lower = (upper[0] + 20, upper[1]), (lower[0] + 15, lower[1] + 40)

    def editing(label):
        """Which text the editor's frame lies over: "upper", "lower" or None."""
        frame = box_of(desk, page.shot(label, key=True), window, frame_green)
        return None if frame is None else "upper" if frame.center()[1] < (upper[1] + lower[1]) // 2 else "lower"

    with s.step("two texts made with the text tool, and a rectangle beside them"):
        for at, words in ((upper, "Vane"), (lower, "Rover")):
            make_text(s, desk, at, words)
            time.sleep(0.5)
            desk.key("ctrl+Return")
        s.choose_tool(desk, "rectangle")
        box = Rect(lower[0] - 180, lower[1] - 250, 140, 80)
        desk.drag((box.x, box.y), (box.right, box.bottom))
        s.choose_tool(desk, "arrow")
        desk.click(*empty_spot(doc))
        time.sleep(0.5)
    with s.step("a click out of the editor, then a double-click on the other text: the editor opens there"):
        double_click(desk, *on_upper)
        time.sleep(1.2)
        check(editing("upper-open") == "upper", "the double-click opens the editor on the upper text")
        desk.click(*empty_spot(doc))
        time.sleep(0.4)
        double_click(desk, *on_lower)
        time.sleep(1.2)
        check(editing("lower-open") == "lower", "the editor lies over the lower text")
        desk.key("Escape")
        time.sleep(0.8)
    with s.step("a double-click straight on the other text while editing moves the editor there"):
        double_click(desk, *on_upper)
        time.sleep(1.2)
        check(editing("upper-again") == "upper", "the editor opens on the upper text")
        double_click(desk, *on_lower)
        time.sleep(1.2)
        check(editing("lower-straight") == "lower", "the editor moves to the lower text")
        desk.key("Escape")
        time.sleep(0.8)
    with s.step("the text edited among several selected objects is edited alone: the rest is dimmed"):
        inner = Rect(box.x + 20, box.y + 20, box.width - 40, box.height - 40)
        desk.click(*empty_spot(doc))
        desk.click(*box.center())
        desk.run("xdotool", "keydown", "shift")
        desk.click(*on_upper)
        desk.run("xdotool", "keyup", "shift")
        both = page.shot("both-selected", settle=inner)
        double_click(desk, *on_upper)
        time.sleep(1.2)
        edited = page.shot("editing-among-selected", key=True, settle=inner)
        check(editing("editing-among-selected-frame") == "upper", "the editor opens on the text")
        before, during = brightness(desk, both, inner), brightness(desk, edited, inner)
        check(during < 0.75 * before, f"the rectangle is dimmed with the page ({before:.0f} before, {during:.0f} now)")
        desk.key("Escape")
        time.sleep(0.8)
    with s.step("Quit asks about the new texts; Don't Save ends the program"):
        s.quit_without_saving(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


@scenario("editor-at-the-edge")
def editor_at_the_edge(s):
    """A text made near the window's bottom edge, or its right edge: the page scrolls so
    that the editor and the typing stay in sight, above the scroll bars."""
    desk, program, doc, page = start(s)
    # The page view: below the rulers, left of and above the scroll bars.
    view = Rect(doc.client.x + 16, doc.client.y + 40, doc.client.width - 32, doc.client.height - 56)

    def frame_in_view(label):
        frame = box_of(desk, page.shot(label, key=True), doc.client, frame_green)
        check(frame is not None, f"{label}: the editor's frame is shown")
        check(view.x <= frame.x and view.y <= frame.y and frame.right <= view.right and frame.bottom <= view.bottom,
              f"{label}: the editor {frame} lies within the page view {view}")
        return frame

    with s.step("a text made near the bottom edge: the page scrolls it into sight, lines typed stay there"):
        make_text(s, desk, (doc.client.x + doc.client.width // 2 - 100, view.bottom - 40), "One")
        frame_in_view("bottom-opened")
        for word in ("Two", "Three", "Four"):
            desk.key("Return")
            desk.run("xdotool", "type", "--delay", "70", word)
        frame_in_view("bottom-typed")
        desk.key("ctrl+Return")
        time.sleep(0.8)
    with s.step("a text made near the right edge: the page scrolls it into sight"):
        make_text(s, desk, (view.right - 120, doc.client.y + 300), "Edge words")
        frame_in_view("right-typed")
        desk.key("ctrl+Return")
        time.sleep(0.8)
    with s.step("Quit asks about the new texts; Don't Save ends the program"):
        s.quit_without_saving(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
