"""Scenarios of styling: a designer makes a text and two shapes, styles them (a library
style, a bevel and a drop shadow, fonts from the font panel and the Font menu, blend
fills and outlines, an envelope), groups them, and takes each step back with Undo and
puts it back with Redo, watching the page."""

import os
import subprocess
import time

from harness import SELECTION_COLOUR, Rect, check, scenario, wait_until

# A pixel counts as changed when one of its channels moved by more than this.
CHANGE = 40
# Rows of the font panel's style list, inside its content, for the family new headlines
# take where the shipped fonts are installed (DejaVu Sans, listed as the panel sorts it).
FONT_STYLES = {"Bold Oblique": (330, 152), "Book": (330, 166)}
# Library entries of the shipped style library, as the Styles menu lists them after its
# first three items.
STYLES = ["Ocean Blue", "Cherry Bevel", "Gold Leaf", "Sunset", "Lime Inline", "Emerald Emboss", "Chrome",
          "Candy Stripe", "Navy Outline", "Paper Card", "Radiant"]
# Places inside the style workshop's content: its page tabs, the effects page's bevel
# check box, the shadow page's on and off box and its block shadow, the main page's outline
# tab and its check box.
WORKSHOP = {"main": (87, 18), "shadow": (155, 18), "effects": (222, 18), "bevel": (97, 79),
            "shadow box": (25, 60), "block shadow": (164, 87), "outline tab": (250, 123), "outline box": (27, 150)}


# The opacity slider's track in its popup's content: its left end (no opacity) and its
# height; 600 pixels long, one for each step.
OPACITY_TRACK = (18, 41)
# Where the Colours panel's colour field starts, right of its basic colours.
COLOUR_FIELD_LEFT = 240


def near(p, q, within=40):
    return max(abs(x - y) for x, y in zip(p, q)) <= within


def crop_bytes(path, rect):
    """The rectangle of a screenshot as packed RGB bytes."""
    return subprocess.run(["convert", path, "-crop", f"{rect.width}x{rect.height}+{rect.x}+{rect.y}", "+repage",
                           "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout


def changed_share(desk, before, after, rect, step=2):
    """The share of the rectangle's pixels (every other one each way) that differ between
    two screenshots; the selection's frame and handles are not the drawing and are left
    out."""
    a, b = crop_bytes(before, rect), crop_bytes(after, rect)
    changed = seen = 0
    for y in range(0, rect.height, step):
        row = y * rect.width * 3
        for x in range(0, rect.width, step):
            i = row + x * 3
            pa, pb = a[i:i + 3], b[i:i + 3]
            seen += 1
            if pa != pb and not near(pa, pb, CHANGE) and not near(pa, SELECTION_COLOUR) \
                    and not near(pb, SELECTION_COLOUR):
                changed += 1
    return changed / float(max(seen, 1))


def inked_share(desk, shot, rect):
    """The share of the rectangle's pixels that are not (nearly) white."""
    rows = desk.pixels(shot, rect)
    inked = sum(1 for row in rows for p in row if min(p) < 215)
    return inked / float(rect.width * rect.height)


class Page:
    """What the designer does and sees on the page: each state's screenshot is kept to
    compare the later ones with."""

    def __init__(self, s, desk, doc):
        self.s, self.desk, self.doc = s, desk, doc

    def shot(self, label, key=False, settle=None):
        """A screenshot once the screen is still: with a rectangle, once two shots half a
        second apart agree there (a busy machine draws late), for at most 5 s."""
        time.sleep(0.5 if settle else 0.9)
        path = self.s.shot(self.desk, label, key=key)
        deadline = time.monotonic() + 5
        while settle and time.monotonic() < deadline:
            time.sleep(0.5)
            again = self.desk.screenshot(path + ".again.png")
            if changed_share(self.desk, path, again, settle) == 0:
                break
            os.replace(again, path)
        if settle and os.path.exists(path + ".again.png"):
            os.remove(path + ".again.png")
        return path

    def check_changed(self, before, after, rect, what, least=0.02):
        share = changed_share(self.desk, before, after, rect)
        check(share >= least, f"{what}: {share * 100:.1f} % of {rect} changed on screen (at least {least * 100:.0f} %)")

    def check_same(self, a, b, rect, what, most=0.01):
        share = changed_share(self.desk, a, b, rect)
        check(share <= most, f"{what}: {share * 100:.1f} % of {rect} differs (at most {most * 100:.0f} %)")

    def check_back(self, state, other, shot, rect, what):
        """The shot shows the state again: it is nearer to it than to the other state (an
        object drawn again from its record may differ from its first drawing by an edge's
        width, so a few pixels are let be)."""
        back = changed_share(self.desk, state, shot, rect)
        away = changed_share(self.desk, other, shot, rect)
        check(back <= 0.01 or back < 0.5 * away,
              f"{what}: {back * 100:.1f} % of {rect} differs from the state it should show, "
              f"{away * 100:.1f} % from the other")

    def step_with_undo(self, label, rect, action, least=0.02, shown=None):
        """Does a step that must change the rectangle on screen; then Undo must show the
        state before it again and Redo the state after it. With `shown`, the rectangle of
        a palette that shows the value changed: it must follow the page both ways. Answers
        the state after."""
        before = self.shot(f"before-{label}", settle=rect)
        action()
        after = self.shot(label, key=True, settle=rect)
        self.check_changed(before, after, rect, label, least)
        if shown:
            self.check_changed(before, after, shown, f"the palette shows {label}")
        # Undo, and then Redo: one item of the Edit menu, which takes turns.
        self.desk.key("ctrl+z")
        undone = self.shot(f"undo-{label}", settle=rect)
        self.check_back(before, after, undone, rect, f"Undo takes back {label}")
        if shown:
            self.check_back(before, after, undone, shown, f"the palette shows what Undo took {label} back to")
        self.desk.key("ctrl+z")
        redone = self.shot(f"redo-{label}", settle=rect)
        self.check_back(after, before, redone, rect, f"Redo puts back {label}")
        if shown:
            self.check_back(after, before, redone, shown, f"the palette shows {label} put back")
        return redone

    def menu(self, title, downs):
        """Chooses the item of a menu of the document's bar that `downs` presses of the
        Down key reach from its first item."""
        self.s.open_menu(self.desk, self.doc, title)
        self.desk.key(*(["Down"] * downs), "Return")

    def library_style(self, name):
        self.menu("Styles", 2 + STYLES.index(name))

    def click_object(self, rect):
        self.s.choose_tool(self.desk, "arrow")
        self.desk.click(*rect.center())


def window_named(desk, name):
    return wait_until(lambda: [w for w in desk.windows() if w.name == name], 10, f"the {name} window is shown")[0]


def checked(desk, shot, x, y):
    """Whether the check box centred at (x, y) shows its tick."""
    return sum(1 for row in desk.pixels(shot, Rect(x - 4, y - 4, 9, 9)) for p in row if max(p) < 110) >= 4


def start(s):
    desk = s.login()
    program = s.start(desk)
    doc = s.wait_ready(desk)
    return desk, program, doc, Page(s, desk, doc)


def quit_without_saving(s, desk, program):
    desk.key("ctrl+q")
    s.wait_dialog(desk)
    desk.key("Tab", "space")
    status = program.wait_exit(10)
    check(status == 0, f"the program ended with status {status}")


def make_text(s, desk, where, words):
    """A click with the text tool, and the words typed into the text it makes."""
    s.choose_tool(desk, "text")
    desk.click(*where)
    time.sleep(1.5)
    desk.run("xdotool", "type", "--delay", "70", words)


def make_body_text(s, desk, box, words):
    """A body text dragged out over `box` (on the screen), the editor's sample words replaced
    by `words`, made black from the Colours panel (apart from a panel's blue) and committed
    with Ctrl+Return."""
    s.choose_tool(desk, "body text")
    desk.drag((box.x, box.y), (box.right, box.bottom))
    time.sleep(1.5)
    desk.run("xdotool", "type", "--delay", "70", words)
    time.sleep(0.5)
    desk.key("ctrl+a")
    s.press_toolbar(desk, "colours")
    colours = window_named(desk, "Colours")
    desk.click(colours.client.x + 30, colours.client.y + 36)
    desk.click(colours.frame.right - 12, colours.frame.y + 9)
    wait_until(lambda: not [w for w in desk.windows() if w.name == "Colours"], 5, "the Colours panel closes")
    desk.click(box.x + 40, box.y + 12)
    desk.key("ctrl+Return")


def text_place(doc):
    """Where the scenarios' text is made, low on the page, below where the workshop and
    the font panel open; and the area it is drawn in."""
    at = (doc.client.x + doc.client.width // 2 - 100, doc.client.y + 540)
    return at, Rect(at[0] - 20, at[1] - 20, 380, 170)


@scenario("styling-text")
def styling_text(s):
    desk, program, doc, page = start(s)
    at, text = text_place(doc)

    def type_text(where, words):
        make_text(s, desk, where, words)

    with s.step("a click with the text tool makes a text; typed and committed with Ctrl+Return it stays"):
        def make():
            type_text(at, "Vane")
            time.sleep(0.5)
            desk.key("ctrl+Return")
        page.step_with_undo("text-made", text, make)
        check(inked_share(desk, page.shot("text-committed"), text) > 0.05, "the committed text is drawn")
    with s.step("Escape on a second text takes it away with its typing; Undo brings the typing back"):
        second = (at[0], at[1] - 330)
        second_area = Rect(second[0] - 20, second[1] - 20, 380, 170)
        empty = page.shot("before-second-text")
        type_text(second, "Lettro")
        typing = page.shot("second-text-typing", key=True)
        page.check_changed(empty, typing, second_area, "the text being typed is shown")
        desk.key("Escape")
        page.check_same(empty, page.shot("second-text-escaped"), second_area, "Escape takes the new text away")
        desk.key("ctrl+z")
        back = page.shot("second-text-undone", key=True)
        # Drawn in its style now, not as the editor showed it while typing.
        page.check_changed(empty, back, second_area, "Undo brings the typed text back")
        check(inked_share(desk, back, second_area) > 0.05, "Undo brings the typed text back")
        desk.key("ctrl+z")
        page.check_same(empty, page.shot("second-text-redone"), second_area, "Redo takes it away again")
    with s.step("a style from the shipped library"):
        page.click_object(text)
        page.step_with_undo("library-style", text, lambda: page.library_style("Gold Leaf"))
    with s.step("a bevel from the style workshop"):
        s.press_toolbar(desk, "workshop")
        workshop = window_named(desk, "Style Workshop").client

        def press(name):
            desk.click(workshop.x + WORKSHOP[name][0], workshop.y + WORKSHOP[name][1])
        press("effects")
        shot = page.shot("workshop-effects")
        check(not checked(desk, shot, workshop.x + WORKSHOP["bevel"][0], workshop.y + WORKSHOP["bevel"][1]),
              "the library style has no bevel yet")
        page.step_with_undo("bevel", text, lambda: press("bevel"), least=0.01)
    with s.step("a drop shadow from the style workshop"):
        press("shadow")
        box = (workshop.x + WORKSHOP["shadow box"][0], workshop.y + WORKSHOP["shadow box"][1])
        check(checked(desk, page.shot("workshop-shadow"), *box), "the shadow is on")
        page.step_with_undo("drop-shadow", text, lambda: press("block shadow"))
    with s.step("the Opacity slider takes the text to 30 %; Undo and Redo take the page and the slider along"):
        s.press_toolbar(desk, "opacity")
        popup = window_named(desk, "Opacity").client
        track, y = popup.x + OPACITY_TRACK[0], popup.y + OPACITY_TRACK[1]
        # From the thumb at full opacity to 30 %: the text shows the page through it, and the
        # popup's thumb, sample and percentage follow the page both ways.
        page.step_with_undo("opacity-slider", text, lambda: desk.drag((track + 600, y), (track + 180, y)),
                            shown=popup)
        desk.key("Escape")
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Opacity"], 5, "Escape closes the slider")
    with s.step("a colour from the Colours panel fills the text; Control-Z over the panel takes the panel's colour along"):
        press("main")
        s.press_toolbar(desk, "colours")
        colours = window_named(desk, "Colours")
        panel = colours.client
        # The colour the panel shows: its field, its swatch and its numbers, right of the
        # basic colours (which keep the one last clicked framed).
        shows = Rect(panel.x + COLOUR_FIELD_LEFT, panel.y + 10, panel.width - COLOUR_FIELD_LEFT - 10,
                     panel.height - 20)
        page.step_with_undo("colour-panel", text, lambda: desk.click(panel.x + 30, panel.y + 60), shown=shows)
        desk.click(colours.frame.right - 12, colours.frame.y + 9)
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Colours"], 5, "the Colours panel closes")
        s.press_toolbar(desk, "workshop")
        wait_until(lambda: not [w for w in desk.windows() if w.name == "Style Workshop"], 5, "the workshop closes")
    with s.step("a body text, set in its panel by the text system, at 30 % shows its panel through its words"):
        # Dragged out with the body text tool right of the workshop's place; the editor opens
        # on it, the typing replaces its sample words. Black from the Colours panel sets them
        # apart from the panel's blue.
        box = Rect(doc.client.x + doc.client.width // 2 - 160, doc.client.y + 260, 440, 150)
        line = Rect(box.x + 4, box.y + 4, 200, 24)
        make_body_text(s, desk, box, "Seen through")
        page.click_object(Rect(box.x, box.y, 60, 30))

        def opacity(steps, label):
            """The Opacity slider dragged from full opacity to `steps` of its 600; the page
            as it then is."""
            s.press_toolbar(desk, "opacity")
            popup = window_named(desk, "Opacity").client
            track, y = popup.x + OPACITY_TRACK[0], popup.y + OPACITY_TRACK[1]
            desk.drag((track + 600, y), (track + steps, y))
            desk.key("Escape")
            wait_until(lambda: not [w for w in desk.windows() if w.name == "Opacity"], 5, "Escape closes the slider")
            return page.shot(label, key=True, settle=box)
        opaque = page.shot("body-text", key=True, settle=box)
        faded = opacity(180, "body-text-at-30")
        # With no words at all the panel alone shows: what the words add to it at 30 % is
        # some 30 % of what they add at full opacity.
        bare = opacity(0, "body-text-at-0")
        full, seen = difference(desk, bare, opaque, line), difference(desk, bare, faded, line)
        check(full > 2000, f"the words are drawn at full opacity, and taken away at 0 % ({full})")
        check(0.15 < seen / full < 0.5,
              f"at 30 % the words show the panel through them: {seen} of {full} of their difference to it")
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


def difference(desk, a, b, rect):
    """The sum over the rectangle's pixels of the largest channel difference between two
    screenshots."""
    return sum(max(abs(x - y) for x, y in zip(p, q))
               for row_a, row_b in zip(desk.pixels(a, rect), desk.pixels(b, rect)) for p, q in zip(row_a, row_b))


@scenario("styling-fonts")
def styling_fonts(s):
    desk, program, doc, page = start(s)
    at, text = text_place(doc)
    with s.step("a text made and committed with Ctrl+Return, then selected"):
        make_text(s, desk, at, "Vane")
        time.sleep(0.5)
        desk.key("ctrl+Return")
        page.click_object(text)
    with s.step("the font panel shows the text's font; it gives a regular weight"):
        s.press_toolbar(desk, "fonts")
        panel = window_named(desk, "Fonts").client
        check(not panel.intersects(text), f"the font panel {panel} leaves the text {text} in view")

        def style_row(name):
            x, y = FONT_STYLES[name]
            desk.click(panel.x + x, panel.y + y)
        before = page.shot("before-font-book")
        style_row("Book")
        book = page.shot("font-book", key=True)
        page.check_changed(before, book, text, "the regular weight from the font panel")
    with s.step("with the panel's style list holding the keyboard, Control-Z takes the weight back and again puts it back"):
        desk.key("ctrl+z")
        page.check_back(before, book, page.shot("font-book-undone", settle=text), text,
                        "Control-Z over the font panel takes the weight back")
        desk.key("ctrl+z")
        page.check_back(book, before, page.shot("font-book-redone", settle=text), text,
                        "a second Control-Z puts the weight back")
    with s.step("the font panel gives a bold oblique"):
        def bold_oblique():
            style_row("Bold Oblique")
            time.sleep(0.8)
            # Closed with its close box, the panel gives the keyboard back to the page.
            frame = window_named(desk, "Fonts").frame
            desk.click(frame.right - 12, frame.y + 9)
            wait_until(lambda: not [w for w in desk.windows() if w.name == "Fonts"], 5, "the font panel closes")
        page.step_with_undo("font-bold-oblique", text, bold_oblique)
    with s.step("the Font menu gives the text another family"):
        # The menu's first family (C059 where the shipped fonts are installed).
        page.step_with_undo("font-menu", text, lambda: (s.open_menu(desk, doc, "Font"), desk.key("Return")))
    with s.step("an envelope from the Shape menu"):
        page.step_with_undo("envelope", text, lambda: page.menu("Shape", 3))
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


@scenario("styling-shapes")
def styling_shapes(s):
    desk, program, doc, page = start(s)
    y = doc.client.y + 560
    rect_area = Rect(doc.client.x + doc.client.width // 2 - 260, y, 200, 130)
    oval_area = Rect(doc.client.x + doc.client.width // 2 + 20, y, 200, 130)

    def draw(tool, area):
        s.choose_tool(desk, tool)
        desk.drag((area.x + 10, area.y + 10), (area.right - 30, area.bottom - 30))
    with s.step("a rectangle and an oval drawn with their tools"):
        page.step_with_undo("rectangle", rect_area, lambda: draw("rectangle", rect_area))
        page.step_with_undo("oval", oval_area, lambda: draw("oval", oval_area))
    with s.step("a blend fill with an outline from the library on each"):
        page.click_object(rect_area)
        page.step_with_undo("rectangle-blend", rect_area, lambda: page.library_style("Sunset"))
        page.click_object(oval_area)
        page.step_with_undo("oval-blend", oval_area, lambda: page.library_style("Radiant"))
    with s.step("both grouped: one frame round the two"):
        both = Rect(rect_area.x - 10, rect_area.y - 10, oval_area.right - rect_area.x + 20, rect_area.height + 20)
        desk.key("ctrl+a")
        before = page.shot("before-group")
        desk.key("ctrl+g")
        grouped = page.shot("grouped", key=True)
        frame = selection_box(desk, grouped, both)
        check(frame and frame.width > oval_area.right - rect_area.x - 60,
              f"one selection frame {frame} surrounds both shapes")
        check(changed_share(desk, before, grouped, both) < 0.02, "grouping leaves the drawing as it was")
    with s.step("Quit, Don't Save: the program ends"):
        quit_without_saving(s, desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


def selection_box(desk, shot, rect):
    """The box round every pixel of the selection's colour within the rectangle."""
    xs, ys = [], []
    for y, row in enumerate(desk.pixels(shot, rect)):
        for x, p in enumerate(row):
            if near(p, SELECTION_COLOUR, 10):
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return Rect(rect.x + min(xs), rect.y + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
