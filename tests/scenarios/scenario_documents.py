"""Scenarios of a document package that other programs have been at: files put into it
by hand or by a tool, among them a gigabyte of sparse file, are neither copied when the
document is opened nor kept by its next Save; what the program wrote stays."""

import os
import time

from harness import check, scenario, wait_until
from scenario_files import save_through_dialog, start_document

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


@scenario("package-strays")
def package_strays(s):
    desk = s.login()
    with s.step("a rectangle drawn and saved as Carton"):
        program, doc = start_document(s, desk)
        s.draw_rectangle(desk, doc)
        time.sleep(0.5)
        package = save_through_dialog(s, desk, doc, "Carton", desk.home)
        wait_until(lambda: s.documents(desk) and s.documents(desk)[0].name.startswith("Carton"), 5,
                   "the window takes the document's name")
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
