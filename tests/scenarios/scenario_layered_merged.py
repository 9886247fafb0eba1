"""The merged image of a layered copy, as a reader that draws the file flat shows it: the
poster's soft drop shadows at 60 % lie on white in the stored colours (not at their full
grey), and ImageMagick, which takes the white out under the merged image's transparency,
reads them back at 60 % in their own grey."""

import os
import shutil
import subprocess

from harness import check, scenario, wait_until
from scenario_layers import FIXTURE, GREY, median, save_photoshop_copy


def merged_pixels(path, *options):
    """Image 0 of the file (the merged image) as ImageMagick reads it: width, height, bytes."""
    size = subprocess.run(["identify", "-format", "%w %h", f"{path}[0]"], check=True, capture_output=True,
                          text=True, timeout=60).stdout.split()
    raw = subprocess.run(["convert", *options, f"{path}[0]", "-depth", "8", "rgba:-"], check=True,
                         capture_output=True, timeout=60).stdout
    return int(size[0]), int(size[1]), raw


@scenario("layered-merged")
def layered_merged(s):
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
        psd = save_photoshop_copy(s, desk, doc, home, "Merged.psd")
        wait_until(lambda: not [w for w in desk.windows() if w.is_dialog], 20, "the copy's dialog closes")
    with s.step("the merged image's colours, read alone, show the 60 % shadows on white"):
        width, height, stored = merged_pixels(psd, "-define", "psd:alpha-unblend=false")
        _, _, unblended = merged_pixels(psd)
        check(len(stored) == width * height * 4 == len(unblended), f"the merged image reads ({width} x {height})")
        # ImageMagick's picture of the colours alone, on a sheet to look at.
        subprocess.run(["convert", "-define", "psd:alpha-unblend=false", f"{psd}[0]", "-alpha", "off",
                        os.path.join(s.output, "merged-colours-alone.png")], check=True, timeout=60)
        shadow = [i for i in range(0, len(unblended), 4) if abs(unblended[i + 3] - 153) <= 6]
        check(len(shadow) > 200, f"the shadows are see-through at 60 % ({len(shadow)} pixels near alpha 153)")
        on_white = [median([stored[i + k] for i in shadow]) for k in range(3)]
        expected = round(0.6 * GREY + 0.4 * 255)
        print(f"    shadow colours as stored {on_white}, expected about {expected}", flush=True)
        check(all(abs(v - expected) <= 10 for v in on_white),
              f"the stored shadow colour {on_white} is its grey on white ({expected}), not its full grey {GREY}")
    with s.step("ImageMagick takes the white out: the shadows come back in their own grey"):
        grey = [median([unblended[i + k] for i in shadow]) for k in range(3)]
        check(all(abs(v - GREY) <= 10 for v in grey), f"the merged shadow's colour {grey} is its grey {GREY}")
    with s.step("Quit: the copy changed nothing in the document"):
        s.quit_and_check(desk, program)
    with s.step("nothing is left behind"):
        s.check_left_clean()
