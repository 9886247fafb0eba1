"""A layered copy of a poster with see-through parts: the File menu's "Save a Photoshop
Copy..." writes a file whose layers ImageMagick reads with straight colours, a soft drop
shadow at 60 % keeping its own grey (not darkened by its alpha) and the word's letters
their red to their anti-aliased edges."""

import os
import shutil
import subprocess
import time

from harness import check, scenario, wait_until
from scenario_files import FILE_ITEMS, answer_file_dialog_in_home, choose_file_item, keep, wait_file

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "scenarios", "shadows.zqdx")
# The File menu's row of the layered copy, above "Save as PDF...".
FILE_ITEMS.setdefault("Save a Photoshop Copy...", 15)
# The poster's shadows are grey, 0x50 in each channel.
GREY = 0x50


def save_photoshop_copy(s, desk, doc, home, name, shot=None):
    """File > Save a Photoshop Copy... of `doc` as `name` in the home folder, the dialog's
    settings as they stand (its screenshot as `shot` when given): the file's path, once
    written."""
    wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 20, "no dialog is left open")
    choose_file_item(s, desk, doc, "Save a Photoshop Copy...")
    wait_until(lambda: [w for w in desk.windows() if w.is_dialog], 10, "the copy's dialog asks")
    if shot:
        time.sleep(0.6)
        s.shot(desk, shot)
    answer_file_dialog_in_home(s, desk, name)
    return keep(s, wait_file(os.path.join(home, name), 60))


def layers_of(path):
    """Each layer of the file as ImageMagick reads it: (label, width, height, RGBA bytes)."""
    text = subprocess.run(["identify", "-format", "%w %h %l\n", path], check=True, capture_output=True,
                          text=True, timeout=60).stdout.splitlines()
    out = []
    # Image 0 is the merged image; the layers follow, bottom first.
    for index, line in enumerate(text[1:], start=1):
        width, height, label = line.split(" ", 2)
        raw = subprocess.run(["convert", f"{path}[{index}]", "-depth", "8", "rgba:-"], check=True,
                             capture_output=True, timeout=60).stdout
        out.append((label.strip(), int(width), int(height), raw))
    return out


def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else None


def see_through(raw, low=40, high=215):
    """The straight colours of the layer's see-through pixels, as three channel lists."""
    channels = ([], [], [])
    for i in range(0, len(raw) - 3, 4):
        if low <= raw[i + 3] <= high:
            for k in range(3):
                channels[k].append(raw[i + k])
    return channels


def opaque(raw):
    return see_through(raw, 250, 255)


@scenario("layers")
def layers(s):
    desk = s.login()
    home = desk.home
    with s.step("the poster with a soft drop shadow at 60 % opens"):
        package = os.path.join(home, "Shadows.zqdx")
        shutil.copytree(FIXTURE, package)
        program = s.start(desk, package)
        wait_until(lambda: [d for d in s.documents(desk) if d.name.startswith("Shadows")], 20,
                   "the poster's window opens")
        s.wait_ready(desk)
        doc = [d for d in s.documents(desk) if d.name.startswith("Shadows")][0]
        s.shot(desk, "poster")
    with s.step("File > Save a Photoshop Copy... writes the layered copy"):
        psd = save_photoshop_copy(s, desk, doc, home, "Layers.psd", shot="copy-dialog")
        found = layers_of(psd)
        for label, width, height, raw in found:
            print(f"    layer {label!r}: {width} x {height}, see-through median "
                  f"{[median(c) for c in see_through(raw)]}, opaque median {[median(c) for c in opaque(raw)]}",
                  flush=True)
        check(len(found) >= 3, f"the copy has the words' layers and their shadows' ({len(found)} layers)")
    with s.step("the shadow layers hold the shadows' own grey, straight, at their see-through alpha"):
        shadows = [(label, raw) for label, _, _, raw in found if "shadow" in label.lower()]
        check(shadows, f"a shadow layer is among {[f[0] for f in found]}")
        for label, raw in shadows:
            channels = see_through(raw)
            check(len(channels[0]) > 200, f"{label}: the shadow is see-through ({len(channels[0])} pixels)")
            grey = [median(c) for c in channels]
            check(all(abs(v - GREY) <= 10 for v in grey),
                  f"{label}: the see-through shadow's colour {grey} is its grey {GREY}, not darkened by its alpha")
        # The drop shadow at 60 %: most of its see-through pixels are near 60 % alpha.
        alphas = [raw[i + 3] for _, raw in shadows for i in range(0, len(raw) - 3, 4) if raw[i + 3]]
        near = sum(1 for a in alphas if abs(a - 153) <= 8)
        check(near > 200, f"the drop shadow is at 60 % ({near} pixels near alpha 153)")
    with s.step("a word's layer keeps its colour to its anti-aliased edge"):
        words = [(label, raw) for label, _, _, raw in found if "shadow" not in label.lower()]
        for label, raw in words:
            edge, solid = see_through(raw), opaque(raw)
            if len(edge[0]) < 100 or len(solid[0]) < 100:
                continue
            e, o = [median(c) for c in edge], [median(c) for c in solid]
            check(all(abs(a - b) <= 30 for a, b in zip(e, o)),
                  f"{label}: the edge's colour {e} is the word's own {o}, not darkened by its alpha")
    with s.step("Quit: the copy changed nothing in the document"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
