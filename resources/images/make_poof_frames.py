#!/usr/bin/env python3
"""Draws the poof the page window plays when something is thrown away (our own art): one
strip of five 48 x 48 frames, a cloud of soft grey puffs that swells, breaks apart and
fades. Sampled 4 x 4 per pixel. Run from this folder; it rewrites ToolbarPoof.png."""
import math

from make_object_list_icons import png

FRAME, FRAMES = 48, 5

def puffs(frame):
    """(centre x, centre y, radius) of the frame's puffs: a ring that spreads and shrinks."""
    spread = 5 + frame * 3.5
    radius = 11 - frame * 1.6
    out = [(24, 24, radius + 2 - frame * 0.8)] if frame < 3 else []
    for k in range(7):
        a = k * 2 * math.pi / 7 + frame * 0.3
        out.append((24 + spread * math.cos(a), 24 + spread * math.sin(a), radius * (0.8 + 0.2 * (k % 2))))
    return out

def pixel(px, py):
    frame, x0 = divmod(px, FRAME)
    cover = 0.0
    shade = 0.0
    for i in range(4):
        for j in range(4):
            x, y = x0 + (i + 0.5) / 4, py + (j + 0.5) / 4
            for cx, cy, r in puffs(frame):
                d = math.hypot(x - cx, y - cy)
                if d <= r:
                    cover += 1
                    shade += 0.55 + 0.45 * (1 - d / r) # lighter towards each puff's middle
                    break
    if cover == 0:
        return (0, 0, 0, 0)
    grey = round(120 + 110 * shade / cover)
    alpha = cover / 16 * (1 - frame * 0.17)
    return (grey, grey, grey, round(alpha * 255))

png('ToolbarPoof.png', FRAME * FRAMES, FRAME, pixel)
