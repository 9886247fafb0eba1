"""Scenario of the media library: a designer keeps documents in "Lettrovane Documents"
under Documents, a photo in Pictures and a playlist in Music. File > Media Browser shows
the documents as thumbnails and folders, opens one in a window; the Photos tab imports the
photo into the front document; the Music tab places the playlist as a song list."""

import os
import shutil
import struct
import time
import zlib

from harness import Rect, check, scenario, wait_until
from scenario_styling import changed_share, window_named

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "scenarios", "shadows.zqdx")
# The panel's grid: items of 96 points with a fifth of that between them, below a band of
# 22 points; the footer's two rows of controls are 66 points tall.
ITEM, SPACING, HEADER, FOOTER = 96, 96 / 5.0, 22, 66


def write_png(path, width, height, colour_at):
    """A small RGB PNG whose pixels colour_at(x, y) gives."""
    rows = b"".join(b"\0" + b"".join(bytes(colour_at(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def make_library(home):
    docs = os.path.join(home, "Documents", "Lettrovane Documents")
    shutil.copytree(FIXTURE, os.path.join(docs, "Shadows.zqdx"))
    os.makedirs(os.path.join(docs, "Shadows.zqdx", "QuickLook"))
    # Its Quick Look picture: a red poster with a blue band, as the program would have saved.
    write_png(os.path.join(docs, "Shadows.zqdx", "QuickLook", "Thumbnail.png"), 96, 128,
              lambda x, y: (40, 60, 200) if 50 <= y < 78 else (210, 40, 40))
    shutil.copytree(FIXTURE, os.path.join(docs, "Letters", "Plain.zqdx"))
    os.symlink(docs, os.path.join(docs, "Letters", "Back to top"))
    pictures = os.path.join(home, "Pictures")
    os.makedirs(pictures)
    write_png(os.path.join(pictures, "sunset.png"), 160, 120, lambda x, y: (250, 120 + y // 2, 20 + x // 2))
    music = os.path.join(home, "Music")
    os.makedirs(music)
    with open(os.path.join(music, "Evening.m3u"), "w") as f:
        f.write("#EXTM3U\n#EXTINF:245,Band - Song\nsong.ogg\n#EXTINF:59.5,Duo - Tune\ntune.ogg\n")


def cell_centre(client, count, index):
    """The centre of grid item `index` of `count` in the panel's client rectangle."""
    width = client.width
    columns = max(1, min(int(width // (ITEM + SPACING)), count))
    cell_w, cell_h = width / columns, ITEM + SPACING
    return (int(client.x + (index % columns + 0.5) * cell_w), int(client.y + HEADER + (index // columns + 0.5) * cell_h))


def footer_point(client, row, x):
    """A point of the footer's row 1 or 2, `x` points from the panel's left."""
    top = client.y + client.height - FOOTER
    return (client.x + x, top + (10 if row == 1 else 38) + 10)


def coloured_share(desk, shot, rect, test):
    rows = desk.pixels(shot, rect)
    return sum(1 for row in rows for p in row if test(p)) / float(rect.width * rect.height)


@scenario("media-library")
def media_library(s):
    desk = s.login()
    make_library(desk.home)
    program = s.start(desk)
    doc = s.wait_ready(desk)
    with s.step("File > Media Browser shows the documents: a folder and a document's thumbnail"):
        s.open_menu(desk, doc, "File")
        desk.key("Down", "Down", "Down", "Return")
        window = window_named(desk, "Media Browser")
        # Moved to the lower right, where it leaves the top of the page in view for what the
        # panel places there.
        desk.run("xdotool", "windowmove", str(window.wid), "600", "400")
        panel = wait_until(lambda: (lambda c: c if c.x > 500 else None)(window_named(desk, "Media Browser").client), 5,
                           "the panel moves")
        time.sleep(1.5)  # the thumbnails come in after the cells
        shot = s.shot(desk, "media-documents")
        x, y = cell_centre(panel, 2, 0)
        folder = coloured_share(desk, shot, Rect(x - 30, y - 40, 60, 50), lambda p: p[0] > 200 and 150 < p[1] < 230 and p[2] < 160)
        check(folder > 0.3, f"the first cell shows a folder ({folder * 100:.0f} % tan)")
        x, y = cell_centre(panel, 2, 1)
        red = coloured_share(desk, shot, Rect(x - 20, y - 45, 40, 30), lambda p: p[0] > 180 and p[1] < 90 and p[2] < 90)
        check(red > 0.5, f"the document's cell shows its Quick Look picture ({red * 100:.0f} % red)")
    with s.step("a double click goes into the folder, the band goes back up"):
        fx, fy = cell_centre(panel, 2, 0)
        desk.run("xdotool", "mousemove", str(fx), str(fy), "click", "--repeat", "2", "--delay", "80", "1")
        x, y = cell_centre(panel, 1, 0)
        time.sleep(1.5)
        inside = s.shot(desk, "media-letters")
        drawn = coloured_share(desk, inside, Rect(x - 40, y - 45, 80, 80), lambda p: max(p) < 200)
        check(drawn > 0.01, "the folder's one document has a cell")
        desk.click(panel.x + 60, panel.y + 10)
        time.sleep(1.0)
        back = s.shot(desk, "media-back-up")
        check(changed_share(desk, inside, back, Rect(panel.x, panel.y, panel.width, 200)) > 0.02, "the top level shows again")
    with s.step("choosing the document and Open opens it in a second window"):
        desk.click(*cell_centre(panel, 2, 1))
        desk.click(*footer_point(panel, 2, 50))
        s.wait_document(desk, 2)
        s.shot(desk, "media-opened")
    with s.step("the Photos tab shows the photo; Import places it in the front document"):
        desk.click(*footer_point(panel, 1, 130))
        time.sleep(1.5)
        shot = s.shot(desk, "media-photos")
        x, y = cell_centre(panel, 1, 0)
        orange = coloured_share(desk, shot, Rect(x - 20, y - 30, 40, 30), lambda p: p[0] > 220 and 100 < p[1] < 200)
        check(orange > 0.5, f"the photo's cell shows the photo ({orange * 100:.0f} % orange)")
        front = s.documents(desk)
        desk.click(x, y)
        time.sleep(0.5)
        before = s.shot(desk, "before-import")
        desk.click(*footer_point(panel, 2, 136))
        time.sleep(2.0)
        after = s.shot(desk, "media-imported")
        page = max(front, key=lambda w: w.client.width * w.client.height).client
        check(changed_share(desk, before, after, page) > 0.002, "the import changed a document's page")
    with s.step("the Music tab lists the playlist; Place Song List makes a text of its songs"):
        desk.click(*footer_point(panel, 1, 210))
        time.sleep(1.0)
        desk.click(*cell_centre(panel, 1, 0))
        desk.click(*footer_point(panel, 2, 20))   # Number
        desk.click(*footer_point(panel, 2, 170))  # Time
        top = panel.y + panel.height - FOOTER
        button = Rect(panel.right - 187, top + 36, 39, 24)
        shown = s.shot(desk, "song-list-container")
        check(changed_share(desk, shown, shown, button) == 0 and coloured_share(
            desk, shown, button, lambda p: max(p) < 120) > 0.02, "the container button shows a picture")
        desk.run("xdotool", "mousemove", "--sync", str(button.x + 14), str(button.y + 12), "mousedown", "1")
        time.sleep(2.0)
        # The grid of the 45 containers, 9 by 5 cells of 48 points, kept inside the screen
        # at its lower right corner.
        grid = Rect(desk.width - 9 * 48, desk.height - 5 * 48, 9 * 48, 5 * 48)
        opened = s.shot(desk, "container-grid")
        check(changed_share(desk, shown, opened, grid) > 0.1, "the container grid pops up")
        # The oval of the grid's second row, second column.
        desk.run("xdotool", "mousemove", "--sync", str(grid.x + 48 + 24), str(grid.y + 48 + 24), "sleep", "0.3",
                 "mouseup", "1")
        time.sleep(1.0)
        chosen = s.shot(desk, "container-chosen")
        check(changed_share(desk, shown, chosen, button) > 0.02, "the container button shows the chosen container")
        before = s.shot(desk, "before-song-list")
        desk.click(*footer_point(panel, 2, panel.width - 75))
        time.sleep(2.0)
        after = s.shot(desk, "media-song-list")
        check(changed_share(desk, before, after, Rect(0, 0, desk.width, desk.height)) > 0.002, "the song list is placed")
    with s.step("the song list's container takes the chosen oval: its corners stay empty"):
        # The container's blue fill, between the tool palette and the panel: an oval fills
        # the middle of the square around it and leaves the corners.
        area = Rect(100, 130, panel.x - 100, desk.height - 150)
        rows = desk.pixels(after, area)
        blue = [(x, y) for y in range(0, area.height, 2) for x in range(0, area.width, 2)
                if rows[y][x][2] > rows[y][x][0] + 60]
        check(len(blue) > 1000, f"the container is drawn ({len(blue)} blue samples)")
        xs, ys = [p[0] for p in blue], [p[1] for p in blue]
        left, top, right, bottom = min(xs), min(ys), max(xs), max(ys)
        side = (right - left) // 6

        def blue_share(x, y):
            cells = [rows[j][i] for j in range(y, y + side, 2) for i in range(x, x + side, 2)]
            return sum(1 for p in cells if p[2] > p[0] + 60) / float(len(cells))

        corners = [blue_share(left, top), blue_share(right - side, top), blue_share(left, bottom - side),
                   blue_share(right - side, bottom - side)]
        middle = blue_share((left + right - side) // 2, (top + bottom - side) // 2)
        check(middle > 0.9 and max(corners) < 0.5,
              f"an oval: its middle is filled ({middle * 100:.0f} %), its corners are not ({corners})")
    with s.step("Enter closes the editor: the oval keeps the song list on the page"):
        desk.key("KP_Enter")
        time.sleep(1.0)
        closed = s.shot(desk, "song-list-placed")
        rows = desk.pixels(closed, area)
        still = sum(1 for y in range(top, bottom, 2) for x in range(left, right, 2) if rows[y][x][2] > rows[y][x][0] + 60)
        check(still > len(blue) * 0.7, f"the oval stays ({still} of {len(blue)} blue samples)")
    with s.step("the Photos tab's Open as Template opens the photo in a new untitled window"):
        desk.click(*footer_point(panel, 1, 130))
        time.sleep(1.0)
        desk.click(*cell_centre(panel, 1, 0))
        count = len(s.documents(desk))
        desk.click(*footer_point(panel, 2, 363))
        s.wait_document(desk, count + 1)
        made = max(s.documents(desk), key=lambda w: w.wid)
        time.sleep(1.0)
        shot = s.shot(desk, "media-photo-template")
        orange = coloured_share(desk, shot, made.client, lambda p: p[0] > 220 and 100 < p[1] < 200 and p[2] < 120)
        check(orange > 0.005, f"the new window shows the photo ({orange * 100:.1f} % orange)")
    with s.step("the program is still running"):
        check(program.running(), "the program runs")
