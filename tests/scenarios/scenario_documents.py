"""Scenarios of a document package that other programs have been at: files put into it
by hand or by a tool, among them a gigabyte of sparse file, are neither copied when the
document is opened nor kept by its next Save; what the program wrote stays."""

import os
import shutil
import time

from harness import check, scenario, wait_until
from scenario_files import compare_screens, save_through_dialog, start_document
from scenario_print import ocr, text_of

# Folders and files that no Lettrovane package holds.
STRAYS = ["notes.txt", "Extras/photo.png", "contents/sub/photo.png", "QuickLook/Preview.png", "Template/stray.psd"]
PILE = 200
SPARSE_SIZE = 1 << 30


def allocated_bytes(folder):
    """The bytes the files under the folder take on the disk (a sparse file's holes take none)."""
    total = 0
    for root, _, files in os.walk(folder):
        for name in files:
            total += os.lstat(os.path.join(root, name)).st_blocks * 512
    return total


def items(folder):
    """Every file and folder under the folder, relative to it."""
    found = set()
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def working_copies(desk, name):
    """The folders of that name in the login's runtime folder, where the program keeps
    the working copies of its open documents."""
    copies = []
    for root, folders, _ in os.walk(desk.runtime):
        if name in folders:
            copies.append(os.path.join(root, name))
            folders.remove(name)
    return copies


def save_carton(s, desk):
    """A new document with a rectangle, saved as "Carton" in the home folder: answers the
    program, its window and the package."""
    program, doc = start_document(s, desk)
    s.draw_rectangle(desk, doc)
    time.sleep(0.5)
    package = save_through_dialog(s, desk, doc, "Carton", desk.home)
    wait_until(lambda: s.documents(desk) and s.documents(desk)[0].name.startswith("Carton"), 5,
               "the window takes the document's name")
    return program, doc, package


@scenario("package-strays")
def package_strays(s):
    desk = s.login()
    with s.step("a rectangle drawn and saved as Carton"):
        program, doc, package = save_carton(s, desk)
        s.quit_and_check(desk, program)
        saved = items(package)
        check("contents/ZQDoc.zqx" in saved and "QuickLook/Thumbnail.png" in saved, f"the package holds {sorted(saved)}")
    with s.step("another tool leaves a sparse gigabyte and a pile of files in the package"):
        with open(os.path.join(package, "contents", "huge.bin"), "wb") as f:
            f.truncate(SPARSE_SIZE)
        for i in range(PILE):
            with open(os.path.join(package, "contents", f"pile-{i}.dat"), "w") as f:
                f.write("x" * 100)
        for stray in STRAYS:
            os.makedirs(os.path.dirname(os.path.join(package, stray)), exist_ok=True)
            with open(os.path.join(package, stray), "w") as f:
                f.write("stray")
    with s.step("`lettrovane Carton.zqdx` opens the document at once, copying none of it"):
        started = time.monotonic()
        program = s.start(desk, package, name="lettrovane-strays")
        wait_until(lambda: [d for d in s.documents(desk) if d.name.startswith("Carton")], 20,
                   "the document's window opens")
        doc = s.wait_ready(desk)
        print(f"    opened in {time.monotonic() - started:.1f} s", flush=True)
        s.shot(desk, "opened")
        copies = working_copies(desk, "Carton.zqdx")
        check(len(copies) == 1, f"one working copy of the document: {copies}")
        copy = copies[0]
        check(items(copy) == saved, f"the working copy holds the saved items only: {sorted(items(copy) ^ saved)}")
        check(allocated_bytes(copy) < 8 << 20, f"the working copy takes {allocated_bytes(copy)} bytes")
    with s.step("another rectangle drawn over the first and Save: the package keeps what the program wrote"):
        s.draw_rectangle(desk, doc)
        time.sleep(0.5)
        contents = os.path.join(package, "contents", "ZQDoc.zqx")
        before = os.stat(contents).st_mtime_ns
        desk.key("ctrl+s")
        wait_until(lambda: os.path.exists(contents) and os.stat(contents).st_mtime_ns != before, 10,
                   "the package is saved")
        time.sleep(0.5)
        s.shot(desk, "saved")
        after = items(package)
        check(after == saved, f"the saved package holds what the program wrote: {sorted(after ^ saved)}")
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()


def damage(path, how):
    """Damages the file as a broken copy or a hostile sender might: cut short, or its
    middle overwritten with noise."""
    with open(path, "rb") as f:
        data = f.read()
    if how == "cut short":
        data = data[:len(data) * 3 // 5]
    else:
        noise = bytes((i * 151 + 17) & 0xFF for i in range(len(data) // 3))
        start = len(data) // 3
        data = data[:start] + noise + data[start + len(noise):]
    with open(path, "wb") as f:
        f.write(data)
    return data


def alert_words(s, desk, shot, timeout=10):
    """The words of the program's alert, once it is shown, as tesseract reads them."""
    alert = wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.name == "Lettrovane"], timeout,
                       "an alert is shown")[0]
    time.sleep(0.6)
    return text_of(ocr(desk, s.shot(desk, shot), alert.client, scale=2))


def open_through_dialog(s, desk, name, shot):
    """File > Open of the home folder's item `name`: the words of the alert that follows."""
    desk.key("ctrl+o")
    s.wait_dialog(desk)
    time.sleep(0.6)
    desk.run("xdotool", "type", "--delay", "40", name)
    desk.key("Return")
    return alert_words(s, desk, shot)


@scenario("damaged-document")
def damaged_document(s):
    """A document damaged on the disk, opened from the File menu and from the command
    line: the program says it cannot read it, keeps the document it shows and the
    damaged file as they were, and goes on."""
    desk = s.login()
    with s.step("a rectangle drawn and saved as Carton"):
        program, doc, package = save_carton(s, desk)
        time.sleep(0.8)
        before = s.shot(desk, "saved")
    broken = []
    for number, how in enumerate(("cut short", "overwritten with noise")):
        name = f"Broken{number}.zqdx"
        with s.step(f"File > Open of a copy whose contents are {how}: an alert says it cannot be read"):
            copy = os.path.join(desk.home, name)
            shutil.copytree(package, copy)
            contents = os.path.join(copy, "contents", "ZQDoc.zqx")
            broken.append((contents, damage(contents, how)))
            words = open_through_dialog(s, desk, name, f"broken-{number}-refused")
            check("could not be read" in words and "damaged" in words, f"the alert says why: {words!r}")
        with s.step("OK: the window still shows Carton as it was, and the damaged file is untouched"):
            desk.key("Return")
            wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the alert closes")
            time.sleep(0.8)
            check(program.running(), "the program still runs")
            names = [d.name for d in s.documents(desk)]
            check(len(names) == 1 and names[0].startswith("Carton"), f"the one document window is Carton's: {names}")
            doc = s.documents(desk)[0]
            compare_screens(s, desk, before, s.shot(desk, f"broken-{number}-after"), doc, f"broken-{number}")
            with open(contents, "rb") as f:
                check(f.read() == broken[-1][1], "the damaged file is as it was")
            check(not working_copies(desk, name), "no working copy of the damaged document is kept")
    with s.step("File > Open of a package folder without its contents: the same alert, not nothing"):
        os.makedirs(os.path.join(desk.home, "Hollow.zqdx"))
        words = open_through_dialog(s, desk, "Hollow.zqdx", "hollow-refused")
        check("could not be read" in words, f"the alert says why: {words!r}")
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the alert closes, and no other follows")
        time.sleep(1.0)
        check(not [w for w in desk.windows() if w.is_dialog], "one alert only")
        names = [d.name for d in s.documents(desk)]
        check(len(names) == 1 and names[0].startswith("Carton"), f"the one document window is Carton's: {names}")
    with s.step("Quit, then `lettrovane Broken0.zqdx`: the alert, then an untitled document to work in"):
        s.quit_and_check(desk, program)
        program = s.start(desk, os.path.join(desk.home, "Broken0.zqdx"), name="lettrovane-broken")
        words = alert_words(s, desk, "command-line-refused", timeout=20)
        check("could not be read" in words, f"the alert says why: {words!r}")
        desk.key("Return")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 5, "the alert closes")
        doc = s.wait_ready(desk)
        s.shot(desk, "command-line-after")
        check(doc.name.startswith("Untitled"), f"the window is an untitled document: {doc.name}")
        s.draw_rectangle(desk, doc)
        time.sleep(0.5)
        check(s.inked_share(desk, s.shot(desk, "command-line-drawn"), doc.client) > 0.01, "the new document takes a rectangle")
        for contents, data in broken:
            with open(contents, "rb") as f:
                check(f.read() == data, f"{contents} is as it was")
    with s.step("Quit, Don't Save: nothing is left behind"):
        s.quit_without_saving(desk, program)
        s.check_left_clean(expected=[f"/Broken{n}.zqdx could not be opened" for n in range(len(broken))]
                           + ["/Hollow.zqdx could not be opened"])
