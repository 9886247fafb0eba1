"""Scenario of the bundled packaging models, as a developer sees them before the visualizer
shows them: `lettrovane --render-model ENTRY OUT.png` draws each list entry lit through
OpenGL (EGL, no window) and saves it; `--render-model NAME` does the same for the
visualizer's own models (the teapot, the Klein bottle, the torus, the page, box and bag
folded from a sample template, and a bottle turned from a contour) with a test label. Every model stands in the middle of its picture,
its faces lit apart, on the plain backdrop; a damaged model file is refused with a
message and no picture."""

import os
import subprocess

from desktop import Desktop
from harness import check, scenario
from scenario_files import image_size, ink_box, rgb_rows

BACKDROP = (41, 46, 56)
VISUALIZER_MODELS = ["teapot", "klein", "torus", "page", "box", "bag", "contour"]
NAMES = ["can", "bag", "billboard", "football", "carton", "sauce bottle", "pepper sauce", "tube", "mug",
         "wine glass", "goblet"]


def is_backdrop(p):
    return all(abs(a - b) <= 3 for a, b in zip(p, BACKDROP))


def render(s, what, png):
    # A login's folders with no display: the OpenGL library keeps its shaders in the
    # login's cache folder, and nothing of the program reaches the tester's home.
    env = Desktop(os.path.join(s.scratch, "render")).env(DISPLAY=None)
    return subprocess.run([s.binary, "--render-model", str(what), png], capture_output=True, text=True, timeout=120,
                          env=env)


@scenario("packaging-models")
def packaging_models(s):
    for entry, name in enumerate(NAMES):
        with s.step(f"model {entry} ({name}) is drawn lit in the middle of its picture"):
            png = os.path.join(s.output, f"model-{entry:02d}.png")
            done = render(s, entry, png)
            check(done.returncode == 0, f"--render-model {entry} failed: {done.stderr.strip()}")
            check(image_size(png) == (640, 480), f"the picture is not 640 x 480: {image_size(png)}")
            rows = rgb_rows(png, 640, 480)
            box = ink_box(rows, ink=lambda p: not is_backdrop(p))
            check(box is not None, "nothing but the backdrop is drawn")
            centre = (box.x + box.width / 2, box.y + box.height / 2)
            shades = {sum(p) // 24 for row in rows for p in row if not is_backdrop(p)}
            print(f"    model {entry}: drawn in {box}, centre {centre}, {len(shades)} shades", flush=True)
            check(abs(centre[0] - 320) < 80 and abs(centre[1] - 240) < 80, f"the model is off centre: {box}")
            check(box.width > 60 and box.height > 60, f"the model is too small to see: {box}")
            check(box.width < 640 and box.height < 480, f"the model fills the whole picture: {box}")
            check(len(shades) >= 3, "the model is drawn flat: its faces are not lit apart")
            s.key_shots.append((png, f"{s.name}: {entry} {name}"))
    for name in VISUALIZER_MODELS:
        with s.step(f"the visualizer's {name} model is drawn lit and labelled in the middle of its picture"):
            png = os.path.join(s.output, f"visualizer-{name}.png")
            done = render(s, name, png)
            check(done.returncode == 0, f"--render-model {name} failed: {done.stderr.strip()}")
            rows = rgb_rows(png, 640, 480)
            box = ink_box(rows, ink=lambda p: not is_backdrop(p))
            check(box is not None, "nothing but the backdrop is drawn")
            centre = (box.x + box.width / 2, box.y + box.height / 2)
            print(f"    {name}: drawn in {box}, centre {centre}", flush=True)
            check(abs(centre[0] - 320) < 90 and abs(centre[1] - 240) < 90, f"the model is off centre: {box}")
            check(box.width > 80 and box.height > 80, f"the model is too small to see: {box}")
            check(box.x > 0 and box.y > 0 and box.x + box.width < 640 and box.y + box.height < 480,
                  f"the model runs off the picture: {box}")
            # The test label is a checker whose red grows along s and green along t: a
            # model that carries it shows both light and dark squares of several hues.
            drawn = [p for row in rows for p in row if not is_backdrop(p)]
            shades = {sum(p) // 24 for p in drawn}
            reddish = sum(1 for p in drawn if p[0] > p[1] + 8)
            greenish = sum(1 for p in drawn if p[1] > p[0] + 8)
            check(len(shades) >= 6, f"the model is drawn flat: {len(shades)} shades")
            check(reddish > 50 and greenish > 50, f"the label is not laid over the model ({reddish} red, {greenish} green)")
            s.key_shots.append((png, f"{s.name}: {name}"))
    with s.step("an unknown model name is refused with a message"):
        png = os.path.join(s.output, "unknown.png")
        done = render(s, "kettle", png)
        check(done.returncode == 1, f"an unknown name was not refused (exit {done.returncode})")
        check(not os.path.exists(png), "a picture was written for an unknown model")
    with s.step("a damaged model file is refused with a message, and no picture is written"):
        bad = os.path.join(s.scratch, "damaged.3ds")
        with open(bad, "wb") as f:
            f.write(b"MM\x00\x10\x00\x00" + b"\x3d\x3d\x05\x00\x00\x00" + b"\x00" * 4)
        png = os.path.join(s.output, "damaged.png")
        done = render(s, bad, png)
        check(done.returncode == 1, f"the damaged file was not refused (exit {done.returncode})")
        check("Error reading file" in done.stderr, f"no reader's message: {done.stderr!r}")
        check(not os.path.exists(png), "a picture was written for a damaged file")
