"""Scenarios of the floating panels around text: a designer selects a text, opens the
typesetting palette from the Text menu and spaces, capitalises and resets the text with
its controls, seeing the page follow."""

import time

from harness import MENU_BAR_HEIGHT, check, scenario, wait_until
from scenario_styling import changed_share, inked_share, make_text, quit_without_saving, start, text_place, window_named

# The palette's controls in its content, by row: sliders from x 104 to 224 (a 16-pixel
# thumb over 104 pixels of travel), reset buttons at x 272..322, rows 26 pixels apart from
# y 10.
SLIDER_LEFT, SLIDER_TRAVEL, THUMB = 104, 104, 16


def row_y(row):
    return 10 + row * 26 + 10


def thumb_x(value, minimum, maximum):
    """The thumb's centre for a slider value."""
    return SLIDER_LEFT + round((value - minimum) * SLIDER_TRAVEL / (maximum - minimum)) + THUMB // 2


def text_menu_item(s, desk, doc, downs):
    """Chooses an item of the Text menu. The Font menu before it is wide enough to take the
    Right key between its own columns, so the Text menu is reached leftwards from the first
    title, past Help."""
    desk.click(doc.client.x + 30, doc.client.y + MENU_BAR_HEIGHT // 2)
    wait_until(desk.popups, 5, "the first menu opens")
    desk.key("Left", "Left")
    time.sleep(0.5)
    desk.key(*(["Down"] * downs), "Return")


def press_spacing(s, desk):
    """The toolbar's Spacing button, which shows and hides the typesetting palette."""
    bar = s.toolbar(desk)
    check(bar, "the toolbar is shown")
    desk.click(bar.client.x + 521, bar.client.y + 25)


# The fill-series colour wells: fifteen 16-pixel wells, 18 pixels apart, on the last row.
WELL_ROW, WELL_STEP = 21, 18


def well_x(i):
    return SLIDER_LEFT + i * WELL_STEP + 8


def pick_basic_colour(desk, panel):
    """Clicks a swatch of the colour panel's basic colours (their grid starts at its top
    left)."""
    desk.click(panel.x + 30, panel.y + 60)


def palette_windows(desk):
    return [w for w in desk.windows() if w.name == "Typesetting"]


@scenario("panels-typesetting")
def panels_typesetting(s):
    desk, program, doc, page = start(s)
    at, area = text_place(doc)
    with s.step("a text made, committed and selected"):
        make_text(s, desk, at, "Vane")
        time.sleep(0.5)
        desk.key("ctrl+Return")
        page.click_object(area)
        made = page.shot("text-selected", settle=area)
        check(inked_share(desk, made, area) > 0.03, "the text is drawn")
    with s.step("Text > Typesetting Palette opens the palette beside the page"):
        check(not palette_windows(desk), "no palette before it is asked for")
        text_menu_item(s, desk, doc, 2)
        palette = window_named(desk, "Typesetting").client
        opened = page.shot("palette-open", key=True)
        check(not palette.intersects(area), f"the palette {palette} leaves the text {area} in view")
        page.check_same(made, opened, area, "opening the palette leaves the text as it was", most=0.02)
    with s.step("dragging letter spacing to its widest spaces the letters out"):
        y = palette.y + row_y(0)
        desk.drag((palette.x + thumb_x(0, -100, 100), y), (palette.x + thumb_x(100, -100, 100) + 20, y))
        spaced = page.shot("letter-spacing-widest", key=True, settle=area)
        page.check_changed(opened, spaced, area, "the wider letter spacing shows on the page")
        check(inked_share(desk, spaced, area) > 0.03, "the spaced text is still drawn")
    with s.step("the All capitals button capitalises the text"):
        desk.click(palette.x + SLIDER_LEFT + 2 * 72 + 8, palette.y + row_y(4))
        capitals = page.shot("all-capitals", key=True, settle=area)
        page.check_changed(spaced, capitals, area, "the capitals show on the page")
    with s.step("Normal and the letter-spacing Reset bring the text back"):
        desk.click(palette.x + SLIDER_LEFT + 8, palette.y + row_y(4))
        desk.click(palette.x + 297, palette.y + row_y(0))
        back = page.shot("reset", key=True, settle=area)
        share = changed_share(desk, opened, back, area)
        check(share <= 0.02, f"the text is as it was before the palette: {share * 100:.1f} % differs")
    with s.step("a colour series by letter colours the letters in turn; None takes it off"):
        desk.click(palette.x + SLIDER_LEFT + 72 + 8, palette.y + row_y(10))
        series = page.shot("fill-series-colours", key=True, settle=area)
        page.check_changed(back, series, area, "the letters take the series' colours")
        desk.click(palette.x + SLIDER_LEFT + 8, palette.y + row_y(10))
        plain = page.shot("fill-series-none", key=True, settle=area)
        page.check_changed(series, plain, area, "the series comes off")
    with s.step("a series well opens the colour panel, and a colour picked there colours the letters"):
        desk.click(palette.x + SLIDER_LEFT + 72 + 8, palette.y + row_y(10))
        series = page.shot("series-on-again", key=False, settle=area)
        desk.click(palette.x + well_x(0), palette.y + row_y(WELL_ROW))
        colours = window_named(desk, "Colours")
        s.shot(desk, "colour-panel-open")
        pick_basic_colour(desk, colours.client)
        picked = page.shot("well-colour-picked", key=True, settle=area)
        page.check_changed(series, picked, area, "the first series colour changes on the page")
        desk.key("Escape")
        desk.click(palette.x + SLIDER_LEFT + 8, palette.y + row_y(10))
        page.shot("series-off-again", key=False, settle=area)
    with s.step("the toolbar's Spacing button hides the palette and shows it again"):
        press_spacing(s, desk)
        wait_until(lambda: not palette_windows(desk), 5, "the palette hides")
        press_spacing(s, desk)
        window_named(desk, "Typesetting")
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


@scenario("panels-progress")
def panels_progress(s):
    desk, program, doc, page = start(s)
    with s.step("Help > Progress Panel Test shows the panel stepping"):
        # The Help title, last in the document's menu bar; the check is its last item.
        desk.click(doc.client.x + 455, doc.client.y + MENU_BAR_HEIGHT // 2)
        menus = wait_until(desk.popups, 5, "the Help menu opens")
        time.sleep(0.5)
        s.shot(desk, "help-menu")
        menu = menus[-1][1]
        desk.click(menu.x + 40, menu.y + menu.height - 10)
        panel = window_named(desk, "Progress Title Test")
        time.sleep(0.8)
        s.shot(desk, "progress-panel")
    with s.step("Cancel stops it before its last step"):
        started = time.monotonic()
        desk.click(panel.client.x + panel.client.width - 50, panel.client.y + panel.client.height - 22)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Progress Title Test"], 5,
                   "the panel closes")
        check(time.monotonic() - started < 1.5, "the panel closed at once, not after its remaining steps")
        s.shot(desk, "progress-cancelled")
    with s.step("Quit: the untouched document asks nothing and the program ends"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
