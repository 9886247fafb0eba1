"""Scenario of Document Setup as a packaging designer meets it: the Fold-up Box kind takes
its saved setup (box sizes, caption and construction template), the Saved Setups pop-up
lists the program's setups and a Gift Bag chosen there moves the kind with it, box sizes
typed with the keyboard (Ctrl+A, Tab, a refused 0 and a refused 310) stay as typed, the page that OK
leaves is the box's template, as the dialog shows it when it is opened again, and a saved
box given a depth under an inch there reads it as typed and asks to be saved when it is
closed."""

import re
import time

from harness import Rect, check, scenario, wait_until
from scenario_files import FILE_ITEMS, choose_file_item, save_through_dialog, start_document
from scenario_print import menu_column, ocr, text_of
from scenario_styling import window_named

DOCUMENT_SETUP_ITEM = 27
# Places in the dialog's content: the kind radio buttons (one every 24 pixels, in the
# dialog's order of kinds), the size caption and fields, the size label under the
# preview, the faces of the Saved Setups and template pop-ups inside their frames, and
# the buttons.
KIND_RADIO_X, KIND_RADIO_FIRST_Y, KIND_RADIO_PITCH = 51, 38, 24
KINDS = ["One Page", "Poster", "Banner", "Video", "Gift Bag", "Fold-up Box", "Water Bottle", "Labels"]
CAPTION = Rect(15, 226, 250, 20)
FIELDS = {"width": Rect(80, 253, 92, 19), "height": Rect(80, 279, 92, 19), "depth": Rect(80, 305, 92, 19)}
SIZE_LABEL = Rect(268, 343, 294, 20)
SAVED_SETUPS = Rect(272, 371, 262, 16)
TEMPLATE_POPUP = Rect(412, 397, 125, 16)
SETUP_OK = (520, 446)
SETUP_CANCEL = (420, 446)
# The toolbar's Visualizer button, from the toolbar's client corner.
VISUALIZER_BUTTON = (710, 25)


def open_setup(s, desk, doc):
    choose_file_item(s, desk, doc, "Document Setup...")
    dialog = window_named(desk, "Document Setup")
    time.sleep(0.8)
    return dialog


def close_setup(desk, dialog, button):
    desk.click(dialog.client.x + button[0], dialog.client.y + button[1])
    wait_until(lambda: not [w for w in desk.windows() if w.name == "Document Setup"], 10, "the setup closes")
    time.sleep(1.0)


def at(dialog, x, y):
    return dialog.client.x + x, dialog.client.y + y


def read(desk, shot, dialog, rect):
    """One line of the dialog, as tesseract reads it."""
    return text_of(ocr(desk, shot, Rect(dialog.client.x + rect.x, dialog.client.y + rect.y, rect.width, rect.height),
                       layout=7))


def number(text):
    """The size a field shows, always with two decimals ("3.10" of "3.10 |", or of "3.101"
    where the caret after the last digit reads as a 1)."""
    found = re.search(r"\d+\.\d\d", text)
    return float(found.group(0)) if found else None


def kind_shown(desk, shot, dialog):
    """The kinds whose radio button is on: the dark dot in its middle."""
    on = []
    for index, kind in enumerate(KINDS):
        x, y = at(dialog, KIND_RADIO_X, KIND_RADIO_FIRST_Y + KIND_RADIO_PITCH * index)
        dot = [p for row in desk.pixels(shot, Rect(x - 1, y - 1, 3, 3)) for p in row]
        if max(sum(p) / 3 for p in dot) < 110:
            on.append(kind)
    return on


def what_dialog_shows(s, desk, dialog, label):
    shot = s.shot(desk, label)
    shown = {"kind": kind_shown(desk, shot, dialog), "caption": read(desk, shot, dialog, CAPTION),
             "size": read(desk, shot, dialog, SIZE_LABEL), "setup": read(desk, shot, dialog, SAVED_SETUPS),
             "template": read(desk, shot, dialog, TEMPLATE_POPUP)}
    for name, rect in FIELDS.items():
        # Inside the field's frame, which the focus ring thickens against the text.
        shown[name] = number(read(desk, shot, dialog, Rect(rect.x + 3, rect.y + 3, rect.width - 6, rect.height - 6)))
    print(f"    {label}: {shown}", flush=True)
    return shown


def check_box(shown, kind, template, sizes, where):
    check(shown["kind"] == [kind], f"{where}: the {kind} radio button alone is on ({shown['kind']})")
    check(shown["caption"].startswith("Box size"), f"{where}: the fields are the box's ({shown['caption']!r})")
    check(template in shown["template"], f"{where}: the template pop-up shows {template} ({shown['template']!r})")
    for name, value in zip(("width", "height", "depth"), sizes):
        check(shown[name] == value, f"{where}: the {name} reads {value} ({shown[name]})")


@scenario("document-setup")
def document_setup(s):
    FILE_ITEMS.setdefault("Document Setup...", DOCUMENT_SETUP_ITEM)
    desk = s.login()
    program, doc = start_document(s, desk)
    with s.step("the Fold-up Box kind takes its saved setup, caption and template"):
        dialog = open_setup(s, desk, doc)
        desk.click(*at(dialog, KIND_RADIO_X, KIND_RADIO_FIRST_Y + KIND_RADIO_PITCH * KINDS.index("Fold-up Box")))
        time.sleep(1.0)
        shown = what_dialog_shows(s, desk, dialog, "fold-up-box")
        check_box(shown, "Fold-up Box", "Fold-Up Box", (3.10, 4.30, 1.70), "the Fold-up Box kind")
        check(shown["setup"].startswith("Fold-up Box"), f"its saved setup is chosen ({shown['setup']!r})")
    with s.step("while the dialog waits, the toolbar's buttons and the page take no click"):
        bar = s.toolbar(desk)
        desk.click(bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
        time.sleep(1.5)
        s.shot(desk, "setup-toolbar-refused")
        check(not [w for w in desk.windows() if w.name == "Visualizer"], "the Visualizer does not open under the dialog")
        check([w for w in desk.windows() if w.name == "Document Setup"], "the dialog still waits for its answer")
    with s.step("the Saved Setups pop-up lists the program's setups; a Gift Bag there moves the kind"):
        desk.click(*at(dialog, SAVED_SETUPS.x + 130, SAVED_SETUPS.y + 10))
        menu = wait_until(desk.popups, 5, "the Saved Setups menu opens")[-1][1]
        time.sleep(0.6)
        shot = s.shot(desk, "saved-setups")
        words = ocr(desk, shot, menu_column(desk, menu))
        listed = text_of(words)
        for setup in ("Custom Size", "US Letter", "A4", "Poster", "Banner", "Label", "Gift Bag", "Fold-up Box", "Video"):
            check(setup in listed, f"the menu lists {setup} ({listed!r})")
        gift = [r for w, r in words if w == "Gift"]
        check(gift, "the Gift Bag setup is found in the menu")
        desk.click(gift[0].x + 4, gift[0].y + gift[0].height // 2)
        wait_until(lambda: not desk.popups(), 5, "the menu closes")
        time.sleep(1.0)
        shown = what_dialog_shows(s, desk, dialog, "gift-bag-chosen")
        check_box(shown, "Gift Bag", "Gift Bag", (8.00, 10.00, 4.00), "the Gift Bag setup")
    with s.step("box sizes typed (Ctrl+A, Tab, a refused 0) stay as typed, with the box's kind"):
        desk.click(*at(dialog, KIND_RADIO_X, KIND_RADIO_FIRST_Y + KIND_RADIO_PITCH * KINDS.index("Fold-up Box")))
        time.sleep(1.0)
        width = FIELDS["width"]
        desk.click(*at(dialog, width.x + 40, width.y + 9))
        time.sleep(0.3)
        desk.key("ctrl+a")
        desk.key("4")            # replaces the selected width
        desk.key("Tab")          # applies it; the height is selected
        desk.key("0", "Tab")     # a height of 0 is refused: the height reads its size again
        time.sleep(1.0)
        shown = what_dialog_shows(s, desk, dialog, "sizes-typed")
        check_box(shown, "Fold-up Box", "Fold-Up Box", (4.00, 4.30, 1.70), "the typed box")
        check(shown["setup"].startswith("Custom Size"), f"a box of a size typed is a custom size ({shown['setup']!r})")
    with s.step("a width with a digit too many (310 inches) is refused: the box and its page stay as they were"):
        desk.click(*at(dialog, width.x + 40, width.y + 9))
        time.sleep(0.3)
        desk.key("ctrl+a")
        desk.key("3", "1", "0", "Tab")
        time.sleep(1.0)
        shown = what_dialog_shows(s, desk, dialog, "width-too-long")
        check_box(shown, "Fold-up Box", "Fold-Up Box", (4.00, 4.30, 1.70), "the box after 310 inches typed")
        size = shown["size"].replace(" ", "")
        check("11.93" in size and "9.73" in size, f"the page is still 11.93 x 9.73 inches ({shown['size']!r})")
        close_setup(desk, dialog, SETUP_OK)
        s.shot(desk, "after-ok")
    with s.step("the page is the typed box's template, as Document Setup shows it again"):
        dialog = open_setup(s, desk, doc)
        shown = what_dialog_shows(s, desk, dialog, "opened-again")
        check_box(shown, "Fold-up Box", "Fold-Up Box", (4.00, 4.30, 1.70), "Document Setup opened again")
        check(shown["setup"].startswith("Custom Size"), f"the custom size is kept ({shown['setup']!r})")
        # A 4 x 4.3 x 1.7 in box: 11.93 in across its panels and glue tab, 9.73 in down
        # its tuck tabs, closure flaps and front.
        size = shown["size"].replace(" ", "")
        check("11.93" in size and "9.73" in size and "inches" in size, f"the page is 11.93 x 9.73 inches ({shown['size']!r})")
        close_setup(desk, dialog, SETUP_CANCEL)
    with s.step("saved, then given a depth under an inch in Document Setup, which reads as typed"):
        save_through_dialog(s, desk, doc, "Carton", desk.home)
        wait_until(lambda: s.documents(desk) and s.documents(desk)[0].name.startswith("Carton"), 5,
                   "the window takes the document's name")
        time.sleep(0.5)
        doc = s.documents(desk)[0]
        dialog = open_setup(s, desk, doc)
        depth = FIELDS["depth"]
        desk.click(*at(dialog, depth.x + 40, depth.y + 9))
        time.sleep(0.3)
        desk.key("ctrl+a")
        desk.key("0", "period", "7", "5", "Tab")
        time.sleep(1.0)
        shown = what_dialog_shows(s, desk, dialog, "depth-under-an-inch")
        check(shown["depth"] == 0.75, f"the depth reads 0.75 as typed ({shown['depth']})")
        close_setup(desk, dialog, SETUP_OK)
    with s.step("the changed box is a change of the document: Close asks to save it"):
        desk.key("ctrl+w")
        question = s.wait_dialog(desk)
        time.sleep(0.6)
        shot = s.shot(desk, "close-asks")
        asked = text_of(ocr(desk, shot, question.client)).lower()
        print(f"    the question: {asked!r}", flush=True)
        check("save" in asked, f"the question asks to save the changed document ({asked!r})")
    with s.step("Cancel keeps it open; Quit asks again, and Don't Save ends the program"):
        desk.key("Escape")
        wait_until(lambda: not [w for w in desk.windows() if w.wid == question.wid], 5, "the question is put away")
        time.sleep(0.5)
        check(s.documents(desk), "the document stays open after Cancel")
        s.quit_without_saving(desk, program)
