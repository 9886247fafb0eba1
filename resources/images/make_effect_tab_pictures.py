#!/usr/bin/env python3
"""Draws the pictures of the workshop's effect tabs (our own art), 32 x 32 like the
glossy sphere of Gloss.png that the gloss tab shares with the toolbar: a tile lit from
the top left, embossed (Emboss.png), chiselled into four facets (Chisel.png) and covered
in bumps (Bump.png). Run from this folder; it rewrites the PNGs beside it."""
import math, struct, zlib

SIZE = 32
LIGHT = (-0.75, -0.35, 0.55)  # from the top left, towards the viewer

def png(path, pixel):
    rows = b''
    for y in range(SIZE):
        rows += b'\0' + b''.join(bytes(pixel(x, y)) for x in range(SIZE))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

def shade(normal, base):
    n = math.sqrt(sum(c * c for c in normal))
    l = math.sqrt(sum(c * c for c in LIGHT))
    lit = max(0.0, sum(a * b for a, b in zip(normal, LIGHT)) / (n * l))
    return tuple(max(0, min(255, round(c * (0.35 + 0.85 * lit)))) for c in base) + (255,)

def tile(x, y):
    return 3 <= x <= 28 and 3 <= y <= 28

def picture(name, normal_at, base):
    def pixel(x, y):
        if not tile(x, y):
            # A soft shadow below and right of the tile.
            return (0, 0, 0, 60) if tile(x - 2, y - 2) else (0, 0, 0, 0)
        return shade(normal_at(x, y), base)
    png(name, pixel)

def embossed(x, y):
    # A raised rim three pixels wide round a flat face.
    edge = min(x - 3, 28 - x, y - 3, 28 - y)
    if edge >= 3:
        return (0, 0, 1)
    if edge == x - 3:
        return (-1, 0, 1)
    if edge == 28 - x:
        return (1, 0, 1)
    return (0, -1, 1) if edge == y - 3 else (0, 1, 1)

def chiselled(x, y):
    # Four facets meeting at a short ridge in the middle.
    dx, dy = x - 15.5, y - 15.5
    if abs(dx) >= abs(dy):
        return (-1 if dx < 0 else 1, 0, 0.9)
    return (0, -1 if dy < 0 else 1, 0.9)

def bumpy(x, y):
    # Round bumps on an eight-pixel pitch.
    u, v = (x - 3) * 2 * math.pi / 8.5, (y - 3) * 2 * math.pi / 8.5
    return (-1.2 * math.cos(u) * (1 + math.sin(v)), -1.2 * math.cos(v) * (1 + math.sin(u)), 1)

picture('Emboss.png', embossed, (200, 200, 206))
picture('Chisel.png', chiselled, (214, 190, 150))
picture('Bump.png', bumpy, (170, 196, 226))
