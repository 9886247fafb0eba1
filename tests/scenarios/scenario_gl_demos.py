"""Scenarios of the developer's GL demonstrations under View > Developer: the rubber sheet a
drag pulls, the ripples a click starts, the shadowed room whose light a click moves, the
lighting tutor whose numbers a drag changes, the folding demonstrations' five scenes, and
the ATSUI outline test whose Size menu redraws its three lines."""

import time

from harness import Rect, check, scenario, wait_until
from scenario_files import start_document
from scenario_gl_views import changed, colours, developer_item
from scenario_styling import window_named

# Keyboard travel over the Developer submenu passes its separator: the Bulge Demonstration
# is five down, and each later item one more.
RUBBER_SHEET, RIPPLES, SHADOWED_ROOM, LIGHTING_TUTOR, FOLDING, NETWORK_BROWSE, ATSUI_TEST = 10, 11, 12, 13, 14, 15, 16


def close_window(s, desk, program, window, name):
    desk.click(window.right - 11, window.y - 11)
    wait_until(lambda: not [w for w in desk.windows() if w.name == name], 5, f"closing {name} ends it")
    check(program.running(), f"the program ended with {name}")


def band_ink(desk, shot, rect):
    """Dark and red pixels of a band of the window."""
    dark = red = 0
    for row in desk.pixels(shot, rect):
        for p in row:
            if p[0] > 150 and p[1] < 100 and p[2] < 100:
                red += 1
            elif max(p) < 100:
                dark += 1
    return dark, red


def grey_pixels(desk, shot, rect):
    return sum(1 for row in desk.pixels(shot, rect) for p in row
               if max(p) - min(p) < 8 and 25 < p[0] < 70)


@scenario("gl-demos")
def gl_demos(s):
    desk = s.login()
    program, doc = start_document(s, desk)
    with s.step("View > Developer > Rubber Sheet Demonstration: a held drag pulls the sheet, which springs back when let go"):
        developer_item(s, desk, doc, RUBBER_SHEET)
        window = window_named(desk, "Rubber Sheet Demonstration").client
        time.sleep(1.0)
        flat = s.shot(desk, "rubber-sheet")
        area = Rect(window.x, window.y, 512, 512)
        check(len(colours(desk, flat, area)) > 20, "the sheet shows no texture")
        cx, cy = window.x + 256, window.y + 256
        desk.run("xdotool", "mousemove", "--sync", str(cx), str(cy), "mousedown", "1", "sleep", "0.3",
                 "mousemove", str(cx + 60), str(cy - 40), "sleep", "0.3",
                 "mousemove", str(cx + 130), str(cy - 110), "sleep", "0.8")
        pulled = s.shot(desk, "rubber-sheet-pulled")
        desk.run("xdotool", "mouseup", "1")
        share = changed(desk, flat, pulled, area)
        print(f"    the pull changed {share:.0%} of the sheet", flush=True)
        check(share > 0.05, "the drag did not pull the sheet")
        time.sleep(3.0)
        rest = s.shot(desk, "rubber-sheet-relaxed", key=False)
        # Let go, the springs draw the pulled vertex back towards its neighbours.
        back = changed(desk, pulled, rest, area)
        print(f"    {back:.0%} moved once let go", flush=True)
        check(back > 0.01, "the sheet stayed as pulled once let go")
        close_window(s, desk, program, window, "Rubber Sheet Demonstration")
    with s.step("View > Developer > Ripple Demonstration: a click starts a ripple that runs out"):
        developer_item(s, desk, doc, RIPPLES)
        window = window_named(desk, "Ripple Demonstration").client
        time.sleep(1.0)
        still = s.shot(desk, "ripples")
        area = Rect(window.x, window.y, 512, 512)
        desk.click(window.x + 200, window.y + 300)
        time.sleep(0.5)
        rippled = s.shot(desk, "ripples-running")
        share = changed(desk, still, rippled, area)
        print(f"    the ripple changed {share:.0%} of the grid", flush=True)
        check(share > 0.015, "the click started no ripple")
        close_window(s, desk, program, window, "Ripple Demonstration")
    with s.step("View > Developer > Shadowed Room: shadows fall on the floor and walls, and move with the light"):
        developer_item(s, desk, doc, SHADOWED_ROOM)
        window = window_named(desk, "Shadowed Room").client
        time.sleep(1.0)
        first = s.shot(desk, "shadowed-room")
        area = Rect(window.x, window.y, 512, 512)
        grey = grey_pixels(desk, first, area)
        print(f"    {grey} shadow-grey pixels", flush=True)
        check(grey > 300, "no shadow in the room")
        desk.click(window.x + 40, window.y + 60)
        time.sleep(0.8)
        moved = s.shot(desk, "shadowed-room-light-moved")
        # The light's marker and the shadows on the back wall move: small, in the middle.
        middle = Rect(window.x + 156, window.y + 156, 200, 200)
        share = changed(desk, first, moved, middle)
        print(f"    moving the light changed {share:.1%} of the room's middle", flush=True)
        check(share > 0.004, "the click did not move the light")
        close_window(s, desk, program, window, "Shadowed Room")
    with s.step("View > Developer > Lighting Tutor: the lighting calls as text; m shows the material page, a drag changes a number, Escape closes"):
        developer_item(s, desk, doc, LIGHTING_TUTOR)
        window = window_named(desk, "Lighting Tutor").client
        time.sleep(1.0)
        spot = s.shot(desk, "lighting-tutor")
        area = Rect(window.x, window.y, 512, 512)
        text = sum(1 for row in desk.pixels(spot, area) for p in row if min(p) > 180)
        print(f"    {text} pixels of white text", flush=True)
        check(text > 500, "the tutor shows no text")
        desk.key("m")
        time.sleep(0.8)
        material = s.shot(desk, "lighting-tutor-material")
        check(changed(desk, spot, material, Rect(window.x, window.y + 240, 512, 260)) > 0.01,
              "m did not show the material page")
        # The shininess (cell 41, at x 200, y 380 of the page, which is drawn at 512/540 of
        # its size, below the window's menu bar): dragged up it grows.
        top = window.y + 28
        number = Rect(window.x + 170, window.y + 330, 80, 50)
        desk.drag((window.x + 215, top + 355), (window.x + 215, top + 305))
        time.sleep(0.8)
        dragged = s.shot(desk, "lighting-tutor-dragged")
        share = changed(desk, material, dragged, number)
        print(f"    the drag changed {share:.0%} of the number", flush=True)
        check(share > 0.01, "the drag did not change the number")
        desk.key("Escape")
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Lighting Tutor"], 5, "Escape closes the tutor")
        check(program.running(), "Escape ended the program")
    with s.step("View > Developer > Folding Demonstrations: the case folds, and keys 2 to 5 show the other scenes"):
        developer_item(s, desk, doc, FOLDING)
        window = window_named(desk, "Folding Demonstrations").client
        area = Rect(window.x, window.y, 512, 512)
        # The case rests 80 frames, then unfolds for over a hundred: of shots a second
        # apart, one at least catches it moving.
        time.sleep(2.0)
        case = s.shot(desk, "folding-case")
        share = 0
        for i in range(6):
            time.sleep(1.0)
            later = s.shot(desk, "folding-case-later", key=False)
            share = max(share, changed(desk, case, later, area))
        print(f"    up to {share:.0%} of the case changed", flush=True)
        check(share > 0.01, "the case does not fold")
        previous = later
        for key, name in (("2", "bag"), ("3", "flag"), ("4", "tiles"), ("5", "torus")):
            desk.key(key)
            time.sleep(1.0)
            shot = s.shot(desk, f"folding-{name}")
            share = changed(desk, previous, shot, area)
            print(f"    {name}: {share:.0%} changed, {len(colours(desk, shot, area))} colours", flush=True)
            check(share > 0.05, f"key {key} did not show the {name}")
            previous = shot
        desk.key("Escape")
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Folding Demonstrations"], 5,
                   "Escape closes the folding demonstrations")
        check(program.running(), "Escape ended the program")
    with s.step("View > Developer > Network Browse Test: with no service daemon on this desktop it says so plainly"):
        developer_item(s, desk, doc, NETWORK_BROWSE)
        window = window_named(desk, "Network Browse Test").client
        time.sleep(1.0)
        shot = s.shot(desk, "network-browse-test")
        ink = sum(1 for row in desk.pixels(shot, Rect(window.x, window.y + 20, 540, 120)) for p in row if max(p) < 100)
        print(f"    {ink} dark pixels of text", flush=True)
        check(ink > 300, "the test's window shows no messages")
        close_window(s, desk, program, window, "Network Browse Test")
    with s.step("View > Developer > ATSUI Test: Hello World! as text, cubic outlines and red quadratic ones; Size redraws it"):
        developer_item(s, desk, doc, ATSUI_TEST)
        window = window_named(desk, "ATSUI Test").client
        time.sleep(1.0)
        shot = s.shot(desk, "atsui-test")
        # Below the window's menu bar (28) and the test's own menu strip (22), the three
        # baselines stand at 120, 240 and 360.
        top = window.y + 28 + 22
        text, cubic, quad = (band_ink(desk, shot, Rect(window.x, top + y, 600, 45)) for y in (80, 200, 320))
        print(f"    text {text}, cubic outlines {cubic}, quadratic outlines {quad} (dark, red)", flush=True)
        check(text[0] > 1500, "the text is not drawn")
        check(500 < cubic[0] < text[0], "the cubic outlines are not drawn as outlines")
        check(quad[1] > 500, "the quadratic outlines are not drawn in red")
        desk.click(window.x + 75, window.y + 28 + 11)
        time.sleep(0.8)
        s.shot(desk, "atsui-test-size-menu", key=False)
        desk.key("Down", "Return")
        time.sleep(0.8)
        smaller = s.shot(desk, "atsui-test-smaller")
        after = band_ink(desk, smaller, Rect(window.x, top + 80, 600, 45))
        print(f"    after choosing a size: text {after}", flush=True)
        check(after[0] < text[0] / 2, "choosing a smaller size did not redraw the text smaller")
        desk.click(window.x + 27, window.y + 28 + 11)
        time.sleep(0.8)
        fonts = s.shot(desk, "atsui-test-font-menu")
        # The families' names, in the menu below the title.
        area = Rect(window.x + 10, top, 210, 300)
        names = band_ink(desk, fonts, area)[0] - band_ink(desk, smaller, area)[0]
        print(f"    the Font menu adds {names} dark pixels of family names", flush=True)
        check(names > 1000, "the Font menu did not open")
        desk.key("Escape")
        time.sleep(0.5)
        close_window(s, desk, program, window, "ATSUI Test")
    with s.step("Quit: the program ends"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
