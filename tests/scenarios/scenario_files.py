"""Scenarios of a designer's files: saving, quitting and opening again, the exports of the
File menu read by outside tools, and the start after a crash."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

from harness import MENU_BAR_HEIGHT, Rect, check, click_menu_title, scenario, selection_frame, wait_until
from scenario_print import ocr, text_of

# The File menu as it is built, "-" a separator and "n" an item, and the numbers of the
# items the scenarios choose.
FILE_MENU = "nn-n-n-nnnn-n-nnnnnnnn-nn-nn-nnnnnnnnnnn"
FILE_ITEMS = {"Open as Template...": 4, "Save as PDF...": 16, "Export EPS...": 17, "Export JPEG...": 18, "Export PNG...": 19,
              "Export TIFF...": 20, "Export GIF...": 22, "Background Image...": 28, "New Text Document": 30, "Open Text Document...": 31,
              "Save Text Document": 32, "Save Text Document As...": 33, "Check Spelling": 34,
              "Check Spelling While Typing": 35, "Text Editor Preferences...": 36,
              "Text Document Properties...": 37, "Page Setup for Text Document...": 38,
              "Print Text Document...": 39, "Wrap to Page": 40}
# The export sheet's option rows lie at the bottom of the dialog, one row every 28
# pixels, the last one 35 pixels above the dialog's bottom edge.
OPTION_ROW_LAST, OPTION_ROW_PITCH = 35, 28

# Where the scenarios draw, relative to the document window's content (on the page at
# 100 %, below the panels and above the window's bottom).
RECTANGLE = (560, 470, 150, 100)
OVAL = (760, 430, 130, 150)

# The 72 dpi exports against the screen, over the objects' area: the mean absolute
# difference of the channels (0-255), and the largest connected area of pixels that
# differ by more than DIFFERENT in a channel.
MEAN_TOLERANCE = 4.0
AREA_TOLERANCE = 40
DIFFERENT = 48


# ---- hands and eyes of these scenarios ------------------------------------------------------


def choose_file_item(s, desk, doc, label):
    """Opens the File menu with a click on its title and clicks the item."""
    click_menu_title(desk, doc, 30, "the first menu opens")
    desk.key("Right")
    time.sleep(0.5)
    menu = desk.popups()[-1][1]
    normal, separators = FILE_MENU.count("n"), FILE_MENU.count("-")
    # The menu's rows: items of one height, separators of two pixels, a pixel's frame.
    row = (menu.height - 2 - 2 * separators) / normal
    before = FILE_MENU[:FILE_ITEMS[label] - 1]
    y = menu.y + 1 + before.count("n") * row + before.count("-") * 2 + row / 2
    desk.click(menu.x + 60, int(y))


def answer_file_dialog_in_home(s, desk, name):
    """Types the name of a file in the home folder into the open dialog and opens it."""
    dialog = s.wait_dialog(desk)
    time.sleep(0.6)
    desk.key("ctrl+a")
    desk.run("xdotool", "type", "--delay", "40", name)
    time.sleep(0.4)
    # The name field offers the names it knows that start so; the offer is put away.
    if desk.popups():
        desk.key("Escape")
        time.sleep(0.3)
    desk.key("Return")
    wait_until(lambda: not [w for w in desk.windows() if w.is_dialog and w.name == dialog.name], 10,
               "the dialog closes")


# The Edit menu as it is built.
EDIT_MENU = "nn-nnnn-nnn-n-nn-n"


def undo_item_enabled(s, desk, doc, label):
    """Opens the Edit menu, looks at its first row, Undo, and closes the menu again. An
    item that can act has dark text, or the highlight when the keyboard is on it; one
    that is off has grey text only."""
    menu = s.open_menu(desk, doc, "Edit")
    shot = s.shot(desk, label)
    desk.key("Escape")
    time.sleep(0.5)
    normal, separators = EDIT_MENU.count("n"), EDIT_MENU.count("-")
    row = (menu.height - 2 - 2 * separators) / normal
    pixels = [p for line in desk.pixels(shot, Rect(menu.x + 4, menu.y + 1, menu.width - 8, int(row))) for p in line]
    dark = sum(1 for p in pixels if max(p) < 100)
    highlight = sum(1 for p in pixels if p[2] - p[0] > 80)
    grey = sum(1 for p in pixels if 100 <= p[0] <= 210 and max(p) - min(p) < 12)
    check(dark or highlight or grey, f"the Undo row of the Edit menu shows nothing; see {shot}")
    return bool(dark or highlight)


def draw(s, desk, doc, tool, box):
    x, y, w, h = box
    s.choose_tool(desk, tool)
    desk.drag((doc.client.x + x, doc.client.y + y), (doc.client.x + x + w, doc.client.y + y + h))
    time.sleep(0.5)


def deselect(s, desk, doc):
    """The arrow tool, and a click on an empty spot of the page."""
    s.choose_tool(desk, "arrow")
    desk.click(doc.client.x + 450, doc.client.y + 180)
    time.sleep(0.8)


def objects_area(doc):
    """The screen area around every object drawn, on the page."""
    left = doc.client.x + min(RECTANGLE[0], OVAL[0]) - 30
    top = doc.client.y + min(RECTANGLE[1], OVAL[1]) - 30
    right = doc.client.x + max(RECTANGLE[0] + RECTANGLE[2], OVAL[0] + OVAL[2]) + 30
    bottom = doc.client.y + max(RECTANGLE[1] + RECTANGLE[3], OVAL[1] + OVAL[3]) + 30
    return Rect(left, top, right - left, bottom - top)


def save_through_dialog(s, desk, doc, name, folder):
    desk.key("ctrl+s")
    s.wait_dialog(desk)
    time.sleep(0.6)
    desk.run("xdotool", "type", "--delay", "40", name)
    desk.key("Return")
    package = os.path.join(folder, name + ".zqdx")
    wait_until(lambda: os.path.isdir(os.path.join(package, "contents")), 10, f"{package} is written")
    wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the Save dialog closes")
    return package


def export_through_dialog(s, desk, doc, item, name, options=(), replace=False):
    """Chooses the File menu's export item, types the name, chooses each (row, text) of
    the options (row 0 the last one; the text typed into the open popup selects an item)
    and confirms. Answers the dialog's window."""
    # The last export's progress has gone before the menu is used.
    wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 20, "no dialog is left open")
    choose_file_item(s, desk, doc, item)
    dialog = wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.name.startswith("Export")], 10,
                        f"the {item} dialog asks")[0]
    time.sleep(0.6)
    desk.key("ctrl+a")
    desk.run("xdotool", "type", "--delay", "40", name)
    time.sleep(0.4)
    # The name field offers the names it knows that start so; the offer is put away.
    if desk.popups():
        desk.key("Escape")
        time.sleep(0.3)
    for row, text in options:
        y = dialog.client.bottom - OPTION_ROW_LAST - OPTION_ROW_PITCH * row
        desk.click(dialog.client.x + dialog.client.width // 2 + 40, y)
        time.sleep(0.5)
        desk.run("xdotool", "type", "--delay", "60", text)
        desk.key("Return")
        time.sleep(0.4)
    desk.key("Return")
    if replace:
        time.sleep(0.8)
        desk.key("y")
    return dialog


def wait_file(path, timeout=20):
    def written():
        try:
            return os.path.getsize(path) > 0
        except OSError:
            return False
    wait_until(written, timeout, f"{path} is written")
    # A file is renamed into place once whole: a short settle is enough.
    time.sleep(0.3)
    return path


def keep(s, path):
    """A copy of an export beside the scenario's screenshots, to look at."""
    copy = os.path.join(s.output, "export-" + os.path.basename(path))
    if os.path.isdir(path):
        shutil.copytree(path, copy, dirs_exist_ok=True)
    else:
        shutil.copyfile(path, copy)
    return copy


def tool_output(*args):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=60, check=True).stdout


def rgb_rows(path, width, height):
    raw = subprocess.run(["convert", path, "-background", "white", "-flatten", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    return [[tuple(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)] for y in range(height)]


def image_size(path):
    w, h = tool_output("identify", "-format", "%w %h\n", path).split("\n")[0].split()
    return int(w), int(h)


def ink_box(rows, ink=lambda p: min(p) < 235):
    xs = [x for row in rows for x, p in enumerate(row) if ink(p)]
    ys = [y for y, row in enumerate(rows) if any(ink(p) for p in row)]
    if not xs:
        return None
    return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def largest_area(mask, width, height):
    seen = set()
    best = 0
    for start in mask:
        if start in seen:
            continue
        stack, size = [start], 0
        seen.add(start)
        while stack:
            x, y = stack.pop()
            size += 1
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in mask and n not in seen:
                    seen.add(n)
                    stack.append(n)
        best = max(best, size)
    return best


def compare_with_screen(s, desk, screen_shot, area, export, label):
    """The export against the screen's objects, aligned by their ink; writes the crops and
    the difference image; answers (mean difference, largest differing area)."""
    crop = os.path.join(s.output, f"{label}-screen.png")
    subprocess.run(["convert", screen_shot, "-crop", f"{area.width}x{area.height}+{area.x}+{area.y}", "+repage", crop],
                   check=True)
    screen = rgb_rows(crop, area.width, area.height)
    width, height = image_size(export)
    exported = rgb_rows(export, width, height)
    a, b = ink_box(screen), ink_box(exported)
    check(a and b, f"{label}: ink on the screen ({a}) and in the export ({b})")
    check(abs(a.width - b.width) <= 2 and abs(a.height - b.height) <= 2,
          f"{label}: the export's objects measure {b.width}x{b.height}, the screen's {a.width}x{a.height}")
    w, h = min(a.width, b.width) + 8, min(a.height, b.height) + 8

    def difference(dx, dy):
        total, mask = 0, set()
        for y in range(h):
            for x in range(w):
                sy, sx, ey, ex = a.y - 4 + y, a.x - 4 + x, b.y - 4 + y + dy, b.x - 4 + x + dx
                p = screen[sy][sx] if 0 <= sy < area.height and 0 <= sx < area.width else (255, 255, 255)
                q = exported[ey][ex] if 0 <= ey < height and 0 <= ex < width else (255, 255, 255)
                d = [abs(p[i] - q[i]) for i in range(3)]
                total += sum(d)
                if max(d) > DIFFERENT:
                    mask.add((x, y))
        return total, mask
    # A lossy format's ringing can reach a faint pixel past an edge and move the ink's box
    # by one: the alignment within a pixel of the boxes' that matches best is the one
    # compared.
    total, mask = min((difference(dx, dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1)), key=lambda r: r[0])
    mean = total / (3.0 * w * h)
    worst = largest_area(mask, w, h)
    # The pair side by side and the difference, to look at.
    aligned = os.path.join(s.output, f"{label}-aligned.png")
    subprocess.run(["convert", export, "-background", "white", "-flatten", "-crop",
                    f"{w}x{h}+{b.x - 4}+{b.y - 4}", "+repage", "-extent", f"{w}x{h}", aligned], check=True)
    screen_part = os.path.join(s.output, f"{label}-screen-part.png")
    subprocess.run(["convert", crop, "-crop", f"{w}x{h}+{a.x - 4}+{a.y - 4}", "+repage", "-extent", f"{w}x{h}",
                    screen_part], check=True)
    subprocess.run(["compare", "-metric", "AE", screen_part, aligned, os.path.join(s.output, f"{label}-difference.png")],
                   capture_output=True)
    subprocess.run(["convert", screen_part, aligned, "+append", os.path.join(s.output, f"{label}-beside-screen.png")],
                   check=True)
    s.key_shots.append((os.path.join(s.output, f"{label}-beside-screen.png"), f"{s.name}: screen | {label}"))
    print(f"    {label}: mean difference {mean:.2f}, largest differing area {worst} px", flush=True)
    return mean, worst


def inked_share_of(path, box=None):
    """The share of non-white pixels of an image (or of its box, in pixels)."""
    args = ["convert", path, "-background", "white", "-flatten"]
    if box:
        args += ["-crop", f"{box.width}x{box.height}+{box.x}+{box.y}", "+repage"]
    args += ["-colorspace", "Gray", "-threshold", "92%", "-format", "%[fx:1-mean]", "info:"]
    return float(tool_output(*args))


def start_document(s, desk):
    program = s.start(desk, name=f"lettrovane-{len(s.programs)}")
    doc = s.wait_ready(desk)
    return program, doc


def draw_objects(s, desk, doc):
    draw(s, desk, doc, "rectangle", RECTANGLE)
    draw(s, desk, doc, "oval", OVAL)
    deselect(s, desk, doc)


# ---- scenarios ---------------------------------------------------------------------------


@scenario("save-and-reopen")
def save_and_reopen(s):
    desk = s.login()
    with s.step("the new document has nothing to undo: Edit > Undo is off"):
        program, doc = start_document(s, desk)
        check(not undo_item_enabled(s, desk, doc, "new-document-edit-menu"), "Undo is on for an empty new page")
    with s.step("a rectangle and an oval drawn on a new document"):
        draw_objects(s, desk, doc)
        area = objects_area(doc)
        check(s.inked_share(desk, s.shot(desk, "drawn", key=False), area) > 0.15, "the objects are drawn")
    with s.step("Save asks for a name; the document is written under it"):
        package = save_through_dialog(s, desk, doc, "Poster", desk.home)
        wait_until(lambda: s.documents(desk) and s.documents(desk)[0].name.startswith("Poster"), 5,
                   "the window takes the document's name")
        time.sleep(0.5)
        before = s.shot(desk, "saved")
    with s.step("after the Save, Undo is off and Control-Z leaves the saved page as it is"):
        check(not undo_item_enabled(s, desk, doc, "saved-edit-menu"), "Undo is on right after the Save")
        desk.key("ctrl+z")
        time.sleep(1.5)
        compare_screens(s, desk, before, s.shot(desk, "saved-then-undo"), doc, "undo-after-save")
    with s.step("keys pressed for the Save are not held after its dialog: O opens nothing, a drag moves the object"):
        desk.key("o")
        time.sleep(1.5)
        check(not [w for w in desk.windows() if w.is_dialog], "a plain O opened a dialog, as Control-O would")
        # The S of Control-S came up in the dialog; held, it would make the drag move the
        # rectangle's shadow away from it instead.
        x, y, w, h = RECTANGLE
        centre = (doc.client.x + x + w // 2, doc.client.y + y + h // 2)
        desk.drag(centre, (centre[0], centre[1] + 80))
        time.sleep(1.0)
        moved = selection_frame(s, desk, s.shot(desk, "dragged-after-save"), doc)
        desk.drag((centre[0], centre[1] + 80), centre)
        time.sleep(1.0)
        back = selection_frame(s, desk, s.shot(desk, "dragged-back", key=False), doc)
        check(moved and back and (moved.width, moved.height) == (back.width, back.height)
              and moved.y - back.y == 80, f"the drag moved the rectangle whole: {moved} then {back}")
        desk.key("ctrl+s")  # the same document as saved, for the quit without a question
        time.sleep(1.5)
    with s.step("the package's thumbnail shows the objects, and pngcheck reads it"):
        thumbnail = os.path.join(package, "QuickLook", "Thumbnail.png")
        wait_file(thumbnail)
        result = subprocess.run(["pngcheck", thumbnail], capture_output=True, text=True)
        check(result.returncode == 0, f"pngcheck: {result.stdout.strip()}")
        shutil.copy(thumbnail, os.path.join(s.output, "saved-thumbnail.png"))
        opaque = subprocess.run(["convert", thumbnail, "-alpha", "extract", "-threshold", "50%", "-format",
                                 "%[fx:mean]", "info:"], capture_output=True, text=True, check=True)
        check(float(opaque.stdout) > 0.15, f"the thumbnail is mostly empty ({opaque.stdout})")
    with s.step("Quit ends the program without asking: nothing is unsaved"):
        s.quit_and_check(desk, program)
    with s.step("started again, File > Open opens the document through the dialog"):
        program, doc = start_document(s, desk)
        desk.key("ctrl+o")
        s.wait_dialog(desk)
        time.sleep(0.6)
        s.shot(desk, "open-dialog")
        desk.run("xdotool", "type", "--delay", "40", "Poster.zqdx")
        desk.key("Return")
        wait_until(lambda: [d for d in s.documents(desk) if d.name.startswith("Poster")], 10,
                   "the document's window opens")
        time.sleep(1.2)
        doc = [d for d in s.documents(desk) if d.name.startswith("Poster")][0]
        after = s.shot(desk, "reopened")
    with s.step("the reopened page shows the same pixels as before the quit"):
        compare_screens(s, desk, before, after, doc, "reopened")
    with s.step("an export after opening the package goes beside it, not inside it"):
        export_through_dialog(s, desk, doc, "Export PNG...", "Beside")
        wait_file(os.path.join(desk.home, "Beside.png"))
        check(not os.path.exists(os.path.join(package, "Beside.png")), "nothing was written inside the package")
    with s.step("File > Open as Template opens the saved document as an untitled copy"):
        contents = os.path.join(package, "contents", "ZQDoc.zqx")
        with open(contents, "rb") as f:
            template_bytes = f.read()
        windows = len(s.documents(desk))
        untitled = {d.name for d in s.documents(desk) if d.name.startswith("Untitled")}
        choose_file_item(s, desk, doc, "Open as Template...")
        s.wait_dialog(desk)
        time.sleep(0.6)
        desk.run("xdotool", "type", "--delay", "40", "Poster.zqdx")
        desk.key("Return")
        def new_untitled():
            return [d for d in s.documents(desk) if d.name.startswith("Untitled") and d.name not in untitled]
        wait_until(new_untitled, 10, "an untitled window opens beside the template's own")
        time.sleep(1.2)
        copy = new_untitled()[0]
        check(len(s.documents(desk)) == windows + 1, "the template's own window stays open beside the copy")
        check([d for d in s.documents(desk) if d.name.startswith("Poster")], "the template's window keeps its name")
        shot = s.shot(desk, "opened-as-template", key=True)
        check(s.inked_share(desk, shot, objects_area(copy)) > 0.15, "the copy shows the template's objects")
    with s.step("a click selects the copy's rectangle, and the Delete key (not Backspace) takes it away"):
        x, y, w, h = RECTANGLE
        rectangle = Rect(copy.client.x + x + 10, copy.client.y + y + 10, w - 20, h - 20)
        s.choose_tool(desk, "arrow")
        desk.click(rectangle.x + rectangle.width // 2, rectangle.y + rectangle.height // 2)
        time.sleep(0.8)
        check(s.inked_share(desk, s.shot(desk, "copy-rectangle-selected"), rectangle) > 0.9, "the rectangle is there")
        desk.key("Delete")
        time.sleep(1.2)
        check(s.inked_share(desk, s.shot(desk, "copy-rectangle-deleted"), rectangle) < 0.02,
              "the Delete key took the selected rectangle away")
    with s.step("Save on the copy asks for a new name; the template file is untouched"):
        copy_package = save_through_dialog(s, desk, copy, "PosterCopy", desk.home)
        with open(contents, "rb") as f:
            check(f.read() == template_bytes, "the template's contents are unchanged")
        wait_until(lambda: [d for d in s.documents(desk) if d.name.startswith("PosterCopy")], 5,
                   "the copy's window takes its new name")
    with s.step("Save As on the copy, named as Poster (open in the other window): the button reads Save, not Open"):
        poster_files = package_files(package)
        desk.key("ctrl+shift+s")
        dialog = wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.name.startswith("Save")], 10,
                            "the Save As dialog asks")[0]
        time.sleep(0.6)
        desk.key("ctrl+a")
        desk.run("xdotool", "type", "--delay", "40", "Poster.zqdx")
        time.sleep(0.6)
        # The name field offers the names it knows that start so; the offer is put away.
        if desk.popups():
            desk.key("Escape")
            time.sleep(0.3)
        shot = s.shot(desk, "save-as-named-as-open-package")
        buttons = text_of(ocr(desk, shot, Rect(dialog.client.right - 160, dialog.client.bottom - 90, 160, 90), scale=3))
        check("Save" in buttons and "Open" not in buttons, f"the dialog's buttons read {buttons!r}; see {shot}")
    with s.step("Save, and Yes to replacing it: an alert says Poster is open in another window; nothing is written"):
        desk.key("Return")
        question = wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.wid != dialog.wid], 10,
                              "Save asks whether to replace Poster.zqdx")[0]
        time.sleep(0.6)
        asked = text_of(ocr(desk, s.shot(desk, "save-as-replace-question"), question.client, scale=2))
        check("already exists" in asked and "replace" in asked, f"the question reads {asked!r}")
        desk.key("y")
        wait_until(lambda: not [w for w in desk.windows() if w.wid in (dialog.wid, question.wid)], 10,
                   "the dialog and its question close")
        alert = wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 10, "an alert is shown")[0]
        time.sleep(0.6)
        said = text_of(ocr(desk, s.shot(desk, "save-as-refused"), alert.client, scale=2))
        check("Poster" in said and "open in another window" in said, f"the alert names the open document: {said!r}")
        check(package_files(package) == poster_files, "Poster's package is as it was")
        names = [d.name for d in s.documents(desk)]
        check([n for n in names if n.startswith("PosterCopy @")] and [n for n in names if n.startswith("Poster.zqdx @")],
              f"both windows keep their documents' names: {names}")
    with s.step("OK, then Save As and a double click on Poster.zqdx: Save asks to replace it, never goes into it"):
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the alert closes")
        time.sleep(0.5)
        desk.key("ctrl+shift+s")
        dialog = wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.name.startswith("Save")], 10,
                            "the Save As dialog asks")[0]
        time.sleep(0.8)
        files = Rect(dialog.client.x + 100, dialog.client.y + 60, dialog.client.width - 100, dialog.client.height - 140)
        listed = ocr(desk, s.shot(desk, "save-as-list"), files, scale=2)
        rows = [r for w, r in listed if w == "Poster.zqdx"]
        check(rows, f"the list shows Poster.zqdx: {text_of(listed)!r}")
        x, y = rows[0].center()
        desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")
        question = wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.wid != dialog.wid], 10,
                              "Save asks whether to replace Poster.zqdx")[0]
        time.sleep(0.6)
        asked = text_of(ocr(desk, s.shot(desk, "save-as-double-click-question"), question.client, scale=2))
        check("Poster.zqdx already exists" in asked and "replace" in asked, f"the question reads {asked!r}")
        check([w for w in desk.windows() if w.wid == dialog.wid], "the Save As dialog is still open under the question")
    with s.step("No: the dialog still shows the folder beside the package; Cancel saves nothing"):
        desk.key("n")
        wait_until(lambda: not [w for w in desk.windows() if w.wid == question.wid], 5, "the question closes")
        time.sleep(0.6)
        shot = s.shot(desk, "save-as-double-click-declined")
        listed = text_of(ocr(desk, shot, files, scale=2))
        check("PosterCopy.zqdx" in listed and "contents" not in listed, f"the dialog lists {listed!r}")
        buttons = text_of(ocr(desk, shot, Rect(dialog.client.right - 160, dialog.client.bottom - 90, 160, 90), scale=3))
        check("Save" in buttons and "Open" not in buttons, f"the dialog's buttons read {buttons!r}; see {shot}")
        desk.key("Escape")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the dialog closes")
        check(package_files(package) == poster_files, "Poster's package is as it was")
    with s.step("the copy's window closes without asking"):
        time.sleep(0.5)
        desk.key("ctrl+w")
        wait_until(lambda: len(s.documents(desk)) == windows, 5, "the copy's window closes without asking")
        check(os.path.isdir(os.path.join(copy_package, "contents")), "the copy was written under its new name")
    with s.step("Quit, then `lettrovane FILE` opens the document with the same pixels"):
        s.quit_and_check(desk, program)
        program = s.start(desk, package, name="lettrovane-file")
        wait_until(lambda: [d for d in s.documents(desk) if d.name.startswith("Poster")], 20,
                   "the document's window opens")
        s.wait_ready(desk)
        doc = [d for d in s.documents(desk) if d.name.startswith("Poster")][0]
        compare_screens(s, desk, before, s.shot(desk, "opened-from-command-line"), doc, "command-line")
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


def package_files(package):
    """Every file of a package with its bytes, by its path inside the package."""
    found = {}
    for root, _, files in os.walk(package):
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, package)] = f.read()
    return found


def compare_screens(s, desk, before, after, doc, label):
    """The document's content below its menu bar, pixel for pixel: at most 0.01 % of the
    pixels may differ by more than 10 % in a channel (the window's title is not part)."""
    # Right of the tool palette, which shows the tool last used.
    left = s.tool_palette(desk).frame.right + 1
    area = Rect(left, doc.client.y + MENU_BAR_HEIGHT, doc.client.right - left, doc.client.height - MENU_BAR_HEIGHT)
    crops = []
    for path, which in ((before, "before"), (after, "after")):
        crop = os.path.join(s.output, f"{label}-{which}-content.png")
        subprocess.run(["convert", path, "-crop", f"{area.width}x{area.height}+{area.x}+{area.y}", "+repage", crop],
                       check=True)
        crops.append(crop)
    difference = os.path.join(s.output, f"{label}-screen-difference.png")
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", *crops, difference],
                            capture_output=True, text=True)
    differing = int(float(result.stderr.split()[0]))
    share = differing / float(area.width * area.height)
    print(f"    {label}: {differing} pixels differ ({share * 100:.3f} %)", flush=True)
    check(share <= 0.0001, f"{label}: {differing} pixels of the content differ from the saved screen; see {difference}")


@scenario("exports-raster")
def exports_raster(s):
    desk = s.login()
    home = desk.home
    with s.step("a saved document with a rectangle and an oval"):
        program, doc = start_document(s, desk)
        draw_objects(s, desk, doc)
        save_through_dialog(s, desk, doc, "Poster", home)
        time.sleep(0.5)
        screen = s.shot(desk, "page")
        area = objects_area(doc)
    with s.step("PNG at 72 dpi: libpng's reader sees the screen's objects"):
        export_through_dialog(s, desk, doc, "Export PNG...", "Poster-72")
        png72 = keep(s, wait_file(os.path.join(home, "Poster-72.png")))
        check(tool_output("identify", "-format", "%m", png72) == "PNG", "the file is a PNG")
        mean, worst = compare_with_screen(s, desk, screen, area, png72, "png-72")
        check(mean <= MEAN_TOLERANCE and worst <= AREA_TOLERANCE,
              f"PNG 72 dpi: mean difference {mean:.2f} (at most {MEAN_TOLERANCE}), largest differing area "
              f"{worst} px (at most {AREA_TOLERANCE})")
    with s.step("PNG at 300 dpi: the same objects at 300/72 the size"):
        export_through_dialog(s, desk, doc, "Export PNG...", "Poster-300", options=[(1, "300")])
        png300 = keep(s, wait_file(os.path.join(home, "Poster-300.png")))
        w72, h72 = image_size(png72)
        w300, h300 = image_size(png300)
        print(f"    72 dpi {w72}x{h72}, 300 dpi {w300}x{h300}", flush=True)
        # The objects' ink, outlines and shadows included, grows by 300/72 (within 2 % and
        # the pixel either side); the transparent margin round it is not held to it.
        ink72, ink300 = ink_box(rgb_rows(png72, w72, h72)), ink_box(rgb_rows(png300, w300, h300))
        check(ink72 and ink300, "both PNGs have the objects' ink")
        print(f"    objects' ink: 72 dpi {ink72.width}x{ink72.height}, 300 dpi {ink300.width}x{ink300.height}", flush=True)
        check(abs(ink300.width - ink72.width * 300 / 72) <= 0.02 * ink300.width + 4
              and abs(ink300.height - ink72.height * 300 / 72) <= 0.02 * ink300.height + 4,
              f"the 300 dpi objects measure {ink300.width}x{ink300.height}, 300/72 of {ink72.width}x{ink72.height}")
        check(inked_share_of(png300) > 0.3, "the 300 dpi PNG has the objects' ink")
        subprocess.run(["convert", png300, "-resize", f"{w72}x{h72}!", os.path.join(s.output, "png-300-at-72.png")],
                       check=True)
    # The sheets start at the resolution last chosen: each is set back to 72 dpi.
    for item, name, kind, options in (("Export TIFF...", "Poster.tif", "TIFF", [(1, "72")]),
                                      ("Export JPEG...", "Poster.jpg", "JPEG", [(1, "72")]),
                                      ("Export GIF...", "Poster.gif", "GIF", [(2, "72")])):
        with s.step(f"{kind} at 72 dpi: ImageMagick reads the screen's objects"):
            export_through_dialog(s, desk, doc, item, os.path.splitext(name)[0], options=options)
            path = keep(s, wait_file(os.path.join(home, name)))
            check(tool_output("identify", "-format", "%m\n", path).split()[0] == kind, f"the file is a {kind}")
            mean, worst = compare_with_screen(s, desk, screen, area, path, kind.lower() + "-72")
            check(mean <= MEAN_TOLERANCE and worst <= AREA_TOLERANCE,
                  f"{kind}: mean difference {mean:.2f} (at most {MEAN_TOLERANCE}), largest differing area "
                  f"{worst} px (at most {AREA_TOLERANCE})")
    with s.step("Quit: the exports changed nothing in the document"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


def written_as(folder, base):
    """The file or folder the program wrote under the base name, whatever its extension."""
    found = [f for f in os.listdir(folder) if os.path.splitext(f)[0] == base]
    return os.path.join(folder, found[0]) if found else None


def check_page_raster(s, png, label, objects):
    """A rasterised page: the page's size at 72 dpi, with the objects' ink (their box
    within 4 % of the screen's)."""
    width, height = image_size(png)
    check(abs(width - 612) <= 2 and abs(height - 792) <= 2, f"{label}: the page measures {width}x{height}, not 612x792")
    box = ink_box(rgb_rows(png, width, height))
    check(box, f"{label}: the page has ink")
    print(f"    {label}: page {width}x{height}, ink {box}, screen's objects {objects.width}x{objects.height}", flush=True)
    check(abs(box.width - objects.width) <= 0.04 * objects.width + 4
          and abs(box.height - objects.height) <= 0.04 * objects.height + 4,
          f"{label}: the ink {box} has the size of the screen's objects {objects.width}x{objects.height}")
    s.key_shots.append((png, f"{s.name}: {label}"))


@scenario("exports-vector-web")
def exports_vector_web(s):
    desk = s.login()
    home = desk.home
    with s.step("a saved document with a rectangle and an oval"):
        program, doc = start_document(s, desk)
        draw_objects(s, desk, doc)
        save_through_dialog(s, desk, doc, "Poster", home)
        screen = s.shot(desk, "page")
        area = objects_area(doc)
        crop = os.path.join(s.output, "objects-screen.png")
        subprocess.run(["convert", screen, "-crop", f"{area.width}x{area.height}+{area.x}+{area.y}", "+repage", crop],
                       check=True)
        objects = ink_box(rgb_rows(crop, area.width, area.height))
    with s.step("Save as PDF: pdftoppm rasterises the page with the objects"):
        export_through_dialog(s, desk, doc, "Save as PDF...", "Poster-pdf")
        pdf = keep(s, wait_file(os.path.join(home, "Poster-pdf.pdf")))
        subprocess.run(["pdftoppm", "-r", "72", "-png", "-singlefile", pdf, os.path.join(s.output, "pdf-page")],
                       check=True, timeout=60)
        check_page_raster(s, os.path.join(s.output, "pdf-page.png"), "PDF", objects)
    with s.step("Export EPS: Ghostscript rasterises it with the objects"):
        export_through_dialog(s, desk, doc, "Export EPS...", "Poster-eps")
        eps = wait_until(lambda: written_as(home, "Poster-eps"), 20, "the EPS is written")
        eps = keep(s, wait_file(eps))
        page = os.path.join(s.output, "eps-page.png")
        subprocess.run(["gs", "-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-sDEVICE=png16m", "-r72",
                        "-dDEVICEWIDTHPOINTS=612", "-dDEVICEHEIGHTPOINTS=792", "-dFIXEDMEDIA",
                        f"-sOutputFile={page}", eps], check=True, timeout=60, capture_output=True)
        check_page_raster(s, page, "EPS", objects)
    with s.step("Export GIF as a web page: Chromium shows the objects"):
        export_through_dialog(s, desk, doc, "Export GIF...", "Poster-web", options=[(1, "W")])
        wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.name == "Web Page Options"], 10,
                   "the web page's options are asked")
        time.sleep(0.5)
        desk.key("Return")
        # A web page's names keep to letters, digits and underscores.
        html = wait_until(lambda: written_as(home, "Poster_web"), 20, "the web page is written")
        html = wait_file(html)
        check(html.endswith((".html", ".htm")), f"the web page is an HTML file: {html}")
        shot = os.path.join(s.output, "web-page.png")
        with tempfile.TemporaryDirectory(prefix="lv-chromium-") as profile:
            subprocess.run(["chromium-headless-shell", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                            "--no-first-run", "--disable-background-networking", "--disable-component-update",
                            "--disable-sync", f"--user-data-dir={profile}", "--window-size=800,900",
                            f"--screenshot={shot}", "file://" + html],
                           check=True, timeout=60, capture_output=True, cwd=profile)
        s.key_shots.append((shot, f"{s.name}: web page in Chromium"))
        check(inked_share_of(shot) > 0.02, "Chromium shows the page's objects")
    with s.step("Quit, Don't Save: the program ends"):
        desk.key("ctrl+q")
        if wait_until(lambda: True, 1, "") and [w for w in desk.windows() if w.is_dialog]:
            desk.key("Tab", "space")
        check(program.wait_exit(10) == 0, "the program ended with status 0")
    with s.step("nothing is left behind"):
        s.check_left_clean()


# The Object menu, and the item numbers of its submenu "States and Presets".
OBJECT_MENU = "nnn-nnnn-nn-nnnn-nn-nn-n-nnnnnnnn-n"
STATES_MENU = "nn-nnn-nnnnnnnnnnnnnnnn-nnnnnnnnnnnnnnnnnn-nnnnnn-n"
ANIMATION_PRESET_1 = 26


def apply_animation_preset(s, desk, doc):
    """Object > States and Presets > Animation Preset 1 on the selection."""
    menu = s.open_menu(desk, doc, "Object")
    row = (menu.height - 2 - 2 * OBJECT_MENU.count("-")) / OBJECT_MENU.count("n")
    # The submenu is the menu's last item; it opens from the keyboard.
    desk.key("Up", "Right")
    time.sleep(0.6)
    subs = [r for _, r in desk.popups() if r.x >= menu.right - 4]
    check(subs, f"the States and Presets submenu opens beside the Object menu {menu}")
    sub = subs[0]
    before = STATES_MENU[:ANIMATION_PRESET_1 - 1]
    y = sub.y + 1 + before.count("n") * row + before.count("-") * 2 + row / 2
    # Along the submenu's first row, then down its column, as a hand moves.
    desk.run("xdotool", "mousemove", "--sync", str(sub.x + 60), str(sub.y + int(row / 2)), "sleep", "0.3",
             "mousemove", "--sync", str(sub.x + 60), str(int(y)), "sleep", "0.3", "click", "1")
    time.sleep(0.8)


@scenario("exports-animation")
def exports_animation(s):
    desk = s.login()
    home = desk.home
    with s.step("a rectangle given an animation preset"):
        program, doc = start_document(s, desk)
        draw(s, desk, doc, "rectangle", RECTANGLE)
        apply_animation_preset(s, desk, doc)
        s.shot(desk, "animated")
    with s.step("Export GIF as an animated GIF: the animation dialog, then a GIF of several frames"):
        export_through_dialog(s, desk, doc, "Export GIF...", "Poster-anim", options=[(1, "An")])
        wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.name == "Export Animation"], 15,
                   "the animation export dialog asks")
        time.sleep(1.0)
        s.shot(desk, "animation-dialog")
        desk.key("Return")
        gif = keep(s, wait_file(os.path.join(home, "Poster-anim.gif"), 30))
        frames = tool_output("identify", "-format", "%s\n", gif).split()
        print(f"    animated GIF: {len(frames)} frames", flush=True)
        check(len(frames) >= 2, f"the animated GIF has {len(frames)} frame(s)")
    with s.step("Export GIF as a movie after it: ffprobe reads an H.264 movie, and the program runs on"):
        export_through_dialog(s, desk, doc, "Export GIF...", "Poster-movie", options=[(1, "M")])
        movie = keep(s, wait_file(os.path.join(home, "Poster-movie.mp4"), 40))
        probe = tool_output("ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=codec_name,width,height,nb_read_frames", "-of", "default=noprint_wrappers=1", movie)
        fields = dict(line.split("=", 1) for line in probe.split())
        print(f"    movie: {fields}", flush=True)
        check(fields.get("codec_name") == "h264", f"the movie is H.264: {fields}")
        check(int(fields.get("nb_read_frames", 0)) >= 2, f"the movie has frames: {fields}")
        time.sleep(1.0)
        check(program.running(), "the program still runs after the exports")
        s.shot(desk, "after-movie")
    with s.step("the movie again at 144 dpi: its frames are twice the size, as the Resolution popup asks"):
        export_through_dialog(s, desk, doc, "Export GIF...", "Poster-movie-144", options=[(2, "144"), (1, "M")])
        movie = keep(s, wait_file(os.path.join(home, "Poster-movie-144.mp4"), 60))
        probe = tool_output("ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=width,height", "-of", "default=noprint_wrappers=1", movie)
        large = dict(line.split("=", 1) for line in probe.split())
        print(f"    movie at 144 dpi: {large}", flush=True)
        for side in ("width", "height"):
            check(abs(int(large.get(side, 0)) - 2 * int(fields[side])) <= 2,
                  f"the 144 dpi movie's {side} is twice the 72 dpi one's: {large} against {fields}")
        check(program.running(), "the program still runs after the exports")
    with s.step("Quit, Don't Save: the program ends, and no crash was reported"):
        desk.key("ctrl+q")
        s.wait_dialog(desk)
        desk.key("Tab", "space")
        check(program.wait_exit(10) == 0, "the program ended with status 0")
    with s.step("nothing is left behind"):
        s.check_left_clean()


@scenario("crash-report")
def crash_report(s):
    desk = s.login()
    with s.step("a saved document, then the program crashes"):
        program, doc = start_document(s, desk)
        draw(s, desk, doc, "rectangle", RECTANGLE)
        package = save_through_dialog(s, desk, doc, "Poster", desk.home)
        os.kill(program.pid, signal.SIGSEGV)
        check(program.process.wait(10) == -signal.SIGSEGV, "the program ended by the crash")
    with s.step("started again with the document: the crash report asks above every window, with the keyboard"):
        program = s.start(desk, package, name="lettrovane-after-crash")
        dialog = wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.name == "Crash Report"], 20,
                            "the crash report asks")[0]
        # The document and palettes may still be coming up: the report stays above them.
        time.sleep(2.0)
        s.shot(desk, "crash-report")
        s.check_on_top(desk, dialog)
        check(desk.active_window() == int(dialog.wid, 16), f"the crash report has the keyboard (active {desk.active_window():#x}, windows {desk.windows()})")
    with s.step("Don't Send: the document opens and the program answers"):
        desk.key("Escape")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the crash report closes")
        wait_until(lambda: [d for d in s.documents(desk) if d.name.startswith("Poster")], 20,
                   "the document's window opens")
        s.wait_ready(desk)
        s.shot(desk, "after-crash-report")
    with s.step("a crash is offered once: the next start shows no report"):
        s.quit_and_check(desk, program)
        program = s.start(desk, name="lettrovane-next")
        s.wait_ready(desk, settle=2.0)
        check(not [w for w in desk.windows() if w.is_dialog], "no crash report the second time")
        s.quit_and_check(desk, program)
        check(not program.left_behind(), "no process is left behind")
