"""Scenarios of the browsers: a designer opens the style browser from the Styles menu,
sees the shipped library as a grid of thumbnails, and chooses entries for the selected
object by clicking them, watching the page change."""

import time

from harness import Rect, check, scenario, selection_frame, wait_until
from scenario_styling import Page, quit_without_saving, window_named

# The grid of the style browser as it opens: below the style popup's band, left of the
# band with the chosen style drawn large, thumbnails of 96 points with 19 between them,
# five to a row of the 584 points left; the sample controls in a row below the grid, and
# the library maintenance row below them once it is open.
STYLE_HEADER, STYLE_SIDE, STYLE_ROW = 22, 160, 34
STYLE_CELL = ((744 - STYLE_SIDE) / 5.0, 96 + 19)
STYLE_COLUMNS = 5


def coloured_share(desk, shot, rect):
    """The share of the rectangle's pixels that are clearly coloured (not grey, white or
    black): a thumbnail of a style shows its colours, a blank cell none."""
    rows = desk.pixels(shot, rect)
    coloured = sum(1 for row in rows for p in row if max(p) - min(p) > 50)
    return coloured / float(rect.width * rect.height)


def style_cell_centre(browser, index):
    column, row = index % STYLE_COLUMNS, index // STYLE_COLUMNS
    return (int(browser.x + (column + 0.5) * STYLE_CELL[0]),
            int(browser.y + STYLE_HEADER + (row + 0.5) * STYLE_CELL[1]))


def style_control(browser, row, x, grown=False):
    """A point of the control rows below the grid, `x` points from the window's left."""
    rows = 2 if grown else 1
    top = browser.y + browser.height - rows * STYLE_ROW
    return (browser.x + x, top + (row - 1) * STYLE_ROW + 17)


@scenario("browsers-style")
def browsers_style(s):
    desk = s.login()
    program = s.start(desk)
    doc = s.wait_ready(desk)
    page = Page(s, desk, doc)
    with s.step("a rectangle is drawn and stays selected"):
        shape = s.draw_rectangle(desk, doc)
        area = Rect(shape.x - 10, shape.y - 10, shape.width + 20, shape.height + 20)
        drawn = page.shot("rectangle", settle=area)
        check(s.inked_share(desk, drawn, shape) > 0.3, "the rectangle is drawn")
    with s.step("Styles > Style Browser opens the browser with the library's thumbnails"):
        page.menu("Styles", 1)
        browser = window_named(desk, "Style Browser").client
        check(not browser.intersects(area), f"the browser {browser} leaves the rectangle {area} in view")
        # The document's menus stay in reach: its Styles menu hides the browser again.
        s.check_menu_titles_uncovered(desk, doc)
        shot = page.shot("style-browser-open")
        # Each of the first row's cells shows a drawing, not a blank cell.
        for i in range(STYLE_COLUMNS):
            x, y = style_cell_centre(browser, i)
            cell = Rect(x - 40, y - 50, 80, 80)
            share = coloured_share(desk, shot, cell)
            check(share > 0.05, f"cell {i} of the grid shows its style in colour ({share * 100:.1f} %)")
    with s.step("a click on a thumbnail gives the selected rectangle that style"):
        before = page.shot("before-style-click", settle=area)
        desk.click(*style_cell_centre(browser, 2))
        after = page.shot("style-clicked", key=True, settle=area)
        page.check_changed(before, after, area, "the clicked style")
    with s.step("a click on another thumbnail gives it another style"):
        before = after
        desk.click(*style_cell_centre(browser, 6))
        after = page.shot("style-clicked-again", key=True, settle=area)
        page.check_changed(before, after, area, "the second clicked style")
    with s.step("the Right arrow key chooses the next thumbnail: the browser has the keyboard"):
        before = after
        desk.key("Right")
        after = page.shot("style-next-by-key", key=True, settle=area)
        page.check_changed(before, after, area, "the style chosen by the arrow key")
    with s.step("Styles > Style Browser again hides the browser, and once more shows it"):
        page.menu("Styles", 1)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Style Browser"], 5, "the browser hides")
        page.menu("Styles", 1)
        window_named(desk, "Style Browser")
        shot = page.shot("style-browser-again")
        x, y = style_cell_centre(browser, 0)
        check(coloured_share(desk, shot, Rect(x - 40, y - 50, 80, 80)) > 0.05, "the grid is drawn again")
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)



def big_sample(browser):
    """The band beside the grid where the chosen style is drawn large."""
    return Rect(browser.right - STYLE_SIDE + 14, browser.y + STYLE_HEADER + 14, STYLE_SIDE - 28, STYLE_SIDE - 28)


@scenario("browsers-style-library")
def browsers_style_library(s):
    desk = s.login()
    program = s.start(desk)
    doc = s.wait_ready(desk)
    page = Page(s, desk, doc)
    with s.step("a rectangle is drawn and stays selected; the browser opens beside it"):
        shape = s.draw_rectangle(desk, doc)
        # With the selection's handles around it.
        area = Rect(shape.x - 30, shape.y - 30, shape.width + 60, shape.height + 60)
        page.menu("Styles", 1)
        frame = window_named(desk, "Style Browser")
        browser = frame.client
        opened = page.shot("library-browser-open", key=True, settle=big_sample(browser))
        share = coloured_share(desk, opened, big_sample(browser))
        check(share > 0.05, f"the chosen style is drawn large beside the grid ({share * 100:.1f} %)")
    with s.step("the style popup above the grid chooses another entry: the large sample shows it"):
        desk.click(browser.x + 80, browser.y + STYLE_HEADER // 2)
        wait_until(desk.popups, 5, "the style library menu pops up")
        time.sleep(0.5)
        page.shot("style-popup", key=True)
        # Below "None" and "Single", the library's third entry.
        desk.key("Down", "Down", "Down", "Down", "Down", "Return")
        wait_until(lambda: not desk.popups(), 5, "the menu closes")
        chosen = page.shot("style-popup-chosen", key=True, settle=big_sample(browser))
        page.check_changed(opened, chosen, big_sample(browser), "the large sample of the entry chosen from the popup")
    with s.step("the Font button chooses another font: the large sample shows the entry's letters in it"):
        desk.click(*style_control(browser, 1, 90))
        wait_until(desk.popups, 5, "the font menu pops up")
        time.sleep(0.5)
        page.shot("font-popup", key=True)
        desk.key("Down", "Down", "Down", "Return")
        wait_until(lambda: not desk.popups(), 5, "the menu closes")
        lettered = page.shot("font-chosen", key=True, settle=big_sample(browser))
        page.check_changed(chosen, lettered, big_sample(browser), "the large sample in the chosen font")
        chosen = lettered
    with s.step("the slider makes the samples smaller: more of them fit in a row"):
        grid = Rect(browser.x, browser.y + STYLE_HEADER, browser.width - STYLE_SIDE, 120)
        x, y = style_control(browser, 1, 195)
        desk.click(x, y)
        smaller = page.shot("style-samples-smaller", key=True, settle=grid)
        page.check_changed(chosen, smaller, grid, "the grid at the smaller sample size")
    with s.step("Library Maintenance opens its row below: the window grows and the page's selection is parked"):
        before = page.shot("before-maintenance", settle=area)
        desk.click(*style_control(browser, 1, browser.width - 150))
        grown = wait_until(lambda: (lambda c: c if c.height >= browser.height + STYLE_ROW - 2 else None)(
            window_named(desk, "Style Browser").client), 5, "the browser grows by the maintenance row")
        after = page.shot("maintenance-open", key=True, settle=area)
        check(selection_frame(s, desk, before, doc), "the rectangle was selected")
        check(not selection_frame(s, desk, after, doc), "nothing is selected on the page while the area is open")
    with s.step("Append adds the chosen entry again at the end of the library, and chooses it"):
        count_before = page.shot("before-append", settle=grown)
        desk.click(*style_control(grown, 2, 10 + 48 + 54 + 56 + 58 + 4 * 4 + 30, grown=True))
        appended = page.shot("appended", key=True, settle=grown)
        page.check_changed(count_before, appended, Rect(grown.x, grown.y, grown.width - STYLE_SIDE, grown.height - 2 * STYLE_ROW),
                           "the grid with the appended entry", least=0.002)
    with s.step("the Dark background darkens the chosen entry's sample"):
        before = appended
        desk.click(*style_control(grown, 1, 352 + 20, grown=True))
        dark = page.shot("dark-background", key=True, settle=big_sample(grown))
        page.check_changed(before, dark, big_sample(grown), "the large sample on the dark background")
    with s.step("a new name typed into the name field and Return renames the entry"):
        label = Rect(grown.right - STYLE_SIDE + 8, big_sample(grown).bottom, STYLE_SIDE - 16, 40)
        before = page.shot("before-rename", settle=label)
        field = style_control(grown, 2, grown.width - 60, grown=True)
        desk.click(*field)
        desk.key("End", *(["BackSpace"] * 32))
        desk.run("xdotool", "type", "--delay", "40", "Night Gold")
        desk.key("Return")
        renamed = page.shot("renamed", key=True, settle=label)
        page.check_changed(before, renamed, label, "the large sample's label", least=0.005)
    with s.step("Cut takes the renamed entry out of the library: its cell goes"):
        cells = Rect(grown.x, grown.y + STYLE_HEADER, grown.width - STYLE_SIDE, grown.height - STYLE_HEADER - 2 * STYLE_ROW)
        before = page.shot("before-cut", settle=cells)
        desk.click(*style_control(grown, 2, 34, grown=True))
        cut = page.shot("cut", key=True, settle=cells)
        page.check_changed(before, cut, cells, "the grid without the cut entry", least=0.005)
    with s.step("Insert puts the cut style back before the chosen entry: the grid has its cell again"):
        desk.click(*style_control(grown, 2, 10 + 48 + 54 + 56 + 3 * 4 + 29, grown=True))
        inserted = page.shot("inserted", key=True, settle=cells)
        page.check_changed(cut, inserted, cells, "the grid with the inserted entry", least=0.005)
        label = Rect(grown.right - STYLE_SIDE + 8, big_sample(grown).bottom, STYLE_SIDE - 16, 40)
        page.check_same(renamed, inserted, label, "the large sample's label names the cut style again", most=0.05)
    with s.step("closing the area shrinks the window and gives the rectangle its selection back"):
        desk.click(*style_control(grown, 1, grown.width - 150, grown=True))
        wait_until(lambda: (lambda c: c if c.height <= grown.height - STYLE_ROW + 2 else None)(
            window_named(desk, "Style Browser").client), 5, "the browser shrinks")
        back = page.shot("maintenance-closed", key=True, settle=area)
        frame = selection_frame(s, desk, back, doc)
        check(frame and frame.intersects(area), f"the rectangle is selected again ({frame})")
    with s.step("a drag from a cell out onto the page drops nothing there"):
        browser = window_named(desk, "Style Browser").client
        away = Rect(doc.client.x + 60, doc.client.bottom - 200, 200, 150)
        before = page.shot("before-drag-out", settle=away)
        start = style_cell_centre(browser, 1)
        desk.run("xdotool", "mousemove", "--sync", str(start[0]), str(start[1]), "mousedown", "1", "sleep", "0.2",
                 "mousemove", "--sync", str(start[0] + 20), str(start[1] + 20), "sleep", "0.2",
                 "mousemove", "--sync", str(away.x + 100), str(away.y + 75), "sleep", "0.6", "mouseup", "1")
        dropped = page.shot("after-drag-out", key=True, settle=away)
        page.check_same(before, dropped, away, "the page where the drag ended")
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)


# The tool palette's glyph button (column 1, row 5), centre relative to the palette.
GLYPH_TOOL_BUTTON = (47, 170)


def dark_share(desk, shot, rect):
    rows = desk.pixels(shot, rect)
    return sum(1 for row in rows for p in row if max(p) < 100) / float(rect.width * rect.height)


@scenario("browsers-glyph-menu")
def browsers_glyph_menu(s):
    desk = s.login()
    program = s.start(desk)
    doc = s.wait_ready(desk)
    page = Page(s, desk, doc)
    palette = s.tool_palette(desk)
    x, y = palette.client.x + GLYPH_TOOL_BUTTON[0], palette.client.y + GLYPH_TOOL_BUTTON[1]
    button = Rect(x - 12, y - 12, 24, 24)
    with s.step("holding the glyph tool's button opens the grid of the presets' glyphs"):
        before = page.shot("before-glyph-menu")
        desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1")
        time.sleep(2.5)  # the press is held until the menu opens beside the button
        shot = page.shot("glyph-grid-menu", key=True)
        # The menu opens with its first cell beside the button's top right.
        menu = Rect(button.right - 1, button.y + 1, 448, 224)
        blank = dark_share(desk, before, menu)
        inked = [dark_share(desk, shot, Rect(menu.x + 56 * c + 8, menu.y + 8, 40, 40)) for c in range(8)]
        check(all(i > 0.02 for i in inked), f"each cell of the first row shows a glyph ({inked}, {blank} before)")
    with s.step("released over a cell, its preset becomes the glyph tool's and its button shows it"):
        desk.run("xdotool", "mousemove", "--sync", str(menu.x + 56 * 2 + 28), str(menu.y + 56 + 28), "sleep", "0.3",
                 "mouseup", "1")
        time.sleep(1.0)
        after = page.shot("glyph-preset-chosen", key=True, settle=button)
        page.check_changed(before, after, button, "the glyph tool's button")
    with s.step("released over its last cell, \"Choose Glyph\u2026\", the glyph browser opens"):
        desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1")
        time.sleep(2.5)
        desk.run("xdotool", "mousemove", "--sync", str(menu.x + 56 * 7 + 28), str(menu.y + 56 * 3 + 28), "sleep",
                 "0.3", "mouseup", "1")
        browser = window_named(desk, "Glyph Browser").client
        shot = page.shot("glyph-browser-from-menu", key=True, settle=browser)
        grid = Rect(browser.x, browser.y + GLYPH_HEADER, browser.width - GLYPH_SIDE, 28)
        check(dark_share(desk, shot, grid) > 0.03, "the browser's grid shows glyphs")
    with s.step("Quit ends the program: choosing a preset changed no document"):
        s.quit_and_check(desk, program, "menu")



# The toolbar's glyph item (the glyph tool's popup), centre relative to the toolbar.
GLYPH_TOOLBAR_ITEM = (588, 25)
# The glyph browser: the band above the grid, the band beside it with the chosen glyph;
# the grid's cells are 24 points with 8 between them, shared out across the points left
# of the side band.
GLYPH_HEADER = 22
GLYPH_SIDE = 180


def glyph_cell_centre(browser, index):
    columns = (browser.width - GLYPH_SIDE) // 32
    width = (browser.width - GLYPH_SIDE) / float(columns)
    column, row = index % columns, index // columns
    return (int(browser.x + (column + 0.5) * width), int(browser.y + GLYPH_HEADER + (row + 0.5) * 32))


@scenario("browsers-glyphs")
def browsers_glyphs(s):
    desk = s.login()
    program = s.start(desk)
    doc = s.wait_ready(desk)
    page = Page(s, desk, doc)
    bar = s.toolbar(desk)
    check(bar, "the toolbar is shown")
    item = (bar.client.x + GLYPH_TOOLBAR_ITEM[0], bar.client.y + GLYPH_TOOLBAR_ITEM[1])
    with s.step("the toolbar's Glyphs item opens the glyph browser with the font's glyphs in its grid"):
        before = page.shot("before-glyph-browser")
        desk.click(*item)
        frame = window_named(desk, "Glyph Browser")
        browser = frame.client
        s.check_menu_titles_uncovered(desk, doc)
        shot = page.shot("glyph-browser-open", key=True, settle=browser)
        grid = Rect(browser.x, browser.y + GLYPH_HEADER, browser.width - GLYPH_SIDE, browser.height - GLYPH_HEADER)
        rows = [dark_share(desk, shot, Rect(grid.x, grid.y + 32 * r + 4, grid.width, 24)) for r in range(5)]
        check(all(r > 0.03 for r in rows), f"each of the first rows shows glyphs ({rows})")
        preview = Rect(browser.right - GLYPH_SIDE + 12, browser.y + GLYPH_HEADER + 12, 156, 156)
        check(dark_share(desk, shot, preview) > 0.05, "the side band shows the chosen glyph large")
    with s.step("a click on a glyph chooses it: the preview shows it"):
        desk.click(*glyph_cell_centre(browser, 52))
        picked = page.shot("glyph-picked", key=True, settle=preview)
        page.check_changed(shot, picked, preview, "the preview of the clicked glyph")
        # The kerning box below the counts: the chosen glyph and the next, side by side.
        kerning = Rect(browser.right - GLYPH_SIDE + 12, browser.bottom - 68, 156, 56)
        halves = [dark_share(desk, picked, Rect(kerning.x + h * 78, kerning.y, 78, kerning.height)) for h in range(2)]
        check(all(h > 0.03 for h in halves), f"the kerning box shows two glyphs ({halves})")
        page.check_changed(shot, picked, kerning, "the kerning box with the clicked glyph")
    with s.step("the arrow keys move the choice: the browser has the keyboard"):
        desk.key("Right")
        moved = page.shot("glyph-moved-by-key", key=True, settle=preview)
        page.check_changed(picked, moved, preview, "the preview after the Right key")
    with s.step("the band above the grid pops up the Font menu; another font fills the grid"):
        header = Rect(browser.x, browser.y, browser.width - GLYPH_SIDE, GLYPH_HEADER)
        desk.click(browser.x + 120, browser.y + GLYPH_HEADER // 2)
        wait_until(desk.popups, 5, "the Font menu pops up")
        time.sleep(0.5)
        page.shot("glyph-font-menu", key=True)
        desk.key("Down", "Down", "Down", "Down", "Down", "Down", "Return")
        wait_until(lambda: not desk.popups(), 5, "the Font menu closes")
        refont = page.shot("glyph-other-font", key=True, settle=grid)
        page.check_changed(moved, refont, header, "the font's name in the band")
        page.check_changed(moved, refont, grid, "the grid in the other font")
        rows = [dark_share(desk, refont, Rect(grid.x, grid.y + 32 * r + 4, grid.width, 24)) for r in range(3)]
        check(all(r > 0.03 for r in rows), f"the other font's glyphs fill the grid ({rows})")
    with s.step("the Font menu's last group holds the CJK faces; WenQuanYi fills the grid with its glyphs"):
        desk.click(browser.x + 120, browser.y + GLYPH_HEADER // 2)
        wait_until(desk.popups, 5, "the Font menu pops up")
        time.sleep(0.5)
        # Up from the menu as it opens, with no item under the keyboard, wraps to the last
        # item: the Mono face of WenQuanYi, in the last group.
        desk.key("Up")
        time.sleep(0.3)
        page.shot("glyph-font-menu-cjk", key=True)
        desk.key("Return")
        wait_until(lambda: not desk.popups(), 5, "the Font menu closes")
        cjk = page.shot("glyph-cjk-font", key=True, settle=grid)
        page.check_changed(refont, cjk, header, "the CJK face's name in the band")
        rows = [dark_share(desk, cjk, Rect(grid.x, grid.y + 32 * r + 4, grid.width, 24)) for r in range(3)]
        check(all(r > 0.03 for r in rows), f"the CJK face's glyphs fill the grid ({rows})")
    with s.step("the glyph tool draws the chosen glyph on the page"):
        area = Rect(doc.client.x + 520, browser.bottom + 120, 140, 140)
        desk.drag((area.x, area.y), (area.right, area.bottom))
        drawn = page.shot("glyph-drawn", key=True, settle=Rect(area.x - 10, area.y - 10, area.width + 20, area.height + 20))
        check(s.inked_share(desk, drawn, area) > 0.05, "a glyph-shaped object is drawn")
    with s.step("the browser's close box hides it, and the Glyphs item shows it again"):
        desk.click(frame.frame.right - 12, frame.frame.y + 9)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Glyph Browser"], 5, "the browser hides")
        hidden = page.shot("glyph-browser-closed", key=True)
        away = Rect(doc.client.x + 400, doc.client.y + 40, 300, 300)
        page.check_same(before, hidden, away, "opening and closing the browser left nothing on the page")
        desk.click(*item)
        window_named(desk, "Glyph Browser")
        again = page.shot("glyph-browser-again", key=True, settle=browser)
        check(dark_share(desk, again, Rect(grid.x, grid.y + 4, grid.width, 24)) > 0.03, "the grid is drawn again")
    with s.step("the Glyphs item hides it again"):
        desk.click(*item)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Glyph Browser"], 5, "the browser hides")
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)
