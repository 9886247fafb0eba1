"""Pictures at and past the program's limits, and the photos a user keeps in folders. A
placed EPS whose box is a million points a side, a PDF whose page is 100,000 points a
side and PostScript without a box that sets such a page itself are refused at once with
words of their own (not after Ghostscript's minute); File > Open takes the wide image
File > Import takes, fitted to a page of the page limit with none of it hanging over,
and a whole image too large for the program is told as too large, not as damaged.
The Photos tab of the media browser shows the folders of the Pictures folder as albums,
and its Import puts the photo in the middle of the page in view."""

import os
import time

from harness import Rect, check, scenario, wait_until
from scenario_files import FILE_ITEMS, answer_file_dialog_in_home, choose_file_item, start_document
from scenario_media import FOOTER, cell_centre, coloured_share, footer_point, write_png
from scenario_print import ocr, text_of
from scenario_styling import window_named

IMPORT_ITEM = 13
OPEN_ITEM = 2
# The widest image the readers take, a few rows high; and one a pixel wider than that.
WIDE = (30000, 60)
TOO_WIDE = (30001, 4)


def one_page_pdf(width, height):
    """A PDF of one page of that many points, a line across it."""
    content = b"0 0 m 100 100 l S"
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents 4 0 R >>" % (width, height),
               b"<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content)]
    out, offsets = b"%PDF-1.4\n", []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
    return out + b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)


def write_wide_png(home):
    """Wide.png: the widest image the readers take, red, then green, then blue thirds."""
    third = WIDE[0] // 3
    write_png(os.path.join(home, "Wide.png"), WIDE[0], WIDE[1],
              lambda x, y: (220, 30, 30) if x < third else ((30, 200, 30) if x < 2 * third else (30, 30, 220)))


def make_files(home):
    with open(os.path.join(home, "Huge.eps"), "w") as f:
        f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1000000 1000000\n"
                "newpath 0 0 moveto 1000000 1000000 lineto 10 setlinewidth stroke showpage\n%%EOF\n")
    # A page Ghostscript would draw until its minute ran out: a PDF's media box, and a
    # PostScript file without a box that sets its page itself.
    with open(os.path.join(home, "HugePage.pdf"), "wb") as f:
        f.write(one_page_pdf(100000, 100000))
    with open(os.path.join(home, "HugePage.ps"), "w") as f:
        f.write("%!PS\n<< /PageSize [100000 100000] >> setpagedevice\n"
                "newpath 0 0 moveto 100000 100000 lineto 10 setlinewidth stroke showpage\n")
    write_wide_png(home)
    write_png(os.path.join(home, "TooWide.png"), TOO_WIDE[0], TOO_WIDE[1], lambda x, y: (200, 200, 0))
    pictures = os.path.join(home, "Pictures")
    os.makedirs(os.path.join(pictures, "Holidays", "Beach"))
    write_png(os.path.join(pictures, "sunset.png"), 160, 120, lambda x, y: (250, 140, 30))
    write_png(os.path.join(pictures, "Holidays", "Beach", "sea.png"), 160, 120, lambda x, y: (30, 80, 230))


def alert_text(s, desk, label):
    """The words of the alert now shown, read from its screenshot; the alert is closed."""
    dialog = wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 15, "an alert tells why")[0]
    time.sleep(0.6)
    shot = s.shot(desk, label)
    words = text_of(ocr(desk, shot, dialog.client, scale=3))
    print(f"    the alert reads: {words!r}", flush=True)
    desk.key("Return")
    wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 10, "the alert closes")
    return words.lower()


@scenario("picture-limits")
def picture_limits(s):
    desk = s.login()
    make_files(desk.home)
    FILE_ITEMS.setdefault("Import...", IMPORT_ITEM)
    FILE_ITEMS.setdefault("Open...", OPEN_ITEM)
    program, doc = start_document(s, desk)
    for name, label, what in (("Huge.eps", "huge-eps", "an EPS with a box of a million points"),
                              ("HugePage.pdf", "huge-pdf", "a PDF with a page of 100,000 points"),
                              ("HugePage.ps", "huge-ps", "PostScript without a box that sets a page of 100,000 points")):
        with s.step(f"{what} is refused at once, as too large"):
            before = s.shot(desk, f"before-{label}", key=False)
            choose_file_item(s, desk, doc, "Import...")
            answer_file_dialog_in_home(s, desk, name)
            started = time.monotonic()
            wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 20, "an alert tells why")
            waited = time.monotonic() - started
            print(f"    the alert came after {waited:.1f} s", flush=True)
            text = alert_text(s, desk, f"{label}-alert")
            check("too large" in text, f"the alert says the picture is too large: {text!r}")
            check(waited < 20, f"the user waited {waited:.0f} s")
            time.sleep(0.8)
            after = s.shot(desk, f"after-{label}")
            page = Rect(doc.client.x + 100, doc.client.y + 100, doc.client.width - 200, doc.client.height - 200)
            changed = sum(1 for a, b in zip(desk.pixels(before, page), desk.pixels(after, page))
                          for p, q in zip(a, b) if p != q)
            check(changed < page.width * page.height // 100, f"the page is unchanged ({changed} pixels differ)")
    with s.step("File > Open refuses an image a pixel wider than the readers take, as too large"):
        choose_file_item(s, desk, doc, "Open...")
        answer_file_dialog_in_home(s, desk, "TooWide.png")
        text = alert_text(s, desk, "too-wide-alert")
        check("too large" in text and "damaged" not in text, f"the alert says too large, not damaged: {text!r}")
        check(len(s.documents(desk)) == 1, "no window is left for the refused image")
    with s.step("File > Open opens an image 30,000 pixels wide, as File > Import places it"):
        choose_file_item(s, desk, doc, "Open...")
        answer_file_dialog_in_home(s, desk, "Wide.png")
        opened = s.wait_document(desk, 2, timeout=60)
        check(not [w for w in desk.windows() if w.is_dialog], "no alert refuses the image")
        made = max(opened, key=lambda w: w.wid)
        time.sleep(2.0)
        shot = s.shot(desk, "wide-opened")
        # The view opens on the middle of the page, the image's green third.
        green = coloured_share(desk, shot, made.client, lambda p: p[1] > 160 and p[0] < 80 and p[2] < 80)
        print(f"    the new window is {green * 100:.1f} % green", flush=True)
        check(green > 0.002, f"the new window shows the image's green third ({green * 100:.2f} % green)")
    with s.step("the opened image fits its page, 8,640 points wide: its blue third ends where the page does"):
        # The page ends at the page limit; the image is drawn to that width, not past it.
        # Zoomed out from the keyboard as far as it goes, unselected (a click on the grey
        # around the page) and paged to the page's right end by a click on the horizontal
        # scroll bar's track.
        for _ in range(6):
            desk.key("ctrl+minus")
            time.sleep(0.8)
        desk.click(made.client.x + 600, made.client.y + 200)
        # One page of the view at 25 % is about 70 inches: from the page's middle, where
        # the window opened and the zooms kept it, on to beyond the page's end at 120.
        desk.click(made.client.x + made.client.width - 40, made.client.y + made.client.height - 8)
        time.sleep(1.0)
        shot = s.shot(desk, "wide-opened-right-end")
        view = Rect(made.client.x + 90, made.client.y + 45, made.client.width - 120, made.client.height - 75)
        rows = desk.pixels(shot, view)
        is_blue = lambda p: p[2] > 180 and p[0] < 80 and p[1] < 80
        is_red = lambda p: p[0] > 180 and p[1] < 80 and p[2] < 80
        band = max(range(view.height), key=lambda y: sum(1 for p in rows[y] if is_blue(p)))
        blue = [x for x, p in enumerate(rows[band]) if is_blue(p)]
        reds = sum(1 for row in rows for p in row if is_red(p))
        print(f"    the band's row {band}: blue from {blue[0] if blue else None} to {blue[-1] if blue else None} "
              f"of {view.width}; {reds} red pixels", flush=True)
        check(len(blue) > 100, f"the image's blue third shows at the page's right end ({len(blue)} blue pixels)")
        check(reds == 0, f"none of the image's red third hangs past its page ({reds} red pixels)")
        beyond = rows[band][blue[-1] + 3:] if blue else []
        check(beyond and all(abs(p[0] - p[2]) < 30 and p[0] > 150 for p in beyond),
              "past the blue the row is the grey around the page: the image ends with its page")
        desk.key("ctrl+w")
        wait_until(lambda: len(s.documents(desk)) == 1, 10, "the image's window closes")
    with s.step("the Photos tab shows the folders of Pictures as albums; one opens on its photo"):
        doc = s.documents(desk)[0]
        s.open_menu(desk, doc, "File")
        desk.key("Down", "Down", "Down", "Return")
        window = window_named(desk, "Media Browser")
        desk.run("xdotool", "windowmove", str(window.wid), "600", "400")
        panel = wait_until(lambda: (lambda c: c if c.x > 500 else None)(window_named(desk, "Media Browser").client), 5,
                           "the panel moves")
        desk.click(*footer_point(panel, 1, 130))
        time.sleep(1.5)
        albums = s.shot(desk, "photos-albums")
        words = text_of(ocr(desk, albums, Rect(panel.x, panel.y, panel.width, panel.height - FOOTER), scale=3))
        print(f"    the Photos tab reads: {words!r}", flush=True)
        check("Pictures" in words and "Beach" in words, f"both albums are listed: {words!r}")
        x, y = cell_centre(panel, 2, 1)
        desk.run("xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")
        time.sleep(1.5)
        inside = s.shot(desk, "photos-beach")
        x, y = cell_centre(panel, 1, 0)
        blue = coloured_share(desk, inside, Rect(x - 20, y - 30, 40, 30), lambda p: p[2] > 200 and p[0] < 80)
        check(blue > 0.5, f"the album's photo shows ({blue * 100:.0f} % blue)")
    with s.step("Import places the photo in the middle of the page the window shows"):
        desk.click(*cell_centre(panel, 1, 0))
        time.sleep(0.5)
        desk.click(*footer_point(panel, 2, 136))
        time.sleep(2.0)
        # The panel goes to the screen's corner, out of the way of what is looked at.
        desk.run("xdotool", "windowmove", str(window.wid), "1150", "720")
        time.sleep(1.0)
        shot = s.shot(desk, "photo-imported")
        view = Rect(doc.client.x + 15, doc.client.y + 22 + 15, doc.client.width - 30, doc.client.height - 22 - 30)
        rows = desk.pixels(shot, view)
        blue = [(x, y) for y in range(0, view.height, 2) for x in range(0, view.width, 2)
                if rows[y][x][2] > 200 and rows[y][x][0] < 80 and rows[y][x][1] < 120]
        check(len(blue) > 1000, f"the photo is on the page ({len(blue)} blue samples)")
        centre = ((min(p[0] for p in blue) + max(p[0] for p in blue)) // 2, (min(p[1] for p in blue) + max(p[1] for p in blue)) // 2)
        print(f"    the photo's centre {centre} in a view of {view.width} x {view.height}", flush=True)
        check(abs(centre[0] - view.width // 2) < 30 and abs(centre[1] - view.height // 2) < 30,
              f"the photo is centred in the view: {centre}, the view's middle {(view.width // 2, view.height // 2)}")
    with s.step("the program is still running"):
        check(program.running(), "the program runs")
