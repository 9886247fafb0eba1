"""Scenarios of windows and documents: a document named on the command line opens alone,
a new document and a reverted one show their page as an opened one does, and with no
document open the palettes keep clear of the lone menu bar's window."""

import os
import shutil
import time

from harness import check, scenario, wait_until

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "scenarios", "shadows.zqdx")


@scenario("named-document")
def named_document(s):
    desk = s.login()
    carton = os.path.join(desk.home, "Carton.zqdx")
    shutil.copytree(FIXTURE, carton)
    with s.step("`lettrovane Carton.zqdx` opens the named document alone, no untitled one beside it"):
        program = s.start(desk, carton)
        doc = s.wait_ready(desk, settle=2.0)
        time.sleep(1.0)
        s.shot(desk, "named-document")
        names = [d.name for d in s.documents(desk)]
        print(f"    documents: {names}", flush=True)
        check(len(names) == 1 and names[0].startswith("Carton"), f"the documents shown are {names}")
        check(program.running(), "the program runs")
    with s.step("the named document is the only one: closed, the menu bar stands alone"):
        desk.key("ctrl+w")
        wait_until(lambda: not s.documents(desk), 8, "no document is left")
        s.quit_and_check(desk, program)
    with s.step("a named file that cannot be opened leaves an untitled document shown instead"):
        program = s.start(desk, os.path.join(desk.home, "Missing.zqdx"), name="lettrovane-missing")
        s.wait_ready(desk, settle=2.0)
        s.shot(desk, "missing-named")
        names = [d.name for d in s.documents(desk)]
        print(f"    documents: {names}", flush=True)
        check(len(names) == 1 and names[0].startswith("Untitled-1"), f"the documents shown are {names}")
        s.quit_and_check(desk, program)
