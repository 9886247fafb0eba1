"""Scenarios of the text editor's Word documents, printing and links: a user opens a Word 97
document from File > Open Text Document..., sees its styled text, and prints it into a PDF
file (no printer is set up on the scenario's desktop), which pdftoppm then renders."""

import os
import re
import shutil
import subprocess
import time

from desktop import Rect
from harness import check, click_menu_title, scenario, wait_until
from scenario_editor_documents import open_text_document, window_named
from scenario_files import choose_file_item
from scenario_styling import start

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "appkit")


def help_item_y(menu, from_last):
    """The middle of the Help menu's item `from_last` items above its last one: its seven
    items (the web page, updates and the five samples) and one separator."""
    rows = (menu.height - 2 - 2) / 7
    return int(menu.y + menu.height - 1 - rows * (from_last + 0.5))


@scenario("editor-print")
def editor_print(s):
    desk, program, doc, page = start(s)
    word = os.path.join(desk.home, "list.doc")
    shutil.copy(os.path.join(FIXTURES, "word97-sample.doc"), word)

    with s.step("File > Open Text Document... opens a Word 97 document with its styles"):
        open_text_document(s, desk, doc, word)
        window = window_named(desk, "list.doc")
        time.sleep(1.0)
        shot = s.shot(desk, "word-document-open")
        area = Rect(window.client.x, window.client.y, window.client.width, min(200, window.client.height))
        reds = sum(1 for row in desk.pixels(shot, area) for (r, g, b) in row if r > 180 and g < 90 and b < 90)
        check(reds > 20, f"the red words are drawn in red ({reds} red pixels)")

    with s.step("File > Page Setup for Text Document... shows the paper the document prints on"):
        choose_file_item(s, desk, window, "Page Setup for Text Document...")
        s.wait_dialog(desk)
        time.sleep(0.8)
        s.shot(desk, "text-page-setup")
        desk.key("Escape")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the page setup closes")

    with s.step("File > Print Text Document... asks, and Save as PDF... keeps the pages as a file"):
        choose_file_item(s, desk, window, "Print Text Document...")
        s.wait_dialog(desk)
        time.sleep(0.8)
        s.shot(desk, "print-question")
        desk.key("Return")  # "Save as PDF..." is the default without a printer
        wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 10, "the save dialog asks")
        time.sleep(0.8)
        desk.key("ctrl+a")
        pdf = os.path.join(desk.home, "list.pdf")
        desk.run("xdotool", "type", "--delay", "30", pdf)
        desk.key("Return")
        wait_until(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 500, 10, "the PDF is written")
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
        check(re.search(r"Pages:\s+1\n", info), f"one page: {info}")
        prefix = os.path.join(s.output, "printed-word-document")
        subprocess.run(["pdftoppm", "-r", "100", "-png", "-singlefile", pdf, prefix], check=True)
        check(os.path.exists(prefix + ".png"), "pdftoppm renders the page")
        # The PDF's text is outlines: the rendered page is read as a reader reads it.
        # One thread: on a loaded machine tesseract's thread pool can stall for minutes.
        text = subprocess.run(["tesseract", prefix + ".png", "-"], capture_output=True, text=True,
                              env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout
        check("Grocery list" in text and "our site" in text, f"the page shows the text: {text!r}")

    with s.step("Help > Text on a Circle shows text set on a turning circle"):
        menus = click_menu_title(desk, doc, 455, "the Help menu opens")
        time.sleep(0.5)
        menu = menus[-1][1]
        desk.click(menu.x + 40, help_item_y(menu, 4))
        circle = window_named(desk, "Text on a Circle")
        time.sleep(0.6)
        first = s.shot(desk, "text-on-a-circle")
        time.sleep(1.0)
        second = s.shot(desk, "text-on-a-circle-turned", key=False)
        area = Rect(circle.client.x, circle.client.y, circle.client.width, circle.client.height)
        dark = lambda path: [i for i, (r, g, b) in enumerate(p for row in desk.pixels(path, area) for p in row) if r + g + b < 200]
        a, b = dark(first), dark(second)
        check(len(a) > 500, f"the glyphs are drawn ({len(a)} dark pixels)")
        check(a != b, "the circle turns while the window is shown")
        # Its close box ends the window (and its timer).
        desk.click(circle.frame.right - 12, circle.frame.y + 9)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Text on a Circle"], 5, "the window closes")


    with s.step("Help > Glyph Drawing Modes draws its mode's name; a click shows the next mode"):
        menus = click_menu_title(desk, doc, 455, "the Help menu opens")
        time.sleep(0.5)
        desk.click(menus[-1][1].x + 40, help_item_y(menus[-1][1], 3))
        glyphs = window_named(desk, "Glyph Drawing Modes")
        time.sleep(0.6)
        s.shot(desk, "glyph-modes-layout-manager")
        desk.click(glyphs.client.x + 250, glyphs.client.y + 300)
        time.sleep(0.6)
        s.shot(desk, "glyph-modes-character")
        desk.click(glyphs.client.x + 250, glyphs.client.y + 300)
        time.sleep(0.6)
        s.shot(desk, "glyph-modes-string-outlines")
