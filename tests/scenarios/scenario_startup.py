"""What start-up loads: the libraries of movies, printing, sounds, network reads, TIFF
files, photo libraries and colour management are opened when first used, so the program
shows its first page without mapping them; the first print opens the printing library
then."""

import os
import struct
import time

from harness import check, scenario, wait_until

# The libraries loaded on first use, by the start of their file names.
ON_FIRST_USE = ("libavcodec", "libavformat", "libavutil", "libswscale", "libcups", "libcurl", "libpulse", "libtiff",
                "libsqlite3", "liblcms2")


def mapped_libraries(program):
    """The file names of the shared libraries the running program has mapped."""
    names = set()
    with open(f"/proc/{program.pid}/maps") as maps:
        for line in maps:
            path = line.split()[-1] if len(line.split()) >= 6 else ""
            if ".so" in path:
                names.add(path.rsplit("/", 1)[-1])
    return names


def lazy_ones(names):
    return sorted(n for n in names if n.startswith(ON_FIRST_USE))


@scenario("startup-libraries")
def startup_libraries(s):
    desk = s.login()
    # A scheduler socket that does not exist: Print finds no printer on any machine.
    program = s.start(desk, env=desk.env(CUPS_SERVER=os.path.join(s.scratch, "no-cups.sock")))
    with s.step("the first page is shown without the libraries it loads on first use"):
        s.wait_ready(desk)
        s.shot(desk, "started")
        names = mapped_libraries(program)
        check(any(n.startswith("libQt6Widgets.so") for n in names), f"the program's maps are read: {sorted(names)}")
        check(not lazy_ones(names), f"loaded at start-up: {lazy_ones(names)}")
    with s.step("Print opens the printing library and says that no printer is set up"):
        desk.key("ctrl+p")
        wait_until(lambda: [n for n in mapped_libraries(program) if n.startswith("libcups")], 10,
                   "the printing library is loaded")
        dialog = wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 10, "a dialog asks")[0]
        s.shot(desk, "print-dialog")
        desk.key("Return")
        wait_until(lambda: dialog.wid not in [w.wid for w in desk.windows()], 10, "the dialog closes")
        check(program.running(), "the program runs on")
    with s.step("quit: nothing is left behind"):
        s.quit_and_check(desk, program)
        s.check_left_clean()


def whole_resource_fork(sidecar):
    """Whether a "._" file's resource fork is whole: every entry of the sidecar, and the
    fork's data and map, lie inside what the file holds."""
    with open(sidecar, "rb") as f:
        data = f.read()
    if len(data) < 26:
        return False
    count = struct.unpack(">H", data[24:26])[0]
    fork = None
    for i in range(count):
        kind, at, length = struct.unpack(">III", data[26 + 12 * i:38 + 12 * i])
        if at + length > len(data):
            return False
        if kind == 2:
            fork = data[at:at + length]
    if fork is None or len(fork) < 16:
        return False
    data_at, map_at, data_length, map_length = struct.unpack(">IIII", fork[:16])
    return data_at + data_length <= len(fork) and map_at + map_length <= len(fork)


@scenario("damaged-library")
def damaged_library(s):
    """Libraries damaged on the disk (cut short, as a full disk or a copy cut off leaves
    them): the next start puts the shipped libraries in place, keeps the damaged files
    among the replaced items, and shows its first page."""
    desk = s.login()
    with s.step("a first start installs the libraries; quit"):
        program = s.start(desk)
        s.wait_ready(desk)
        s.quit_and_check(desk, program)
        # A library is a resource file: its resources are in the fork, the "._" file beside it.
        libraries = [os.path.join(r, f) for r, _, fs in os.walk(desk.home) for f in fs if f == "._Style Library"]
        check(len(libraries) == 1, f"one style library is installed: {libraries}")
        library = libraries[0]
        check(whole_resource_fork(library), "the installed style library is whole")
    with s.step("the style and image libraries cut short: the next start shows its first page, with no alert"):
        images = os.path.join(os.path.dirname(library), "._Image Library")
        damaged = {}
        for path in (library, images):
            with open(path, "rb") as f:
                data = f.read()
            damaged[path] = data[:len(data) // 2]
            with open(path, "wb") as f:
                f.write(damaged[path])
            check(not whole_resource_fork(path), f"{path} is damaged")
        program = s.start(desk, name="lettrovane-damaged")
        doc = s.wait_ready(desk)
        s.shot(desk, "started-after-damage")
        check(not [w for w in desk.windows() if w.is_dialog], "no alert stands in the way")
        s.draw_rectangle(desk, doc)
        time.sleep(0.5)
        s.shot(desk, "drawn-after-damage")
    with s.step("the damaged files are kept among the replaced items, and the libraries in place are whole"):
        folder = os.path.dirname(library)
        for path in (library, images):
            kept = os.path.join(os.path.dirname(folder), os.path.basename(folder) + " (replaced items)",
                                os.path.basename(path))
            with open(kept, "rb") as f:
                check(f.read() == damaged[path], f"{kept} holds the damaged library as it was")
            check(whole_resource_fork(path), f"{path} in place is whole")
    with s.step("Quit, Don't Save: the style library is whole after the quit"):
        s.quit_without_saving(desk, program)
        check(whole_resource_fork(library), "the style library is whole after the quit")
    with s.step("the picture library alone cut short: the next start puts it back and keeps the damaged one"):
        pictures = os.path.join(os.path.dirname(library), "._Picture Library")
        with open(pictures, "rb") as f:
            data = f.read()
        with open(pictures, "wb") as f:
            f.write(data[:len(data) // 2])
        program = s.start(desk, name="lettrovane-pictures")
        s.wait_ready(desk)
        check(not [w for w in desk.windows() if w.is_dialog], "no alert stands in the way")
        check(whole_resource_fork(pictures), "the picture library in place is whole")
        kept = os.path.join(os.path.dirname(folder), os.path.basename(folder) + " (replaced items)", "._Picture Library")
        with open(kept, "rb") as f:
            check(f.read() == data[:len(data) // 2], f"{kept} holds the damaged library as it was")
        s.quit_and_check(desk, program)
        s.check_left_clean()
