"""The image-filter demonstrations of the View menu's Developer submenu: the view
transition turns its card from the front to the back (watched in slow motion, half way and
after) and is dragged by its background; the Core Image window's gamma slider changes its
texture at once; the bevel view's ribbon follows a dragged point; and the texture-range
window's second tab shows the list-view test, whose buttons set the list's lines."""

import time

from harness import MENU_BAR_HEIGHT, Rect, check, scenario, wait_until
from scenario_files import start_document
from scenario_gl_views import changed, developer_item
from scenario_styling import window_named

# Items of the Developer submenu counted in key presses from its first (past its separator).
TEXTURE_RANGE, VIEW_TRANSITION, CORE_IMAGE, BEVEL = 0, 7, 8, 9

# The transition window's card, effect popup, Slow Motion box and Play button (content).
STAGE = Rect(14, 14, 392, 270)
SLOW_BOX = (170, 304)
PLAY_BUTTON = (306, 304)


def warm_share(rows):
    """The share of the card's front colour: a warm paper yellow or its red seal."""
    pixels = [p for row in rows for p in row]
    return sum(1 for p in pixels if p[0] > 180 and p[0] - p[2] > 30) / float(len(pixels))


def blue_share(rows):
    pixels = [p for row in rows for p in row]
    return sum(1 for p in pixels if p[2] > 100 and p[0] < 110) / float(len(pixels))


def inside(client, rect):
    return Rect(client.x + rect.x, client.y + rect.y, rect.width, rect.height)


@scenario("image-demonstrations")
def image_demonstrations(s):
    desk = s.login()
    with s.step("View > Developer > View Transition shows the borderless card, front up"):
        program, doc = start_document(s, desk)
        developer_item(s, desk, doc, VIEW_TRANSITION)
        card = window_named(desk, "View Transition").client
        time.sleep(1.0)
        front = s.shot(desk, "transition-front")
        stage = desk.pixels(front, inside(card, STAGE))
        print(f"    {warm_share(stage):.0%} of the card is the front's warm colours", flush=True)
        check(warm_share(stage) > 0.5, "the card shows its front")
    with s.step("Play in slow motion turns the card by a page curl: half way both faces show"):
        desk.click(card.x + SLOW_BOX[0], card.y + SLOW_BOX[1])
        time.sleep(0.4)
        desk.click(card.x + PLAY_BUTTON[0], card.y + PLAY_BUTTON[1])
        time.sleep(2.5)
        middle = s.shot(desk, "transition-half-way")
        rows = desk.pixels(middle, inside(card, STAGE))
        warm, blue = warm_share(rows), blue_share(rows)
        print(f"    half way: {warm:.0%} front, {blue:.0%} back", flush=True)
        check(warm > 0.05 and blue > 0.05, f"half way both faces show ({warm:.0%} front, {blue:.0%} back)")
    with s.step("after the turn the card shows its back"):
        time.sleep(4.0)
        back = s.shot(desk, "transition-back")
        rows = desk.pixels(back, inside(card, STAGE))
        print(f"    after: {blue_share(rows):.0%} back", flush=True)
        check(blue_share(rows) > 0.5 and warm_share(rows) < 0.05, "the card shows its back")
    with s.step("the card is dragged by its background"):
        desk.drag((card.x + 6, card.y + 150), (card.x + 106, card.y + 190), steps=10)
        time.sleep(1.0)
        moved = window_named(desk, "View Transition").client
        print(f"    moved from ({card.x}, {card.y}) to ({moved.x}, {moved.y})", flush=True)
        check(abs(moved.x - card.x - 100) <= 3 and abs(moved.y - card.y - 40) <= 3, "the window follows the drag")
        s.shot(desk, "transition-moved")
        # Its Close button.
        desk.click(moved.x + 374, moved.y + 304)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "View Transition"], 5, "the card closes")
    with s.step("View > Developer > Core Image Window: the gamma slider changes the texture at once"):
        developer_item(s, desk, doc, CORE_IMAGE)
        win = window_named(desk, "CICarbonWindow").client
        top = win.y + MENU_BAR_HEIGHT
        time.sleep(1.5)
        first = s.shot(desk, "core-image-window")
        view = Rect(win.x, top, 640, 480)
        y = top + 480 + 12 + 10
        # Gamma 0.75 of 0.10 … 3.00: the thumb near the left; dragged to the right end.
        thumb = win.x + 20 + round((75 - 10) / 290.0 * 600)
        desk.drag((thumb, y), (win.x + 615, y), steps=6)
        time.sleep(2.0)
        darker = s.shot(desk, "core-image-gamma")
        share = changed(desk, first, darker, view)
        print(f"    the slider changed {share:.0%} of the view", flush=True)
        check(share > 0.2, f"the gamma slider changes the texture ({share:.0%} changed)")
        desk.click(win.right - 11, win.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "CICarbonWindow"], 5, "the window closes")
    with s.step("View > Developer > Bevel View: the lit ribbon follows a dragged point"):
        developer_item(s, desk, doc, BEVEL)
        win = window_named(desk, "Bevel View").client
        top = win.y + MENU_BAR_HEIGHT
        time.sleep(1.5)
        first = s.shot(desk, "bevel-view")
        view = Rect(win.x, top, 600, 440)
        lit = sum(1 for row in desk.pixels(first, view) for p in row if max(p) > 60)
        print(f"    {lit} lit pixels of the ribbon", flush=True)
        check(lit > 5000, f"the ribbon shows ({lit} lit pixels)")
        # The second point, (150, 100) of the view counted from its foot, to the lower left.
        desk.drag((win.x + 150, top + 440 - 100), (win.x + 80, top + 400), steps=10)
        time.sleep(1.0)
        dragged = s.shot(desk, "bevel-dragged")
        share = changed(desk, first, dragged, view)
        print(f"    the drag changed {share:.0%} of the view", flush=True)
        check(share > 0.02, f"the ribbon follows the drag ({share:.0%} changed)")
        desk.click(win.right - 11, win.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Bevel View"], 5, "the window closes")
    with s.step("the texture-range window's Named tab shows the list test; 10 Lines shortens the list"):
        developer_item(s, desk, doc, TEXTURE_RANGE)
        win = window_named(desk, "TextureRange_2_ViewWindow").client
        top = win.y + MENU_BAR_HEIGHT
        time.sleep(1.5)
        grids = s.shot(desk, "texture-range-tabs")
        # The Named tab, under the tile sliders.
        desk.click(win.x + 320 + 104 + 30, top + 264 + 3 * 26 + 6 + 10)
        time.sleep(1.0)
        named = s.shot(desk, "texture-range-named")
        area = Rect(win.x + 320, top + 12, 288, 240)
        share = changed(desk, grids, named, area)
        print(f"    the tab changed {share:.0%} of the grids' area", flush=True)
        check(share > 0.3, f"the Named tab replaces the grids ({share:.0%} changed)")
        desk.click(win.x + 320 + 10 + 45, top + 12 + 10 + 10)
        time.sleep(1.0)
        lines = s.shot(desk, "texture-range-10-lines")
        # Below the tenth row the list is empty: no row's name is written there any more.
        below = Rect(win.x + 320 + 8, top + 12 + 40 + 162, 250, 30)
        ink = [sum(1 for row in desk.pixels(shot, below) for p in row if max(p) < 120) for shot in (named, lines)]
        print(f"    dark pixels below the tenth row: {ink[0]} before, {ink[1]} after", flush=True)
        check(ink[0] > 50 and ink[1] < 5, f"the list keeps ten lines ({ink[0]} dark pixels, then {ink[1]})")
        desk.click(win.right - 11, win.y - 11)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "TextureRange_2_ViewWindow"], 5,
                   "closing the window hides it")
    with s.step("the program quits"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
