// Filling pixel sets in the current port: clip, pattern alignment, pen modes.
#include "platform/quickdraw/PixelLoops_p.h"
#include "platform/quickdraw/QDInternal_p.h"
#include "platform/quickdraw/QDTextSupport.h"

#include <algorithm>
#include <cstring>

namespace lv {

// The drawable area is the clip region cut by the visible region and then by the pixel map's
// bounds, all in port coordinates. The last cut keeps pixel writes inside the pixel buffer. The
// port must have a pixel map, since it is dereferenced here.
Region port_clip(CGrafPort* port)
{
    Region r = Region::from_handle(port->clipRgn);
    r.intersect(Region::from_handle(port->visRgn));
    const Rect& b = (*port->portPixMap)->bounds;
    r.intersect_rect(b.left, b.top, b.right, b.bottom);
    return r;
}

DrawingArea drawing_area(CGrafPort* port)
{
    // Without a port or pixel map the area is an empty rectangle, so there is nothing to draw
    // into.
    if (!port || !port->portPixMap)
        return { Box { 0, 0, 0, 0 }, true };
    Region r = port_clip(port);
    int n = 0;
    r.boxes(&n);
    // With at most one box the extents are the exact clip. With more they only surround it, and
    // callers must clip against the region itself.
    return { n == 0 ? Box { 0, 0, 0, 0 } : r.extents(), n <= 1 };
}

namespace {
    struct PatternPixels {
        PixView view;
        int w = 0, h = 0;
    };

    bool pixpat_view(PixPatHandle pp, PatternPixels& out)
    {
        if (!lv::pixpat_view(pp, out.view))
            return false;
        out.w = out.view.width();
        out.h = out.view.height();
        return true;
    }

    // Fills disjoint boxes that lie inside the port's drawable area.
    void paint_boxes(CGrafPort* port, const Box* boxes, int n,
        const PaintSource& srcIn, int mode)
    {
        if (n == 0)
            return;
        PaintSource src = srcIn;
        PatternPixels pp;
        // A pixel pattern that cannot be viewed falls back to its own 8×8 pattern, or to all ones
        // when the handle is empty.
        if (src.kind == PaintSource::PixPattern && !pixpat_view(src.pixPat, pp)) {
            src.kind = PaintSource::Pattern8;
            src.pat = src.pixPat && *src.pixPat
                ? (*src.pixPat)->pat1Data
                : Pattern { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } };
        }
        PixView dst = view_of(port->portPixMap);
        // Source modes 0 to 7 move up to the pattern modes 8 to 15, so srcCopy (0) is handled as
        // patCopy (8).
        int pmode = mode < 8 ? mode + 8 : mode;
        ModeContext m = mode_context(port, pmode, src.kind == PaintSource::Pattern8);
        // Subtracting the bounds origin turns port coordinates into pixel map positions. Patterns
        // are indexed by these positions and not from the shape's corner, so shapes painted side
        // by side join without a seam.
        const int bx = dst.bounds.left, by = dst.bounds.top;

        // patCopy with an 8×8 pattern: two pixel values, chosen by the pattern bit.
        if (src.kind == PaintSource::Pattern8 && m.mode == srcCopy) {
            UInt32 foreV = rgb_to_value(dst, m.fore), backV = rgb_to_value(dst, m.back);
            if (m.invertSource)
                std::swap(foreV, backV);
            for (int i = 0; i < n; ++i)
                for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
                    int yb = y - by;
                    UInt8 bits = src.pat.pat[yb & 7];
                    if (dst.depth == 32) {
                        UInt32* row = reinterpret_cast<UInt32*>(dst.row(yb));
                        int x0 = boxes[i].x1 - bx, x1 = boxes[i].x2 - bx;
                        // A row of all zeros or all ones has a single pixel value, so the whole
                        // run is filled at once.
                        if (bits == 0 || bits == 0xFF) {
                            fill_run32(row + x0, std::size_t(x1 - x0), bits ? foreV : backV);
                            continue;
                        }
                        // For mixed rows the eight bits are expanded once into pixel values, and
                        // the loop below then only indexes them by the low three bits of the
                        // position.
                        UInt32 period[8];
                        for (int k = 0; k < 8; ++k)
                            period[k] = (bits & (0x80 >> k)) ? foreV : backV;
                        for (int xb = x0; xb < x1; ++xb)
                            row[xb] = period[xb & 7];
                        continue;
                    }
                    // At 8 bits a pixel is one byte, so an even row can be set with memset.
                    if (dst.depth == 8 && (bits == 0 || bits == 0xFF)) {
                        const int x0 = boxes[i].x1 - bx, x1 = boxes[i].x2 - bx;
                        std::memset(dst.row(yb) + x0, int(UInt8(bits ? foreV : backV)), std::size_t(x1 - x0));
                        continue;
                    }
                    // The remaining cases write pixel by pixel. The high bit is the leftmost
                    // pixel: at xb = 10 the bit index is 2 and the mask is 0x20.
                    for (int x = boxes[i].x1; x < boxes[i].x2; ++x) {
                        int xb = x - bx;
                        write_value(dst, xb, yb, (bits & (0x80 >> (xb & 7))) ? foreV : backV);
                    }
                }
            return;
        }

        // The general path works in 16-bit RGB. Pattern bits enter as black or white, and the mode
        // context m goes to combine_pixel with them.
        const Rgb16 black { 0, 0, 0 }, white { 65535, 65535, 65535 };
        for (int i = 0; i < n; ++i)
            for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
                int yb = y - by;
                for (int x = boxes[i].x1; x < boxes[i].x2; ++x) {
                    int xb = x - bx;
                    Rgb16 s;
                    switch (src.kind) {
                    case PaintSource::Solid:
                        s = src.color;
                        break;
                    case PaintSource::Pattern8:
                        s = (src.pat.pat[yb & 7] & (0x80 >> (xb & 7))) ? black : white;
                        break;
                    default:
                        // The tile repeats at its own size, so column 10 of an 8-pixel-wide
                        // pattern reads column 2.
                        s = value_to_rgb(pp.view, read_value(pp.view, xb % pp.w, yb % pp.h));
                        break;
                    }
                    // The old pixel is read first because the result can depend on it.
                    UInt32 dv = read_value(dst, xb, yb);
                    write_value(dst, xb, yb, combine_pixel(m, s, 0xFF, false, dst, dv));
                }
            }
    }

    // Picks what a verb draws with and returns the transfer mode through mode. Frame and paint
    // take the pen's mode, invert takes patXor, and the other verbs keep patCopy.
    PaintSource verb_source(CGrafPort* port, GrafVerb verb, const Pattern* fillPat,
        PixPatHandle fillPixPat, int& mode)
    {

        PaintSource src;
        mode = patCopy;
        auto use = [&](const Pattern& pat, PixPatHandle pix) {
            // A pixel pattern counts only if its type is not 0; otherwise the plain 8×8 pattern
            // passed with it is used.
            if (pix && *pix && (*pix)->patType != 0) {
                src.kind = PaintSource::PixPattern;
                src.pixPat = pix;
            } else {
                src.kind = PaintSource::Pattern8;
                src.pat = pat;
            }
        };
        switch (verb) {
        case kQDGrafVerbFrame:
        case kQDGrafVerbPaint:
            use(port->pnPat, port->pnPixPat);
            mode = port->pnMode;
            break;
        case kQDGrafVerbErase:
            use(port->bkPat, port->bkPixPat);
            break;
        case kQDGrafVerbInvert:
            // An all-ones pattern selects every pixel of the shape for the patXor below.
            use(Pattern { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } }, nullptr);
            mode = patXor;
            break;
        case kQDGrafVerbFill:
            use(fillPat ? *fillPat : port->fillPat,
                fillPixPat ? fillPixPat : port->fillPixPat);
            break;
        }
        return src;
    }
} // namespace

void paint_region(CGrafPort* port, const Region& rgn, const PaintSource& src,
    int mode)
{
    if (!port || !port->portPixMap)
        return;
    // Works on a copy, since intersect changes the region and the caller's shape is const.
    Region r = rgn;
    r.intersect(port_clip(port));
    int n = 0;
    const pixman_box32_t* boxes = r.boxes(&n);
    paint_boxes(port, boxes, n, src, mode);
}

void draw_verb(CGrafPort* port, GrafVerb verb, const Region& shape,
    const Pattern* fillPat, PixPatHandle fillPixPat)
{
    int mode = patCopy;
    PaintSource src = verb_source(port, verb, fillPat, fillPixPat, mode);
    paint_region(port, shape, src, mode);
}

// Draws a span-built shape. When area is rectangular, its boxes go straight to paint_boxes with no
// further clipping, so the shape must already be cut to that area, and the port's clip must not
// have changed since the area was taken. Otherwise the spans are built into a region and take the
// clipped path.
void draw_verb(CGrafPort* port, GrafVerb verb, const SpanBuilder& shape,
    const DrawingArea& area)
{
    if (!area.rectangular) {
        draw_verb(port, verb, shape.build());
        return;
    }
    if (!port || !port->portPixMap)
        return;
    int mode = patCopy;
    PaintSource src = verb_source(port, verb, nullptr, nullptr, mode);
    paint_boxes(port, shape.boxes().data(), int(shape.boxes().size()), src, mode);
}

} // namespace lv

// ---- Text support for the font layer
// ------------------------------------------------

namespace {
lv::TextRenderer g_textRenderer = nullptr;
}

void lv::set_text_renderer(TextRenderer renderer) { g_textRenderer = renderer; }
lv::TextRenderer lv::text_renderer() { return g_textRenderer; }

void lv::call_text_bottleneck(short byteCount, const void* text, Point numer,
    Point denom)
{
    CGrafPort* p = current_port();
    if (!p)
        return;
    // A textProc installed in the port replaces the standard text drawing.
    if (p->grafProcs && p->grafProcs->textProc)
        p->grafProcs->textProc(byteCount, text, numer, denom);
    else
        StdText(byteCount, text, numer, denom);
}

void lv::advance_pen(short dh, short dv, UInt16 fracH)
{
    CGrafPort* p = current_port();
    if (!p)
        return;
    // The horizontal pen position has a 16-bit fraction. The stored one is read as unsigned to
    // avoid sign extension, and the carry goes into the whole part: 0x8000 + 0xC000 = 0x14000
    // moves the pen one extra pixel and leaves 0x4000.
    UInt32 frac = UInt32(UInt16(p->pnLocHFrac)) + fracH;
    p->pnLoc.h = SInt16(p->pnLoc.h + dh + SInt16(frac >> 16));
    p->pnLoc.v = SInt16(p->pnLoc.v + dv);
    p->pnLocHFrac = SInt16(UInt16(frac & 0xFFFF));
}

void lv::draw_coverage_mask(const UInt8* mask, long maskRowBytes, int width,
    int height, Point topLeft, short mode)
{
    CGrafPort* port = current_port();
    if (!port || !mask || width <= 0 || height <= 0 || port->pnVis < 0)
        return;
    // The mask's rectangle is cut to the drawable area, and the loops visit only what is left.
    // Mask bytes are still indexed from topLeft, so clipping the left or top edge does not shift
    // the glyphs.
    Region r(topLeft.h, topLeft.v, topLeft.h + width, topLeft.v + height);
    r.intersect(port_clip(port));
    PixView dst = view_of(port->portPixMap);
    Rgb16 fore = to_rgb16(port->rgbFgColor), back = to_rgb16(port->rgbBkColor);
    int n = 0;
    const pixman_box32_t* boxes = r.boxes(&n);
    for (int i = 0; i < n; ++i)
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
            const UInt8* mrow = mask + long(y - topLeft.v) * maskRowBytes;
            int yb = y - dst.bounds.top;
            for (int x = boxes[i].x1; x < boxes[i].x2; ++x) {
                UInt32 c = mrow[x - topLeft.h];
                int xb = x - dst.bounds.left;
                // Grayish text is drawn at half coverage, so 255 becomes 127.
                if (mode == grayishTextOr)
                    c /= 2;
                // Zero coverage leaves the pixel alone, except in srcCopy, which must still paint
                // the background colour there.
                if (c == 0 && mode != srcCopy)
                    continue;
                UInt32 dv = read_value(dst, xb, yb);
                Rgb16 d = value_to_rgb(dst, dv);
                // Stretches coverage from 0..255 to the full 16-bit range: 255 * 257 = 65535.
                UInt32 w = c * 257;
                UInt32 out;
                switch (mode) {
                case srcXor:
                    // Inversion is not blended: a pixel flips when it is at least half covered
                    // (128 or more) and otherwise keeps its value.
                    out = c >= 128
                        ? rgb_to_value(dst, { UInt16(65535 - d.r), UInt16(65535 - d.g), UInt16(65535 - d.b) })
                        : dv;
                    break;
                case srcBic:
                    // Blends towards the background colour, so the covered parts are erased.
                    out = rgb_to_value(dst, { mix16(d.r, back.r, w), mix16(d.g, back.g, w), mix16(d.b, back.b, w) });
                    break;
                case srcCopy:
                    out = rgb_to_value(dst, { mix16(back.r, fore.r, w), mix16(back.g, fore.g, w), mix16(back.b, fore.b, w) });
                    break;
                default:
                    out = rgb_to_value(dst, { mix16(d.r, fore.r, w), mix16(d.g, fore.g, w), mix16(d.b, fore.b, w) });
                    break;
                }
                write_value(dst, xb, yb, out);
            }
        }
}
