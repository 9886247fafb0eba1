"""Scenario of the text fields of the program's dialogs as a designer types in them:
Document Setup's size fields show the one that has the keyboard (its ring, and its caret
or its selection), Tab selects the next field's whole text so that typing replaces it and
Shift-Tab goes back, a click puts the insertion point between two digits, a drag selects
the text, and the height typed is the document's after OK; in Page Setup, Home, the arrows and
Shift-End move in the scale field and select part of it."""

import time

from harness import Rect, check, scenario, wait_until
from scenario_files import FILE_ITEMS, choose_file_item, start_document
from scenario_print import PAGE_SETUP_KEYS, PAGE_SETUP_SIZE, ocr, text_of, wait_sized_window
from scenario_styling import window_named
from scenario_visualizer import DOCUMENT_SETUP_ITEM, SETUP_OK

# Document Setup's width and height fields (relative to the dialog's content).
WIDTH_FIELD = Rect(80, 254, 90, 16)
HEIGHT_FIELD = Rect(80, 280, 90, 16)
SETUP_CANCEL = (420, 446)
# Page Setup's scale field.
SCALE_FIELD = Rect(110, 138, 50, 16)
# The characters start this far inside a field; a digit of the fields' font is this wide.
TEXT_INSET = 3
DIGIT_WIDTH = 7.6


def on_screen(setup, field):
    return Rect(setup.x + field.x, setup.y + field.y, field.width, field.height)


def selected_share(desk, shot, rect):
    """The share of the field's inside painted in the selection's light blue."""
    inside = Rect(rect.x + 3, rect.y + 3, rect.width - 6, rect.height - 6)
    pixels = [p for row in desk.pixels(shot, inside) for p in row]
    return sum(1 for r, g, b in pixels if b > 230 and 190 < g < 230 and 160 < r < 200) / len(pixels)


def caret_columns(desk, shot, rect):
    """The columns of the field's inside dark from top to bottom: the caret (the digits
    are shorter than the line)."""
    inside = Rect(rect.x + 2, rect.y + 2, rect.width - 4, rect.height - 4)
    rows = desk.pixels(shot, inside)
    return [x for x in range(inside.width) if sum(1 for row in rows if max(row[x]) < 90) >= inside.height - 1]


def field_words(s, desk, setup, field, label):
    """The field's text as tesseract reads it; the field has no keyboard then, so no caret
    stands among its digits."""
    shot = s.shot(desk, label, key=False)
    at = on_screen(setup, field)
    return text_of(ocr(desk, shot, Rect(at.x + 2, at.y + 1, at.width - 4, at.height - 2), scale=6, layout=7))


def number(words):
    """The field's number (the dialog writes a size it took with two decimals), or None."""
    try:
        return float(words)
    except ValueError:
        return None


def open_setup(s, desk, doc):
    choose_file_item(s, desk, doc, "Document Setup...")
    setup = window_named(desk, "Document Setup").client
    time.sleep(1.0)
    return setup


@scenario("dialog-fields")
def dialog_fields(s):
    FILE_ITEMS.setdefault("Document Setup...", DOCUMENT_SETUP_ITEM)
    desk = s.login()
    with s.step("Document Setup opens with the width field's whole text selected, and its focus ring"):
        program, doc = start_document(s, desk)
        setup = open_setup(s, desk, doc)
        shot = s.shot(desk, "setup-opened")
        width = on_screen(setup, WIDTH_FIELD)
        check(selected_share(desk, shot, width) > 0.15, "the width field's text shows selected")
        check(selected_share(desk, shot, on_screen(setup, HEIGHT_FIELD)) == 0, "the height field shows no selection")

    with s.step("Tab selects the height field's whole text: the digits typed replace it"):
        desk.key("Tab")
        time.sleep(0.5)
        shot = s.shot(desk, "height-selected")
        height = on_screen(setup, HEIGHT_FIELD)
        check(selected_share(desk, shot, height) > 0.15, "Tab leaves the height field's text selected")
        check(selected_share(desk, shot, width) == 0, "the width field no longer shows a selection")
        desk.key("1", "2")
        time.sleep(0.5)
        shot = s.shot(desk, "height-typed")
        caret = caret_columns(desk, shot, height)
        check(caret and min(caret) > 12, f"the caret stands after the typed digits: columns {caret}")
        desk.key("Tab")  # to the depth field: the height field shows its digits alone
        time.sleep(0.5)
        words = field_words(s, desk, setup, HEIGHT_FIELD, "height-12")
        check(number(words) == 12, f"the height field reads 12 (not 11.0012): {words!r}")

    with s.step("Shift-Tab goes back; a click between the digits puts the insertion point there"):
        desk.key("shift+Tab")
        time.sleep(0.5)
        shot = s.shot(desk, "height-selected-again")
        check(selected_share(desk, shot, height) > 0.1, "Shift-Tab selects the height field's text")
        desk.click(height.x + TEXT_INSET + round(DIGIT_WIDTH), height.y + height.height // 2)
        time.sleep(0.5)
        shot = s.shot(desk, "height-clicked")
        check(selected_share(desk, shot, height) == 0, "the click leaves no selection")
        caret = caret_columns(desk, shot, height)
        check(caret and 4 <= min(caret) <= 12, f"the caret stands between the 1 and the 2: columns {caret}")
        desk.key("0")
        time.sleep(0.3)
        desk.key("Tab")
        time.sleep(0.5)
        words = field_words(s, desk, setup, HEIGHT_FIELD, "height-102")
        check(number(words) == 102, f"the 0 goes in between (a height the page can have): {words!r}")

    with s.step("a drag over the height field's text selects it; a digit typed replaces it"):
        desk.drag((height.x + 4, height.y + height.height // 2), (height.right - 4, height.y + height.height // 2))
        time.sleep(0.5)
        shot = s.shot(desk, "height-dragged")
        check(selected_share(desk, shot, height) > 0.1, "the drag selects the text")
        desk.key("9")
        time.sleep(0.3)
        desk.key("Tab")
        time.sleep(0.5)
        words = field_words(s, desk, setup, HEIGHT_FIELD, "height-9")
        check(number(words) == 9, f"the height field reads 9: {words!r}")

    with s.step("after OK the document is 9 inches high: Document Setup shows it again"):
        desk.click(setup.x + SETUP_OK[0], setup.y + SETUP_OK[1])
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Document Setup"], 10, "the setup closes")
        time.sleep(1.0)
        setup = open_setup(s, desk, doc)
        desk.key("Tab")  # the width field's selection off the height field's digits
        desk.key("Tab")
        time.sleep(0.5)
        words = field_words(s, desk, setup, HEIGHT_FIELD, "height-kept")
        check(number(words) == 9, f"the height kept is 9: {words!r}")
        desk.click(setup.x + SETUP_CANCEL[0], setup.y + SETUP_CANCEL[1])
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Document Setup"], 10, "the setup closes")

    with s.step("Page Setup's scale: Home, Right and Shift-End select its last digits; a 5 typed makes 15%"):
        desk.key(PAGE_SETUP_KEYS)
        setup = wait_sized_window(desk, PAGE_SETUP_SIZE, "the page setup dialog opens").client
        scale = on_screen(setup, SCALE_FIELD)
        shot = s.shot(desk, "scale-opened")
        whole = selected_share(desk, shot, scale)
        check(whole > 0.2, "the scale field opens with its text selected")
        desk.key("Home", "Right", "shift+End")
        time.sleep(0.5)
        shot = s.shot(desk, "scale-last-digits")
        part = selected_share(desk, shot, scale)
        check(0.05 < part < whole, f"only the last digits are selected ({part:.2f} of the field, {whole:.2f} before)")
        desk.key("5")
        time.sleep(0.5)
        s.shot(desk, "scale-15")
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Page Setup"], 10, "the page setup closes")
        time.sleep(1.0)
        desk.key(PAGE_SETUP_KEYS)
        setup = wait_sized_window(desk, PAGE_SETUP_SIZE, "the page setup dialog opens again").client
        words = field_words(s, desk, setup, SCALE_FIELD, "scale-kept")
        check(number(words) == 15, f"the scale kept is 15%: {words!r}")
        desk.key("Escape")
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Page Setup"], 10, "the page setup closes")

    with s.step("the program quits cleanly"):
        s.quit_and_check(desk, program)
