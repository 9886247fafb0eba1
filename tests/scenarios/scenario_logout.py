"""The desktop's logout through its session manager: a small manager of our own (the
lv_session_manager test helper, built beside the program) logs the program out as a
desktop's manager does, with and without leave to ask the user."""

import os
import queue
import subprocess
import threading
import time

from harness import Rect, StepFailed, check, scenario, wait_until


class SessionManager:
    """The helper as a child process: commands go to its input, its events come back as
    lines."""

    def __init__(self, s):
        helper = os.path.join(os.path.dirname(os.path.abspath(s.binary)), "tests", "lv_session_manager")
        check(os.access(helper, os.X_OK), f"the session manager helper is built: {helper}")
        self.process = subprocess.Popen([helper], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.heard = []
        threading.Thread(target=self._read, daemon=True).start()
        self.address = self.wait_for("address ").split(" ", 1)[1]

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def wait_for(self, prefix, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                line = self.lines.get(timeout=max(0.01, deadline - time.monotonic()))
            except queue.Empty:
                break
            self.heard.append(line)
            if line.startswith(prefix):
                return line
        raise StepFailed(f"the session manager did not hear {prefix!r} within {timeout} s (heard {self.heard})")

    def drain(self):
        """Takes in every line heard so far."""
        while True:
            try:
                self.heard.append(self.lines.get_nowait())
            except queue.Empty:
                return self.heard

    def stop(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            self.process.wait(5)


def recovered_packages(desk):
    folder = os.path.join(desk.home, ".local", "state", "lettrovane", "Recovered")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def start_registered(s, desk, manager, name):
    program = s.start(desk, name=name, env=desk.env(SESSION_MANAGER=manager.address))
    manager.wait_for("registered", 20)
    # The manager's first request of a new client, a checkpoint, is answered at once.
    check(manager.wait_for("save-done") == "save-done success=1 shutdown=0", "the checkpoint is answered")
    doc = s.wait_ready(desk)
    # The windowing library does not register a second client in the program's stead.
    check(manager.drain().count("registered") == 1, f"one client registered: {manager.heard}")
    return program, doc


@scenario("logout")
def logout(s):
    manager = SessionManager(s)
    try:
        desk = s.login()
        with s.step("the program registers with the desktop's session manager; a rectangle is drawn"):
            program, doc = start_registered(s, desk, manager, "lettrovane-logout")
            area = s.draw_rectangle(desk, doc)
            time.sleep(0.8)
            inner = Rect(area.x + 10, area.y + 10, area.width - 20, area.height - 20)
            check(s.inked_share(desk, s.shot(desk, "drawn", key=False), inner) > 0.9, "the rectangle is drawn")
        with s.step("logout: the program asks for the user and puts the Save question"):
            manager.send("logout any")
            manager.wait_for("interact")
            s.wait_dialog(desk)
            time.sleep(0.5)
            s.shot(desk, "logout-asks")
        with s.step("Cancel calls the logout off; the document stays open"):
            desk.key("Escape")
            check(manager.wait_for("interact-done") == "interact-done cancel=1", "the manager is asked to cancel")
            check(manager.wait_for("save-done") == "save-done success=1 shutdown=1", "the save is over")
            time.sleep(0.5)
            check(program.running() and s.documents(desk), "the program and its document are still there")
            check(s.inked_share(desk, s.shot(desk, "logout-cancelled"), inner) > 0.9, "the rectangle is still drawn")
        with s.step("logout again, Don't Save: the logout goes on, and the program ends at the manager's word"):
            manager.send("logout any")
            manager.wait_for("interact")
            s.wait_dialog(desk)
            time.sleep(0.5)
            desk.key("Tab", "space")
            check(manager.wait_for("interact-done") == "interact-done cancel=0", "the logout goes on")
            check(manager.wait_for("save-done") == "save-done success=1 shutdown=1", "the save is over")
            manager.send("die")
            manager.wait_for("closed")
            check(program.wait_exit(10) == 0, "the program ended with status 0")
            check(not recovered_packages(desk), "a document the user let go is not kept")
        with s.step("a logout that may not ask keeps the changed document for the next start"):
            manager.heard.clear()
            program, doc = start_registered(s, desk, manager, "lettrovane-unasked")
            s.draw_rectangle(desk, doc)
            time.sleep(0.8)
            manager.heard.clear()
            manager.send("logout none")
            check(manager.wait_for("save-done") == "save-done success=1 shutdown=1", "the save is answered at once")
            check("interact" not in manager.heard, "nobody was asked")
            check(not [w for w in desk.windows() if w.is_dialog], "no question is put")
            kept = recovered_packages(desk)
            check(len(kept) == 1 and kept[0].endswith(".zqdx"), f"one package was kept: {kept}")
            manager.send("die")
            check(program.wait_exit(10) == 0, "the program ended at the manager's word")
        with s.step("nothing is left behind"):
            s.check_left_clean()
    finally:
        manager.stop()
