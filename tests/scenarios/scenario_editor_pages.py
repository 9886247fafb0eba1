"""Scenario of a text document wrapped to the page: a user pastes a long text into a new
text document, chooses File > Wrap to Page, and scrolls through the pages the text flows
over: white paper with its text area framed, a grey gap between the pages, the text going
on from one page to the next; File > Wrap to Window brings the window-wide lines back."""

import os
import time

from desktop import Rect
from harness import MENU_BAR_HEIGHT, check, scenario, wait_until
from scenario_editor_documents import open_text_document, window_named
from scenario_files import choose_file_item
from scenario_styling import start

# The gap between two pages: the desk's grey (0.62, 0.62, 0.65).
GREY = (158, 158, 166)
LINES = 170


def is_grey(p):
    return all(abs(a - b) <= 6 for a, b in zip(p, GREY))


def is_cyan(p):
    return p[0] < 90 and p[1] > 200 and p[2] > 200


def untitled(desk, edited=None):
    """The new text document's window ("Untitled.rtf", "Untitled.rtf - Edited"), not the
    designer's document ("Untitled-1 @ 100%")."""
    def find():
        for w in desk.windows():
            base, _, rest = w.name.partition(" - ")
            if base.startswith("Untitled") and not base.startswith("Untitled-") and (edited is None or ("Edited" in rest) == edited):
                return w
        return None
    return wait_until(find, 10, "the new text document's window is shown")


def text_area(window):
    """The window's content below its menu bar and left of its vertical scroll bar."""
    return Rect(window.client.x, window.client.y + MENU_BAR_HEIGHT, window.client.width - 16,
                window.client.height - MENU_BAR_HEIGHT - 16)


def gap_rows(rows):
    """The rows that are a page gap: grey across most of their width."""
    return [i for i, row in enumerate(rows) if sum(1 for p in row if is_grey(p)) > len(row) * 0.8]


def shift_between(before, after, expected):
    """How far the content moved up from one screenshot to the next, found by matching
    their rows (the expected step first when it matches as well as any)."""
    a = [hash(tuple(r)) for r in before]
    b = [hash(tuple(r)) for r in after]
    best, best_score = 0, -1
    for s in [expected] + list(range(0, len(a))):
        if s < 0 or s >= len(a):
            continue
        n = len(a) - s
        score = sum(1 for i in range(n) if a[i + s] == b[i]) / n
        if score > best_score + 1e-9:
            best, best_score = s, score
    return best


@scenario("editor-pages")
def editor_pages(s):
    desk, program, doc, page = start(s)
    source = os.path.join(desk.home, "long.txt")
    with open(source, "w") as f:
        for i in range(1, LINES + 1):
            f.write(f"Line {i:03d} of a text that flows over several pages.\n")
        f.write("THE LAST LINE\n")

    with s.step("a long text copied from one document is pasted into a new text document"):
        open_text_document(s, desk, doc, source)
        long_window = window_named(desk, "long.txt")
        time.sleep(0.8)
        desk.click(long_window.client.x + 100, long_window.client.y + 100)
        desk.key("ctrl+a")
        desk.key("ctrl+c")
        choose_file_item(s, desk, long_window, "New Text Document")
        window = untitled(desk)
        time.sleep(0.8)
        desk.click(window.client.x + 100, window.client.y + 100)
        desk.key("ctrl+v")
        untitled(desk, edited=True)
        s.shot(desk, "pasted-long-text")

    with s.step("File > Wrap to Page shows the text on pages of the paper"):
        window = untitled(desk)
        choose_file_item(s, desk, window, "Wrap to Page")
        time.sleep(1.0)
        shot = s.shot(desk, "wrapped-to-page")
        rows = desk.pixels(shot, text_area(window))
        cyan = sum(1 for row in rows for p in row if is_cyan(p))
        check(cyan > 100, f"the page's text area is framed ({cyan} cyan pixels)")
        bar = Rect(window.client.x + window.client.width - 15, window.client.y + MENU_BAR_HEIGHT + 20, 14, 100)
        shades = {p for row in desk.pixels(shot, bar) for p in row}
        check(len(shades) > 1, "a vertical scroll bar is shown")
        check(not gap_rows(rows[:40]), "the view starts at the top of the first page")

    with s.step("scrolling goes from page to page: a grey gap between them and the text going on"):
        area = text_area(window)
        desk.run("xdotool", "mousemove", "--sync", str(area.x + area.width // 2), str(area.y + area.height // 2))
        before = desk.pixels(shot, area)
        position, gaps, steps, last = 0, [], 0, None
        notches = max(1, (area.height - 60) // 48)
        while steps < 60:
            # The wheel where the pointer already is (a move to the same place can stall).
            desk.run("xdotool", "click", "--repeat", str(notches), "--delay", "30", "5")
            time.sleep(0.4)
            steps += 1
            # A slow machine may still be drawing: wait for two shots alike.
            last = s.shot(desk, f"scrolled-{steps:02d}", key=False)
            after = desk.pixels(last, area)
            for _ in range(15):
                time.sleep(0.2)
                last = s.shot(desk, f"scrolled-{steps:02d}", key=False)
                again = desk.pixels(last, area)
                if again == after:
                    break
                after = again
            moved = shift_between(before, after, notches * 48)
            if moved == 0:
                break
            position += moved
            for row in gap_rows(after):
                at = position + row
                near = [k for k, g in enumerate(gaps) if abs(at - g) <= 8]
                if near:
                    gaps[near[0]] = min(gaps[near[0]], at)  # the gap's top row
                else:
                    gaps.append(at)
            before = after
        s.key_shots.append((last, "editor-pages: the last page"))
        pages = len(gaps) + 1
        check(pages >= 3, f"the text flows over at least three pages ({pages}, gaps at {gaps})")
        spacing = [b - a for a, b in zip(sorted(gaps), sorted(gaps)[1:])]
        check(all(abs(d - 797) <= 3 for d in spacing), f"a page and a gap apart: {spacing}")

    with s.step("File > Wrap to Window takes the pages away again"):
        window = untitled(desk)
        choose_file_item(s, desk, window, "Wrap to Page")
        time.sleep(1.0)
        shot = s.shot(desk, "wrapped-to-window")
        rows = desk.pixels(shot, text_area(window))
        check(not gap_rows(rows) and sum(1 for row in rows for p in row if is_cyan(p)) < 20,
              "no pages and no page frames are shown")
