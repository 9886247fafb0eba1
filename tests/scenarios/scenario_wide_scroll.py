"""Scrolling a page many views wide: the page of the opened 30,000 pixel image, 120
inches (8,640 points). The view opens on the page's middle; the horizontal scroll bar
reaches the page's right edge and stops 3,000 points of pasteboard past it, at 100 % and
at 25 %, and its arrows go on scrolling near that edge."""

import time

from harness import MENU_BAR_HEIGHT, SCROLL_BAR, Rect, check, scenario, wait_until
from scenario_files import FILE_ITEMS, answer_file_dialog_in_home, choose_file_item, start_document
from scenario_picture_limits import OPEN_ITEM, write_wide_png

RULER = 15
# One click on an arrow scrolls a line; one on the track a view less a line.
LINE_STEP = 24
# The pasteboard beyond the page's edges, in pixels of the view at every zoom.
MARGIN = 3000


def is_red(p):
    return p[0] > 180 and p[1] < 80 and p[2] < 80


def is_green(p):
    return p[1] > 160 and p[0] < 80 and p[2] < 80


def is_blue(p):
    return p[2] > 180 and p[0] < 80 and p[1] < 80


def is_grey(p):
    return abs(p[0] - p[2]) < 30 and p[0] > 150 and p != (255, 255, 255)


class Bar:
    """The page view and the horizontal scroll bar of a document window."""

    def __init__(self, doc):
        self.doc = doc
        self.y = doc.client.bottom - SCROLL_BAR // 2
        right = doc.client.right - SCROLL_BAR
        self.right_arrow = (right - SCROLL_BAR // 2, self.y)
        # The ends of the track, clear of the arrows: the thumb is between them or at one.
        self.track_left = (doc.client.x + SCROLL_BAR + 4, self.y)
        self.track_right = (right - SCROLL_BAR - 4, self.y)
        top = doc.client.y + MENU_BAR_HEIGHT + RULER
        self.view = Rect(doc.client.x + RULER, top, doc.client.width - RULER - SCROLL_BAR,
                         doc.client.bottom - SCROLL_BAR - top)


def click(desk, at):
    """A click at a hand's pace, as one press on a bar's arrow or track. The pointer is not
    waited for: xdotool waits for a move that never comes when it is already there."""
    desk.run("xdotool", "mousemove", str(at[0]), str(at[1]), "sleep", "0.1", "mousedown", "1", "sleep", "0.15",
             "mouseup", "1")
    time.sleep(0.5)


def band_of(desk, shot, view):
    """The row of the view with the most of the image on it, and that row's pixels."""
    rows = desk.pixels(shot, view)
    y = max(range(view.height), key=lambda r: sum(1 for p in rows[r] if is_red(p) or is_green(p) or is_blue(p)))
    return y, rows[y]


def right_edge(desk, shot, view):
    """Where the image's blue third ends in the view, with only the grey around the page
    after it; None when the page's right edge is not in view."""
    _, row = band_of(desk, shot, view)
    blue = [x for x, p in enumerate(row) if is_blue(p)]
    if not blue or blue[-1] > len(row) - 6:
        return None
    beyond = row[blue[-1] + 3:]
    return blue[-1] if all(is_grey(p) for p in beyond) else None


def page_to_right_edge(s, desk, bar, label):
    """Pages right on the track until the page's right edge shows; answers where."""
    for n in range(12):
        shot = s.shot(desk, f"{label}-paging", key=False)
        edge = right_edge(desk, shot, bar.view)
        if edge is not None:
            print(f"    the page's right edge shows at {edge} of {bar.view.width} after {n} pages right", flush=True)
            s.shot(desk, f"{label}-right-edge")
            return edge
        click(desk, bar.track_right)
    check(False, "the track's pages right reach the page's right edge")


def check_the_margin_past_the_edge(s, desk, bar, label):
    """Pages right to the scroll's end, where only pasteboard shows, and two pages back:
    the edge then lies where 3,000 pixels of pasteboard past it put it, at any zoom."""
    for _ in range(12):
        click(desk, bar.track_right)
    shot = s.shot(desk, f"{label}-scroll-end")
    _, row = band_of(desk, shot, bar.view)
    check(not any(is_blue(p) for p in row), "at the scroll's end only the pasteboard past the page shows")
    for _ in range(2):
        click(desk, bar.track_left)
    shot = s.shot(desk, f"{label}-two-pages-back")
    edge = right_edge(desk, shot, bar.view)
    # At the end the page's right edge lies 3,000 left of the view's right end, less the
    # ruler: the page offset counts from the window's left, where the ruler starts. Two
    # pages back are two views less a line each. The last blue pixel is left of the edge.
    width = bar.view.width
    expected = 3 * width - 2 * LINE_STEP - MARGIN - RULER - 1
    print(f"    two pages back from the end the page's edge is at {edge}, {expected} expected", flush=True)
    check(edge is not None and abs(edge - expected) <= 3,
          f"the scroll ends {MARGIN} pixels past the page's right edge: the edge at {edge}, not {expected}")


@scenario("wide-scroll")
def wide_scroll(s):
    desk = s.login()
    write_wide_png(desk.home)
    FILE_ITEMS.setdefault("Open...", OPEN_ITEM)
    program, doc = start_document(s, desk)
    with s.step("File > Open of the 30,000 pixel image opens its 120 inch page on the page's middle"):
        choose_file_item(s, desk, doc, "Open...")
        answer_file_dialog_in_home(s, desk, "Wide.png")
        opened = s.wait_document(desk, 2, timeout=60)
        made = max(opened, key=lambda w: w.wid)
        bar = Bar(made)
        time.sleep(2.0)
        shot = s.shot(desk, "wide-opened")
        _, row = band_of(desk, shot, bar.view)
        colours = {name: sum(1 for p in row if test(p)) for name, test in
                   (("red", is_red), ("green", is_green), ("blue", is_blue))}
        print(f"    the image's row in the view: {colours}", flush=True)
        check(colours["green"] > bar.view.width * 0.9 and not colours["red"] and not colours["blue"],
              f"the view shows the middle of the page, the green third only: {colours}")
        # A click on the grey above the page: nothing is selected, the image shows its colours.
        desk.click(bar.view.x + bar.view.width // 2, bar.view.y + 40)
        time.sleep(0.5)
    with s.step("at 100 % the track pages on to the page's right edge, and the arrows scroll on at it"):
        edge = page_to_right_edge(s, desk, bar, "at-100")
        # Six lines each way, the way that keeps the edge in view first.
        left_arrow = (bar.doc.client.x + SCROLL_BAR // 2, bar.y)
        first, second, sign = (left_arrow, bar.right_arrow, 1) if edge + 6 * LINE_STEP < bar.view.width - 6 \
            else (bar.right_arrow, left_arrow, -1)
        for arrows, label, wanted in ((first, "first", edge + sign * 6 * LINE_STEP), (second, "back", edge)):
            for _ in range(6):
                click(desk, arrows)
            shot = s.shot(desk, f"at-100-six-arrows-{label}")
            moved = right_edge(desk, shot, bar.view)
            print(f"    after six clicks on an arrow the edge is at {moved}", flush=True)
            check(moved == wanted,
                  f"six clicks on the arrow moved the page by six lines: the edge at {moved}, not {wanted}")
    with s.step("at 100 % the scroll stops 3,000 points past the page's right edge"):
        check_the_margin_past_the_edge(s, desk, bar, "at-100")
    with s.step("at 25 % the track pages to the page's right edge, and stops 3,000 pixels past it"):
        for percent in (75, 50, 25):
            desk.key("ctrl+minus")
            wait_zoom_of(s, desk, made, percent)
        # From the scroll's start, where only the pasteboard before the page shows.
        for _ in range(12):
            click(desk, bar.track_left)
        shot = s.shot(desk, "at-25-scroll-start")
        _, row = band_of(desk, shot, bar.view)
        check(not any(is_red(p) or is_green(p) or is_blue(p) for p in row),
              "at the scroll's start only the pasteboard before the page shows")
        page_to_right_edge(s, desk, bar, "at-25")
        check_the_margin_past_the_edge(s, desk, bar, "at-25")
    with s.step("the program is still running"):
        check(program.running(), "the program runs")


def wait_zoom_of(s, desk, doc, percent):
    """Waits for the window's title to show the zoom."""
    wait_until(lambda: any(w.wid == doc.wid and w.name.endswith(f"@ {percent}%") for w in s.documents(desk)), 5,
               f"the window's title shows {percent}%")
    time.sleep(0.8)
