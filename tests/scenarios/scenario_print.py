"""Scenarios of printing and of the palettes' small windows: a print to a PDF printer of
the scenario's own (a private CUPS scheduler), the keys that close the popup windows,
and the help tags of the tool palette."""

import os
import re
import shutil
import signal
import subprocess
import time

from harness import TOOL_BUTTONS, Rect, StepFailed, check, scenario, wait_until

# The print options dialog: its content size, and its printer and paper popups (x, y,
# width, height in the dialog's content).
PRINT_DIALOG_SIZE = (680, 480)
PRINTER_POPUP = (466, 20, 170, 20)
PAPER_POPUP = (466, 48, 170, 20)
PAPER_SIZE_TEXT = (16, 402, 338, 16)
# The page setup dialog: its content size, its paper popup and the paper's size below it.
PAGE_SETUP_SIZE = (400, 210)
SETUP_PAPER_POPUP = (110, 46, 240, 20)
SETUP_SIZE_TEXT = (110, 74, 274, 16)
PAGE_SETUP_KEYS = "ctrl+shift+p"


class PrivateCups:
    """A CUPS scheduler of the scenario's own: configuration, spool, socket and output in
    the scenario's scratch folder, one PDF printer writing to a file there, ended by its
    process id. CUPS_SERVER names its socket to the program."""

    PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"

    def __init__(self, root, printer="Lettrovane_PDF"):
        self.root, self.printer = root, printer
        self.socket = os.path.join(root, "cups.sock")
        self.output = os.path.join(root, "out", "printed.pdf")
        self.process = None

    def start(self):
        for tool in ("/usr/sbin/cupsd", "/usr/sbin/lpadmin", self.PPD):
            check(os.path.exists(tool), f"{tool} is installed (scripts/install-deps)")
        for folder in ("spool", "tmp", "state", "cache", "out", "ppd"):
            os.makedirs(os.path.join(self.root, folder), exist_ok=True)
        # The scheduler's filters run as its own user: they must reach the spool.
        for folder in (os.path.dirname(self.root), self.root):
            os.chmod(folder, 0o755)
        for folder in ("tmp", "out"):
            os.chmod(os.path.join(self.root, folder), 0o777)
        r = self.root
        with open(os.path.join(r, "cupsd.conf"), "w") as f:
            f.write(f"Listen {self.socket}\nLogLevel warn\nWebInterface No\nDefaultAuthType None\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n")
        with open(os.path.join(r, "cups-files.conf"), "w") as f:
            f.write(f"ServerRoot {r}\nRequestRoot {r}/spool\nTempDir {r}/tmp\nStateDir {r}/state\n"
                    f"CacheDir {r}/cache\nErrorLog {r}/error_log\nAccessLog {r}/access_log\nPageLog {r}/page_log\n"
                    "FileDevice Yes\nSandboxing Relaxed\n")
        # The PDF printer's description, made to hand on PDF: the scheduler turns the
        # program's PostScript into PDF for it, and the file device keeps that.
        with open(self.PPD, errors="replace") as f:
            ppd = f.read()
        ppd = re.sub(r"^\*%\s*cupsFilter:.*$", '*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"', ppd,
                     count=1, flags=re.M)
        check("*cupsFilter2:" in ppd, "the PDF printer's description takes PDF")
        ppd_path = os.path.join(r, "Lettrovane-PDF.ppd")
        with open(ppd_path, "w") as f:
            f.write(ppd)
        self.process = subprocess.Popen(["/usr/sbin/cupsd", "-f", "-c", f"{r}/cupsd.conf", "-s", f"{r}/cups-files.conf"],
                                        stdout=subprocess.DEVNULL, stderr=open(os.path.join(r, "cupsd.log"), "w"),
                                        start_new_session=True)
        wait_until(lambda: os.path.exists(self.socket), 10, "the private scheduler opens its socket")
        result = subprocess.run(["lpadmin", "-h", self.socket, "-p", self.printer, "-E", "-v", f"file://{self.output}",
                                 "-P", ppd_path, "-D", "Lettrovane PDF"], capture_output=True, text=True, timeout=30)
        check(result.returncode == 0, f"lpadmin made the queue: {result.stderr}")
        subprocess.run(["lpadmin", "-h", self.socket, "-d", self.printer], capture_output=True, timeout=30)
        return self

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def log(self):
        path = os.path.join(self.root, "error_log")
        return open(path, errors="replace").read()[-3000:] if os.path.exists(path) else ""


def ocr(desk, shot, rect, scale=4, layout=6):
    """The words tesseract reads in a rectangle of a screenshot, enlarged for small type,
    as (text, Rect on the screen) pairs; layout 7 reads one line."""
    base = os.path.splitext(shot)[0] + f"-ocr-{rect.x}-{rect.y}"
    subprocess.run(["convert", shot, "-crop", f"{rect.width}x{rect.height}+{rect.x}+{rect.y}", "+repage",
                    "-colorspace", "Gray", "-resize", f"{scale * 100}%", "-threshold", "60%", base + ".png"], check=True)
    # One thread: on a loaded machine tesseract's thread pool can stall for minutes.
    result = subprocess.run(["tesseract", base + ".png", "-", "--psm", str(layout), "tsv"], capture_output=True,
                            text=True, env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    words = []
    for line in result.stdout.splitlines()[1:]:
        fields = line.split("\t")
        if len(fields) == 12 and fields[11].strip() and fields[10] != "-1":
            x, y, w, h = (int(v) // scale for v in fields[6:10])
            words.append((fields[11].strip(), Rect(rect.x + x, rect.y + y, max(1, w), max(1, h))))
    return words


def menu_column(desk, menu):
    """The first column of an open menu, as far as the screen shows it."""
    return Rect(menu.x, menu.y, min(menu.width, 180), min(menu.height, desk.height - menu.y))


def text_of(words):
    return " ".join(w for w, _ in words)


def pdf_page_size(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, timeout=30)
    check(info.returncode == 0, f"pdfinfo opens the printed PDF: {info.stderr.strip()}")
    found = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info.stdout)
    check(found, f"the PDF has a page size: {info.stdout}")
    return float(found.group(1)), float(found.group(2))


def pdf_ink_box(path, scratch, dpi=36):
    """The box around the inked pixels of the PDF's first page rendered by pdftoppm, in
    points from the page's top-left, with the page's size in points."""
    base = os.path.join(scratch, "printed")
    result = subprocess.run(["pdftoppm", "-r", str(dpi), "-f", "1", "-l", "1", "-singlefile", "-png", path, base],
                            capture_output=True, text=True, timeout=60)
    check(result.returncode == 0, f"pdftoppm renders the printed PDF: {result.stderr.strip()}")
    raw = subprocess.run(["convert", base + ".png", "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    size = subprocess.run(["identify", "-format", "%w %h", base + ".png"], capture_output=True, text=True,
                          check=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    xs, ys = [], []
    for y in range(height):
        row = raw[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            r, g, b = row[x * 3:x * 3 + 3]
            if r < 200 or g < 200 or b < 200:
                xs.append(x)
                ys.append(y)
    points = 72.0 / dpi
    if not xs:
        return None, (width * points, height * points)
    return (Rect(int(min(xs) * points), int(min(ys) * points), int((max(xs) - min(xs) + 1) * points),
                 int((max(ys) - min(ys) + 1) * points)), (width * points, height * points))


def page_on_screen(desk, shot, doc):
    """The page's rectangle on the screen when the whole page is shown: the longest white
    run across a row a third down the window, then up and down its left column."""
    y = doc.client.y + doc.client.height // 3
    row = desk.pixels(shot, Rect(doc.client.x, y, doc.client.width, 1))[0]
    best, start = (0, 0), None
    for x, p in enumerate(row + [None]):
        if p == (255, 255, 255):
            start = x if start is None else start
        elif start is not None:
            best = max(best, (x - start, start))
            start = None
    check(best[0] > 100, "the page is shown")
    left, right = doc.client.x + best[1], doc.client.x + best[1] + best[0]
    column = desk.pixels(shot, Rect(left + 2, doc.client.y, 1, doc.client.height))
    top = bottom = y - doc.client.y
    while top > 0 and column[top - 1][0] == (255, 255, 255):
        top -= 1
    while bottom < doc.client.height - 1 and column[bottom + 1][0] == (255, 255, 255):
        bottom += 1
    return Rect(left, doc.client.y + top, right - left, bottom - top + 1)


def ink_on_screen(desk, shot, page):
    """The box around what is drawn on the page on the screen."""
    xs, ys = [], []
    for y, row in enumerate(desk.pixels(shot, page)):
        for x, p in enumerate(row):
            if min(p) < 200:
                xs.append(x)
                ys.append(y)
    check(xs, "the page shows its objects")
    return Rect(page.x + min(xs), page.y + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def wait_sized_window(desk, size, what):
    """The window of that content size once it has opened and stopped moving."""
    def found():
        for w in desk.windows():
            if (w.client.width, w.client.height) == size:
                return w
        return None
    window = wait_until(found, 15, what)
    for _ in range(20):
        time.sleep(0.5)
        again = wait_until(found, 5, what)
        if (again.client.x, again.client.y) == (window.client.x, window.client.y):
            return again
        window = again
    raise StepFailed(f"{what}: the window keeps moving")


def wait_print_dialog(desk):
    return wait_sized_window(desk, PRINT_DIALOG_SIZE, "the print dialog opens")


def popup_words(s, desk, dialog, popup, label):
    """The words of a popup button of a dialog, read from a screenshot."""
    shot = s.shot(desk, label)
    x, y, w, h = popup
    return ocr(desk, shot, Rect(dialog.client.x + x, dialog.client.y + y, w, h), layout=7)


def wait_printed(cups, timeout=45):
    def arrived():
        if os.path.exists(cups.output) and os.path.getsize(cups.output) > 0:
            with open(cups.output, "rb") as f:
                data = f.read()
            return data if b"%%EOF" in data[-64:] else None
        return None
    try:
        return wait_until(arrived, timeout, "the printed PDF arrives from the queue")
    except StepFailed as failure:
        raise StepFailed(f"{failure}\n--- the scheduler's log ---\n{cups.log()}")


def check_readable_papers(words, where):
    text = text_of(words)
    for keyword in ("na_", "iso_", "_in", "mm_", "x11in"):
        check(keyword not in text, f"{where}: no raw paper keyword ({keyword!r}) is shown: {text!r}")


@scenario("print")
def print_to_pdf(s):
    desk = s.login()
    cups = PrivateCups(os.path.join(s.scratch, "cups"))
    try:
        with s.step("a private CUPS scheduler with a PDF printer runs"):
            cups.start()
        program = s.start(desk, env=desk.env(CUPS_SERVER=cups.socket))
        with s.step("a rectangle is drawn on the page, and the whole page shown"):
            doc = s.wait_ready(desk)
            s.draw_rectangle(desk, doc)
            time.sleep(0.5)
            desk.click(doc.client.x + 60, doc.client.y + 500)  # nothing selected: no handles
            desk.key("ctrl+0")
            time.sleep(1.0)
            shot = s.shot(desk, "drawn")
            page = page_on_screen(desk, shot, doc)
            check(abs(page.height / page.width - 792 / 612) < 0.02, f"the whole US Letter page is shown: {page}")
            drawn = ink_on_screen(desk, shot, page)
            scale = page.width / 612.0
            # Where the rectangle lies on the page, in points.
            expected = Rect(int((drawn.x - page.x) / scale), int((drawn.y - page.y) / scale), int(drawn.width / scale),
                            int(drawn.height / scale))
        with s.step("Print: the dialog starts on the page setup's paper, the printer's default, by its name"):
            desk.key("ctrl+p")
            dialog = wait_print_dialog(desk)
            words = popup_words(s, desk, dialog, PAPER_POPUP, "print-dialog")
            text = text_of(words)
            check("US Letter" in text, f"the dialog shows the printer's default paper, US Letter: {text!r}")
            size = text_of(popup_words(s, desk, dialog, PAPER_SIZE_TEXT, "print-dialog-size"))
            check("8.50" in size and "11.00" in size, f"the paper is 8.5 by 11 inches: {size!r}")
            check_readable_papers(words, "the print dialog")
        with s.step("the paper menu lists the printer's papers by their readable names"):
            before = {wid for wid, _ in desk.popups()}
            desk.click(dialog.client.x + PAPER_POPUP[0] + 20, dialog.client.y + PAPER_POPUP[1] + 10)
            menu = wait_until(lambda: [r for wid, r in desk.popups() if wid not in before], 5, "the paper menu opens")[0]
            time.sleep(0.5)
            shot = s.shot(desk, "paper-menu")
            menu_words = ocr(desk, shot, menu_column(desk, menu), scale=2)
            listed = text_of(menu_words)
            for name in ("A4", "Letter", "Envelope"):
                check(name in listed, f"the paper menu lists {name}: {listed!r}")
            check_readable_papers(menu_words, "the paper menu")
            desk.key("Escape")
            wait_until(lambda: not [wid for wid, _ in desk.popups() if wid not in before], 5, "the paper menu closes")
        with s.step("Print sends the page to the printer: a PDF on the page setup's paper, inked where the page is"):
            desk.key("Return")
            wait_until(lambda: not [w for w in desk.windows() if (w.client.width, w.client.height) == PRINT_DIALOG_SIZE],
                       10, "the print dialog closes")
            data = wait_printed(cups)
            check(data.startswith(b"%PDF"), f"the printer wrote a PDF: {data[:16]!r}")
            kept = os.path.join(s.output, "printed-letter.pdf")
            shutil.copyfile(cups.output, kept)
            width, height = pdf_page_size(kept)
            check(abs(width - 612) < 2 and abs(height - 792) < 2, f"the paper is US Letter: {width} x {height} pt")
            ink, _ = pdf_ink_box(kept, s.scratch)
            check(ink, "the printed page has ink")
            slack = 6 + 2 / scale
            check(abs(ink.x - expected.x) <= slack and abs(ink.y - expected.y) <= slack
                  and abs(ink.width - expected.width) <= slack and abs(ink.height - expected.height) <= slack,
                  f"the ink {ink} lies where the rectangle is on the page {expected} (points)")
        with s.step("Page Setup chooses A4; the print dialog and the printed paper follow it"):
            os.remove(cups.output)
            desk.key(PAGE_SETUP_KEYS)
            setup = wait_sized_window(desk, PAGE_SETUP_SIZE, "the page setup dialog opens")
            words = popup_words(s, desk, setup, SETUP_PAPER_POPUP, "page-setup")
            check("US Letter" in text_of(words), f"the page setup shows US Letter: {text_of(words)!r}")
            check_readable_papers(words, "the page setup dialog")
            before = {wid for wid, _ in desk.popups()}
            desk.click(setup.client.x + SETUP_PAPER_POPUP[0] + 20, setup.client.y + SETUP_PAPER_POPUP[1] + 10)
            menu = wait_until(lambda: [r for wid, r in desk.popups() if wid not in before], 5, "the paper menu opens")[0]
            time.sleep(0.5)
            shot = s.shot(desk, "page-setup-papers", key=False)
            menu_words = ocr(desk, shot, menu_column(desk, menu), scale=2)
            a4 = [r for w, r in menu_words if w == "A4"]
            check(a4, f"the page setup's paper menu lists A4: {text_of(menu_words)!r}")
            desk.click(a4[0].x + 2, a4[0].y + a4[0].height // 2)
            time.sleep(0.5)
            words = popup_words(s, desk, setup, SETUP_SIZE_TEXT, "page-setup-a4")
            check("29.70" in text_of(words), f"A4 is chosen, 21 x 29.7 cm: {text_of(words)!r}")
            desk.key("Return")
            wait_until(lambda: setup.wid not in [w.wid for w in desk.windows()], 10, "the page setup closes")
            desk.key("ctrl+p")
            dialog = wait_print_dialog(desk)
            words = popup_words(s, desk, dialog, PAPER_SIZE_TEXT, "print-dialog-a4")
            check("11.69" in text_of(words), f"the print dialog starts on the page setup's A4: {text_of(words)!r}")
            desk.key("Return")
            data = wait_printed(cups)
            kept = os.path.join(s.output, "printed-a4.pdf")
            shutil.copyfile(cups.output, kept)
            width, height = pdf_page_size(kept)
            check(abs(width - 595) < 2 and abs(height - 842) < 2, f"the paper is A4: {width} x {height} pt")
            ink, _ = pdf_ink_box(kept, s.scratch)
            check(ink, "the A4 page has ink")
        with s.step("quit: nothing is left behind"):
            desk.key("ctrl+q")
            if [w for w in desk.windows() if w.is_dialog]:
                desk.key("Tab", "space")  # Don't Save
            status = program.wait_exit(10)
            check(status == 0, f"the program ended with status {status}")
            s.check_left_clean()
    finally:
        cups.stop()


@scenario("help-tags")
def help_tags(s):
    desk = s.login()
    program = s.start(desk)
    with s.step("resting the pointer on a tool palette button shows its help tag"):
        s.wait_ready(desk)
        palette = s.tool_palette(desk)
        check(palette, "the tool palette is shown")
        before = {wid for wid, _ in desk.popups()}
        dx, dy = TOOL_BUTTONS["rectangle"]
        x, y = palette.client.x + dx, palette.client.y + dy
        desk.run("xdotool", "mousemove", "--sync", str(x - 3), str(y - 3))
        desk.run("xdotool", "mousemove", "--sync", str(x), str(y))
        tags = wait_until(lambda: [r for wid, r in desk.popups() if wid not in before], 8, "a help tag shows")
        time.sleep(0.5)
        tag = tags[0]
        shot = s.shot(desk, "help-tag")
        check(abs(tag.x - x) < 200 and abs(tag.y - y) < 100, f"the tag {tag} shows beside the pointer at {x},{y}")
        words = text_of(ocr(desk, shot, tag))
        check("Rectangle" in words, f"the tag names the rectangle tool: {words!r}")
    with s.step("moving the pointer away takes the tag away"):
        desk.run("xdotool", "mousemove", "--sync", str(palette.client.x + palette.client.width + 300), str(y + 200))
        wait_until(lambda: not [wid for wid, _ in desk.popups() if wid not in before], 8, "the tag goes")
    with s.step("quit: nothing is left behind"):
        s.quit_and_check(desk, program, "ctrl+q")
        s.check_left_clean()


# The keys that close the popup windows, as xdotool names them.
POPUP_CLOSING_KEYS = [("Return", "Return"), ("Enter", "KP_Enter"), ("Escape", "Escape"), ("Command-period", "ctrl+period")]


# The toolbar's buttons that open popup windows, relative to the toolbar window's content.
STYLES_BUTTON = (135, 25)
OPACITY_BUTTON = (346, 25)


def press_bar(s, desk, button):
    bar = s.toolbar(desk)
    check(bar, "the toolbar is shown")
    desk.click(bar.client.x + button[0], bar.client.y + button[1])


def named_windows(desk, name):
    return [w for w in desk.windows() if w.name == name]


@scenario("popup-keys")
def popup_keys(s):
    desk = s.login()
    program = s.start(desk)
    with s.step("a rectangle on the page, selected"):
        doc = s.wait_ready(desk)
        area = s.draw_rectangle(desk, doc)
        time.sleep(0.5)
        s.choose_tool(desk, "arrow")
        desk.click(*area.center())
        time.sleep(0.5)
    inner = Rect(area.x + 10, area.y + 10, area.width - 20, area.height - 20)
    for label, key in POPUP_CLOSING_KEYS:
        with s.step(f"{label} closes the style library popup and keeps the work"):
            press_bar(s, desk, STYLES_BUTTON)
            wait_until(lambda: named_windows(desk, "Style Library"), 10, "the style library popup opens")
            time.sleep(0.5)
            s.shot(desk, f"styles-popup-before-{label}", key=label == "Return")
            desk.key(key)
            wait_until(lambda: not named_windows(desk, "Style Library"), 5, f"{label} closes the style library popup")
            time.sleep(0.3)
            shot = s.shot(desk, f"after-{label}", key=False)
            check(s.inked_share(desk, shot, inner) > 0.9, f"{label}: the rectangle is still on the page")
            check(program.running(), "the program still runs")
    with s.step("another key leaves the popup open"):
        press_bar(s, desk, STYLES_BUTTON)
        wait_until(lambda: named_windows(desk, "Style Library"), 10, "the style library popup opens")
        time.sleep(0.5)
        desk.key("a")
        time.sleep(0.8)
        check(named_windows(desk, "Style Library"), "a letter does not close the popup")
        desk.key("Escape")
        wait_until(lambda: not named_windows(desk, "Style Library"), 5, "Escape closes it")
    with s.step("Escape closes the opacity popup; the rectangle keeps its opacity"):
        press_bar(s, desk, (244, 25))  # the workshop, which the opacity popup works with
        time.sleep(1.0)
        press_bar(s, desk, OPACITY_BUTTON)
        wait_until(lambda: named_windows(desk, "Opacity"), 10, "the opacity popup opens")
        time.sleep(0.5)
        before = s.shot(desk, "opacity-popup")
        colour = desk.pixels(before, Rect(*inner.center(), 1, 1))[0][0]
        desk.key("Escape")
        wait_until(lambda: not named_windows(desk, "Opacity"), 5, "Escape closes the opacity popup")
        time.sleep(0.5)
        after = s.shot(desk, "opacity-closed", key=False)
        check(desk.pixels(after, Rect(*inner.center(), 1, 1))[0][0] == colour, "the rectangle looks as it did")
    with s.step("quit: nothing is left behind"):
        desk.key("ctrl+q")
        wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 5, "quitting asks about the drawing")
        desk.key("Tab", "space")  # Don't Save
        status = program.wait_exit(10)
        check(status == 0, f"the program ended with status {status}")
        s.check_left_clean()
