"""Taps: clicks whose press and release arrive together, as a touchpad's tap-to-click and
`xdotool click` send them. A tap selects, adds to the selection with Shift and lets go of
it on the empty page exactly as a click at a hand's pace does, the selection's handles
drawn at once; two taps open the text editor as a double-click does; and three clicks in
the text being edited select its whole paragraph."""

import time

from harness import Rect, check, check_handles_on_object, scenario, selection_frame, wait_until
from scenario_desktop import hand_click
from scenario_editor import box_of, frame_green, package_holds
from scenario_files import save_through_dialog


def tap(desk, x, y, keys=()):
    """Press and release back to back, with the keys held."""
    args = ["xdotool", "mousemove", "--sync", str(x), str(y)]
    for k in keys:
        args += ["keydown", k]
    args += ["click", "1"]
    for k in reversed(keys):
        args += ["keyup", k]
    desk.run(*args)


def taps(desk, x, y, count):
    desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "--repeat", str(count), "--delay", "90", "1")


@scenario("taps")
def taps_scenario(s):
    desk = s.login()
    program = s.start(desk)
    doc = s.wait_ready(desk)
    empty = (doc.client.x + 700, doc.client.y + 150)
    with s.step("a rectangle drawn; a click at a hand's pace selects it and shows its handles"):
        area = s.draw_rectangle(desk, doc)
        s.choose_tool(desk, "arrow")
        tap(desk, *empty)
        time.sleep(0.8)
        hand_click(desk, *area.center())
        time.sleep(1.0)
        slow = check_handles_on_object(s, desk, s.shot(desk, "slow-click"), doc, label="the slow click")
    with s.step("a tap on the empty page lets go of the selection: its handles go"):
        tap(desk, *empty)
        time.sleep(1.0)
        left = selection_frame(s, desk, s.shot(desk, "tap-empty"), doc)
        check(left is None, f"no handles are left: {left}")
    with s.step("a tap on the rectangle selects it: its handles show at once, where the slow click put them"):
        tap(desk, *area.center())
        time.sleep(1.0)
        frame = check_handles_on_object(s, desk, s.shot(desk, "tap-object"), doc, (slow.width, slow.height),
                                        "the tap")
        check((frame.x, frame.y) == (slow.x, slow.y), f"the tap moved nothing: {slow} -> {frame}")
    with s.step("Shift and a tap on a second rectangle add it to the selection"):
        s.choose_tool(desk, "rectangle")
        second = Rect(area.x - 260, area.y, 120, area.height)
        desk.drag((second.x, second.y), (second.right, second.bottom))
        s.choose_tool(desk, "arrow")
        tap(desk, *empty)
        time.sleep(0.8)
        tap(desk, *area.center())
        time.sleep(0.8)
        tap(desk, *second.center(), keys=("shift",))
        time.sleep(1.0)
        both = selection_frame(s, desk, s.shot(desk, "shift-tap"), doc)
        check(both and both.x < second.x and both.right >= slow.right and both.width > slow.width + 200,
              f"the handles span both rectangles, {second} and {slow}: {both}")
    text_at = (doc.client.x + doc.client.width // 2 - 100, doc.client.y + 260)
    text_area = Rect(text_at[0] - 20, text_at[1] - 30, 420, 130)
    with s.step("a text of two paragraphs made with the text tool and committed"):
        s.choose_tool(desk, "text")
        desk.click(*text_at)
        time.sleep(1.5)
        desk.run("xdotool", "type", "--delay", "70", "Alpha Beta")
        desk.key("Return")
        desk.run("xdotool", "type", "--delay", "70", "Gamma")
        time.sleep(0.5)
        desk.key("ctrl+Return")
        s.choose_tool(desk, "arrow")
        tap(desk, *empty)
        time.sleep(1.0)
        s.shot(desk, "text-made")
    with s.step("two taps on the text open the editor over it, as a double-click does"):
        taps(desk, text_at[0] + 20, text_at[1], 2)
        time.sleep(1.5)
        opened = s.shot(desk, "double-tap-editor")
        check(box_of(desk, opened, text_area, frame_green), "the editor's frame shows around the text")
    with s.step("three clicks in the first paragraph select it whole: the typing replaces just that paragraph"):
        # One click puts the caret in the text; the three come after the double-click time.
        tap(desk, text_at[0] + 20, text_at[1])
        time.sleep(1.0)
        taps(desk, text_at[0] + 20, text_at[1], 3)
        time.sleep(0.8)
        s.shot(desk, "triple-click")
        desk.run("xdotool", "type", "--delay", "70", "Rover")
        time.sleep(0.5)
        s.shot(desk, "paragraph-typed-over")
        tap(desk, *empty)
        time.sleep(1.0)
        s.shot(desk, "editor-closed")
        package = save_through_dialog(s, desk, doc, "Tapped", desk.home)
        wait_until(lambda: package_holds(package, "Rover"), 10, "the saved text holds the typed word")
        check(package_holds(package, "Gamma"), "the second paragraph stays")
        for gone in ("Alpha", "Beta"):
            check(not package_holds(package, gone), f"the whole first paragraph was replaced: {gone!r} is left")
    with s.step("Quit ends the program; nothing is left behind"):
        s.quit_and_check(desk, program)
        s.check_left_clean()
