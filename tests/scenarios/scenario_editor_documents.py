"""Scenarios of the text editor's own documents: a user opens a plain text file and an
HTML file from the File menu, edits the text in the editor's window, saves it (the
file keeps its encoding, the old contents go to a "~" backup when the preferences say
so), saves a copy under another name, and looks at the editor's preferences."""

import os
import plistlib
import shutil
import subprocess
import time

from desktop import Rect
from harness import MENU_BAR_HEIGHT, check, scenario, wait_until
from scenario_files import choose_file_item
from scenario_print import ocr, text_of
from scenario_styling import start


def window_named(desk, name, timeout=10):
    return wait_until(lambda: [w for w in desk.windows() if w.name.startswith(name)], timeout,
                      f"a window named {name!r} is shown")[0]


def open_text_document(s, desk, doc, path):
    choose_file_item(s, desk, doc, "Open Text Document...")
    wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 10, "the open dialog asks")
    time.sleep(0.8)
    desk.run("xdotool", "type", "--delay", "30", path)
    desk.key("Return")


# The save panel's format chooser, above the panel's bottom edge.
FORMAT_POPUP_FROM_BOTTOM = 37


def read(path):
    with open(path, "rb") as f:
        return f.read()


@scenario("editor-documents")
def editor_documents(s):
    desk, program, doc, page = start(s)
    note = os.path.join(desk.home, "note.txt")
    with open(note, "wb") as f:
        f.write("Caf\u00e9 notes".encode("mac_roman"))
    page_html = os.path.join(desk.home, "page.html")
    with open(page_html, "w") as f:
        f.write("<html><head><title>Page</title></head><body><h1>Heading</h1>"
                "<p>Some <b>bold</b> and <i>italic</i> words.</p></body></html>")

    with s.step("File > Open Text Document... opens a plain text file in a window of its own"):
        open_text_document(s, desk, doc, note)
        window = window_named(desk, "note.txt")
        time.sleep(0.8)
        s.shot(desk, "text-document-open")
        check(window.client.width > 300 and window.client.height > 200, f"the window has room for the text: {window}")

    with s.step("typing at the end of the text marks the document edited"):
        # A click below the text puts the caret at its end.
        desk.click(window.client.x + window.client.width - 40, window.client.y + window.client.height - 40)
        desk.run("xdotool", "type", "--delay", "60", " and more")
        wait_until(lambda: [w for w in desk.windows() if w.name.startswith("note.txt") and "Edited" in w.name], 5,
                   "the title says the document is edited")
        s.shot(desk, "text-document-edited")

    with s.step("File > Save writes the file in the encoding it was read in"):
        desk.key("ctrl+s")
        wait_until(lambda: [w for w in desk.windows() if w.name == "note.txt"], 10, "the title is clean again")
        wait_until(lambda: read(note) == "Caf\u00e9 notes and more".encode("mac_roman"), 5,
                   "the file holds the new words in Mac Roman")

    with s.step("Save Text Document As... writes a copy under the name typed"):
        choose_file_item(s, desk, doc, "Save Text Document As...")
        wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 10, "the save dialog asks")
        time.sleep(0.8)
        s.shot(desk, "text-document-save-panel")
        desk.key("ctrl+a")
        desk.run("xdotool", "type", "--delay", "30", "copy.txt")
        desk.key("Return")
        copy = os.path.join(desk.home, "copy.txt")
        wait_until(lambda: os.path.exists(copy), 10, "the copy is written")
        check(b"and more" in read(copy), "the copy holds the text")
        window_named(desk, "copy.txt")

    with s.step("an HTML file opens as styled text"):
        open_text_document(s, desk, doc, page_html)
        window_named(desk, "page.html")
        time.sleep(0.8)
        s.shot(desk, "html-document-open")

    with s.step("typing and Undo: the document is clean again once its typing is undone"):
        html = window_named(desk, "page.html")
        desk.click(html.client.x + html.client.width - 40, html.client.y + html.client.height - 40)
        desk.run("xdotool", "type", "--delay", "60", " typed")
        wait_until(lambda: [w for w in desk.windows() if w.name.startswith("page.html") and "Edited" in w.name], 5,
                   "the title says the document is edited")
        desk.key("ctrl+z")
        wait_until(lambda: [w for w in desk.windows() if w.name == "page.html"], 5,
                   "one Undo takes the whole run of typing back and the title is clean")
        s.shot(desk, "html-document-undone")
        desk.key("ctrl+shift+z")
        wait_until(lambda: [w for w in desk.windows() if w.name.startswith("page.html") and "Edited" in w.name], 5,
                   "Redo puts the typing back")
        time.sleep(0.5)
        s.shot(desk, "html-document-redone")

    with s.step("misspelled words are underlined in red as one types; File > Check Spelling selects one"):
        desk.run("xdotool", "type", "--delay", "60", " a mispeled word ")
        time.sleep(0.8)
        shot = s.shot(desk, "misspelling-underlined")
        html = window_named(desk, "page.html")
        area = Rect(html.client.x, html.client.y, html.client.width, min(120, html.client.height))
        reds = sum(1 for row in desk.pixels(shot, area) for (r, g, b) in row if r > 180 and g < 90 and b < 90)
        check(reds > 10, f"a red underline is drawn under the misspelled word ({reds} red pixels)")
        # The text window's own File menu.
        choose_file_item(s, desk, html, "Check Spelling")
        time.sleep(0.8)
        s.shot(desk, "check-spelling-selects")

    with s.step("quitting with an edited text document asks; Cancel keeps the program and the document"):
        desk.key("ctrl+q")
        dialog = s.wait_dialog(desk)
        time.sleep(0.6)
        s.shot(desk, "quit-asks-about-text-document")
        desk.key("Escape")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the question closes")
        time.sleep(0.8)
        check(program.running(), "the program still runs")
        window_named(desk, "page.html")
        check([w for w in desk.windows() if w.name.startswith("page.html") and "Edited" in w.name],
              "the document is still open with its changes")

    with s.step("Save Text Document As... in \"Word Format\" writes a Word document that antiword reads"):
        html = window_named(desk, "page.html")
        choose_file_item(s, desk, html, "Save Text Document As...")
        dialog = s.wait_dialog(desk)
        time.sleep(0.8)
        desk.key("ctrl+a")
        desk.run("xdotool", "type", "--delay", "30", "page-word")
        time.sleep(0.4)
        if desk.popups():
            desk.key("Escape")
            time.sleep(0.3)
        s.shot(desk, "save-panel-formats")
        # The format chooser sits in the panel's options at its bottom; its list opens at
        # the chosen format (HTML), and "Word Format" is the next item.
        desk.click(dialog.client.x + dialog.client.width // 2, dialog.client.y + dialog.client.height - FORMAT_POPUP_FROM_BOTTOM)
        wait_until(desk.popups, 5, "the format list opens")
        time.sleep(0.4)
        s.shot(desk, "save-panel-format-list")
        desk.key("Down")
        desk.key("Return")
        wait_until(lambda: not desk.popups(), 5, "the format list closes")
        time.sleep(0.4)
        s.shot(desk, "save-panel-word-chosen")
        desk.key("Return")
        word = os.path.join(desk.home, "page-word.doc")
        wait_until(lambda: os.path.exists(word), 10, "the Word document is written")
        window_named(desk, "page-word.doc")
        s.shot(desk, "word-document-saved")
        check(read(word)[:8] == b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", "the file is a compound document")
        out = subprocess.run(["antiword", "-m", "UTF-8.txt", word], capture_output=True, text=True)
        check(out.returncode == 0, f"antiword reads the file: {out.stderr}")
        text = " ".join(out.stdout.split())
        check("Heading" in text and "Some bold and italic words." in text and "a mispeled word" in text,
              f"antiword prints the document's text: {text!r}")
        book = subprocess.run(["antiword", "-x", "db", "-m", "UTF-8.txt", word], capture_output=True, text=True).stdout
        check("<emphasis role='bold'>bold</emphasis>" in book and "<emphasis>italic</emphasis>" in book,
              f"antiword finds the bold and the italic words: {book!r}")

    with s.step("the editor's preferences open from the File menu"):
        choose_file_item(s, desk, doc, "Text Editor Preferences...")
        prefs = window_named(desk, "Text Editor Preferences")
        time.sleep(0.6)
        s.shot(desk, "editor-preferences")
        check(prefs.client.width > 400, f"the preferences window is shown: {prefs}")

    with s.step("Customize Encodings List... opens the list of encodings; Clear All unchecks them"):
        desk.click(prefs.client.x + 332, prefs.client.y + prefs.client.height - 30)
        encodings = window_named(desk, "Text Encodings")
        time.sleep(0.8)
        before = s.shot(desk, "encodings-list")
        # "Clear All" at the window's bottom left.
        desk.click(encodings.client.x + 100, encodings.client.y + encodings.client.height - 30)
        time.sleep(0.8)
        after = s.shot(desk, "encodings-cleared")
        boxes = Rect(encodings.client.x + 16, encodings.client.y + 14, 20, encodings.client.height - 70)
        dark = lambda path: sum(1 for row in desk.pixels(path, boxes) for (r, g, b) in row if r + g + b < 200)
        check(dark(after) < dark(before), f"the check marks are gone ({dark(before)} -> {dark(after)} dark pixels)")
        desk.click(encodings.client.x + 100 + 372, encodings.client.y + encodings.client.height - 30)
        time.sleep(0.6)
        s.shot(desk, "encodings-default")


@scenario("editor-document-scrolling")
def editor_document_scrolling(s):
    """A text longer than its window: the window scrolls down as the typing goes on, so
    the line being typed stays in sight, and the wheel brings the first lines back."""
    desk, program, doc, page = start(s)
    lines = 30
    with s.step("File > New Text Document opens an empty text window"):
        choose_file_item(s, desk, doc, "New Text Document")
        window = window_named(desk, "Untitled")
        time.sleep(0.8)
    with s.step("typing more lines than the window holds keeps the last one in sight"):
        for n in range(1, lines + 1):
            desk.run("xdotool", "type", "--delay", "8", f"Line {n} typed")
            desk.key("Return")
        desk.run("xdotool", "type", "--delay", "40", "The end")
        # The text holds every line: the title says it is edited once the typing is in.
        wait_until(lambda: [w for w in desk.windows() if w.name.startswith("Untitled") and "Edited" in w.name], 10,
                   "the title says the document is edited")
        window = window_named(desk, "Untitled")
        text = Rect(window.client.x, window.client.y + MENU_BAR_HEIGHT, window.client.width - 16,
                    window.client.height - MENU_BAR_HEIGHT)

        def seen():
            return text_of(ocr(desk, s.shot(desk, "text-document-long", key=False), text, scale=2))
        words = wait_until(lambda: (lambda w: w if f"Line {lines} typed" in w and "The end" in w else None)(seen()),
                           15, "the last lines typed are shown in the window")
        check("Line 1 typed" not in words, f"the window scrolled down to the typing: {words!r}")
        s.shot(desk, "text-document-scrolled-to-typing")
    with s.step("the wheel scrolls the window back to the first lines"):
        desk.run("xdotool", "mousemove", "--sync", str(text.center()[0]), str(text.center()[1]),
                 "click", "--repeat", "40", "--delay", "20", "4")
        time.sleep(0.8)
        shot = s.shot(desk, "text-document-scrolled-back")
        words = text_of(ocr(desk, shot, text, scale=2))
        check("Line 1 typed" in words and "The end" not in words, f"the first lines are shown: {words!r}")
    with s.step("Quit, Don't Save: the program ends"):
        desk.key("ctrl+q")
        s.wait_dialog(desk)
        time.sleep(0.5)
        desk.key("Tab", "space")
        status = program.wait_exit(10)
        check(status == 0, f"the program ended with status {status}")


PICTURE_PACKAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "appkit", "Picture.rtfd")


def coloured(desk, shot, rect, colour, tolerance=40):
    """Where the screenshot's rectangle shows the colour: a list of (x, y) in the rectangle."""
    return [(x, y) for y, row in enumerate(desk.pixels(shot, rect)) for x, p in enumerate(row)
            if all(abs(a - b) <= tolerance for a, b in zip(p, colour))]


@scenario("editor-rtfd")
def editor_rtfd(s):
    desk, program, doc, page = start(s)
    package = os.path.join(desk.home, "Picture.rtfd")
    shutil.copytree(PICTURE_PACKAGE, package)
    picture = read(os.path.join(package, "picture.png"))
    plain = os.path.join(desk.home, "plain.rtf")
    with open(plain, "w") as f:
        f.write("{\\rtf1\\ansi Plain words.\\par\n}")

    with s.step("an RTFD package opens as one document and shows its picture upright in the text"):
        open_text_document(s, desk, doc, package)
        window = window_named(desk, "Picture.rtfd")
        time.sleep(0.8)

        # A busy machine may place and draw the window a moment after it is mapped: the
        # window's place and its picture are read again until the picture shows.
        deadline = time.monotonic() + 8
        while True:
            window = window_named(desk, "Picture.rtfd")
            shot = s.shot(desk, "rtfd-document-open", key=False)
            area = Rect(window.client.x, window.client.y, window.client.width, min(200, window.client.height))
            red = coloured(desk, shot, area, (220, 30, 30))
            if len(red) > 400 or time.monotonic() > deadline:
                break
            time.sleep(0.5)
        s.key_shots.append((shot, f"{s.name}: rtfd-document-open"))
        yellow = coloured(desk, shot, area, (240, 200, 0))
        check(len(red) > 400, f"the picture's red disc is drawn ({len(red)} pixels)")
        check(yellow and min(y for _, y in yellow) < min(y for _, y in red),
              "the picture's yellow bar lies above its disc: it is upright")

    with s.step("dragging the picture to the start of the text moves it there; Undo puts it back"):
        left, top = min(x for x, _ in red), min(y for _, y in red)
        desk.drag((area.x + left + 20, area.y + top + 20), (window.client.x + 4, window.client.y + 55))
        time.sleep(0.8)
        moved = s.shot(desk, "rtfd-picture-moved")
        red_now = coloured(desk, moved, area, (220, 30, 30))
        check(red_now and min(x for x, _ in red_now) < left - 20,
              f"the picture moved left to the start of the line ({left} -> {min(x for x, _ in red_now) if red_now else None})")
        desk.key("ctrl+z")
        time.sleep(0.8)
        back = coloured(desk, s.shot(desk, "rtfd-picture-move-undone"), area, (220, 30, 30))
        check(back and min(x for x, _ in back) == left, "Undo puts the picture back where it was")

    with s.step("typing and File > Save write the package again with its picture"):
        desk.click(window.client.x + window.client.width - 40, window.client.y + window.client.height - 40)
        desk.run("xdotool", "type", "--delay", "60", " More words.")
        wait_until(lambda: [w for w in desk.windows() if w.name.startswith("Picture.rtfd") and "Edited" in w.name], 5,
                   "the title says the document is edited")
        desk.key("ctrl+s")
        wait_until(lambda: [w for w in desk.windows() if w.name == "Picture.rtfd"], 10, "the title is clean again")
        check(os.path.isdir(package), "the package is still a folder")
        check(sorted(os.listdir(package)) == ["TXT.rtf", "picture.png"], f"the package holds {os.listdir(package)}")
        text = read(os.path.join(package, "TXT.rtf"))
        check(b"More words." in text and b"\\NeXTGraphic picture.png" in text, "the text names its picture")
        check(read(os.path.join(package, "picture.png")) == picture, "the picture is saved unchanged")
        leftovers = [n for n in os.listdir(desk.home) if ".lv-" in n]
        check(not leftovers, f"no scratch copies are left beside the package: {leftovers}")
        out = subprocess.run(["unrtf", "--text", os.path.join(package, "TXT.rtf")], capture_output=True, text=True)
        check(out.returncode == 0 and "More words." in out.stdout, "unrtf reads the saved text")
        s.shot(desk, "rtfd-document-saved")

    with s.step("the picture pasted into an RTF document: Save asks about RTFD, and its \"Save\" writes "
                "the package and sends the old file to the trash"):
        desk.click(window.client.x + 100, window.client.y + 60)
        desk.key("ctrl+a", "ctrl+c")
        open_text_document(s, desk, doc, plain)
        rtf = window_named(desk, "plain.rtf")
        time.sleep(0.8)
        desk.click(rtf.client.x + rtf.client.width - 40, rtf.client.y + rtf.client.height - 40)
        desk.key("ctrl+v")
        wait_until(lambda: [w for w in desk.windows() if w.name.startswith("plain.rtf") and "Edited" in w.name], 5,
                   "the title says the document is edited")
        desk.key("ctrl+s")
        s.wait_dialog(desk)
        time.sleep(0.6)
        s.shot(desk, "rtfd-question")
        # "Save with new name" has the focus; "Save" is the next button.
        desk.key("Tab", "space")
        saved = os.path.join(desk.home, "plain.rtfd")
        wait_until(lambda: os.path.exists(os.path.join(saved, "TXT.rtf")), 10, "the package is written")
        window_named(desk, "plain.rtfd")
        s.shot(desk, "rtf-saved-as-package")
        text = read(os.path.join(saved, "TXT.rtf"))
        check(b"Plain words." in text and b"\\NeXTGraphic" in text,
              f"the package holds the text and its picture: {text[:300]!r}")
        check(not os.path.exists(plain), "the old file is gone from its folder")
        trash = os.path.join(desk.home, ".local", "share", "Trash")
        check(read(os.path.join(trash, "files", "plain.rtf")).startswith(b"{\\rtf1\\ansi Plain words."),
              "the old file is in the trash")
        info = read(os.path.join(trash, "info", "plain.rtf.trashinfo")).decode()
        check(f"\nPath={os.path.realpath(plain)}\n" in info and info.startswith("[Trash Info]\n"),
              f"the trash's record says where the file was: {info!r}")


    with s.step("a web archive opens as styled text; a damaged one is refused with its reason and the program "
                "goes on"):
        good = os.path.join(desk.home, "page.webarchive")
        with open(good, "wb") as f:
            plistlib.dump({"WebMainResource": {
                "WebResourceData": b"<html><body><p>Archived <b>words</b>.</p></body></html>",
                "WebResourceMIMEType": "text/html", "WebResourceTextEncodingName": "UTF-8",
                "WebResourceURL": "file:///page.html", "WebResourceFrameName": ""}}, f, fmt=plistlib.FMT_BINARY)
        open_text_document(s, desk, doc, good)
        window_named(desk, "page.webarchive")
        time.sleep(0.8)
        s.shot(desk, "webarchive-document-open")
        # A type name holding a NUL (as a damaged or hostile archive may) is an unknown type.
        damaged = os.path.join(desk.home, "damaged.webarchive")
        with open(damaged, "wb") as f:
            f.write(b'<?xml version="1.0"?><plist version="1.0"><dict><key>WebMainResource</key><dict>'
                    b"<key>WebResourceData</key><data>PHA+eDwvcD4=</data>"
                    b"<key>WebResourceMIMEType</key><string>image/pn\0g</string></dict></dict></plist>")
        open_text_document(s, desk, doc, damaged)
        dialog = s.wait_dialog(desk, 10)
        time.sleep(0.6)
        shot = s.shot(desk, "webarchive-damaged-refused")
        words = text_of(ocr(desk, shot, dialog.client, scale=2))
        check("open" in words and "not text" in words, f"the alert says the file could not be opened and why: {words!r}")
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the alert closes")
        check(program.running(), "the program still runs")
        check(not [w for w in desk.windows() if w.name.startswith("damaged.webarchive")], "no window opened for it")


# The background colour the document keeps (0.85, 0.93, 0.8).
BACKGROUND = (217, 237, 204)


@scenario("editor-document-settings")
def editor_document_settings(s):
    """An RTF file's paper, margins and zoom: the window shows the text at the file's zoom,
    and saving the edited document keeps them."""
    desk, program, doc, page = start(s)
    path = os.path.join(desk.home, "zoomed.rtf")
    with open(path, "w") as f:
        f.write("{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt850\\margb850\\viewscale200\n"
                "{\\*\\lvbackground 0.85 0.93 0.8 1}\n"
                "Zoomed words\\par\n}")

    with s.step("an RTF file opens at the zoom it was saved with, on its background colour"):
        open_text_document(s, desk, doc, path)
        window = window_named(desk, "zoomed.rtf")
        time.sleep(0.8)
        shot = s.shot(desk, "rtf-open-at-its-zoom")
        area = Rect(window.client.x, window.client.y + MENU_BAR_HEIGHT, window.client.width - 16,
                    window.client.height - MENU_BAR_HEIGHT - 16)
        green = coloured(desk, shot, area, BACKGROUND, tolerance=4)
        check(len(green) > area.width * area.height // 2,
              f"the text lies on the document's colour ({len(green)} pixels)")

    with s.step("File > Save keeps the file's paper, margins and zoom"):
        desk.click(window.client.x + window.client.width - 40, window.client.y + window.client.height - 40)
        desk.run("xdotool", "type", "--delay", "60", " more")
        wait_until(lambda: [w for w in desk.windows() if w.name.startswith("zoomed.rtf") and "Edited" in w.name], 5,
                   "the title says the document is edited")
        desk.key("ctrl+s")
        wait_until(lambda: b"more" in read(path), 10, "the file is written")
        data = read(path)
        for word in (b"\\paperw11906", b"\\paperh16838", b"\\margl1134", b"\\margr1134", b"\\margt850", b"\\margb850",
                     b"\\viewscale200", b"{\\*\\lvbackground 0.85 0.93 0.8 1}"):
            check(word in data, f"the saved file keeps {word!r}: {data[:300]!r}")

    with s.step("File > Wrap to Page shows each sheet of paper at the document's zoom in its colour, "
                "the desk around it grey"):
        choose_file_item(s, desk, window, "Wrap to Page")
        # Wider than the paper at 200 %, so that the desk shows beside the page, and below
        # the tools palette, which would hide the sheet's left edge.
        desk.run("xdotool", "windowmove", "--sync", str(int(window.wid, 16)), "0", "480")
        desk.run("xdotool", "windowsize", "--sync", str(int(window.wid, 16)), "1262", "260")
        window = wait_until(lambda: [w for w in desk.windows() if w.name.startswith("zoomed.rtf")
                                     and w.client.width >= 1240 and w.client.y >= 480],
                            5, "the window is wider, below the palette")[0]
        time.sleep(1.0)
        shot = s.shot(desk, "rtf-background-on-pages")
        area = Rect(window.client.x, window.client.y + MENU_BAR_HEIGHT, window.client.width - 16,
                    window.client.height - MENU_BAR_HEIGHT - 16)
        # The top margin of the first page, above the text, and the desk at the left.
        paper = desk.pixels(shot, Rect(area.x + area.width // 2, area.y + 10, 1, 1))[0][0]
        check(all(abs(a - b) <= 4 for a, b in zip(paper, BACKGROUND)), f"the paper is the document's colour: {paper}")
        grey = desk.pixels(shot, Rect(area.x + 3, area.y + 10, 1, 1))[0][0]
        check(all(abs(a - b) <= 8 for a, b in zip(grey, (158, 158, 166))), f"the desk stays grey: {grey}")
        # The sheet across its top margin: 11906 twips of paper at 200 % are 1190.6 pixels.
        row = coloured(desk, shot, Rect(area.x, area.y + 10, area.width, 1), BACKGROUND, tolerance=4)
        check(row and abs(len(row) - 1190.6) <= 3 and row[-1][0] - row[0][0] + 1 == len(row),
              f"the sheet is shown at 200 %: {len(row)} pixels wide from {row[0][0] if row else None}")
