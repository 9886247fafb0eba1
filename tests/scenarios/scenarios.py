#!/usr/bin/env python3
"""Scenarios: a designer's tasks done with the built program, driven from outside.

    scenarios.py --program build/lettrovane --output build/scenario-output NAME...
    scenarios.py --list

Each scenario is a short script of steps; a step that fails keeps the screen
(`failed-step.png`) and the program's standard output and error beside it, in the
scenario's output folder. The key screenshots of a run are listed in `key-shots.txt` for
the contact sheet (contact_sheet.py).
"""

import argparse
import os
import shutil
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import Desktop, Program, Rect, StepFailed, check, scratch_folder, wait_until  # noqa: E402

SCENARIOS = {}

# The tool palette's buttons, centres relative to the palette's content (two columns of
# 29 pixels; rows as drawn).
TOOL_BUTTONS = {"arrow": (17, 44), "text": (17, 70), "rectangle": (17, 98), "oval": (17, 122)}
TOOL_PALETTE_SIZE = (65, 298)
# The toolbar's buttons, centres relative to the toolbar window's content.
TOOLBAR_BUTTONS = {"workshop": (244, 25), "fonts": (404, 25)}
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

    def wait_document(self, desktop, count=1, timeout=20):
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
        desktop.click(doc.client.x + 30, doc.client.y + MENU_BAR_HEIGHT // 2)
        wait_until(desktop.popups, 5, "the first menu opens")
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
        # Below the panels the scenarios open, on the page.
        x0, y0 = doc.client.x + doc.client.width // 2 - 40, doc.client.y + 560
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

    def check_left_clean(self):
        """No crash report, no error on the standard error, no process behind."""
        for program in self.programs:
            if program.running():
                continue
            check(not program.left_behind(), f"processes left behind: {program.left_behind()}")
            # Qt notes a login without a runtime folder, which the hand-over sets up on purpose.
            errors = "\n".join(line for line in program.stderr().splitlines()
                               if line.strip() and not line.startswith("QStandardPaths: XDG_RUNTIME_DIR not set"))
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


# ---- the scenarios ----------------------------------------------------------------------


@scenario("first-start")
def first_start(s):
    desk = s.login()
    program = s.start(desk)
    with s.step("the document window opens with its menus, the tool palette above it"):
        doc = s.wait_ready(desk, settle=1.5)
        shot = s.shot(desk, "first-start")
        s.check_floating_above_documents(desk)
    with s.step("nothing covers a menu title"):
        s.check_menu_titles_uncovered(desk, doc)
    with s.step("the tool palette covers no page"):
        palette = s.tool_palette(desk)
        left = s.page_left(desk, shot, doc, palette.frame.bottom + 30)
        check(left is not None, "the page is shown")
        check(palette.frame.right < left, f"the palette {palette.frame} ends left of the page at x={left}")
    with s.step("the workshop and the font panel open as floating windows"):
        floating = len([w for w in desk.windows() if w.is_floating])
        s.press_toolbar(desk, "workshop")
        s.press_toolbar(desk, "fonts")
        wait_until(lambda: len([w for w in desk.windows() if w.is_floating]) >= floating + 2, 10,
                   "the workshop and the font panel are shown")
        s.check_floating_above_documents(desk)
    with s.step("a click on the canvas keeps every floating window above the document"):
        desk.click(doc.client.x + doc.client.width // 2 + 200, doc.client.y + 650)
        time.sleep(0.8)
        s.shot(desk, "palettes-after-canvas-click")
        s.check_floating_above_documents(desk)
    with s.step("one click on the floating tool palette chooses a tool, and it draws"):
        area = s.draw_rectangle(desk, doc)
        time.sleep(1.0)
        shot = s.shot(desk, "rectangle-drawn")
        inner = Rect(area.x + 10, area.y + 10, area.width - 20, area.height - 20)
        check(s.inked_share(desk, shot, inner) > 0.9, "the rectangle tool drew a filled rectangle")
        s.check_floating_above_documents(desk)
        s.check_menu_titles_uncovered(desk, doc)
    with s.step("quitting with unsaved changes asks; Cancel keeps the program and the work"):
        desk.key("ctrl+q")
        dialog = s.wait_dialog(desk)
        time.sleep(0.5)
        s.shot(desk, "quit-asks")
        s.check_on_top(desk, dialog)
        desk.key("Escape")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the dialog closes")
        time.sleep(0.5)
        check(program.running(), "the program still runs")
        check(len(s.documents(desk)) == 1, "the document is still open")
    with s.step("Quit again, Don't Save: the program ends"):
        desk.key("ctrl+q")
        s.wait_dialog(desk)
        desk.key("Tab", "space")
        status = program.wait_exit(10)
        check(status == 0, f"the program ended with status {status}")
    with s.step("nothing is left behind"):
        s.check_left_clean()


# How the designer quits, and the state the program is in then.
QUIT_CASES = [
    ("menu", "menus and palette used"),
    ("ctrl+q", "menus and palette used"),
    ("ctrl+w", "menus and palette used"),
    ("ctrl+q", "the font panel has the keyboard"),
    ("ctrl+w", "the font panel has the keyboard"),
]


@scenario("quit-commands")
def quit_commands(s):
    desk = s.login()
    for number, (how, state) in enumerate(QUIT_CASES):
        program = s.start(desk, name=f"lettrovane-{number}-{how}")
        with s.step(f"{how} when {state}"):
            doc = s.wait_ready(desk)
            if state == "menus and palette used":
                # A menu opened and dismissed, a tool chosen on the palette, the canvas
                # clicked: nothing in the document changes.
                s.open_menu(desk, doc, "Edit")
                desk.key("Escape", "Escape")
                s.choose_tool(desk, "oval")
                s.choose_tool(desk, "arrow")
                desk.click(doc.client.x + 60, doc.client.y + 500)
            else:
                s.press_toolbar(desk, "fonts")
                panel = wait_until(lambda: [w for w in desk.windows() if w.name == "Fonts"], 10,
                                   "the font panel is shown")[0]
                desk.click(panel.client.x + 150, panel.client.y - 10)  # its title bar
                wait_until(lambda: desk.active_window() == int(panel.wid, 16), 5, "the font panel has the keyboard")
            time.sleep(0.3)
            if how == "ctrl+w":
                desk.key("ctrl+w")
                wait_until(lambda: not s.documents(desk), 5, "Ctrl+W closes the untouched document without asking")
                check(program.running(), "closing the last document leaves the program running")
                s.shot(desk, f"closed-when-{state.replace(' ', '-')}")
                s.quit_and_check(desk, program, "ctrl+q")
            else:
                s.quit_and_check(desk, program, how)
    with s.step("nothing is left behind"):
        s.check_left_clean()


@scenario("hand-over")
def hand_over(s):
    home_a = s.login("login-a")
    home_b = s.login("login-b")
    program_a = s.start(home_a, name="lettrovane-a")
    program_b = s.start(home_b, name="lettrovane-b")
    art = os.path.join(home_a.home, "art.png")
    home_a.run("convert", "-size", "300x200", "xc:orange", "-fill", "blue", "-draw", "circle 150,100 150,20", art)

    def second_start(desktop, env=None, label="second"):
        started = time.monotonic()
        second = s.start(desktop, art, name=f"lettrovane-{label}", env=env)
        try:
            status = second.process.wait(10)
        except Exception:
            raise StepFailed("the second start did not end within 10 s")
        took = time.monotonic() - started
        check(status == 0, f"the second start ended with status {status}: {second.stderr()}")
        check(took < 2.0, f"the second start took {took:.1f} s")
        return took

    with s.step("two desktop logins of the same user each run the program"):
        s.wait_document(home_a)
        s.wait_document(home_b)
        time.sleep(1.0)
    with s.step("`lettrovane FILE` hands the file to this login's program and returns 0 within 2 s"):
        second_start(home_a)
        s.wait_document(home_a, count=2, timeout=10)
        s.shot(home_a, "handed-over")
        time.sleep(1.0)
        check(len(s.documents(home_b)) == 1, "the other login's program received nothing")
    with s.step("without a runtime folder the hand-over still stays within the login"):
        env_a = home_a.env(XDG_RUNTIME_DIR=None)
        env_b = home_b.env(XDG_RUNTIME_DIR=None)
        for p in (program_a, program_b):
            p.kill()
        program_a = s.start(home_a, name="lettrovane-a2", env=env_a)
        program_b = s.start(home_b, name="lettrovane-b2", env=env_b)
        s.wait_document(home_a)
        s.wait_document(home_b)
        time.sleep(1.0)
        second_start(home_a, env=env_a, label="second-no-runtime")
        s.wait_document(home_a, count=2, timeout=10)
        time.sleep(1.0)
        check(len(s.documents(home_b)) == 1, "the other login's program received nothing")
    with s.step("a socket left by a program that died is replaced by the next start"):
        program_a.kill()
        wait_until(lambda: not s.documents(home_a), 5, "the killed program's windows are gone")
        program_a = s.start(home_a, art, name="lettrovane-a3")
        s.wait_document(home_a, count=2, timeout=20)
        time.sleep(1.0)
        second_start(home_a, label="second-after-stale")
        s.wait_document(home_a, count=3, timeout=10)
        s.shot(home_a, "after-stale-socket")
    with s.step("`lettrovane --quit` quits this login's program; its unsaved imports are let go"):
        for desktop, program, env in ((home_a, program_a, None), (home_b, program_b, env_b)):
            asker = s.start(desktop, "--quit", name=f"lettrovane-quit-{len(s.programs)}", env=env)
            check(asker.wait_exit(10) == 0, "the quit request was taken")
            deadline = time.monotonic() + 20
            while program.running():
                if [w for w in desktop.windows() if w.is_dialog]:
                    desktop.key("Tab", "space")  # Don't Save
                time.sleep(0.5)
                check(time.monotonic() < deadline, "the program quits")
            check(program.process.returncode == 0, f"the program ended with status {program.process.returncode}")
    with s.step("nothing is left behind"):
        s.check_left_clean()


@scenario("font-menu-idle")
def font_menu_idle(s):
    desk = s.login()
    program = s.start(desk)
    with s.step("the program at rest uses under 2 % of a core over 10 s"):
        doc = s.wait_ready(desk, settle=3.0)
        before = program.cpu_seconds()
        time.sleep(10.0)
        used = (program.cpu_seconds() - before) / 10.0
        print(f"    idle CPU {used * 100:.2f} %", flush=True)
        check(used < 0.02, f"idle CPU {used * 100:.1f} % of a core")
    with s.step("the Font menu lists the installed fonts"):
        menu = s.open_menu(desk, doc, "Font")
        time.sleep(0.5)
        s.shot(desk, "font-menu")
        # Items are about 22 pixels high: an empty menu is a few pixels high.
        check(menu.height > 10 * 20, f"the Font menu ({menu}) lists at least ten fonts")
        desk.key("Escape", "Escape")
    with s.step("Quit from the menu after the Font menu ends the program"):
        s.quit_and_check(desk, program, "menu")
    with s.step("nothing is left behind"):
        s.check_left_clean()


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


@scenario("navigate")
def navigate(s):
    desk = s.login()
    program = s.start(desk)
    with s.step("a rectangle drawn and selected shows its handles"):
        doc = s.wait_ready(desk)
        area = s.draw_rectangle(desk, doc)
        s.choose_tool(desk, "arrow")
        desk.click(*area.center())
        time.sleep(1.0)
        shot = s.shot(desk, "selected")
        start = check_handles_on_object(s, desk, shot, doc)
        size = (start.width, start.height)
        corner = Rect(doc.client.right - SCROLL_CORNER[0], doc.client.bottom - SCROLL_CORNER[1], *SCROLL_CORNER)
        scroll_corner = desk.pixels(shot, corner)
    with s.step("the mouse wheel scrolls the page, and the handles go with the object"):
        x, y = start.center()
        desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "--delay", "150", "--repeat", "2", "5")
        time.sleep(1.0)
        shot = s.shot(desk, "wheel-scrolled")
        frame = check_handles_on_object(s, desk, shot, doc, size, "after the wheel")
        check(start.y - frame.y >= 60 and abs(frame.x - start.x) <= 1,
              f"two notches down moved the page up: {start} -> {frame}")
    with s.step("a page down on the scroll bar takes the object out of view, its handles with it"):
        before = frame
        bar_x = doc.client.right - SCROLL_BAR // 2
        desk.click(bar_x, doc.client.bottom - 2 * SCROLL_BAR - 10)
        time.sleep(1.0)
        shot = s.shot(desk, "paged-down")
        left = selection_frame(s, desk, shot, doc)
        check(left is None, f"no handles are left where the object was: {left}")
    with s.step("a page up on the scroll bar brings the object back inside its handles"):
        desk.click(bar_x, doc.client.y + MENU_BAR_HEIGHT + SCROLL_BAR + 10)
        time.sleep(1.0)
        shot = s.shot(desk, "paged-up", key=False)
        frame = check_handles_on_object(s, desk, shot, doc, size, "after a page down and up")
        check(abs(frame.x - before.x) <= 1, f"the page moved only up and down: {before} -> {frame}")
    with s.step("Shift with the wheel scrolls sideways"):
        before = frame
        x, y = before.center()
        desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "keydown", "shift", "click", "5", "keyup", "shift")
        time.sleep(1.0)
        shot = s.shot(desk, "shift-wheel-scrolled", key=False)
        frame = check_handles_on_object(s, desk, shot, doc, size, "after Shift and the wheel")
        check(before.x - frame.x >= 30 and abs(frame.y - before.y) <= 1,
              f"Shift and a notch down moved the page left: {before} -> {frame}")
    with s.step("Control with the wheel zooms in a step about the pointer"):
        before = frame
        x, y = before.center()
        desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "keydown", "ctrl", "click", "4", "keyup", "ctrl")
        wait_zoom(s, desk, 150)
        shot = s.shot(desk, "ctrl-wheel-zoomed")
        frame = check_handles_on_object(s, desk, shot, doc, label="after Control and the wheel")
        check(abs(frame.width - 1.5 * before.width) <= 12, f"the selection grew by half: {before} -> {frame}")
        fx, fy = frame.center()
        check(abs(fx - x) <= 8 and abs(fy - y) <= 8, f"the object stayed under the pointer ({x}, {y}): {frame}")
    with s.step("Zoom Out and Zoom In from the keyboard; the handles follow"):
        desk.key("ctrl+minus")
        wait_zoom(s, desk, 100)
        check_handles_on_object(s, desk, s.shot(desk, "zoomed-out", key=False), doc, size, "after Zoom Out")
        desk.key("ctrl+equal")
        wait_zoom(s, desk, 150)
        check_handles_on_object(s, desk, s.shot(desk, "zoomed-in", key=False), doc, label="after Zoom In")
        desk.key("ctrl+minus")
        wait_zoom(s, desk, 100)
    with s.step("a smaller window keeps its scroll bars at its new edges, and the handles on the object"):
        desk.run("xdotool", "windowsize", "--sync", str(int(doc.wid, 16)), "900", "600")
        wait_until(lambda: (s.documents(desk)[0].client.width, s.documents(desk)[0].client.height) == (900, 600), 5,
                   "the window takes the new size")
        time.sleep(1.2)
        doc = s.documents(desk)[0]
        shot = s.shot(desk, "resized")
        corner = Rect(doc.client.right - SCROLL_CORNER[0], doc.client.bottom - SCROLL_CORNER[1], *SCROLL_CORNER)
        check(desk.pixels(shot, corner) == scroll_corner,
              f"the scroll bars' ends and their corner are drawn at the window's bottom-right {corner}")
        # The page is centred again: the object may reach below the window's edge.
        before = check_handles_on_object(s, desk, shot, doc, label="after the resize")
    with s.step("the wheel scrolls the smaller window; the whole selection comes into view"):
        x, y = doc.client.center()
        desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "--delay", "150", "--repeat", "2", "5")
        time.sleep(1.0)
        shot = s.shot(desk, "resized-wheel")
        frame = check_handles_on_object(s, desk, shot, doc, size, "after the wheel in the smaller window")
        check(before.y - frame.y >= 60, f"two notches down moved the page up: {before} -> {frame}")
    with s.step("Quit, Don't Save: the program ends"):
        desk.key("ctrl+q")
        s.wait_dialog(desk)
        desk.key("Tab", "space")
        status = program.wait_exit(10)
        check(status == 0, f"the program ended with status {status}")
    with s.step("nothing is left behind"):
        s.check_left_clean()


# ---- the runner -------------------------------------------------------------------------


def run(name, binary, output_root):
    output = os.path.join(output_root, name)
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    print(f"scenario {name}", flush=True)
    with scratch_folder(f"lv-scenario-{name}-") as scratch:
        session = Session(name, binary, output, scratch)
        ok = False
        try:
            SCENARIOS[name](session)
            ok = True
        except StepFailed:
            pass
        except Exception:
            session.fail(session.current_step or "set-up", traceback.format_exc())
        finally:
            session.close()
        with open(os.path.join(output, "key-shots.txt"), "w") as f:
            for path, label in session.key_shots:
                f.write(f"{path}\t{label}\n")
            if not ok and os.path.exists(os.path.join(output, "failed-step.png")):
                f.write(f"{os.path.join(output, 'failed-step.png')}\t{name}: FAILED {session.current_step}\n")
    print(f"scenario {name}: {'passed' if ok else 'FAILED'}", flush=True)
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", help="the built lettrovane")
    parser.add_argument("--output", help="folder for screenshots and the program's output")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    if args.list:
        print("\n".join(SCENARIOS))
        return 0
    names = args.names or list(SCENARIOS)
    unknown = [n for n in names if n not in SCENARIOS]
    if unknown or not args.program or not args.output:
        parser.error(f"unknown scenario {unknown}" if unknown else "--program and --output are needed")
    results = [run(n, os.path.abspath(args.program), os.path.abspath(args.output)) for n in names]
    passed = sum(results)
    print(f"{passed} passed, {len(results) - passed} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
