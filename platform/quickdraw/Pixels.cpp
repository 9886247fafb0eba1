// Pixel values, colours and the transfer modes, one pixel at a time.
#include "platform/quickdraw/QDInternal_p.h"

#include <algorithm>

namespace lv {

// A BitMap and a PixMap begin with the same fields, and a flag in rowBytes tells them apart. The
// view borrows the pixel and table pointers, so it must not outlive them. Null bits give the
// default view, whose base is null.
PixView view_of(const BitMap* bits)
{
    PixView v;
    if (!bits)
        return v;
    v.base = reinterpret_cast<UInt8*>(bits->baseAddr);
    // The flag bits share the field with the row length and would ruin the stride in PixView::row
    // if left in.
    v.rowBytes = long(bits->rowBytes & kRowBytesMask);
    v.bounds = bits->bounds;
    if (bits->rowBytes & kPixMapRowBytesFlag) {
        const auto* pm = reinterpret_cast<const PixMap*>(bits);
        v.depth = pm->pixelSize;
        // Pixels of up to 8 bits are table indices, so a map without a table gets the standard one
        // for its depth. Deeper pixels hold the colour itself and leave the table null.
        if (v.depth <= 8) {
            CTabHandle t = pm->pmTable ? pm->pmTable : standard_table(v.depth);
            v.table = *t;
        }
    } else {
        v.depth = 1;
        v.plainBitmap = true;
    }
    return v;
}

// The cast is undone in the other overload, which sees the PixMap flag in rowBytes and reads the
// full structure.
PixView view_of(PixMapHandle pm) { return pm ? view_of(reinterpret_cast<const BitMap*>(*pm)) : PixView {}; }

Rgb16 value_to_rgb(const PixView& v, UInt32 value)
{
    switch (v.depth) {
    case 32:
        return argb_to_rgb(value);
    case 16:
        // expand5 repeats the five bits down the word, so 31 becomes 63488 + 1984 + 62 + 1 = 65535
        // and full white survives. Bit 15 is ignored.
        return { expand5((value >> 10) & 31), expand5((value >> 5) & 31), expand5(value & 31) };
    default:
        if (v.plainBitmap || !v.table)
            return value ? Rgb16 { 0, 0, 0 } : Rgb16 { 65535, 65535, 65535 };
        // ctSize is the index of the last entry, not the count, so a value equal to it is still
        // good. Values past it read as black.
        if (int(value) > v.table->ctSize)
            return { 0, 0, 0 };
        return to_rgb16(v.table->ctTable[value].rgb);
    }
}

// Each search procedure may answer with a pixel value, change the colour, or do neither. What is
// left is then encoded by depth.
UInt32 rgb_to_value(const PixView& v, Rgb16 c)
{
    const auto& procs = search_procs();
    for (ColorSearchProcPtr p : procs) {
        RGBColor rgb = to_rgbcolor(c);
        long position = 0;
        const bool handled = p(&rgb, &position);
        // For indexed depths the position is the pixel value itself, cut to the depth's bits: at
        // depth 4, 18 becomes 2.
        if (handled && v.depth <= 8)
            return UInt32(position) & ((1u << v.depth) - 1);
        // A procedure that leaves the colour to QuickDraw may still have changed it: the
        // matching that follows sees the changed colour.
        c = to_rgb16(rgb);
        // At direct depths a handled colour is the one left in rgb. It is encoded below, and later
        // procedures are not asked.
        if (handled)
            break;
    }
    switch (v.depth) {
    case 32:
        return rgb_to_argb(c);
    case 16:
        return (UInt32(c.r >> 11) << 10) | (UInt32(c.g >> 11) << 5) | UInt32(c.b >> 11);
    default:
        if (v.plainBitmap || !v.table) {
            // Nearer to black than to white sets the bit.
            UInt32 lum = (UInt32(c.r) * 30 + UInt32(c.g) * 59 + UInt32(c.b) * 11) / 100;
            // Pure red weighs 19660 and sets the bit; pure green weighs 38665 and leaves it clear.
            return lum < 32768 ? 1 : 0;
        }
        return UInt32(nearest_index(v.table, c));
    }
}

// Takes the port's colours and reduces the mode to what combine_pixel switches on. A null port
// keeps the defaults, black on white.
ModeContext mode_context(CGrafPort* port, int mode, bool colorizeSource)
{
    ModeContext m;
    if (port) {
        m.fore = to_rgb16(port->rgbFgColor);
        m.back = to_rgb16(port->rgbBkColor);
        m.op = to_rgb16(port->rgbOpColor);
        m.hilite = to_rgb16(port->rgbHiliteColor);
    }
    if (mode == ditherCopy)
        mode = srcCopy;
    if (mode == grayishTextOr)
        mode = srcOr;
    // Bit 3 marks a pattern mode, bit 2 inverts the source and the low two bits pick the
    // operation. Mode 13 masks to 5, which sets invertSource, and then to 1, srcOr.
    if (mode < 16) {
        mode &= 7;
        m.invertSource = mode >= 4;
        mode &= 3;
    }
    m.mode = mode;
    bool plainColors = m.fore.r == 0 && m.fore.g == 0 && m.fore.b == 0 && m.back.r == 65535 && m.back.g == 65535
        && m.back.b == 65535;
    // With black on white the colourising mix returns the source unchanged, so it is skipped
    // unless the caller asks for it.
    m.colorize = colorizeSource || !plainColors;
    return m;
}

namespace {
    inline UInt32 ch8(UInt16 v) { return v >> 8; }
    inline UInt16 from8(UInt32 v) { return UInt16(v * 257); }

    // Works on the high byte of each channel, in int so that sums and differences do not wrap
    // early. 200 + 100 gives 44 with addOver, but 255 with addPin and a pin of 255.
    Rgb16 arith(int mode, Rgb16 s, Rgb16 d, Rgb16 pin)
    {
        auto op = [&](UInt16 sv, UInt16 dv, UInt16 pv) -> UInt16 {
            int a = int(ch8(sv)), b = int(ch8(dv)), p = int(ch8(pv));
            switch (mode) {
            case addOver:
                return from8(UInt32((a + b) & 255));
            case addPin:
                return from8(UInt32(std::min(a + b, p)));
            case subOver:
                return from8(UInt32((b - a) & 255));
            case subPin:
                // Here the pin is a floor: 10 − 20 with a pin of 0 gives 0, where subOver wraps to
                // 246.
                return from8(UInt32(std::max(b - a, p)));
            case adMax:
                return from8(UInt32(std::max(a, b)));
            case adMin:
                return from8(UInt32(std::min(a, b)));
            default:
                return sv;
            }
        };
        return { op(s.r, d.r, pin.r), op(s.g, d.g, pin.g), op(s.b, d.b, pin.b) };
    }

    inline bool same(Rgb16 a, Rgb16 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
}

UInt32 combine_pixel(const ModeContext& m, Rgb16 s, UInt32 srcAlpha, bool srcHasAlpha, const PixView& dst, UInt32 dv)
{
    // Inverting first lets every mode below see the inverted colour; the source alpha is left
    // alone.
    if (m.invertSource)
        s = { UInt16(65535 - s.r), UInt16(65535 - s.g), UInt16(65535 - s.b) };
    bool direct = dst.depth >= 16;
    auto encode = [&](Rgb16 c) { return rgb_to_value(dst, c); };
    switch (m.mode) {
    case srcCopy: {
        if (!m.colorize) {
            UInt32 v = encode(s);
            // encode sets alpha to 0xFF, so the source's own alpha is put back here.
            if (dst.depth == 32 && srcHasAlpha)
                v = (v & 0x00FFFFFFu) | (srcAlpha << 24);
            return v;
        }
        // Black source pixels become the foreground and white ones the background, channel by
        // channel, with mixes in between.
        return encode({ mix16(m.fore.r, m.back.r, s.r), mix16(m.fore.g, m.back.g, s.g), mix16(m.fore.b, m.back.b, s.b) });
    }
    case srcOr:
    case srcBic: {
        Rgb16 d = value_to_rgb(dst, dv);
        Rgb16 t = m.mode == srcOr ? m.fore : m.back;
        // White changes nothing, and returning dv itself avoids a trip through the colour table
        // that could pick another index.
        if (s.r == 65535 && s.g == 65535 && s.b == 65535)
            return dv;
        return encode({ mix16(d.r, t.r, 65535u - s.r), mix16(d.g, t.g, 65535u - s.g), mix16(d.b, t.b, 65535u - s.b) });
    }
    case srcXor: {
        // Indexed pixels XOR the source colour's index. Direct pixels use the inverted colour, so
        // that black flips every colour bit, white flips none and alpha is kept.
        if (!direct)
            return dv ^ rgb_to_value(dst, s);
        Rgb16 inv { UInt16(65535 - s.r), UInt16(65535 - s.g), UInt16(65535 - s.b) };
        if (dst.depth == 32)
            return dv ^ (rgb_to_argb(inv) & 0x00FFFFFFu);
        return dv ^ ((UInt32(inv.r >> 11) << 10) | (UInt32(inv.g >> 11) << 5) | UInt32(inv.b >> 11));
    }
    case blend: {
        Rgb16 d = value_to_rgb(dst, dv);
        return encode({ mix16(d.r, s.r, m.op.r), mix16(d.g, s.g, m.op.g), mix16(d.b, s.b, m.op.b) });
    }
    case transparent: {
        // The source is compared before colourising, and white is the colour that would turn into
        // the background.
        if (same(s, m.colorize ? Rgb16 { 65535, 65535, 65535 } : m.back) && m.colorize)
            return dv;
        if (!m.colorize && same(s, m.back))
            return dv;
        if (m.colorize)
            return encode({ mix16(m.fore.r, m.back.r, s.r), mix16(m.fore.g, m.back.g, s.g), mix16(m.fore.b, m.back.b, s.b) });
        return encode(s);
    }
    case hilite: {
        Rgb16 d = value_to_rgb(dst, dv);
        // The source plays no part: background and highlight colours trade places on an exact
        // match, and other pixels stay as they are.
        if (same(d, m.back))
            return encode(m.hilite);
        if (same(d, m.hilite))
            return encode(m.back);
        return dv;
    }
    case addOver:
    case addPin:
    case subOver:
    case subPin:
    case adMax:
    case adMin:
        return encode(arith(m.mode, s, value_to_rgb(dst, dv), m.op));
    default:
        return encode(s);
    }
}

}
