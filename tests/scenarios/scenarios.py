#!/usr/bin/env python3
"""Scenarios: a designer's tasks done with the built program, driven from outside.

    scenarios.py --program build/lettrovane --output build/scenario-output NAME...
    scenarios.py --list

Each scenario is a short script of steps; a step that fails keeps the screen
(`failed-step.png`) and the program's standard output and error beside it, in the
scenario's output folder. The key screenshots of a run are listed in `key-shots.txt` for
the contact sheet (contact_sheet.py).
"""

import argparse
import glob
import importlib
import os
import shutil
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from desktop import StepFailed, scratch_folder  # noqa: E402
from harness import SCENARIOS, Session  # noqa: E402

# Every scenario file registers its scenarios as it loads.
for _path in sorted(glob.glob(os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenario_*.py"))):
    importlib.import_module(os.path.splitext(os.path.basename(_path))[0])

# ---- the runner -------------------------------------------------------------------------


def run(name, binary, output_root):
    output = os.path.join(output_root, name)
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    print(f"scenario {name}", flush=True)
    with scratch_folder(f"lv-scenario-{name}-") as scratch:
        session = Session(name, binary, output, scratch)
        ok = False
        try:
            SCENARIOS[name](session)
            ok = True
        except StepFailed:
            pass
        except Exception:
            session.fail(session.current_step or "set-up", traceback.format_exc())
        finally:
            session.close()
        with open(os.path.join(output, "key-shots.txt"), "w") as f:
            for path, label in session.key_shots:
                f.write(f"{path}\t{label}\n")
            if not ok and os.path.exists(os.path.join(output, "failed-step.png")):
                f.write(f"{os.path.join(output, 'failed-step.png')}\t{name}: FAILED {session.current_step}\n")
    print(f"scenario {name}: {'passed' if ok else 'FAILED'}", flush=True)
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", help="the built lettrovane")
    parser.add_argument("--output", help="folder for screenshots and the program's output")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    if args.list:
        print("\n".join(SCENARIOS))
        return 0
    names = args.names or list(SCENARIOS)
    unknown = [n for n in names if n not in SCENARIOS]
    if unknown or not args.program or not args.output:
        parser.error(f"unknown scenario {unknown}" if unknown else "--program and --output are needed")
    results = [run(n, os.path.abspath(args.program), os.path.abspath(args.output)) for n in names]
    passed = sum(results)
    print(f"{passed} passed, {len(results) - passed} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
