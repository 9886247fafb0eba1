#!/usr/bin/env python3
"""Writes one PNG of the key screenshots of every scenario run in OUTPUT (their
key-shots.txt lists), each labelled, to OUTPUT/contact-sheet.png, to be looked at."""

import os
import subprocess
import sys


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
    sheet = os.path.join(root, "contact-sheet.png")
    args = ["montage"]
    for path, label in shots:
        args += ["-label", label, path]
    args += ["-tile", "3x", "-geometry", "640x400+6+6", "-pointsize", "14", "-background", "#dddddd", sheet]
    subprocess.run(args, check=True)
    print(f"contact sheet: {sheet} ({len(shots)} screenshots)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
