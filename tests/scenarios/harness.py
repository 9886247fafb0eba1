"""The scenarios' common ground: the registry, a scenario's session (its desktops,
programs, steps and screenshots) and what a user sees of the program's windows.

Scenario files (`scenario_*.py`) register their scenarios with `@scenario(name)`; the
runner (scenarios.py) loads every one of them.
"""

import os
import time

from desktop import Desktop, Program, Rect, StepFailed, check, wait_until  # noqa: F401

SCENARIOS = {}

# The tool palette's buttons, centres relative to the palette's content (two columns of
# 29 pixels; rows as drawn).
TOOL_BUTTONS = {"arrow": (17, 44), "text": (17, 70), "body text": (47, 70), "rectangle": (17, 98), "oval": (17, 122)}
TOOL_PALETTE_SIZE = (65, 298)
# The toolbar's buttons, centres relative to the toolbar window's content.
TOOLBAR_BUTTONS = {"workshop": (244, 25), "colours": (296, 25), "opacity": (346, 25), "fonts": (404, 25),
                   "spacing": (521, 25), "glyphs": (588, 25), "panels": (640, 25)}
# The document window's menu bar: the band at the top of its content, and the band its
# titles are written in.
MENU_BAR_HEIGHT = 22
MENU_TITLE_BAND = (4, 18)
# Menu titles after the application menu, in order.
MENU_TITLES = ["Lettrovane", "File", "Edit", "Object", "View", "Styles", "Shape", "Font", "Text", "Help"]


def scenario(name):
    def register(function):
        SCENARIOS[name] = function
        return function
    return register


def click_menu_title(desktop, window, x, what, tries=3, each=6):
    """Clicks the title x pixels into the window's menu bar until a menu opens; answers the
    open menus. On a loaded machine a click taken while the window is still being placed
    or raised can be lost, so it is made again, where the window now is."""
    for attempt in range(tries):
        if attempt:
            print(f"    (no menu {each:g} s after the click: clicking again)", flush=True)
        now = [w for w in desktop.windows() if w.wid == window.wid]
        client = now[0].client if now else window.client
        desktop.click(client.x + x, client.y + MENU_BAR_HEIGHT // 2)
        try:
            return wait_until(desktop.popups, each, what)
        except StepFailed:
            pass
    raise StepFailed(f"not within {tries * each:g} s, after {tries} clicks: {what}")


class Session:
    """One scenario's run: its desktops, programs, steps and screenshots."""

    def __init__(self, name, binary, output, scratch):
        self.name, self.binary, self.output, self.scratch = name, binary, output, scratch
        self.desktops, self.programs = [], []
        self.key_shots = []
        self.current_step = None
        self.shot_number = 0

    # ---- set-up -----------------------------------------------------------------------

    def login(self, label="desktop"):
        """A new desktop login: its own display, window manager, home and runtime folder."""
        desktop = Desktop(os.path.join(self.scratch, label)).start()
        self.desktops.append(desktop)
        return desktop

    def start(self, desktop, *args, name="lettrovane", env=None):
        program = Program(desktop, self.binary, self.output, name=name, args=args, env=env)
        self.programs.append(program)
        return program

    # ---- steps ------------------------------------------------------------------------

    def step(self, title):
        session = self

        class Step:
            def __enter__(self):
                session.current_step = title
                print(f"  - {title}", flush=True)

            def __exit__(self, kind, value, tb):
                if kind is None:
                    return False
                session.fail(title, value)
                return False
        return Step()

    def fail(self, title, error):
        for index, desktop in enumerate(self.desktops):
            if desktop.display:
                try:
                    desktop.screenshot(os.path.join(self.output, f"failed-step{'-' + str(index) if index else ''}.png"))
                except Exception:
                    pass
        print(f"FAILED step: {title}\n  {error}", flush=True)
        for program in self.programs:
            for path in (program.stdout_path, program.stderr_path):
                with open(path, errors="replace") as f:
                    text = f.read().strip()
                if text:
                    print(f"  --- {os.path.basename(path)} ---\n{text[-4000:]}", flush=True)

    def shot(self, desktop, label, key=True):
        self.shot_number += 1
        path = os.path.join(self.output, f"{self.shot_number:02d}-{label}.png")
        desktop.screenshot(path)
        if key:
            self.key_shots.append((path, f"{self.name}: {label}"))
        return path

    # ---- what a user sees -------------------------------------------------------------

    def documents(self, desktop):
        return [w for w in desktop.windows() if w.is_document]

    # A sanitized program's first start now and then takes more than 20 s to show its
    # document on a busy machine; a wait that ends early would fail what is only slow.
    def wait_document(self, desktop, count=1, timeout=45):
        return wait_until(lambda: (lambda d: d if len(d) >= count else None)(self.documents(desktop)), timeout,
                          f"{count} document window(s) shown")

    def wait_ready(self, desktop, settle=1.0):
        """The first document window and the tool palette shown, and the start-up done."""
        doc = self.wait_document(desktop)[0]
        wait_until(lambda: self.tool_palette(desktop), 10, "the tool palette is shown")
        time.sleep(settle)
        return doc

    def tool_palette(self, desktop):
        for w in desktop.windows():
            if w.is_floating and (w.client.width, w.client.height) == TOOL_PALETTE_SIZE:
                return w
        return None

    def toolbar(self, desktop):
        for w in desktop.windows():
            if w.is_floating and w.client.width == desktop.width:
                return w
        return None

    def press_toolbar(self, desktop, button):
        bar = self.toolbar(desktop)
        check(bar, "the toolbar is shown")
        dx, dy = TOOLBAR_BUTTONS[button]
        desktop.click(bar.client.x + dx, bar.client.y + dy)

    def check_on_top(self, desktop, window):
        """Nothing stands above the window where it lies (a dialog waiting for an answer)."""
        stack = desktop.windows()
        ids = [w.wid for w in stack]
        check(window.wid in ids, f"{window} is shown")
        for w in stack[ids.index(window.wid) + 1:]:
            check(not w.frame.intersects(window.frame), f"{w} covers {window}")

    def check_floating_above_documents(self, desktop):
        stack = desktop.windows()
        tops = [i for i, w in enumerate(stack) if w.is_document]
        floats = [(i, w) for i, w in enumerate(stack) if w.is_floating]
        check(tops, "a document window is shown")
        check(floats, "a floating window is shown")
        for i, w in floats:
            check(i > max(tops), f"floating window {w} is above every document window (stack: {stack})")

    def check_below_toolbar(self, desktop, window, whole=True):
        """The window's frame starts below the docked toolbar, its title bar and menu bar
        where the mouse reaches them, and (whole) it lies inside the screen."""
        bar = self.toolbar(desktop)
        check(bar, "the toolbar is shown")
        f = window.frame
        check(f.y >= bar.frame.bottom, f"{window} starts at y={f.y}, under the toolbar {bar.frame}")
        inside = f.right <= desktop.width + 2 and f.bottom <= desktop.height + 2
        check(f.x >= -2 and (inside or not whole), f"{window} lies inside the {desktop.width}x{desktop.height} screen")

    def check_menu_titles_uncovered(self, desktop, doc):
        top, bottom = MENU_TITLE_BAND
        band = Rect(doc.client.x, doc.client.y + top, doc.client.width, bottom - top)
        stack = desktop.windows()
        above = stack[[w.wid for w in stack].index(doc.wid) + 1:]
        for w in above:
            check(not w.frame.intersects(band), f"{w} covers the document's menu bar {band}")

    def page_left(self, desktop, shot, doc, y):
        """The left edge of the page (the first run of 40 white pixels) on row y."""
        row = desktop.pixels(shot, Rect(doc.client.x, y, doc.client.width, 1))[0]
        run = 0
        for x, pixel in enumerate(row):
            run = run + 1 if pixel == (255, 255, 255) else 0
            if run == 40:
                return doc.client.x + x - 39
        return None

    def inked_share(self, desktop, shot, rect):
        rows = desktop.pixels(shot, rect)
        inked = sum(1 for row in rows for p in row if p != (255, 255, 255))
        return inked / float(rect.width * rect.height)

    def choose_tool(self, desktop, tool):
        palette = self.tool_palette(desktop)
        check(palette, "the tool palette is shown")
        dx, dy = TOOL_BUTTONS[tool]
        desktop.click(palette.client.x + dx, palette.client.y + dy)

    def open_menu(self, desktop, doc, title):
        """Opens a menu of the document's menu bar from the keyboard after a click on the
        first title; answers the open menu's rectangle."""
        click_menu_title(desktop, doc, 30, "the first menu opens")
        for _ in range(MENU_TITLES.index(title)):
            desktop.key("Right")
        time.sleep(0.5)
        menus = desktop.popups()
        check(menus, f"the {title} menu is open")
        return menus[-1][1]

    def draw_rectangle(self, desktop, doc):
        """Chooses the rectangle tool with one click and draws on the page; answers the
        rectangle drawn."""
        self.choose_tool(desktop, "rectangle")
        # Below the panels the scenarios open, on the page, and clear of the band along the
        # scroll bar where a drag scrolls the page.
        x0, y0 = doc.client.x + doc.client.width // 2 - 40, min(doc.client.y + 560, doc.client.bottom - 170)
        area = Rect(x0, y0, 160, 110)
        desktop.drag((area.x, area.y), (area.right, area.bottom))
        return area

    def wait_dialog(self, desktop, timeout=5):
        return wait_until(lambda: [w for w in desktop.windows() if w.is_dialog], timeout, "a dialog asks")[0]

    def quit_and_check(self, desktop, program, how="ctrl+q"):
        """Quits without unsaved changes: the program ends at once with status 0."""
        if how == "menu":
            doc = self.documents(desktop)[0]
            self.open_menu(desktop, doc, "Lettrovane")
            desktop.key("Up", "Return")
        else:
            desktop.key(how)
        status = program.wait_exit(10)
        check(status == 0, f"the program ended with status {status}")

    def quit_without_saving(self, desktop, program):
        """Quits with unsaved changes: the question is answered Don't Save, and the program
        ends with status 0."""
        desktop.key("ctrl+q")
        self.wait_dialog(desktop)
        time.sleep(0.5)
        desktop.key("Tab", "space")  # Don't Save
        status = program.wait_exit(10)
        check(status == 0, f"the program ended with status {status}")

    def check_left_clean(self, expected=()):
        """No crash report, no error on the standard error, no process behind. The lines
        of the standard error that hold one of the `expected` texts are the program's
        own report of what a scenario made go wrong on purpose."""
        for program in self.programs:
            if program.running():
                continue
            check(not program.left_behind(), f"processes left behind: {program.left_behind()}")
            # Qt notes a login without a runtime folder, which the hand-over sets up on purpose.
            errors = "\n".join(line for line in program.stderr().splitlines()
                               if line.strip() and not line.startswith("QStandardPaths: XDG_RUNTIME_DIR not set")
                               and not any(text in line for text in expected))
            check(not errors, f"the program wrote to its standard error:\n{errors}")
        for desktop in self.desktops:
            for folder, _, files in os.walk(desktop.home):
                for f in files:
                    path = os.path.join(folder, f)
                    if "crash" in f.lower() and os.path.getsize(path) > 0:
                        raise StepFailed(f"a crash report was left: {path}")

    def close(self):
        for program in self.programs:
            program.kill()
        for desktop in self.desktops:
            desktop.stop()



# The colour the selection's frame and handles are drawn in.
SELECTION_COLOUR = (0x4F, 0x80, 0xFF)
# The bottom-right corner of a document window's content: the ends of both scroll bars
# and the corner between them.
SCROLL_CORNER = (48, 48)
SCROLL_BAR = 15


def selection_frame(s, desk, shot, doc):
    """The box around every pixel of the selection's colour in the document window (its
    frame and handles); None when nothing is selected on screen."""
    area = Rect(doc.client.x, doc.client.y + MENU_BAR_HEIGHT, doc.client.width, doc.client.height - MENU_BAR_HEIGHT)
    xs, ys = [], []
    for y, row in enumerate(desk.pixels(shot, area)):
        for x, pixel in enumerate(row):
            if pixel == SELECTION_COLOUR:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return Rect(area.x + min(xs), area.y + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def check_handles_on_object(s, desk, shot, doc, size=None, label="the selection"):
    """The selection's frame surrounds the rectangle drawn (its fill at the frame's centre)
    and, when a size is given, has that size: handles left where the object was make the
    frame larger."""
    frame = selection_frame(s, desk, shot, doc)
    check(frame, f"{label}: the selection's handles are shown")
    r, g, b = desk.pixels(shot, Rect(*frame.center(), 1, 1))[0][0]
    check(b - r > 60 and (r, g, b) != SELECTION_COLOUR, f"{label}: the rectangle lies inside its handles {frame}")
    if size:
        check(abs(frame.width - size[0]) <= 3 and abs(frame.height - size[1]) <= 3,
              f"{label}: the handles frame {frame} is {size[0]}x{size[1]} (handles left behind make it larger)")
    return frame


def zoom_of(s, desk):
    name = s.documents(desk)[0].name
    return int(name.rsplit(" @ ", 1)[1].rstrip("%"))


def wait_zoom(s, desk, percent):
    wait_until(lambda: zoom_of(s, desk) == percent, 5, f"the window's title shows {percent}%")
    time.sleep(0.8)
