"""The page drawn again only where something changed: a nudge from the keyboard and a drag
of the mover leave nothing behind where the object was, and its handles follow it."""
import time

from harness import Rect, check, check_handles_on_object, scenario


def white_share(s, desk, shot, rect):
    return 1.0 - s.inked_share(desk, shot, rect)


@scenario("redraw-moves")
def redraw_moves(s):
    desk = s.login()
    s.start(desk)
    with s.step("a rectangle drawn and selected shows its handles"):
        doc = s.wait_ready(desk)
        area = s.draw_rectangle(desk, doc)
        s.choose_tool(desk, "arrow")
        desk.click(*area.center())
        time.sleep(1.0)
        shot = s.shot(desk, "selected")
        start = check_handles_on_object(s, desk, shot, doc)
        size = (start.width, start.height)
    with s.step("Shift and the right arrow, three times, nudge it 30 points: nothing is left behind"):
        desk.key("shift+Right", "shift+Right", "shift+Right")
        time.sleep(1.0)
        shot = s.shot(desk, "nudged")
        frame = check_handles_on_object(s, desk, shot, doc, size, "after the nudges")
        check(frame.x - start.x == 30 and frame.y == start.y, f"the handles moved 30 to the right: {start} -> {frame}")
        # The strip the rectangle left, short of its new handles, is the page again.
        left = Rect(start.x + 12, start.y + 15, 14, start.height - 30)
        check(white_share(s, desk, shot, left) > 0.95, f"the place the rectangle left is white again: {left}")
        inner = Rect(frame.x + 20, frame.y + 20, frame.width - 40, frame.height - 40)
        check(s.inked_share(desk, shot, inner) > 0.9, "the rectangle is drawn where it now is")
    with s.step("a drag of the rectangle moves it 120 points up: the old place is the page again"):
        x, y = frame.center()
        desk.drag((x, y), (x, y - 120))
        time.sleep(1.0)
        shot = s.shot(desk, "dragged")
        moved = check_handles_on_object(s, desk, shot, doc, size, "after the drag")
        check(abs(frame.y - moved.y - 120) <= 2, f"the handles moved 120 up: {frame} -> {moved}")
        old = Rect(frame.x + 10, frame.y + 40, frame.width - 20, frame.height - 50)
        check(white_share(s, desk, shot, old) > 0.95, f"the place the rectangle left is white again: {old}")
    with s.step("the left arrow nudges it back one point, and its handles follow"):
        desk.key("Left")
        time.sleep(1.0)
        shot = s.shot(desk, "nudged-back")
        last = check_handles_on_object(s, desk, shot, doc, size, "after the left arrow")
        check(moved.x - last.x == 1 and last.y == moved.y, f"the handles moved one to the left: {moved} -> {last}")
