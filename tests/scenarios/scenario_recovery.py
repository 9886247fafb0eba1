"""Scenarios of the end of a session: the desktop stops the program with work unsaved,
and the next start gives the work back."""

import os
import signal
import time

from harness import Rect, check, scenario, wait_until


@scenario("session-end")
def session_end(s):
    desk = s.login()
    program = s.start(desk, name="lettrovane-ending")
    recovered = os.path.join(desk.home, ".local", "state", "lettrovane", "Recovered")
    with s.step("a rectangle drawn and not saved"):
        doc = s.wait_ready(desk)
        area = s.draw_rectangle(desk, doc)
        time.sleep(0.8)
        inner = Rect(area.x + 10, area.y + 10, area.width - 20, area.height - 20)
        check(s.inked_share(desk, s.shot(desk, "before-session-end"), inner) > 0.9, "the rectangle is drawn")
    with s.step("SIGTERM (the session ends): the program keeps the document and ends at once"):
        program.process.send_signal(signal.SIGTERM)
        status = program.wait_exit(10)
        check(status == 0, f"the program ended with status {status}")
        kept = sorted(os.listdir(recovered)) if os.path.isdir(recovered) else []
        check(len(kept) == 1 and kept[0].endswith(".zqdx"), f"one package was kept in {recovered}: {kept}")
        check(os.path.isfile(os.path.join(recovered, kept[0], "contents", "ZQDoc.zqx")), "the package has its contents")
    second = s.start(desk, name="lettrovane-after")
    with s.step("the next start offers the kept document"):
        s.wait_document(desk, timeout=20)
        # The splash is a dialog too: the question is the one left once it has gone.
        dialog = wait_until(lambda: [w for w in desk.windows() if w.is_dialog and w.frame.width < 500], 20,
                            "the recovery question is asked")[0]
        time.sleep(0.5)
        s.shot(desk, "recovery-offered")
        s.check_on_top(desk, dialog)
    with s.step("Open: the document comes back with its rectangle, changed and without a file"):
        desk.key("Return")
        wait_until(lambda: len(s.documents(desk)) >= 2, 10, "the kept document opens in a window of its own")
        time.sleep(1.0)
        doc = [d for d in s.documents(desk) if "Untitled" in d.name or ".zqdx" not in d.name][-1]
        shot = s.shot(desk, "recovered")
        check(s.inked_share(desk, shot, inner) > 0.9, "the recovered document shows the rectangle where it was")
        check(not os.listdir(recovered), "the opened document left the recovery folder")
    with s.step("quitting asks about the recovered changes; Don't Save ends the program"):
        desk.key("ctrl+q")
        s.wait_dialog(desk)
        desk.key("Tab", "space")
        deadline = time.monotonic() + 15
        while second.running() and time.monotonic() < deadline:
            if [w for w in desk.windows() if w.is_dialog]:
                desk.key("Tab", "space")
            time.sleep(0.5)
        check(second.wait_exit(5) == 0, "the program ended")
    with s.step("nothing is left behind"):
        s.check_left_clean()


@scenario("session-end-during-question")
def session_end_during_question(s):
    """The session ends while the program asks a question no one will answer: the question
    goes as its Cancel would, and the program keeps the work and ends at once, instead of
    waiting until the desktop kills it and the work is lost."""
    desk = s.login()
    program = s.start(desk, name="lettrovane-asking")
    recovered = os.path.join(desk.home, ".local", "state", "lettrovane", "Recovered")
    with s.step("a rectangle drawn and not saved; Quit asks whether to save it"):
        doc = s.wait_ready(desk)
        s.draw_rectangle(desk, doc)
        time.sleep(0.8)
        desk.key("ctrl+q")
        s.wait_dialog(desk)
        time.sleep(0.5)
        s.shot(desk, "save-question")
    with s.step("SIGTERM while the question is asked: the program keeps the document and ends within a second"):
        started = time.monotonic()
        program.process.send_signal(signal.SIGTERM)
        status = program.wait_exit(10)
        took = time.monotonic() - started
        check(status == 0, f"the program ended with status {status}")
        check(took < 2, f"the program ended {took:.1f} s after the signal")
        kept = sorted(os.listdir(recovered)) if os.path.isdir(recovered) else []
        check(len(kept) == 1 and kept[0].endswith(".zqdx"), f"one package was kept in {recovered}: {kept}")
    with s.step("nothing is left behind"):
        s.check_left_clean()
