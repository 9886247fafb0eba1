"""Scenarios of the desktop: first start, quitting, the document in front, the hand-over
between starts, the Font menu at rest, and finding one's way round the page."""

import os
import re
import shutil
import tempfile
import time

from harness import (MENU_BAR_HEIGHT, SCROLL_BAR, SCROLL_CORNER, SELECTION_COLOUR, Rect, StepFailed, check,
                     check_handles_on_object, scenario, selection_frame, wait_until, wait_zoom)

# One click on a scroll bar's arrow scrolls the page by this many pixels at 100 %.
LINE_STEP = 24


def check_title_bar_uncovered(desk, doc):
    """No window above the document window lies over its title bar."""
    band = Rect(doc.frame.x, doc.frame.y, doc.frame.width, doc.client.y - doc.frame.y)
    check(band.height > 0, f"the document window {doc} has a title bar")
    stack = desk.windows()
    for w in stack[[w.wid for w in stack].index(doc.wid) + 1:]:
        check(not w.frame.intersects(band), f"{w} covers the document's title bar {band}")


def hand_click(desk, x, y, held=0.15):
    """A click at a hand's pace: the button stays down a moment, as a finger keeps it."""
    desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1", "sleep", str(held), "mouseup", "1")


def colour_box(desk, shot, area, colour, tolerance=8):
    """The box around the pixels of the colour (within the tolerance) inside the area;
    None when there are none."""
    xs, ys = [], []
    for y, row in enumerate(desk.pixels(shot, area)):
        for x, pixel in enumerate(row):
            if all(abs(a - b) <= tolerance for a, b in zip(pixel, colour)):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return Rect(area.x + min(xs), area.y + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def check_idle(program, seconds):
    """At rest the program uses under 2 % of a core."""
    before = program.cpu_seconds()
    time.sleep(seconds)
    used = (program.cpu_seconds() - before) / seconds
    print(f"    idle CPU {used * 100:.2f} %", flush=True)
    check(used < 0.02, f"idle CPU {used * 100:.1f} % of a core")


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
    with s.step("the toolbar and the palettes leave the document window's title bar free"):
        check_title_bar_uncovered(desk, doc)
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
    with s.step("at rest with the workshop and the font panel open the program uses under 2 % of a core"):
        check_idle(program, 4.0)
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
                # The program's only menu bar is then a small window of its own, within reach.
                bar = wait_until(lambda: [w for w in desk.windows() if w.name == "Lettrovane" and not w.is_dialog
                                          and not w.is_floating], 8, "the menu bar's window is shown")[0]
                s.check_below_toolbar(desk, bar)
                s.shot(desk, f"closed-when-{state.replace(' ', '-')}")
                s.quit_and_check(desk, program, "ctrl+q")
            else:
                s.quit_and_check(desk, program, how)
    with s.step("nothing is left behind"):
        s.check_left_clean()


# The workshop's "Reverse" check box, relative to the workshop window's content.
WORKSHOP_REVERSE = (169, 297)


def light_on_left(desk, shot, shape):
    """Whether the blend across the shape's middle is lighter at its left than at its right."""
    def lightness(x):
        rows = desk.pixels(shot, Rect(x, shape.y + shape.height // 2 - 5, 10, 10))
        return sum(sum(p) for row in rows for p in row) / float(len(rows) * len(rows[0]))
    return lightness(shape.x + 20) > lightness(shape.right - 30) + 30


def reverse_ticked(desk, shot, workshop):
    """Whether the workshop's Reverse check box shows its tick."""
    x, y = workshop.client.x + WORKSHOP_REVERSE[0], workshop.client.y + WORKSHOP_REVERSE[1]
    rows = desk.pixels(shot, Rect(x - 3, y - 3, 7, 7))
    return sum(1 for row in rows for p in row if sum(p) < 300) >= 4


@scenario("front-document")
def front_document(s):
    """Two documents: the window the window manager brings to the front (a taskbar click)
    is the one drawn into and the one the workshop edits; the other keeps what it had."""
    desk = s.login()
    program = s.start(desk)
    first = s.wait_ready(desk)
    with s.step("New opens a second document in front of the first"):
        desk.key("ctrl+n")
        s.wait_dialog(desk)
        time.sleep(0.5)
        desk.key("Return")
        docs = s.wait_document(desk, 2)
        second = [d for d in docs if d.wid != first.wid][0]
        wait_until(lambda: desk.active_window() == int(second.wid, 16), 5, "the new document has the keyboard")
    with s.step("a rectangle drawn goes into the document in front"):
        rectangle = s.draw_rectangle(desk, second)
        s.choose_tool(desk, "arrow")
        time.sleep(1.0)
    with s.step("the window manager brings the first document to the front; an oval drawn lands in it"):
        desk.run("xdotool", "windowactivate", "--sync", first.wid)
        wait_until(lambda: desk.active_window() == int(first.wid, 16), 5, "the first document is active")
        time.sleep(1.0)
        s.choose_tool(desk, "oval")
        oval = Rect(first.client.x + first.client.width // 2 - 100, first.client.y + 250, 100, 100)
        desk.drag((oval.x, oval.y), (oval.right, oval.bottom))
        s.choose_tool(desk, "arrow")
        time.sleep(1.0)
        shot = s.shot(desk, "oval-in-first")
        inner = Rect(oval.x + 30, oval.y + 30, oval.width - 60, oval.height - 60)
        check(s.inked_share(desk, shot, inner) > 0.9, "the oval is drawn in the window in front")
        check(s.inked_share(desk, shot, rectangle) < 0.01, "the window in front does not show the other's rectangle")
    with s.step("the workshop's Reverse turns the blend of the oval in front"):
        check(light_on_left(desk, shot, oval), "the oval's blend runs from light on the left")
        s.press_toolbar(desk, "workshop")
        workshop = wait_until(lambda: [w for w in desk.windows() if w.name == "Style Workshop"], 10,
                              "the workshop is shown")[0]
        time.sleep(1.0)
        hand_click(desk, workshop.client.x + WORKSHOP_REVERSE[0], workshop.client.y + WORKSHOP_REVERSE[1])
        time.sleep(1.5)
        shot = s.shot(desk, "oval-reversed")
        check(not light_on_left(desk, shot, oval), "the oval in front is reversed")
        check(reverse_ticked(desk, shot, workshop), "the workshop shows Reverse ticked")
    with s.step("brought back to the front, the second document has its rectangle as drawn and no oval"):
        desk.run("xdotool", "windowactivate", "--sync", second.wid)
        wait_until(lambda: desk.active_window() == int(second.wid, 16), 5, "the second document is active")
        time.sleep(1.0)
        shot = s.shot(desk, "second-front-again")
        check(s.inked_share(desk, shot, inner) < 0.01, "the second document holds no oval")
        inside = Rect(rectangle.x + 15, rectangle.y + 15, rectangle.width - 30, rectangle.height - 30)
        check(s.inked_share(desk, shot, inside) > 0.9, "the second document keeps its rectangle")
        check(light_on_left(desk, shot, inside), "the Reverse meant for the other document left its rectangle alone")
        check(not reverse_ticked(desk, shot, workshop), "the workshop shows the rectangle in front, not reversed")
    with s.step("quitting asks about each changed document; Don't Save ends the program"):
        desk.key("ctrl+q")
        for _ in range(2):
            if program.running():
                s.wait_dialog(desk, timeout=10)
                time.sleep(0.5)
                desk.key("Tab", "space")  # Don't Save
                time.sleep(1.0)
        status = program.wait_exit(10)
        check(status == 0, f"the program ended with status {status}")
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
        time.sleep(1.0)
        shot = s.shot(home_a, "handed-over")
        check(len(s.documents(home_b)) == 1, "the other login's program received nothing")
    with s.step("the picture opens as a new document showing its whole page, the picture from its top-left"):
        doc = s.documents(home_a)[-1]  # the new window, in front
        inside = Rect(doc.client.x, doc.client.y + MENU_BAR_HEIGHT, doc.client.width - SCROLL_BAR,
                      doc.client.height - MENU_BAR_HEIGHT - SCROLL_BAR)
        shown = colour_box(home_a, shot, inside, (255, 165, 0))
        check(shown, "the picture is shown")
        check(abs(shown.width - 300) <= 2 and abs(shown.height - 200) <= 2,
              f"the whole 300x200 picture is shown: {shown}")
    # Without a runtime folder both logins' programs keep their sockets in one shared
    # temporary folder, the scenario's own.
    shared_tmp = tempfile.mkdtemp(prefix="lv-hand-over-")
    socket_b = os.path.join(shared_tmp, f"lettrovane-{os.getuid()}",
                            "lettrovane-" + re.sub(r"[^A-Za-z0-9]", "_", home_b.display.split(".")[0]) + ".socket")
    with s.step("without a runtime folder the hand-over still stays within the login"):
        env_a = home_a.env(XDG_RUNTIME_DIR=None, TMPDIR=shared_tmp)
        env_b = home_b.env(XDG_RUNTIME_DIR=None, TMPDIR=shared_tmp)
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
        s.wait_document(home_a, timeout=20)
        time.sleep(1.0)
        check(len(s.documents(home_a)) == 1, "the picture named at the start opens alone, with no untitled document")
        second_start(home_a, label="second-after-stale")
        s.wait_document(home_a, count=2, timeout=10)
        s.shot(home_a, "after-stale-socket")
    with s.step("at rest with two documents the program uses under 2 % of a core"):
        check_idle(program_a, 4.0)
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
    with s.step("a program that quits takes its socket with it"):
        left = os.path.exists(socket_b)
        shutil.rmtree(shared_tmp, ignore_errors=True)  # with the socket of the program killed above
        check(not left, f"{socket_b} is left after the quit")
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
    with s.step("a click on the scroll bar's down arrow scrolls one line, on its up arrow one line back"):
        before = frame
        hand_click(desk, bar_x, doc.client.bottom - SCROLL_BAR - SCROLL_BAR // 2)
        time.sleep(0.8)
        shot = s.shot(desk, "arrow-down", key=False)
        frame = check_handles_on_object(s, desk, shot, doc, size, "after the down arrow")
        check(before.y - frame.y == LINE_STEP and frame.x == before.x,
              f"one click on the down arrow moved the page up by one line ({LINE_STEP}): {before} -> {frame}")
        hand_click(desk, bar_x, doc.client.y + MENU_BAR_HEIGHT + 4)
        time.sleep(0.8)
        shot = s.shot(desk, "arrow-up", key=False)
        frame = check_handles_on_object(s, desk, shot, doc, size, "after the up arrow")
        check(frame.y == before.y and frame.x == before.x,
              f"one click on the up arrow moved the page back: {before} -> {frame}")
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
    with s.step("the handles of an object under a scroll bar stop at the bar"):
        bars = [Rect(doc.client.x, doc.client.bottom - SCROLL_BAR, doc.client.width, SCROLL_BAR),
                Rect(doc.client.right - SCROLL_BAR, doc.client.y + MENU_BAR_HEIGHT, SCROLL_BAR,
                     doc.client.height - MENU_BAR_HEIGHT)]
        check(before.bottom >= bars[0].y, f"the selection {before} reaches the horizontal scroll bar {bars[0]}")
        for bar in bars:
            drawn = colour_box(desk, shot, bar, SELECTION_COLOUR, tolerance=0)
            check(drawn is None, f"handles are drawn over the scroll bar {bar}: {drawn}")
    with s.step("the wheel scrolls the smaller window; the whole selection comes into view"):
        x, y = doc.client.center()
        desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "--delay", "150", "--repeat", "2", "5")
        time.sleep(1.0)
        shot = s.shot(desk, "resized-wheel")
        frame = check_handles_on_object(s, desk, shot, doc, size, "after the wheel in the smaller window")
        check(before.y - frame.y >= 60, f"two notches down moved the page up: {before} -> {frame}")
    with s.step("a window moved by the window manager stays where it was put, and draws under the pointer"):
        wid = str(int(doc.wid, 16))
        desk.run("xdotool", "windowmove", "--sync", wid, "240", "170")
        moved = wait_until(lambda: (lambda d: d if d.client.x == 240 else None)(s.documents(desk)[0]), 5,
                           "the window moves")
        time.sleep(0.5)
        # A zoom retitles the window: the program shows it again where it thinks it is.
        desk.key("ctrl+equal")
        wait_zoom(s, desk, 150)
        desk.key("ctrl+minus")
        wait_zoom(s, desk, 100)
        doc = s.documents(desk)[0]
        check((doc.client.x, doc.client.y) == (moved.client.x, moved.client.y),
              f"the window stays where it was moved: {moved.client} -> {doc.client}")
        s.choose_tool(desk, "rectangle")
        area = Rect(doc.client.x + 300, doc.client.y + 200, 120, 90)
        desk.drag((area.x, area.y), (area.right, area.bottom))
        time.sleep(1.0)
        shot = s.shot(desk, "moved-and-drawn")
        frame = check_handles_on_object(s, desk, shot, doc, label="the rectangle drawn in the moved window")
        check(frame.x <= area.x <= frame.x + 20 and frame.y <= area.y <= frame.y + 20
              and frame.right >= area.right and frame.bottom >= area.bottom,
              f"the rectangle lies where it was drawn, {area}: its handles {frame}")
    with s.step("at rest after the work the program uses under 2 % of a core"):
        check_idle(program, 5.0)
    with s.step("Quit, Don't Save: the program ends"):
        desk.key("ctrl+q")
        s.wait_dialog(desk)
        desk.key("Tab", "space")
        status = program.wait_exit(10)
        check(status == 0, f"the program ended with status {status}")
    with s.step("nothing is left behind"):
        s.check_left_clean()


def choose_view_item(s, desk, doc, downs):
    """View menu of the document window, the item `downs` below the first (Tile Windows),
    chosen from the keyboard."""
    s.open_menu(desk, doc, "View")
    desk.key(*(["Down"] * downs), "Return")
    time.sleep(1.5)


def wait_windows(desk, what, predicate, timeout=8):
    return wait_until(lambda: (lambda w: w if predicate(w) else None)(desk.windows()), timeout, what)


@scenario("window-commands")
def window_commands(s):
    desk = s.login()
    program = s.start(desk)
    doc = s.wait_ready(desk)
    with s.step("the toolbar shows no frame to close it by, and the desktop keeps its band free"):
        bar = s.toolbar(desk)
        check(bar and bar.frame.y == 0, f"the toolbar {bar} is docked at the top")
        check(bar.frame.height == bar.client.height, f"the toolbar {bar} has no title bar or close box")
        work = [int(v) for v in desk.xprop_root("_NET_WORKAREA").split("=")[1].split(",")[:4]]
        check(work[1] >= bar.frame.bottom, f"the work area {work} starts below the toolbar {bar.frame}")
        # The window manager's close asked of the toolbar itself (its key, with the toolbar
        # given the keyboard) leaves it shown.
        desk.run("xdotool", "windowactivate", bar.wid, check_status=False)
        time.sleep(0.8)
        if desk.active_window() == int(bar.wid, 16):
            print("    (the toolbar has the keyboard: Alt+F4)", flush=True)
            desk.key("alt+F4")
            time.sleep(1.0)
        check(s.toolbar(desk), "the toolbar is still shown")
        check(len(s.documents(desk)) == 1, "the document is still open")
        desk.run("xdotool", "windowactivate", s.documents(desk)[0].wid, check_status=False)
        time.sleep(0.8)
    with s.step("View > Stack Windows with one document: its title bar and menu bar below the toolbar"):
        choose_view_item(s, desk, s.documents(desk)[0], 1)
        doc = s.documents(desk)[0]
        s.shot(desk, "stacked-one")
        s.check_below_toolbar(desk, doc, whole=False)  # stacking moves, it does not resize
        check_title_bar_uncovered(desk, doc)
        s.check_menu_titles_uncovered(desk, doc)
    with s.step("two documents tiled: each frame below the toolbar and inside the screen, side by side"):
        desk.key("ctrl+n")
        s.wait_dialog(desk)
        time.sleep(0.5)
        desk.key("Return")
        s.wait_document(desk, 2)
        time.sleep(1.5)
        choose_view_item(s, desk, s.documents(desk)[-1], 0)
        docs = wait_windows(desk, "the two documents are tiled side by side",
                            lambda ws: len([w for w in ws if w.is_document and w.frame.width < desk.width // 2 + 10]) == 2)
        s.shot(desk, "tiled-two")
        docs = s.documents(desk)
        for d in docs:
            s.check_below_toolbar(desk, d)
        # Side by side: at most the window manager's one-pixel borders meet.
        check(not docs[0].frame.intersects(docs[1].frame) or
              min(docs[0].frame.right, docs[1].frame.right) - max(docs[0].frame.x, docs[1].frame.x) <= 2,
              f"the tiles {docs[0].frame} and {docs[1].frame} lie side by side")
    with s.step("two documents stacked: each title bar below the toolbar"):
        choose_view_item(s, desk, s.documents(desk)[-1], 1)
        s.shot(desk, "stacked-two")
        for d in s.documents(desk):
            s.check_below_toolbar(desk, d, whole=False)
    with s.step("the window manager maximises a document below the toolbar"):
        d = s.documents(desk)[-1]
        desk.run("xdotool", "mousemove", "--sync", str(d.frame.x + d.frame.width // 2), str(d.frame.y + 8),
                 "click", "--repeat", "2", "--delay", "80", "1")
        d = wait_until(lambda: [w for w in s.documents(desk) if w.wid == d.wid and w.frame.width >= desk.width - 2
                                and w.frame.bottom >= desk.height - 2], 8, "the document is maximised")[0]
        s.shot(desk, "maximised")
        s.check_below_toolbar(desk, d)
    with s.step("the palettes the toolbar opens stand below it: typesetting, glyph browser, corners"):
        for button, title in (("spacing", "Typesetting"), ("glyphs", "Glyph Browser"), ("panels", "Corners")):
            s.press_toolbar(desk, button)
            palette = wait_until(lambda: [w for w in desk.windows() if w.name == title], 8, f"the {title} palette opens")[0]
            time.sleep(0.5)
            s.shot(desk, f"palette-{button}")
            s.check_below_toolbar(desk, palette)
            s.press_toolbar(desk, button)
            wait_until(lambda: not [w for w in desk.windows() if w.name == title], 8, f"the {title} palette closes")
    with s.step("dragged by its strip the toolbar leaves the top and gives its band back; dragged up, it docks"):
        bar = s.toolbar(desk)
        desk.drag((bar.client.x + 1100, bar.client.y + 25), (bar.client.x + 1100, bar.client.y + 325))
        time.sleep(1.5)
        moved = wait_until(lambda: [w for w in desk.windows() if w.wid == bar.wid and w.frame.y > 200], 8,
                           "the toolbar follows the drag")[0]
        s.shot(desk, "toolbar-undocked")
        work = [int(v) for v in desk.xprop_root("_NET_WORKAREA").split("=")[1].split(",")[:4]]
        check(work[1] == 0, f"the undocked toolbar {moved.frame} keeps no band: work area {work}")
        desk.drag((moved.client.x + 900, moved.client.y + 25), (moved.client.x + 900, 30))
        time.sleep(1.5)
        docked = wait_until(lambda: s.toolbar(desk), 8, "the toolbar docks again across the screen")
        check(docked.frame.y == 0, f"the toolbar {docked.frame} docks at the top")
        work = [int(v) for v in desk.xprop_root("_NET_WORKAREA").split("=")[1].split(",")[:4]]
        check(work[1] >= docked.frame.bottom, f"the work area {work} starts below the docked toolbar again")
    with s.step("with the last document closed, the menu bar stands below the toolbar and opens File"):
        for _ in range(2):
            desk.key("ctrl+w")
            time.sleep(1.5)
            if [w for w in desk.windows() if w.is_dialog]:
                desk.key("Tab", "space")
                time.sleep(1.0)
        wait_until(lambda: not s.documents(desk), 8, "no document is left")
        main = wait_until(lambda: [w for w in desk.windows() if w.name == "Lettrovane" and not w.is_dialog], 8,
                          "the menu bar's window is shown")[0]
        s.shot(desk, "menu-bar-alone")
        s.check_below_toolbar(desk, main)
        desk.click(main.client.x + 100, main.client.y + main.client.height // 2)
        wait_until(desk.popups, 6, "a click on File opens its menu")
        s.shot(desk, "file-menu")
        desk.key("Escape")
    with s.step("nothing is left behind"):
        s.quit_and_check(desk, program, "ctrl+q")
        s.check_left_clean()
