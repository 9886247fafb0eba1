"""Scenarios of the floating panels around text: a designer selects a text, opens the
typesetting palette from the Text menu and spaces, capitalises and resets the text with
its controls, seeing the page follow."""

import os
import plistlib
import time

from harness import Rect, check, click_menu_title, scenario, wait_until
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
    click_menu_title(desk, doc, 30, "the first menu opens")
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


# The toolbar's Panels button in its content: its first segment, the one for corners.
PANELS_BUTTON = (625, 9, 30, 30)


def pressed_share(desk, shot, rect):
    """The share of the rectangle drawn in the blue of a pressed segment."""
    rows = desk.pixels(shot, rect)
    blue = sum(1 for row in rows for p in row if p[2] > 200 and p[2] - p[0] > 90)
    return blue / float(rect.width * rect.height)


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
    with s.step("the toolbar's Panels button shows the Corners palette open; closed by Escape or its close box, the button lets go"):
        bar = s.toolbar(desk)
        button = Rect(bar.client.x + PANELS_BUTTON[0], bar.client.y + PANELS_BUTTON[1], PANELS_BUTTON[2],
                      PANELS_BUTTON[3])
        check(pressed_share(desk, s.shot(desk, "panels-button-up", key=False), button) < 0.05,
              "the button starts up")
        for how in ("Escape", "its close box"):
            # Each time one press opens the palette: a button left pressed would take it
            # for a press that closes it.
            s.press_toolbar(desk, "panels")
            corners = window_named(desk, "Corners")
            time.sleep(0.5)
            share = pressed_share(desk, s.shot(desk, "panels-button-pressed"), button)
            check(share > 0.2, f"the button shows its palette open ({share * 100:.0f} % of it pressed)")
            if how == "Escape":
                desk.key("Escape")
            else:
                desk.click(corners.frame.right - 12, corners.frame.y + 9)
            wait_until(lambda: not [w for w in desk.windows() if w.name == "Corners"], 5, f"{how} closes the palette")
            time.sleep(0.5)
            share = pressed_share(desk, s.shot(desk, "panels-button-released"), button)
            check(share < 0.05, f"closed by {how}, the button lets go ({share * 100:.0f} % of it still pressed)")
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


@scenario("panels-progress")
def panels_progress(s):
    desk, program, doc, page = start(s)
    with s.step("Help > Progress Panel Test shows the panel stepping"):
        # The Help title, last in the document's menu bar; the check is its last item.
        menus = click_menu_title(desk, doc, 455, "the Help menu opens")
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


# The image wells: fifteen 16-pixel cells, 18 pixels apart, on the row below the colours.
IMAGE_WELL_ROW = 22


def make_picture(path, source):
    """A picture file made by ImageMagick from a source such as "gradient:red-blue"."""
    import subprocess
    subprocess.run(["convert", "-size", "160x100", source, path], check=True)


def package_contents(home, name):
    return os.path.join(home, name + ".zqdx", "contents")


@scenario("panels-image-wells")
def panels_image_wells(s):
    from harness import Rect
    desk, program, doc, page = start(s)
    at, area = text_place(doc)
    # Two pictures of one name and one size but other bytes, in two folders.
    for folder, source in (("a", "gradient:red-yellow"), ("b", "gradient:blue-green")):
        os.makedirs(os.path.join(desk.home, folder), exist_ok=True)
        make_picture(os.path.join(desk.home, folder, "leaf.png"), source)
    with s.step("a text made, committed and selected, and the typesetting palette opened"):
        make_text(s, desk, at, "Vane")
        time.sleep(0.5)
        desk.key("ctrl+Return")
        page.click_object(area)
        page.shot("wells-text-selected", settle=area)
        text_menu_item(s, desk, doc, 2)
        palette = window_named(desk, "Typesetting").client
    with s.step("Images by letter shows the series' image wells and the page follows"):
        desk.click(palette.x + SLIDER_LEFT + 2 * 72 + 8, palette.y + row_y(10))
        images = page.shot("wells-image-series", key=True, settle=area)
    wells = Rect(palette.x + SLIDER_LEFT, palette.y + row_y(IMAGE_WELL_ROW) - 8, 15 * WELL_STEP, 18)

    def choose_picture(cell, path):
        desk.click(palette.x + well_x(cell), palette.y + row_y(IMAGE_WELL_ROW))
        wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 10, "the file dialog asks for a picture")
        time.sleep(0.8)
        desk.run("xdotool", "type", "--delay", "30", path)
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 10, "the file dialog closes")
        time.sleep(1.0)

    with s.step("a click on the first well asks for a picture; the well and the letters show it"):
        choose_picture(0, os.path.join(desk.home, "a", "leaf.png"))
        first = page.shot("wells-first-image", key=True, settle=area)
        cell = Rect(palette.x + SLIDER_LEFT, wells.y, 16, 18)
        rows = desk.pixels(first, cell)
        warm = sum(1 for row in rows for p in row if p[0] > 150 and p[2] < 120)
        check(warm >= 40, f"the first well shows the red-yellow picture ({warm} warm pixels)")
        page.check_changed(images, first, area, "the letters take the picture")
    with s.step("a picture of the same name and size but other bytes goes into the second well beside it"):
        choose_picture(1, os.path.join(desk.home, "b", "leaf.png"))
        second = page.shot("wells-second-image", key=True, settle=area)
        rows = desk.pixels(second, Rect(palette.x + SLIDER_LEFT + WELL_STEP, wells.y, 16, 18))
        cool = sum(1 for row in rows for p in row if p[2] > 120 and p[0] < 100)
        check(cool >= 40, f"the second well shows the blue-green picture ({cool} cool pixels)")
        s.shot(desk, "wells-palette", key=True)
    with s.step("the first picture dragged past the second swaps them in the wells and on the letters"):
        y = palette.y + row_y(IMAGE_WELL_ROW)
        desk.drag((palette.x + well_x(0), y), (palette.x + well_x(1) + 6, y))
        time.sleep(0.8)
        swapped = page.shot("wells-swapped", key=True, settle=area)

        def share(shot, cell, test):
            rows = desk.pixels(shot, Rect(palette.x + SLIDER_LEFT + cell * WELL_STEP, wells.y, 16, 18))
            return sum(1 for row in rows for p in row if test(p))

        cool = share(swapped, 0, lambda p: p[2] > 120 and p[0] < 100)
        warm = share(swapped, 1, lambda p: p[0] > 150 and p[2] < 120)
        check(cool >= 40 and warm >= 40, f"the wells swapped: {cool} cool pixels first, {warm} warm second")
        page.check_changed(second, swapped, area, "the letters take the pictures in the new order")
    with s.step("saved, the package holds both pictures and a catalogue naming them"):
        desk.click(doc.client.x + 40, doc.client.y + doc.client.height - 60)
        time.sleep(0.5)
        # The Save dialog opens in the folder the last picture was chosen from.
        desk.key("ctrl+s")
        s.wait_dialog(desk)
        time.sleep(0.6)
        desk.run("xdotool", "type", "--delay", "40", "Leaves")
        desk.key("Return")
        folders = [os.path.join(desk.home, "b"), desk.home]
        found = wait_until(lambda: [f for f in folders if os.path.isdir(package_contents(f, "Leaves"))], 10,
                           "the document is written")
        contents = package_contents(found[0], "Leaves")
        wait_until(lambda: os.path.exists(os.path.join(contents, "Lettrovane Document.xml")), 10,
                   "the catalogue is written")
        with open(os.path.join(desk.home, "a", "leaf.png"), "rb") as f:
            a = f.read()
        with open(os.path.join(desk.home, "b", "leaf.png"), "rb") as f:
            b = f.read()
        with open(os.path.join(contents, "leaf.png"), "rb") as f:
            check(f.read() == a, "leaf.png is the first picture, never replaced")
        with open(os.path.join(contents, "leaf 1.png"), "rb") as f:
            check(f.read() == b, "the second picture has a name of its own")
        with open(os.path.join(contents, "Lettrovane Document.xml"), "rb") as f:
            names = sorted(e["Name"] for e in plistlib.load(f)["images"].values())
        check(names == ["leaf 1.png", "leaf.png"], f"the catalogue names both pictures: {names}")
    with s.step("Quit: the saved document asks nothing and the program ends"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


# The preview wells of the fill-series kind and the letter shape: right of the rows they
# belong to (the series kinds from row 10, the letter shape from row 16), two rows high.
PREVIEW_LEFT, PREVIEW_WIDTH, PREVIEW_HEIGHT = 328, 48, 46
KIND_PREVIEW_ROW, SHAPE_PREVIEW_ROW = 10, 16


def preview_rect(palette, row):
    from harness import Rect
    return Rect(palette.x + PREVIEW_LEFT, palette.y + 10 + row * 26, PREVIEW_WIDTH, PREVIEW_HEIGHT)


# The menu opens beside the well with the item in effect level with its top; its items are
# 22 pixels apart.
MENU_ITEM_HEIGHT = 22


def choose_in_preview_menu(s, desk, well, downs, label):
    """Opens a preview well's menu, rests the pointer on the item `downs` below the one in
    effect (the well shows it), and chooses it. Answers the screenshot taken while the
    pointer rests there."""
    desk.click(*well.center())
    wait_until(desk.popups, 5, "the menu opens beside the well")
    time.sleep(0.5)
    x, y = well.x + well.width + 50, well.y + MENU_ITEM_HEIGHT // 2 + downs * MENU_ITEM_HEIGHT
    desk.run("xdotool", "mousemove", str(x), str(y - 6))
    time.sleep(0.2)
    desk.run("xdotool", "mousemove", str(x), str(y))
    time.sleep(0.8)
    resting = s.shot(desk, label, key=True)
    desk.click(x, y)
    wait_until(lambda: not desk.popups(), 5, "the menu closes")
    return resting


@scenario("panels-preview-wells")
def panels_preview_wells(s):
    desk, program, doc, page = start(s)
    at, area = text_place(doc)
    with s.step("a text made, committed and selected, and the typesetting palette opened"):
        make_text(s, desk, at, "Vane")
        time.sleep(0.5)
        desk.key("ctrl+Return")
        page.click_object(area)
        text_menu_item(s, desk, doc, 2)
        palette = window_named(desk, "Typesetting").client
        plain = page.shot("preview-wells-open", key=True, settle=area)
        kind, shape = preview_rect(palette, KIND_PREVIEW_ROW), preview_rect(palette, SHAPE_PREVIEW_ROW)
        for name, well in (("kind", kind), ("letter shape", shape)):
            ink = inked_share(desk, plain, well)
            check(ink > 0.1, f"the {name} preview shows its picture ({ink * 100:.0f} % inked)")
    with s.step("the kind preview opens the series menu, follows the pointer, and the choice colours the letters"):
        resting = choose_in_preview_menu(s, desk, kind, 1, "kind-menu-resting")
        page.check_changed(plain, resting, kind, "the well shows the kind under the pointer", least=0.05)
        coloured = page.shot("kind-chosen", key=True, settle=area)
        page.check_changed(plain, coloured, area, "the letters take the series' colours")
        page.check_same(resting, coloured, kind, "the well keeps the kind chosen", most=0.1)
    with s.step("the letter-shape preview opens the shapes, shows the one chosen afterwards, and the letters move"):
        resting = choose_in_preview_menu(s, desk, shape, 1, "shape-menu-resting")
        page.check_changed(coloured, resting, shape, "the well shows the shape under the pointer", least=0.05)
        shaped = page.shot("shape-chosen", key=True, settle=area)
        page.check_same(resting, shaped, shape, "the well keeps the shape chosen", most=0.1)
        page.check_changed(coloured, shaped, shape, "the shape chosen is no longer the first", least=0.05)
        page.check_changed(coloured, shaped, area, "the letters take the shape chosen")
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


# The View menu's Developer submenu by keyboard: the Image Wells item is 17 down.
IMAGE_WELLS_DOWNS = 17
# The Image Wells window's drop well and shifted well, in its content.
DROP_WELL, SHIFTED_WELL = (20, 20, 230, 200), (270, 20, 230, 200)


@scenario("panels-drop-wells")
def panels_drop_wells(s):
    from harness import Rect
    from scenario_gl_views import developer_item
    desk, program, doc, page = start(s)
    at, area = text_place(doc)
    os.makedirs(os.path.join(desk.home, "a"), exist_ok=True)
    make_picture(os.path.join(desk.home, "a", "leaf.png"), "gradient:red-yellow")
    with s.step("a text given an image series, and a picture chosen for its first well"):
        make_text(s, desk, at, "Vane")
        time.sleep(0.5)
        desk.key("ctrl+Return")
        page.click_object(area)
        text_menu_item(s, desk, doc, 2)
        palette = window_named(desk, "Typesetting").client
        desk.click(palette.x + SLIDER_LEFT + 2 * 72 + 8, palette.y + row_y(10))
        time.sleep(0.5)
        desk.click(palette.x + well_x(0), palette.y + row_y(IMAGE_WELL_ROW))
        wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 10, "the file dialog asks for a picture")
        time.sleep(0.8)
        desk.run("xdotool", "type", "--delay", "30", os.path.join(desk.home, "a", "leaf.png"))
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 10, "the file dialog closes")
        time.sleep(1.0)
    with s.step("View > Developer > Image Wells opens its two empty wells"):
        developer_item(s, desk, doc, IMAGE_WELLS_DOWNS)
        window = window_named(desk, "Image Wells").client
        empty = s.shot(desk, "image-wells-empty", key=True)
        drop = Rect(window.x + DROP_WELL[0], window.y + DROP_WELL[1], DROP_WELL[2], DROP_WELL[3])
        check(inked_share(desk, empty, Rect(drop.x + 4, drop.y + 4, drop.width - 8, drop.height - 8)) < 0.02,
              "the drop well starts empty")
    with s.step("the first series picture dragged onto the drop well shows there, and the title says it has no name"):
        y = palette.y + row_y(IMAGE_WELL_ROW)
        desk.drag((palette.x + well_x(0), y), drop.center(), steps=24)
        wait_until(lambda: [w for w in desk.windows() if w.name == "(no name)"], 10, "the window is named for the drop")
        time.sleep(0.8)
        shot = s.shot(desk, "image-wells-dropped", key=True)
        rows = desk.pixels(shot, drop)
        warm = sum(1 for row in rows for p in row if p[0] > 150 and p[2] < 120)
        check(warm > drop.width * drop.height // 4, f"the drop well shows the red-yellow picture ({warm} warm pixels)")
        shifted = Rect(window.x + SHIFTED_WELL[0], window.y + SHIFTED_WELL[1], SHIFTED_WELL[2], SHIFTED_WELL[3])
        rows = desk.pixels(shot, shifted)
        warm_left = sum(1 for row in rows for p in row[: shifted.width // 3] if p[0] > 150 and p[2] < 120)
        warm_right = sum(1 for row in rows for p in row[-shifted.width // 4:] if p[0] > 150 and p[2] < 120)
        check(warm_left > 0 and warm_right == 0,
              f"the shifted well shows the picture a hundred points left ({warm_left} warm at its left, {warm_right} at its right)")
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


@scenario("panels-document-properties")
def panels_document_properties(s):
    from harness import Rect
    from scenario_files import choose_file_item
    desk, program, doc, page = start(s)
    with s.step("File > New Text Document opens a text document"):
        choose_file_item(s, desk, doc, "New Text Document")
        wait_until(lambda: [w for w in desk.windows() if w.name.startswith("Untitled")], 10,
                   "the text document's window opens")
        time.sleep(0.8)
    with s.step("File > Text Document Properties... shows the properties panel, and again hides it"):
        choose_file_item(s, desk, doc, "Text Document Properties...")
        panel = window_named(desk, "Document Properties")
        time.sleep(0.6)
        s.shot(desk, "document-properties")
        check(panel.client.height > 200, f"the panel has its rows: {panel}")
        desk.click(panel.client.x + 200, panel.client.y + 22)
        desk.run("xdotool", "type", "--delay", "40", "Ada")
        time.sleep(0.3)
        typed = s.shot(desk, "document-properties-typed")
        field = Rect(panel.client.x + 112, panel.client.y + 14, 120, 18)
        ink = sum(1 for row in desk.pixels(typed, field) for p in row if max(p) < 100)
        check(ink >= 15, f"the name typed shows in the Author field ({ink} dark pixels)")
        choose_file_item(s, desk, doc, "Text Document Properties...")
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Document Properties"], 5, "the panel hides")
    with s.step("Quit: the program ends"):
        desk.key("ctrl+q")
        time.sleep(1.0)
        # The untitled text document may ask whether to save; it is not saved.
        if [w for w in desk.windows() if w.is_dialog]:
            desk.key("Tab", "space")
        status = program.wait_exit(10)
        check(status == 0, f"the program ended with status {status}")
