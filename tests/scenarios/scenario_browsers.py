"""Scenarios of the browsers: a designer opens the style browser from the Styles menu,
sees the shipped library as a grid of thumbnails, and chooses entries for the selected
object by clicking them, watching the page change."""

import time

from harness import Rect, check, scenario, wait_until
from scenario_styling import Page, quit_without_saving, window_named

# The grid of the style browser as it opens: thumbnails of 96 points with 19 between
# them, six to a row of the window's 744 points.
STYLE_CELL = (744 / 6.0, 96 + 19)


def coloured_share(desk, shot, rect):
    """The share of the rectangle's pixels that are clearly coloured (not grey, white or
    black): a thumbnail of a style shows its colours, a blank cell none."""
    rows = desk.pixels(shot, rect)
    coloured = sum(1 for row in rows for p in row if max(p) - min(p) > 50)
    return coloured / float(rect.width * rect.height)


def style_cell_centre(browser, index):
    column, row = index % 6, index // 6
    return (int(browser.x + (column + 0.5) * STYLE_CELL[0]), int(browser.y + (row + 0.5) * STYLE_CELL[1]))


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
        shot = page.shot("style-browser-open")
        # Each of the first row's cells shows a drawing, not a blank cell.
        for i in range(6):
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



# The toolbar's glyph item (the glyph tool's popup), centre relative to the toolbar's
# content, and the tool palette's glyph button (column 1, row 5), relative to the palette.
GLYPH_TOOLBAR_ITEM = (566, 25)
GLYPH_TOOL_BUTTON = (46, 174)
# The glyph browser: the band above the grid, the band beside it, the grid's cells (24
# points with 8 between them, shared out across the 564 points left of the side band).
GLYPH_HEADER = 22
GLYPH_SIDE = 180


def dark_share(desk, shot, rect):
    rows = desk.pixels(shot, rect)
    return sum(1 for row in rows for p in row if max(p) < 100) / float(rect.width * rect.height)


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
    palette = s.tool_palette(desk)
    with s.step("the toolbar's glyph item opens the glyph browser with the font's glyphs in its grid"):
        before = page.shot("page-before-browser")
        desk.click(bar.client.x + GLYPH_TOOLBAR_ITEM[0], bar.client.y + GLYPH_TOOLBAR_ITEM[1])
        browser = window_named(desk, "Glyph Browser").client
        time.sleep(1.0)
        shot = page.shot("glyph-browser-open", key=True)
        grid = Rect(browser.x, browser.y + GLYPH_HEADER, browser.width - GLYPH_SIDE, browser.height - GLYPH_HEADER)
        share = dark_share(desk, shot, grid)
        check(share > 0.01, f"the grid shows glyphs ({share * 100:.1f} % inked)")
        rows = [dark_share(desk, shot, Rect(grid.x, grid.y + 32 * r + 4, grid.width, 24)) for r in range(3)]
        check(all(r > 0.01 for r in rows), f"each of the first rows shows glyphs ({rows})")
        side = Rect(browser.right - GLYPH_SIDE + 10, browser.y + GLYPH_HEADER + 10, 160, 160)
        check(dark_share(desk, shot, side) > 0.01, "the side band shows the chosen glyph large")
    with s.step("a click on a glyph chooses it: the preview shows it and the glyph tool is picked"):
        preview = Rect(browser.right - GLYPH_SIDE + 10, browser.y + GLYPH_HEADER + 10, 160, 160)
        before_pick = page.shot("before-glyph-pick")
        desk.click(*glyph_cell_centre(browser, 36))
        time.sleep(0.8)
        after_pick = page.shot("glyph-picked", key=True)
        page.check_changed(before_pick, after_pick, preview, "the preview of the chosen glyph")
    with s.step("the glyph tool draws the chosen glyph on the page"):
        x0, y0 = doc.client.x + doc.client.width // 2 - 60, min(doc.client.y + 520, doc.client.bottom - 200)
        area = Rect(x0, y0, 140, 140)
        desk.drag((area.x, area.y), (area.right, area.bottom))
        drawn = page.shot("glyph-drawn", key=True, settle=Rect(area.x - 10, area.y - 10, area.width + 20, area.height + 20))
        check(s.inked_share(desk, drawn, area) > 0.05, "a glyph-shaped object is drawn")
    with s.step("the toolbar item again hides the browser; the page keeps only the drawn glyph"):
        desk.click(bar.client.x + GLYPH_TOOLBAR_ITEM[0], bar.client.y + GLYPH_TOOLBAR_ITEM[1])
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Glyph Browser"], 5, "the browser hides")
        hidden = page.shot("glyph-browser-hidden")
        away = Rect(doc.client.x + 40, doc.client.y + 120, 300, 300)
        page.check_same(before, hidden, away, "opening and closing the browser left nothing on the page")
    with s.step("holding the glyph tool button opens the grid menu of the presets' glyphs"):
        x, y = palette.client.x + GLYPH_TOOL_BUTTON[0], palette.client.y + GLYPH_TOOL_BUTTON[1]
        desk.run("xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1")
        menus = wait_until(desk.popups, 5, "the grid menu opens")
        time.sleep(0.8)
        shot = page.shot("glyph-grid-menu", key=True)
        menu = menus[-1][1]
        check(abs(menu.width - 448) <= 4 and abs(menu.height - 224) <= 4, f"the menu is 8 x 4 cells of 56 ({menu})")
        inked = [dark_share(desk, shot, Rect(menu.x + 56 * c + 8, menu.y + 8, 40, 40)) for c in range(8)]
        check(all(i > 0.02 for i in inked), f"each cell of the first row shows a glyph ({inked})")
        # Released over the third cell: preset 2 becomes the glyph tool's.
        desk.run("xdotool", "mousemove", "--sync", str(menu.x + 56 * 2 + 28), str(menu.y + 28), "sleep", "0.3",
                 "mouseup", "1")
        wait_until(lambda: not desk.popups(), 5, "the menu closes")
        page.shot("glyph-preset-chosen")
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)
