#!/usr/bin/env python3
"""Writes resources/InterfaceSounds.r: the three interface sounds as 'snd ' resources.

"Tab Click" and "Slide Click" are short clicks (a damped tone over a decaying burst of
noise), 8-bit samples behind a standard sound header; "Ping" is a bell-like tone of two
partials, 16-bit samples behind an extended header. All are synthesised here from a
fixed seed, so the output is the same on every run. Run it again after changing a sound.
"""

import math
import os
import struct

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "InterfaceSounds.r")


class Noise:
    """A small linear congruential generator: the same noise on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def click(seconds, tone, tone_decay, noise_decay, level, seed):
    noise = Noise(seed)
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        v = 0.6 * math.sin(2 * math.pi * tone * t) * math.exp(-t / tone_decay)
        v += 0.4 * noise.next() * math.exp(-t / noise_decay)
        out.append(level * v)
    return out


def ping(seconds):
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        attack = min(1.0, t / 0.004)
        v = 0.7 * math.sin(2 * math.pi * 1760 * t) * math.exp(-t / 0.12)
        v += 0.3 * math.sin(2 * math.pi * 2640 * t) * math.exp(-t / 0.06)
        out.append(0.5 * attack * v)
    return out


def eight_bit(samples):
    return bytes(max(0, min(255, 128 + round(127 * s))) for s in samples)


def sixteen_bit(samples):
    return b"".join(struct.pack(">h", max(-32767, min(32767, round(32767 * s)))) for s in samples)


def buffer_command(header_offset):
    return struct.pack(">HhI", 0x8000 | 81, 0, header_offset)  # bufferCmd with the data pointer flag


def format_1(header):
    """Format 1: one data format (sampled synth, 5), one command pointing at the header."""
    head = struct.pack(">HHHIH", 1, 1, 5, 0x80, 1)
    return head + buffer_command(len(head) + 8) + header


def format_2(header):
    head = struct.pack(">HHH", 2, 0, 1)
    return head + buffer_command(len(head) + 8) + header


def standard_header(samples8):
    return struct.pack(">IIIIIBB", 0, len(samples8), RATE << 16, 0, 0, 0x00, 60) + samples8


def extended_header(samples16, channels=1):
    frames = len(samples16) // (2 * channels)
    aiff_rate = b"\x40\x0D" + struct.pack(">Q", RATE << 49)  # 22050 as an 80-bit extended number
    return (struct.pack(">IIIIIBBI", 0, channels, RATE << 16, 0, 0, 0xFF, 60, frames) + aiff_rate
            + struct.pack(">IIIHHIII", 0, 0, 0, 16, 0, 0, 0, 0) + samples16)


def resource(rid, name, data, what):
    lines = [f"# {what}", f"resource 'snd ' {rid} \"{name}\" purgeable hex {{"]
    hexed = data.hex()
    for at in range(0, len(hexed), 96):
        lines.append("    " + hexed[at:at + 96])
    lines.append("}")
    return "\n".join(lines)


def main():
    tab = format_1(standard_header(eight_bit(click(0.014, 2600, 0.003, 0.0015, 0.9, 7))))
    slide = format_2(standard_header(eight_bit(click(0.022, 1400, 0.005, 0.002, 0.7, 11))))
    bell = format_1(extended_header(sixteen_bit(ping(0.4))))
    parts = [
        "# The interface sounds (Tab Click, Slide Click, Ping), written by",
        "# sounds/make_interface_sounds.py: do not edit by hand.",
        "",
        resource(128, "Tab Click", tab, "A tool button of the tool palette is clicked: a short bright click."),
        "",
        resource(129, "Slide Click", slide, "A softer, lower click."),
        "",
        resource(130, "Ping", bell, "A bell-like ping of two partials, 16-bit samples."),
        "",
    ]
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))


if __name__ == "__main__":
    main()
