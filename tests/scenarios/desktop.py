"""The desktop a scenario runs the built program on, and the hands and eyes that use it.

A scenario sees the program only from outside, as a user does: an X server (Xvfb) with a
real window manager (openbox), a fresh home and XDG folders, its own runtime folder, the
program's windows as the window manager lists them, X input events sent through XTest
(xdotool), screenshots (ImageMagick) and the files the program writes.

A failing step raises StepFailed; the runner then keeps the screenshot and the program's
output beside the scenario's other files.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
from contextlib import contextmanager


class StepFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise StepFailed(message)


def wait_until(predicate, timeout, what, interval=0.1):
    """The first true answer of predicate within timeout seconds; a failed step otherwise."""
    deadline = time.monotonic() + timeout
    while True:
        answer = predicate()
        if answer:
            return answer
        if time.monotonic() >= deadline:
            raise StepFailed(f"not within {timeout:g} s: {what}")
        time.sleep(interval)


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    def intersects(self, other):
        return self.x < other.right and other.x < self.right and self.y < other.bottom and other.y < self.bottom

    def center(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"


class Window:
    """A top-level window as the window manager lists it."""

    def __init__(self, wid, name, types, client, frame, states):
        self.wid, self.name, self.types, self.client, self.frame, self.states = wid, name, types, client, frame, states

    @property
    def is_document(self):
        return "_NET_WM_WINDOW_TYPE_NORMAL" in self.types[:1] and " @ " in self.name

    @property
    def is_floating(self):
        return "_NET_WM_WINDOW_TYPE_UTILITY" in self.types

    @property
    def is_dialog(self):
        return "_NET_WM_WINDOW_TYPE_DIALOG" in self.types

    def __repr__(self):
        return f"<{self.wid} {self.name!r} {self.types[:1]} frame {self.frame}>"


class Desktop:
    """One desktop login: an X display with a window manager, and a user's folders."""

    def __init__(self, root, width=1280, height=800):
        self.root = root
        self.width, self.height = width, height
        self.home = os.path.join(root, "home")
        self.runtime = os.path.join(root, "run")
        os.makedirs(self.home, exist_ok=True)
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        self.display = None
        self._server = None
        self._wm = None

    def start(self):
        read_end, write_end = os.pipe()
        self._server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.width}x{self.height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.root, "xvfb.log"), "w"))
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise StepFailed("Xvfb did not start")
                number += chunk
        self.display = ":" + number.decode().strip()
        self._wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(), stdout=subprocess.DEVNULL,
                                    stderr=open(os.path.join(self.root, "openbox.log"), "w"))
        wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"), 10,
                   "the window manager runs")
        return self

    def stop(self):
        for process in (self._wm, self._server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def env(self, **extra):
        """The environment of a fresh login: only what a session would set."""
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "USER": os.environ.get("USER", "root"),
            "LANG": "C.UTF-8",
            "DISPLAY": self.display,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local", "state"),
        }
        for key, value in extra.items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value
        return env

    # ---- the eyes ---------------------------------------------------------------------

    def run(self, *args, check_status=True):
        result = subprocess.run(list(args), env=self.env(), capture_output=True, text=True, timeout=30)
        if check_status and result.returncode != 0:
            raise StepFailed(f"{' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def xprop_root(self, *names):
        return self.run("xprop", "-root", *names, check_status=False)

    def active_window(self):
        found = re.search(r"0x[0-9a-f]+", self.xprop_root("_NET_ACTIVE_WINDOW"))
        return int(found.group(0), 16) if found else None

    def windows(self):
        """The managed top-level windows, bottom to top."""
        stacking = self.xprop_root("_NET_CLIENT_LIST_STACKING")
        ids = re.findall(r"0x[0-9a-f]+", stacking)
        found = []
        for wid in ids:
            props = self.run("xprop", "-id", wid, "_NET_WM_NAME", "_NET_WM_WINDOW_TYPE", "_NET_FRAME_EXTENTS",
                             "_NET_WM_STATE", check_status=False)
            info = self.run("xwininfo", "-id", wid, check_status=False)
            if "Map State: IsViewable" not in info:
                continue
            name = re.search(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', props)
            types = re.search(r"_NET_WM_WINDOW_TYPE\(ATOM\) = (.*)", props)
            states = re.search(r"_NET_WM_STATE\(ATOM\) = (.*)", props)
            extents = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = (\d+), (\d+), (\d+), (\d+)", props)
            x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
            y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
            w = int(re.search(r"Width:\s+(\d+)", info).group(1))
            h = int(re.search(r"Height:\s+(\d+)", info).group(1))
            left, right, top, bottom = (int(v) for v in extents.groups()) if extents else (0, 0, 0, 0)
            client = Rect(x, y, w, h)
            frame = Rect(x - left, y - top, w + left + right, h + top + bottom)
            found.append(Window(wid, name.group(1) if name else "",
                                [t.strip() for t in types.group(1).split(",")] if types else [],
                                client, frame, states.group(1) if states else ""))
        return found

    def popups(self):
        """Mapped override-redirect windows (open menus), as (wid, Rect)."""
        tree = self.run("xwininfo", "-root", "-children", check_status=False)
        found = []
        for wid in re.findall(r"^\s+(0x[0-9a-f]+)", tree, re.M):
            info = self.run("xwininfo", "-id", wid, check_status=False)
            if "Map State: IsViewable" not in info or "Override Redirect State: yes" not in info:
                continue
            w = int(re.search(r"Width:\s+(\d+)", info).group(1))
            h = int(re.search(r"Height:\s+(\d+)", info).group(1))
            x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
            y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
            if w > 1 and h > 1:
                found.append((wid, Rect(x, y, w, h)))
        return found

    def screenshot(self, path):
        self.run("import", "-window", "root", path)
        return path

    def pixels(self, path, rect):
        """The rectangle's pixels of a screenshot as rows of (r, g, b)."""
        raw = subprocess.run(["convert", path, "-crop", f"{rect.width}x{rect.height}+{rect.x}+{rect.y}", "+repage",
                              "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        rows = []
        for row in range(rect.height):
            line = raw[row * rect.width * 3:(row + 1) * rect.width * 3]
            rows.append([tuple(line[i:i + 3]) for i in range(0, len(line), 3)])
        return rows

    # ---- the hands --------------------------------------------------------------------

    def click(self, x, y, button=1):
        self.run("xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button))

    def drag(self, start, end, steps=8):
        # A hand's pace: the press is taken before the first move, the last move before
        # the release.
        args = ["xdotool", "mousemove", "--sync", str(start[0]), str(start[1]), "mousedown", "1", "sleep", "0.2"]
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            args += ["mousemove", str(x), str(y), "sleep", "0.06"]
        args += ["sleep", "0.2", "mouseup", "1"]
        self.run(*args)

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "60", *keys)


class Program:
    """The built program started in a desktop as its user starts it."""

    def __init__(self, desktop, binary, output_dir, name="lettrovane", args=(), env=None):
        self.desktop = desktop
        self.binary = binary
        self.stdout_path = os.path.join(output_dir, f"{name}.stdout")
        self.stderr_path = os.path.join(output_dir, f"{name}.stderr")
        self.process = subprocess.Popen([binary, *args], env=env or desktop.env(), cwd=desktop.home,
                                        stdout=open(self.stdout_path, "w"), stderr=open(self.stderr_path, "w"),
                                        start_new_session=True)

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def cpu_seconds(self):
        with open(f"/proc/{self.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        return (int(fields[11]) + int(fields[12])) / ticks

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"the program did not end within {timeout} s")

    def left_behind(self):
        """Processes of the program's session still alive (the program's children)."""
        alive = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[3]) == self.pid and fields[0] != "Z":
                alive.append(int(entry))
        return alive

    def kill(self):
        if self.running():
            os.killpg(self.pid, signal.SIGKILL)
            self.process.wait()

    def stderr(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read()


@contextmanager
def scratch_folder(prefix):
    path = tempfile.mkdtemp(prefix=prefix)
    try:
        yield path
    finally:
        shutil.rmtree(path, ignore_errors=True)
