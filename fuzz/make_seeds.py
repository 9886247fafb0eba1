#!/usr/bin/env python3
"""Writes the small seed inputs under fuzz/corpus/<target>/ (run from anywhere), and the
Word 97 document among the test fixtures (tests/fixtures/appkit/word97-sample.doc).

Each seed is a well-formed example of what its target parses, built here from the
format's layout; the fuzzer mutates them. Regression inputs for faults a fuzzer once
found are stored beside the seeds by hand and are not touched by this script."""
import os
import plistlib
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- property lists -------------------------------------------------------------------
def property_lists():
    tree = {"GridSize": 12, "ShowRulers": True, "Name": "Gr\u00fc\u00dfe", "Ratio": 0.5,
            "Colours": [[1, 2, 3], {"a": b"\x00\x01"}], "Empty": {}}
    write("PropertyListFuzz", "dict.xml", plistlib.dumps(tree, fmt=plistlib.FMT_XML))
    write("PropertyListFuzz", "dict.bplist", plistlib.dumps(tree, fmt=plistlib.FMT_BINARY))
    write("PropertyListFuzz", "array.bplist", plistlib.dumps(["x", "x", -1, 1 << 40], fmt=plistlib.FMT_BINARY))
    write("PropertyListFuzz", "string.xml", b'<?xml version="1.0"?><plist version="1.0"><string>a&#65;b</string></plist>')


# ---- resource forks and sidecars ------------------------------------------------------
def resource_fork(resources):
    """resources: list of (type, id, name or None, attributes, data)."""
    types = []
    for r in resources:
        if r[0] not in types:
            types.append(r[0])
    data, refs, names = b"", b"", b""
    type_list = struct.pack(">H", len(types) - 1)
    ref_base = 2 + 8 * len(types)
    for t in types:
        mine = [r for r in resources if r[0] == t]
        type_list += t + struct.pack(">HH", len(mine) - 1, ref_base + len(refs))
        for (_, rid, name, attrs, body) in mine:
            name_off = 0xFFFF
            if name is not None:
                name_off = len(names)
                names += bytes([len(name)]) + name
            at = len(data)
            refs += struct.pack(">hHB", rid, name_off, attrs) + at.to_bytes(3, "big") + b"\0\0\0\0"
            data += struct.pack(">I", len(body)) + body
    map_body = type_list + refs
    map_len = 28 + len(map_body) + len(names)
    data_off = 256
    map_off = data_off + len(data)
    header = struct.pack(">IIII", data_off, map_off, len(data), map_len)
    map_header = header + b"\0" * 6 + struct.pack(">HHH", 0, 28, 28 + len(map_body))
    return header + b"\0" * 240 + data + map_header + map_body + names


def apple_double(finder_info, fork):
    header = struct.pack(">II", 0x00051607, 0x00020000) + b"\0" * 16 + struct.pack(">H", 2)
    finder_at = len(header) + 24
    entries = struct.pack(">III", 9, finder_at, 32) + struct.pack(">III", 2, finder_at + 32, len(fork))
    return header + entries + finder_info.ljust(32, b"\0") + fork


FORK = resource_fork([
    (b"STR#", 128, b"Messages", 0, struct.pack(">H", 2) + b"\x05Hello" + b"\x03One"),
    (b"STR#", 129, None, 0x20, struct.pack(">H", 0)),
    (b"CUCL", 19523, None, 0, b"\0\x01" + b"\x80\0" * 22),
    (b"TEXT", 1, b"t", 0, b"plain text"),
])


def forks():
    write("ResourceForkFuzz", "four-resources.rsrc", FORK)
    write("ResourceForkFuzz", "empty-map.rsrc", resource_fork([(b"none", 0, None, 0, b"")]))
    write("AppleDoubleFuzz", "fork-and-info.adouble", apple_double(b"TEXTLtrv", FORK))
    write("AppleDoubleFuzz", "info-only.adouble", apple_double(b"PICTLtrv\x01\x00", b""))
    # The sidecar reader sees a data file and its "._" file: one byte says how many
    # bytes of the rest are the data file.
    write("SidecarFuzz", "fork-and-info", bytes([4]) + b"data" + apple_double(b"TEXTLtrv", FORK))
    write("SidecarFuzz", "no-fork", bytes([0]) + apple_double(b"PICTLtrv", b""))


def saved_page_setup():
    """The 'docX' 257 body of a document the program saved (the scenarios' fixture)."""
    path = os.path.join(os.path.dirname(ROOT), "..", "tests", "fixtures", "scenarios", "shadows.zqdx", "contents",
                        "._ZQDoc.zqx")
    with open(path, "rb") as f:
        sidecar = f.read()
    count = struct.unpack(">H", sidecar[24:26])[0]
    for i in range(count):
        kind, at, length = struct.unpack(">III", sidecar[26 + 12 * i:38 + 12 * i])
        if kind == 2:
            fork = sidecar[at:at + length]
            data_at = struct.unpack(">I", fork[:4])[0]
            size = struct.unpack(">I", fork[data_at:data_at + 4])[0]
            return fork[data_at + 4:data_at + 4 + size]
    raise ValueError("the fixture's sidecar has no resource fork")


def document_resources():
    """Sidecars of a document's contents file: its resource fork, as the program stores it
    (big-endian), with each resource an open reads."""
    setup = (b"docX", 257, None, 0, saved_page_setup())
    clut = (b"clut", 256, None, 0, struct.pack(">IHH", 0, 0x8000, 2)
            + b"".join(struct.pack(">4H", i, *rgb) for i, rgb in
                       enumerate([(0xFFFF, 0xFFFF, 0xFFFF), (0xFFFF, 0, 0), (0, 0, 0)])))

    def colour(in_use, model, components, name, link=0):
        word0 = (0x8000 if in_use else 0) | link
        return struct.pack(">HH4H", word0, model, *components) + (bytes([len(name)]) + name).ljust(28, b"\0") \
            + struct.pack(">BBH", 0, 0, 0)
    colours = (b"CUCL", 19524, None, 0, struct.pack(">h", 2) + colour(True, 0, (0xFFFF, 0, 0, 0), b"Red")
               + colour(True, 2, (0, 0x8000, 0xFFFF, 0x1000), b"Process", 1))
    urls = (b"strL", 2121, None, 0, struct.pack(">H", 2) + b"\x17https://example.com/a/b" + b"\x06mailto")
    groups = (b"tarA", 2222, None, 0, bytes(range(16)) + b"\0\1\0\2\0\0\0\0" * 64)
    info = b"ZQDXZQLX"
    write("DocumentResourcesFuzz", "page-setup", apple_double(info, resource_fork([setup])))
    write("DocumentResourcesFuzz", "all-resources", apple_double(info, resource_fork([setup, clut, colours, urls, groups])))
    write("DocumentResourcesFuzz", "all-resources-merged", apple_double(info, resource_fork([setup, clut, colours, urls, groups]))
          + b"\0")
    write("DocumentResourcesFuzz", "no-fork", apple_double(info, b""))


# ---- pictures -------------------------------------------------------------------------
def pict(ops, frame=(0, 0, 40, 40)):
    body = struct.pack(">4h", *frame) + struct.pack(">HH", 0x0011, 0x02FF)
    body += struct.pack(">Hhh", 0x0C00, -2, 0) + struct.pack(">ii", 72 << 16, 72 << 16)
    body += struct.pack(">4h", *frame) + b"\0\0\0\0"
    body += struct.pack(">H", 0x001E) + struct.pack(">HH4h", 0x0001, 10, *frame)
    for op in ops:
        body += op
        if len(body) % 2:
            body += b"\0"
    body += struct.pack(">H", 0x00FF)
    return struct.pack(">H", (len(body) + 2) & 0xFFFF) + body


def op(code, fmt="", *args):
    return struct.pack(">H" + fmt, code, *args)


SHAPES = pict([
    op(0x001A, "3H", 0xFFFF, 0, 0),                      # foreground red
    op(0x0031, "4h", 2, 2, 20, 30),                      # paint rect
    op(0x0007, "2h", 2, 3),                              # pen size
    op(0x0050, "4h", 5, 5, 35, 35),                      # frame oval
    op(0x0060, "4h2h", 0, 0, 40, 40, 45, 90),            # frame arc
    op(0x0020, "4h", 1, 1, 38, 30),                      # line
    op(0x0022, "2h2b", 10, 10, 5, -3),                   # short line
    op(0x0070, "h4h6h", 22, 0, 0, 30, 30, 0, 0, 30, 10, 10, 30),  # frame polygon
    op(0x0041, "4h2h", 3, 3, 30, 30, 8, 8),              # paint round rect
    op(0x00A1, "2h", 100, 4) + b"abcd",                  # long comment
    op(0x00A0, "h", 130),                                # short comment
    op(0x0009) + b"\xAA\x55" * 4,                        # pen pattern
    op(0x0081, "h4h", 10, 4, 4, 20, 20),                 # paint region
])

ROWS = [bytes([0x01, 0xF0]) for _ in range(4)]           # PackBits: 2 literal bytes
BITS = pict([
    op(0x0090) + struct.pack(">H4h", 2, 0, 0, 4, 16)     # BitsRect, 1-bit bitmap
    + struct.pack(">4h4hh", 0, 0, 4, 16, 0, 0, 4, 16, 0) + b"\xF0\x0F" * 4,
])


def pixpat(width, height, colors, rows):
    """A colour pattern's opcode data: type 1, the 1-bit fallback, an 8-bit pixel map
    without its base address, its colour table and unpacked rows (under 8 bytes)."""
    data = struct.pack(">H", 1) + b"\x55\xAA" * 4
    data += struct.pack(">H4hhhiiihhhhiii", 0x8000 | width, 0, 0, height, width, 0, 0, 0, 72 << 16, 72 << 16,
                        0, 8, 1, 8, 0, 0, 0)
    data += struct.pack(">iHh", 0, 0, len(colors) - 1)
    for i, (r, g, b) in enumerate(colors):
        data += struct.pack(">4H", i, r, g, b)
    return data + b"".join(rows)


COLOUR_PATTERNS = pict([
    op(0x0014) + pixpat(2, 2, [(0xFFFF, 0, 0), (0, 0, 0xFFFF)], [b"\x00\x01", b"\x01\x00"]),  # fill colour pattern
    op(0x0034, "4h", 2, 2, 30, 30),                      # fill rect
    op(0x0013, "H", 2) + b"\xFF" * 8 + struct.pack(">3H", 0, 0x8000, 0),  # pen RGB pattern
    op(0x0031, "4h", 10, 10, 20, 38),                    # paint rect
])


def object_comments(kind, content=b"", states=0):
    rec = bytearray(212)
    struct.pack_into(">H", rec, 0, kind)
    struct.pack_into(">4h", rec, 6, 4, 4, 30, 30)
    struct.pack_into(">4s", rec, 32, b"QX01")
    struct.pack_into(">4h", rec, 40, 4, 4, 30, 30)
    if states:
        struct.pack_into(">I", rec, 56, 1)                # a state table follows
        struct.pack_into(">I", rec, 116, states)
    ops = [op(0x00A1, "hH", 19536, len(rec)) + bytes(rec)]
    if content:
        ops.append(op(0x00A1, "hH", 19533, len(content)) + content)
    ops.append(op(0x00A1, "hH", 19535, 4) + struct.pack(">I", 100))
    ops.append(op(0x0031, "4h", 4, 4, 30, 30))
    ops.append(op(0x00A0, "h", 19538))
    return ops


def pictures():
    write("PictureObjectsFuzz", "picture-object.pict", pict(object_comments(11)))
    panel = bytearray(1216)
    struct.pack_into(">h", panel, 2, 2013)                # style version
    write("PictureObjectsFuzz", "panel.pict", pict(object_comments(9, bytes(panel), states=2)))
    write("PictureObjectsFuzz", "text-parts.pict", pict(object_comments(7) + [
        op(0x00A1, "hH", 19537, 3) + b"Hi\0",
        op(0x00A1, "hH", 19547, 8) + struct.pack(">IHH", 0, 1, 0),
        op(0x00A1, "hH", 19549, 5) + struct.pack(">H", 1) + b"\x02ab"]))
    write("pict_player_fuzz", "shapes.pict", SHAPES)
    write("pict_player_fuzz", "bits.pict", BITS)
    write("pict_player_fuzz", "colour-patterns.pict", COLOUR_PATTERNS)
    write("PictFileFuzz", "shapes.pict", b"\0" * 512 + SHAPES)
    write("PictFileFuzz", "bare-bits.pict", BITS)


# ---- PNG ------------------------------------------------------------------------------
def png(width, height, colour_type, depth, rows, extra=b""):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    raw = b"".join(b"\0" + r for r in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def pngs():
    write("PngFuzz", "rgba-3x2.png", png(3, 2, 6, 8, [bytes(range(12)), bytes(range(12, 24))]))
    write("PngFuzz", "gray1-16x2.png", png(16, 2, 0, 1, [b"\xF0\x0F", b"\x0F\xF0"]))
    plte = struct.pack(">I", 6) + b"PLTE" + b"\xFF\0\0\0\0\xFF"
    plte += struct.pack(">I", zlib.crc32(b"PLTE\xFF\0\0\0\0\xFF") & 0xFFFFFFFF)
    write("PngFuzz", "palette-2x2.png", png(2, 2, 3, 8, [b"\0\1", b"\1\0"], plte))


# ---- records of the program -----------------------------------------------------------
def colour_entry(in_use, model, components, name, link=0):
    word0 = (0x8000 if in_use else 0) | link
    name_bytes = bytes([len(name)]) + name
    return struct.pack("<HH4H", word0, model, *components) + name_bytes.ljust(28, b"\0") + struct.pack("<BBH", 0, 0, 0)


def records():
    write("ColorListFuzz", "three.cucl", struct.pack("<h", 3)
          + colour_entry(True, 0, (0xFFFF, 0, 0, 0), b"Red")
          + colour_entry(True, 2, (0, 0x8000, 0xFFFF, 0x1000), b"Process", 1)
          + colour_entry(False, 1, (1, 2, 3, 0), b"Unused"))
    write("ColorListFuzz", "empty.cucl", struct.pack("<h", 0))

    def path(nodes, version=2000):
        header = struct.pack("<iH", len(nodes), version) + struct.pack("<6i", 0, 0, 0, 0, 0, 0)
        header += struct.pack("<ii", -1, -1) + b"\0" * 16 + struct.pack("<4i", 0, 0, 100 << 16, 100 << 16)
        return header + b"".join(struct.pack("<iihH", v << 16, h << 16, k, f) for (v, h, k, f) in nodes)
    write("CustomPathFuzz", "square.path", path([(0, 0, 1, 0x4000), (0, 50, 2, 0), (50, 50, 2, 0), (50, 0, 2, 0), (0, 0, 6, 0)]))
    write("CustomPathFuzz", "curve.path", path([(0, 0, 1, 0x4000), (10, 0, 4, 0), (20, 30, 5, 0), (40, 40, 3, 0x8000)]))


def styles():
    # A kind byte, the file version, one stored style record (812 bytes), then an
    # optional library block (count at offset 2, entries from offset 1686).
    record = bytearray(812)
    record[0:4] = b"\x10\x21\x00\x08"
    record[144:148] = struct.pack(">hh", 1, 400)
    library = bytearray(1686)
    library[2:4] = struct.pack("<h", 1)
    write("StyleRecordFuzz", "panel-no-library", bytes([9]) + struct.pack(">i", 700) + bytes(812))
    write("StyleRecordFuzz", "text-with-library", bytes([8]) + struct.pack(">i", 800) + bytes(record)
          + bytes(library) + bytes(record))


def texts():
    for name, text in [("hash-rgb", "#ff8000"), ("hash-rgba", "#1a2b3c80"), ("short", "#abc"),
                       ("name", "navyblue"), ("grey", "Grey"), ("triple", "12,200,255"), ("quad", "1,2,3,0.5")]:
        write("ColorStringFuzz", name, b"\x00" + text.encode())
    write("ColorStringFuzz", "rgb.txt", b"\x01! comment\n255 250 250\t\tsnow\n  0   0 128 navy blue\n# x\n")


def font_names():
    # A 'name' table: format 0, its records, then the strings.
    def table(entries):
        strings, records_ = b"", b""
        for (platform, encoding, language, name_id, text) in entries:
            records_ += struct.pack(">6H", platform, encoding, language, name_id, len(text), len(strings))
            strings += text
        return struct.pack(">3H", 0, len(entries), 6 + len(records_)) + records_ + strings
    write("FontNameFuzz", "mac-and-windows.name", table([
        (1, 0, 0, 1, b"Lettro Sans"), (1, 0, 0, 2, b"Bold"), (1, 0, 0, 4, b"Lettro Sans Bold"),
        (3, 1, 0x409, 1, "Lettro Sans".encode("utf-16-be")), (3, 1, 0x409, 2, "Bold".encode("utf-16-be")),
        (0, 3, 0, 6, "LettroSans-Bold".encode("utf-16-be"))]))
    write("FontNameFuzz", "unicode-only.name", table([
        (0, 3, 0, 1, "\u00c9cole".encode("utf-16-be")), (0, 3, 0, 2, "Regular".encode("utf-16-be"))]))
    write("FontNameFuzz", "hidden.name", table([(1, 0, 0, 1, b".Hidden"), (1, 0, 0, 2, b"Plain")]))


def kerning():
    # A table: style word and count (native order), then pairs of first, second, width.
    def table(pairs):
        return struct.pack("<Hh", 0, len(pairs)) + b"".join(struct.pack("<BBh", a, b, w) for (a, b, w) in pairs)
    write("KernPairFuzz", "three.kern", table([(65, 86, -120), (84, 111, -80), (86, 65, -120)]))
    write("KernPairFuzz", "empty.kern", table([]))


# ---- archived attributed strings (the non-keyed archiver's "streamtyped" stream) ----------
class Archive:
    def __init__(self):
        self.out = bytearray(b"\x04\x0bstreamtyped\x81\xe8\x03")
        self.strings, self.classes, self.count = [], {}, 0

    def integer(self, v):
        if -110 <= v <= 127:
            self.out += struct.pack("<b", v)
        elif -32768 <= v <= 32767:
            self.out += b"\x81" + struct.pack("<h", v)
        else:
            self.out += b"\x82" + struct.pack("<i", v)

    def shared(self, s):
        if s in self.strings:
            return self.integer(self.strings.index(s) - 110)
        self.out += b"\x84"
        self.integer(len(s))
        self.out += s
        self.strings.append(s)

    def begin(self, *chain):
        self.out += b"\x84"
        for name in chain:
            if name in self.classes:
                self.integer(self.classes[name] - 110)
                break
            self.out += b"\x84"
            self.shared(name)
            self.integer(0)
            self.classes[name] = self.count
            self.count += 1
        else:
            self.out += b"\x85"
        self.count += 1

    def end(self):
        self.out += b"\x86"

    def string(self, text):
        self.shared(b"@")
        self.begin(b"NSMutableString", b"NSString", b"NSObject")
        self.shared(b"+")
        data = text.encode("utf-8")
        self.integer(len(data))
        self.out += data
        self.end()


def archived_texts():
    a = Archive()
    a.shared(b"@")
    a.begin(b"NSMutableAttributedString", b"NSAttributedString", b"NSObject")
    a.string("Caf\u00e9 text")
    a.shared(b"iI"); a.integer(1); a.integer(5)
    a.shared(b"@"); a.begin(b"NSDictionary", b"NSObject")
    a.shared(b"i"); a.integer(3)
    a.string("NSFont"); a.shared(b"@"); a.begin(b"NSFont", b"NSObject"); a.string("Helvetica")
    a.shared(b"f"); a.out += b"\x83" + struct.pack("<f", 18.0); a.end()
    a.string("NSColor"); a.shared(b"@"); a.begin(b"NSColor", b"NSObject")
    a.shared(b"c"); a.out += b"\x01"; a.shared(b"ffff")
    for c in (1.0, 0.0, 0.5, 1.0):
        a.out += b"\x83" + struct.pack("<f", c)
    a.end()
    a.string("LettrovaneStyleAttribute"); a.shared(b"@"); a.begin(b"ZQStyle", b"NSObject")
    a.shared(b"I"); a.integer(1); a.shared(b"I"); a.integer(2); a.shared(b"[812C]")
    a.out += bytes((i * 7 + 1) & 0xFF for i in range(812)); a.end()
    a.end()
    a.shared(b"iI"); a.integer(1); a.integer(4)
    a.end()
    write("ArchivedTextFuzz", "styled.archive", bytes(a.out))
    plain = Archive()
    plain.shared(b"@")
    plain.begin(b"NSAttributedString", b"NSObject")
    plain.string("plain")
    plain.end()
    write("ArchivedTextFuzz", "plain.archive", bytes(plain.out))


# ---- Photoshop files ----------------------------------------------------------------------
def photoshop(channels, depth, mode, width, height, compression, mode_data=b"", resources=b""):
    """The merged image's samples vary by channel and place; each channel's first row is one run."""
    out = b"8BPS" + struct.pack(">H6xHIIHH", 1, channels, height, width, depth, mode)
    for section in (mode_data, resources, b"\x55" * 6):
        out += struct.pack(">I", len(section)) + section
    rows = []
    for c in range(channels):
        for y in range(height):
            row = bytes(((40 * c + 9) if y == 0 else (50 * c + 20 * x + 7 * y)) & 0xFF
                        for x in range(width) for _ in range(depth // 8))
            if compression == 1:
                row = (bytes([257 - len(row), row[0]]) if len(set(row)) == 1 and len(row) <= 128
                       else bytes([len(row) - 1]) + row)
            rows.append(row)
    out += struct.pack(">H", compression)
    if compression == 1:
        out += b"".join(struct.pack(">H", len(r)) for r in rows)
    return out + b"".join(rows)


def photoshops():
    resolution = b"8BIM\x03\xed\0\0" + struct.pack(">IIHHIHH", 16, 300 << 16, 1, 1, 300 << 16, 1, 1)
    write("PhotoshopReaderFuzz", "rgba-packed.psd", photoshop(4, 8, 3, 6, 3, 1, resources=resolution))
    write("PhotoshopReaderFuzz", "grey-raw.psd", photoshop(1, 8, 1, 5, 2, 0))
    write("PhotoshopReaderFuzz", "cmyk-16.psd", photoshop(5, 16, 4, 3, 2, 1))
    write("PhotoshopReaderFuzz", "indexed.psd", photoshop(1, 8, 2, 4, 2, 1, mode_data=bytes(range(256)) * 3))


# ---- sampled sounds ('snd ' resources) ----------------------------------------------------
def snd(fmt, header):
    head = struct.pack(">HHHIH", 1, 1, 5, 0x80, 1) if fmt == 1 else struct.pack(">HHH", 2, 0, 1)
    return head + struct.pack(">HhI", 0x8081, 0, len(head) + 8) + header


def sounds():
    samples = bytes((128 + (i * 37) % 64) & 0xFF for i in range(48))
    standard = struct.pack(">IIIIIBB", 0, len(samples), 22050 << 16, 0, 0, 0, 60) + samples
    extended = (struct.pack(">IIIIIBBI", 0, 2, 44100 << 16, 0, 0, 0xFF, 60, 12) + bytes(10)
                + struct.pack(">IIIHHIII", 0, 0, 0, 16, 0, 0, 0, 0) + samples)
    write("SampledSoundFuzz", "format1-standard.snd", snd(1, standard))
    write("SampledSoundFuzz", "format2-standard.snd", snd(2, standard))
    write("SampledSoundFuzz", "extended-16-bit-stereo.snd", snd(1, extended))


# ---- 3D models and SGI images ---------------------------------------------------------
def chunk(cid, body):
    return struct.pack("<HI", cid, 6 + len(body)) + body


def models():
    colour = chunk(0x0011, bytes([255, 128, 0]))
    material = chunk(0xAFFF, chunk(0xA000, b"red\0") + chunk(0xA030, colour) + chunk(0xA010, chunk(0x0010, struct.pack("<3f", 1, 0.5, 0)))
                     + chunk(0xA081, b"") + chunk(0xA200, chunk(0xA300, b"label.png\0")))
    vertices = chunk(0x4110, struct.pack("<H", 4) + struct.pack("<12f", 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1))
    maps = chunk(0x4140, struct.pack("<H", 4) + struct.pack("<8f", 0, 0, 1, 0, 1, 1, 0, 1))
    group = chunk(0x4130, b"red\0" + struct.pack("<HHH", 2, 0, 1))
    faces = chunk(0x4120, struct.pack("<H", 2) + struct.pack("<8H", 0, 1, 2, 3, 0, 2, 3, 7) + group)
    matrix = chunk(0x4160, struct.pack("<12f", *range(12)))
    mesh = chunk(0x4000, b"box\0" + chunk(0x4100, vertices + maps + faces + matrix))
    write("Model3DSFuzz", "box.3ds", chunk(0x4D4D, chunk(0x3D3D, material + mesh) + chunk(0xB000, b"\0" * 4)))
    plain = chunk(0x4000, b"plain\0" + chunk(0x4100, vertices + chunk(0x4120, struct.pack("<H", 1) + struct.pack("<4H", 0, 1, 2, 0))))
    write("Model3DSFuzz", "no-group.3ds", chunk(0x4D4D, chunk(0x3D3D, plain)))
    write("ObjModelFuzz", "box.obj", b"mtllib box.mtl\nnewmtl red\nKd 1 0 0\nNs 500\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
          b"vn 0 0 1\nvt 0 0\nvt 1 1\ng side\nusemtl red\nf 1 2 3 4\nf 1/1/1 2/2/1 3/1/1\nf 1//1 3//1 4//1\nf -1 -2 -3\n")
    write("ObjModelFuzz", "crlf.obj", b"v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\ng  box\r\nf 1/1 2/1 3/1\r\nvt 0 0\r\n")
    header = lambda storage, x, y, z: struct.pack(">HHHHHH", 474, storage, 3, x, y, z) + b"\0" * 500
    write("SGIImageFuzz", "verbatim.rgb", header(0x0001, 2, 2, 3) + bytes(range(12)))
    rows = [bytes([0x83, 1, 2, 3, 0]), bytes([0x03, 9, 0])]
    offset = 512 + 8 * 2
    starts = [offset, offset + len(rows[0])]
    write("SGIImageFuzz", "rle.rgb", header(0x0101, 3, 2, 1) + struct.pack(">2I", *starts) + struct.pack(">2I", *map(len, rows)) + b"".join(rows))


# ---- Word 97 documents ----------------------------------------------------------------
def compound_file(streams):
    """An OLE2 compound file of 512-byte sectors holding `streams` (name -> bytes) under the
    root; every stream is padded to 4096 bytes so that none goes into the mini stream."""
    ENDOFCHAIN, FREE, FATSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
    names = sorted(streams, key=lambda n: (len(n), n.upper()))
    streams = {n: d + b"\0" * max(0, 4096 - len(d)) for n, d in streams.items()}
    datas = [streams[n] + b"\0" * (-len(streams[n]) % 512) for n in names]
    dir_sectors = (len(names) + 1 + 3) // 4
    first = 1 + dir_sectors
    fat = [FATSECT] + [first_dir + 1 for first_dir in range(1, dir_sectors)] + [ENDOFCHAIN]
    starts = []
    for d in datas:
        count = len(d) // 512
        starts.append(len(fat))
        fat += [len(fat) + i + 1 for i in range(count - 1)] + [ENDOFCHAIN]
    assert len(fat) <= 128
    fat += [FREE] * (128 - len(fat))

    def entry(name, kind, left, right, child, start, size):
        n = name.encode("utf-16-le") + b"\0\0" if name else b""
        return (n + b"\0" * (64 - len(n)) + struct.pack("<HBBIII", len(n), kind, 1, left, right, child)
                + b"\0" * 36 + struct.pack("<IQ", start, size))

    # The directory is a chain of right siblings in name order, under the root.
    entries = [entry("Root Entry", 5, NOSTREAM, NOSTREAM, 1 if names else NOSTREAM, ENDOFCHAIN, 0)]
    for i, n in enumerate(names):
        right = i + 2 if i + 1 < len(names) else NOSTREAM
        entries.append(entry(n, 2, NOSTREAM, right, NOSTREAM, starts[i], len(streams[n])))
    empty = entry("", 0, NOSTREAM, NOSTREAM, NOSTREAM, 0, 0)
    directory = b"".join(entries) + empty * (dir_sectors * 4 - len(entries))
    header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6)
              + b"\0" * 6 + struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, ENDOFCHAIN, 0, ENDOFCHAIN, 0)
              + struct.pack("<109I", 0, *([FREE] * 108)))
    assert len(header) == 512
    return header + struct.pack("<128I", *fat) + directory + b"".join(datas)


def summary_information(props):
    """A property set stream with string properties (id -> text) in Windows Latin 1."""
    values = [(1, struct.pack("<Ih", 2, 1252) + b"\0\0")]
    for pid, text in props.items():
        raw = text.encode("cp1252") + b"\0"
        values.append((pid, struct.pack("<II", 0x1E, len(raw)) + raw + b"\0" * (-len(raw) % 4)))
    offset = 8 + 8 * len(values)
    table, body = b"", b""
    for pid, v in values:
        table += struct.pack("<II", pid, offset + len(body))
        body += v
    section = struct.pack("<II", offset + len(body), len(values)) + table + body
    fmtid = bytes.fromhex("E0859FF2F94F6810AB9108002B27B3D9")
    return struct.pack("<HHI", 0xFFFE, 0, 0x00020006) + b"\0" * 16 + struct.pack("<I", 1) + fmtid + struct.pack("<I", 48) + section


def sprms(bold=False, italic=False, underline=False, half_points=None, font=None, rgb=None):
    out = b""
    if bold:
        out += struct.pack("<HB", 0x0835, 1)
    if italic:
        out += struct.pack("<HB", 0x0836, 1)
    if underline:
        out += struct.pack("<HB", 0x2A3E, 1)
    if half_points:
        out += struct.pack("<HH", 0x4A43, half_points)
    if font is not None:
        out += struct.pack("<HH", 0x4A4F, font)
    if rgb:
        out += struct.pack("<HBBBB", 0x6870, *rgb, 0)
    return out


def word97(eight_bit, sixteen_bit, fonts=("Times New Roman", "Arial"), summary=None, flags=0x0200, mangle=None):
    """A Word 97 document of two pieces: `eight_bit` stored in Windows Latin 1, `sixteen_bit`
    in UTF-16; each a list of (text, character sprms). The text ends with a paragraph mark."""
    fib = bytearray(0x400)
    pieces = []
    word = bytearray(fib)
    for parts, wide in ((eight_bit, False), (sixteen_bit, True)):
        if not parts:
            continue
        text = "".join(t for t, _ in parts)
        fc = len(word)
        word += text.encode("utf-16-le" if wide else "cp1252")
        word += b"\0" * (len(word) % 2)
        pieces.append((parts, wide, fc, len(text)))
    word += b"\0" * (-len(word) % 512)

    def fkp_chpx(runs):
        page = bytearray(512)
        crun = len(runs)
        struct.pack_into("<%dI" % (crun + 1), page, 0, *([r[0] for r in runs] + [runs[-1][1]]))
        top = 511
        for i, (_, _, grpprl) in enumerate(runs):
            if grpprl:
                top -= len(grpprl) + 1
                top -= top % 2
                page[top] = len(grpprl)
                page[top + 1:top + 1 + len(grpprl)] = grpprl
                page[4 * (crun + 1) + i] = top // 2
        page[511] = crun
        return bytes(page)

    def fkp_papx(ends, start):
        page = bytearray(512)
        crun = len(ends)
        struct.pack_into("<%dI" % (crun + 1), page, 0, start, *ends)
        page[480:484] = b"\x00\x01\x00\x00"   # no properties beyond the Normal style
        for i in range(crun):
            page[4 * (crun + 1) + 13 * i] = 480 // 2
        page[511] = crun
        return bytes(page)

    chpx_pages, papx_pages, bounds = [], [], []
    for parts, wide, fc, length in pieces:
        width = 2 if wide else 1
        runs, at, ends = [], fc, []
        for text, grpprl in parts:
            runs.append((at, at + len(text) * width, grpprl))
            for j, ch in enumerate(text):
                if ch == "\r":
                    ends.append(at + (j + 1) * width)
            at += len(text) * width
        chpx_pages.append((fc, len(word) // 512))
        word += fkp_chpx(runs)
        if ends:
            papx_pages.append((fc, len(word) // 512))
            word += fkp_papx(ends, fc)
        bounds.append(at)

    table = bytearray()

    def plc_bte(pages, end):
        return struct.pack("<%dI" % (len(pages) + 1), *([p[0] for p in pages] + [end])) + struct.pack("<%dI" % len(pages), *[p[1] for p in pages])

    cp = 0
    cps, pcds = [0], b""
    for parts, wide, fc, length in pieces:
        cp += length
        cps.append(cp)
        pcds += struct.pack("<HIH", 0, fc if wide else (fc * 2) | 0x40000000, 0)
    plc = struct.pack("<%dI" % len(cps), *cps) + pcds
    clx = b"\x01" + struct.pack("<H", 2) + b"\0\0" + b"\x02" + struct.pack("<I", len(plc)) + plc
    entries = {}
    entries[33] = (len(table), len(clx)); table += clx
    chpx = plc_bte(chpx_pages, bounds[-1]); entries[12] = (len(table), len(chpx)); table += chpx
    papx = plc_bte(papx_pages, bounds[-1]); entries[13] = (len(table), len(papx)); table += papx
    ffn = b""
    for name in fonts:
        body = b"\x00" + struct.pack("<H", 400) + b"\x00\x00" + b"\0" * 34 + (name + "\0").encode("utf-16-le")
        ffn += bytes([len(body)]) + body
    sttb = struct.pack("<HH", len(fonts), 0) + ffn
    entries[15] = (len(table), len(sttb)); table += sttb
    # One section over the whole text, with no properties of its own.
    sed = struct.pack("<2I", 0, cp + 1) + struct.pack("<HIHI", 0, 0xFFFFFFFF, 0, 0)
    entries[6] = (len(table), len(sed)); table += sed
    # The style sheet: its header, then one style, Normal, a paragraph style with empty
    # paragraph and character properties.
    name = "Normal"
    std = struct.pack("<HHHHH", 0, (0x0FFF << 4) | 1, 2, 0, 0) + struct.pack("<H", len(name)) + (name + "\0").encode("utf-16-le")
    std += b"\0" * (len(std) % 2) + struct.pack("<HH", 2, 0) + struct.pack("<H", 0)
    stsh = struct.pack("<H", 18) + struct.pack("<HHHHHH3H", 1, 10, 1, 0x5B, 15, 0, 0, 0, 0) + struct.pack("<H", len(std)) + std
    entries[1] = (len(table), len(stsh)); table += stsh
    dop = b"\0" * 500
    entries[31] = (len(table), len(dop)); table += dop

    struct.pack_into("<HHHHHHHIBBHHII", word, 0, 0xA5EC, 0xC1, 0, 0x0409, 0, flags, 0xBF, 0, 0, 0, 0, 0, 0x400, bounds[-1])
    struct.pack_into("<H", word, 0x20, 14)
    struct.pack_into("<H", word, 0x3E, 22)
    struct.pack_into("<I", word, 0x40, len(word))
    struct.pack_into("<I", word, 0x4C, cp)
    struct.pack_into("<H", word, 0x98, 0x5D)
    for index, (fc, lcb) in entries.items():
        struct.pack_into("<II", word, 0x9A + index * 8, fc, lcb)
    if mangle:
        mangle(word, table)
    streams = {"WordDocument": bytes(word), "1Table" if flags & 0x0200 else "0Table": bytes(table)}
    if summary:
        streams["\x05SummaryInformation"] = summary_information(summary)
    return compound_file(streams)


def word_documents():
    # Word writes its text in UTF-16 (and says so in the header) once a character needs it,
    # else in one byte a character.
    fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "appkit")
    os.makedirs(fixtures, exist_ok=True)
    sample = word97(
        [], [("Grocery list\r", sprms(bold=True, half_points=36)),
             ("Plain text with ", b""), ("italic", sprms(italic=True)), (" and ", b""),
             ("underlined red", sprms(underline=True, rgb=(255, 0, 0))), (" words, caf\u00e9 \u2014 \u201cquoted\u201d.\r", b""),
             ("Visit \x13 HYPERLINK \"http://example.org/\" \x14our site\x15 today.\r", sprms(font=1, half_points=20)),
             ("Gr\u00fc\u00dfe \u2192 \u65e5\u672c\u8a9e and \u0391\u03b2\u03b3.\r", sprms(bold=True, italic=True))],
        summary={2: "Grocery list", 4: "Ada Vane", 5: "food, list"}, flags=0x1200)
    latin = word97([("Caf\u00e9 \u201cMenu\u201d \u2014 ", sprms(bold=True)), ("today\u2019s soup\r", b""),
                    ("Second paragraph\x0bwith a line break.\r", sprms(half_points=28))], [], flags=0x0200)
    mixed = word97([("One byte a character\r", sprms(italic=True))], [("then \u65e5\u672c two\r", b"")], flags=0x1200)
    for name, data in (("word97-sample.doc", sample), ("word97-latin.doc", latin), ("word97-two-pieces.doc", mixed)):
        with open(os.path.join(fixtures, name), "wb") as f:
            f.write(data)
        write("WordDocReaderFuzz", name, data)
    write("WordDocReaderFuzz", "table0.doc", word97([("One\r", b"")], [("Two\r", b"")], flags=0))

if __name__ == "__main__":
    property_lists()
    forks()
    pictures()
    pngs()
    records()
    styles()
    texts()
    font_names()
    kerning()
    archived_texts()
    photoshops()
    sounds()
    models()
    word_documents()
    document_resources()
