#!/usr/bin/env python3
"""Writes the key screenshots of every scenario run in OUTPUT (their key-shots.txt
lists), each labelled, to OUTPUT/contact-sheet.png, to be looked at. More shots than
one sheet holds go on further sheets, contact-sheet-2.png and on: ImageMagick refuses
an image taller than 16,000 pixels."""

import glob

import os
import subprocess
import sys

# 16 rows of 430 pixels stay well inside ImageMagick's height limit.
SHEET_COLUMNS = 3
SHEET_ROWS = 16


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    root = sys.argv[1]
    shots = []
    for name in sorted(os.listdir(root)) if os.path.isdir(root) else []:
        listing = os.path.join(root, name, "key-shots.txt")
        if not os.path.isfile(listing):
            continue
        with open(listing) as f:
            for line in f:
                path, _, label = line.rstrip("\n").partition("\t")
                if os.path.isfile(path):
                    shots.append((path, label))
    if not shots:
        print("contact sheet: no screenshots")
        return 0
    for stale in glob.glob(os.path.join(root, "contact-sheet*.png")):
        os.remove(stale)
    per_sheet = SHEET_COLUMNS * SHEET_ROWS
    for first in range(0, len(shots), per_sheet):
        number = first // per_sheet + 1
        name = "contact-sheet.png" if number == 1 else f"contact-sheet-{number}.png"
        sheet = os.path.join(root, name)
        args = ["montage"]
        for path, label in shots[first:first + per_sheet]:
            args += ["-label", label, path]
        args += ["-tile", f"{SHEET_COLUMNS}x", "-geometry", "640x400+6+6", "-pointsize", "14",
                 "-background", "#dddddd", sheet]
        subprocess.run(args, check=True)
        print(f"contact sheet: {sheet} ({len(shots[first:first + per_sheet])} screenshots)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
