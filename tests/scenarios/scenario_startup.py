"""What start-up loads: the libraries of movies, printing, sounds, network reads, TIFF
files, photo libraries and colour management are opened when first used, so the program
shows its first page without mapping them; the first print opens the printing library
then."""

import os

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
