"""Scenario of a picture dragged from another program (a file manager's drag, the
lv_drag_source helper) onto the visualizer's view, where it becomes backdrop A, and of a
composition of the user's dragged there too, which is refused."""

import os
import subprocess
import time

from harness import Rect, check, scenario, wait_until
from scenario_styling import window_named
from scenario_visualizer import VISUALIZER_BUTTON, view_pixels


def drag_file(s, desk, path, target):
    """Drags the file from the helper's window to the screen point `target` and lets it go."""
    helper = os.path.join(os.path.dirname(os.path.abspath(s.binary)), "tests", "lv_drag_source")
    source = subprocess.Popen([helper, path], env=desk.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = window_named(desk, "lv-drag-source").client
        time.sleep(0.5)
        x0, y0 = window.x + 40, window.y + 30
        desk.run("xdotool", "mousemove", "--sync", str(x0), str(y0), "mousedown", "1")
        for i in range(1, 13):
            desk.run("xdotool", "mousemove", str(x0 + (target[0] - x0) * i // 12), str(y0 + (target[1] - y0) * i // 12))
            time.sleep(0.08)
        time.sleep(0.4)
        desk.run("xdotool", "mouseup", "1")
        source.wait(timeout=10)
    finally:
        if source.poll() is None:
            source.kill()
            source.wait()
    time.sleep(1.5)


def green(desk, shot, area):
    return sum(1 for p in view_pixels(desk, shot, area) if p[1] > p[0] + 60 and p[1] > p[2] + 60)


@scenario("visualizer-drop")
def visualizer_drop(s):
    desk = s.login()
    with s.step("the visualizer shows a new document's box"):
        s.start(desk)
        s.wait_ready(desk)
        bar = s.toolbar(desk)
        desk.click(bar.client.x + VISUALIZER_BUTTON[0], bar.client.y + VISUALIZER_BUTTON[1])
        window = window_named(desk, "Visualizer")
        time.sleep(2.0)
        view = Rect(window.client.x, window.client.y, 640, 480)
        corner = Rect(view.x, view.y, 120, 80)
        before = s.shot(desk, "before-drop")
    with s.step("a picture dragged onto the view becomes backdrop A"):
        dropped = os.path.join(desk.home, "Dropped.png")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=0x20C040:size=320x240",
                        "-frames:v", "1", dropped], check=True)
        drag_file(s, desk, dropped, (view.x + 60, view.y + 60))
        after = s.shot(desk, "dropped-backdrop")
        count = green(desk, after, corner)
        print(f"    drop: {count} green pixels in the corner (before {green(desk, before, corner)})", flush=True)
        check(count > 3000, "the dropped picture is not the backdrop")
    with s.step("a composition of the user's dragged onto the view is refused"):
        mine = os.path.join(desk.home, "Mine.qtz")
        with open(mine, "w") as f:
            f.write("<plist><dict><key>Effect</key><string>Clouds</string></dict></plist>")
        drag_file(s, desk, mine, (view.x + 60, view.y + 60))
        refused = s.shot(desk, "composition-refused", key=False)
        check(green(desk, refused, corner) > 3000, "a composition of the user's replaced the backdrop")
