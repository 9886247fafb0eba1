#!/usr/bin/env python3
"""Draws the two 5 x 5 picture grids of the style workshop's popups (our own art): the
opacity masks (35 x 34 cells: white is opaque, black transparent) and the bump maps
(37 x 37 cells of grey relief textures). Run from this folder; it rewrites the PNGs."""
import math, random, struct, zlib

def png(path, w, h, pixel):
    rows = b''
    for y in range(h):
        rows += b'\0' + b''.join(bytes(pixel(x, y)) for x in range(w))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

def clamp(v):
    return max(0.0, min(1.0, v))

# Mask i as a function of (u, v) in 0..1 giving the opacity 0..1; mask 0 is "none".
def mask(i, u, v):
    a = i * 0.7
    if i == 0:
        return 1.0
    kind = i % 6
    if kind == 1:  # linear ramps at several angles
        return clamp(0.5 + (u - 0.5) * math.cos(a) * 1.6 + (v - 0.5) * math.sin(a) * 1.6)
    if kind == 2:  # radial
        return clamp(1 - math.hypot(u - 0.5, v - 0.5) * (1.5 + i / 12))
    if kind == 3:  # rings
        return 0.5 + 0.5 * math.cos(math.hypot(u - 0.5, v - 0.5) * (10 + i))
    if kind == 4:  # stripes
        return 0.5 + 0.5 * math.sin((u * math.cos(a) + v * math.sin(a)) * (8 + i / 2))
    if kind == 5:  # diamond
        return clamp(1 - (abs(u - 0.5) + abs(v - 0.5)) * (1.4 + i / 20))
    return clamp((math.sin(u * 9 + i) * math.cos(v * 7 - i) + 1) / 2)  # soft blotches

def mask_pixel(x, y):
    cx, cy = x // 35, y // 34
    u, v = (x % 35) / 34, (y % 34) / 33
    g = round(255 * mask(cy * 5 + cx, u, v))
    if x % 35 == 34 or y % 34 == 33:
        g = 128
    return (g, g, g, 255)

random.seed(7)
NOISE = [[random.random() for _ in range(40)] for _ in range(40)]

def bump(i, u, v):
    kind = i % 5
    f = 1.5 + i // 5
    if kind == 0:
        return 0.5 + 0.5 * math.sin(u * f * 6) * math.sin(v * f * 6)
    if kind == 1:
        return 0.5 + 0.5 * math.sin((u + v) * f * 5)
    if kind == 2:
        return NOISE[int(v * 9)][int(u * 9)] * 0.6 + 0.2 * (1 + math.sin(u * f * 4))
    if kind == 3:
        return 0.5 + 0.5 * math.cos(math.hypot(u - 0.5, v - 0.5) * f * 10)
    return 1.0 if (int(u * f) + int(v * f)) % 2 else 0.3

def bump_pixel(x, y):
    cx, cy = x // 37, y // 37
    u, v = (x % 37) / 36, (y % 37) / 36
    i = cy * 5 + cx
    # Lit from the upper left: the slope of the height field shades the relief.
    h0 = bump(i, u, v)
    hx = bump(i, min(1, u + 0.03), v)
    hy = bump(i, u, min(1, v + 0.03))
    g = round(255 * clamp(0.55 + (h0 - hx) * 1.5 + (h0 - hy) * 1.5))
    if x % 37 == 36 or y % 37 == 36:
        g = 110
    return (g, g, g, 255)

png('OpacityMaskGrid.png', 175, 170, mask_pixel)
png('BumpMapGrid.png', 185, 185, bump_pixel)
