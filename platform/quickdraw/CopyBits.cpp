// CopyBits, CopyMask and CopyDeepMask.
//
// Every request is first reduced to the destination pixels it touches (the destination
// rectangle ∩ the destination map ∩ the mask region ∩ the port's clip and visible regions
// when the destination is the current port, ∩ the pixels whose sample falls inside the
// source map). The reference path then converts one pixel at a time; the fast paths (same
// depth srcCopy, 32-bit blend, 32-bit copies through an 8-bit mask) must give the same
// bytes, which the tests check on seeded random input.
#include "platform/quickdraw/QDInternal_p.h"
#include "platform/quickdraw/PixelLoops_p.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lv {

namespace {

    // What prepare works out for the drawing loops. src.base may point into scratch, so a copied
    // Prepared would still read the first one's buffer; pass it by reference. The sample maps are
    // indexed from the destination rectangle's left and top, not from the buffer's edge.
    struct Prepared {
        PixView src, mask, dst;
        bool hasMask = false;
        Region area; // destination map coordinates
        std::vector<int> xmap, ymap; // per destination column/row: source buffer coordinate
        // The same maps for the mask, filled only when hasMask is set.
        std::vector<int> mxmap, mymap;
        ModeContext m;
        std::vector<UInt8> scratch; // a copy of overlapping source rows
        bool srcIs1Bit = false;
        bool average = false; // ditherCopy reducing: each pixel is its source box's mean
    };

    bool dst_is_current_port(const BitMap* dst)
    {
        // Compares the map's address, not its contents, so another BitMap describing the same
        // pixels does not count as the port.
        CGrafPort* p = current_port();
        return p && p->portPixMap && reinterpret_cast<const BitMap*>(*p->portPixMap) == dst;
    }

    // Column sample map: destination buffer column → source buffer column (or −1).
    void build_axis(std::vector<int>& map, int dstStart, int dstLen, int dstBufOrigin, int srcStart, int srcLen,
        int srcBufOrigin, int srcExtent, int& validLo, int& validHi)
    {
        map.assign(std::size_t(std::max(dstLen, 0)), -1);
        // These start crossed, so an axis with no usable sample ends with validLo above validHi, a
        // range with no pixels.
        validLo = 1 << 30;
        validHi = -(1 << 30);
        // s = srcStart + i * srcLen / dstLen (truncated), stepped without a division.
        const long long whole = dstLen > 0 ? srcLen / dstLen : 0, part = dstLen > 0 ? srcLen % dstLen : 0;
        // rest carries the remainder. Shrinking 5 to 3 gives whole 1 and part 2, so the samples
        // are 0, 1 and 3; enlarging 2 to 4 gives whole 0 and part 2, so they are 0, 0, 1 and 1.
        long long s = srcStart, rest = 0;
        for (int i = 0; i < dstLen; ++i, s += whole, rest += part) {
            // Both rest and part are below dstLen before the addition, so one subtraction is
            // enough.
            if (rest >= dstLen) {
                rest -= dstLen;
                ++s;
            }
            int sb = int(s) - srcBufOrigin;
            // Samples outside the source keep -1. As s does not go backwards, the usable positions
            // form one unbroken run, which is why a low and a high bound describe them fully.
            if (sb < 0 || sb >= srcExtent)
                continue;
            map[std::size_t(i)] = sb;
            int d = dstStart + i;
            validLo = std::min(validLo, d);
            validHi = std::max(validHi, d + 1);
        }
        (void)dstBufOrigin;
    }

    // False means there is nothing to draw. On success each pixel of area has a valid entry in the
    // sample maps, and the drawing loops rely on this by indexing without checks.
    bool prepare(const CopyRequest& r, Prepared& p)
    {
        if (!r.src || !r.dst || !r.src->baseAddr || !r.dst->baseAddr)
            return false;
        p.src = view_of(r.src);
        p.dst = view_of(r.dst);
        p.srcIs1Bit = p.src.depth == 1;
        const Rect& sr = r.srcRect;
        const Rect& dr = r.dstRect;
        int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
        int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
        // Besides skipping empty copies, this keeps zero lengths out of the later scaling
        // divisions.
        if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
            return false;
        int xlo, xhi, ylo, yhi;
        build_axis(p.xmap, dr.left, dw, 0, sr.left, sw, p.src.bounds.left, p.src.width(), xlo, xhi);
        build_axis(p.ymap, dr.top, dh, 0, sr.top, sh, p.src.bounds.top, p.src.height(), ylo, yhi);
        p.area = Region(dr);
        p.area.intersect_rect(xlo, ylo, xhi, yhi);
        p.area.intersect_rect(p.dst.bounds.left, p.dst.bounds.top, p.dst.bounds.right, p.dst.bounds.bottom);
        if (r.mask) {
            p.hasMask = true;
            p.mask = view_of(r.mask);
            const Rect& mr = r.maskRect;
            int mw = mr.right - mr.left, mh = mr.bottom - mr.top;
            if (mw <= 0 || mh <= 0)
                return false;
            // The mask is scaled to the destination separately from the source, and pixels whose
            // mask sample falls outside the mask map are dropped from the area.
            build_axis(p.mxmap, dr.left, dw, 0, mr.left, mw, p.mask.bounds.left, p.mask.width(), xlo, xhi);
            build_axis(p.mymap, dr.top, dh, 0, mr.top, mh, p.mask.bounds.top, p.mask.height(), ylo, yhi);
            p.area.intersect_rect(xlo, ylo, xhi, yhi);
        }
        if (r.maskRgn)
            p.area.intersect(Region::from_handle(r.maskRgn));
        CGrafPort* port = current_port();
        // Port clipping applies only when drawing into the current port; a copy to another map is
        // limited by its bounds and the mask region alone.
        if (dst_is_current_port(r.dst))
            p.area.intersect(port_clip(port));
        if (p.area.empty())
            return false;
        // The mode setup takes the current port even when the destination is some other map.
        p.m = mode_context(port, r.mode, p.srcIs1Bit);
        // Averaging needs at least one axis to shrink. With a mask, ditherCopy keeps to single
        // samples.
        p.average = r.mode == ditherCopy && !r.mask && (dw < sw || dh < sh);
        // A copy within one buffer reads the source as it was before the copy.
        if (p.src.base == p.dst.base) {
            // The whole source buffer is copied, whichever rows the request uses, so the buffer
            // coordinates in the maps stay valid once base is switched to the copy.
            std::size_t n = std::size_t(p.src.rowBytes) * std::size_t(p.src.height());
            p.scratch.assign(p.src.base, p.src.base + n);
            p.src.base = p.scratch.data();
        }
        return true;
    }

    inline Rgb16 mask_weight(const Prepared& p, int dx, int dy)
    {
        // Black applies the source fully: the weight is the darkness of each channel.
        UInt32 mv = read_value(p.mask, p.mxmap[std::size_t(dx)], p.mymap[std::size_t(dy)]);
        Rgb16 c = value_to_rgb(p.mask, mv);
        return { UInt16(65535 - c.r), UInt16(65535 - c.g), UInt16(65535 - c.b) };
    }

    // Tells whether moving pixel values unchanged can stand in for converting each colour and
    // matching it again.
    bool raw_copy_applies(const Prepared& p, const CopyRequest& r)
    {
        if (p.m.mode != srcCopy || p.m.invertSource || p.m.colorize || p.src.depth != p.dst.depth || p.average)
            return false;
        // A search procedure may choose a different index for a colour, so values cannot be
        // carried over while one is installed.
        if (!search_procs().empty())
            return false;
        if (p.dst.depth <= 8) {
            if (p.src.plainBitmap != p.dst.plainBitmap && p.src.depth > 1)
                return false;
            // Equal seeds stand for equal tables, so an index means the same colour on both sides.
            // Differing seeds force a match by colour.
            if (p.src.table && p.dst.table && p.src.table->ctSeed != p.dst.table->ctSeed)
                return false;
            if (bool(p.src.table) != bool(p.dst.table) && p.src.depth > 1)
                return false;
        }
        (void)r;
        return true;
    }

    // The mean colour of the source pixels that destination pixel (dxi, dyi) covers.
    Rgb16 box_average(const Prepared& p, const CopyRequest& r, int dxi, int dyi)
    {
        const Rect& sr = r.srcRect;
        const Rect& dr = r.dstRect;
        auto span = [](int i, int start, int slen, int dlen, int& lo, int& hi) {
            // Each box ends where the next begins: shrinking 5 to 3 gives [0, 1), [1, 3) and [3,
            // 5). The lo + 1 floor matters when only the other axis shrinks, since an enlarged
            // axis would otherwise give empty boxes.
            lo = start + int((long long)i * slen / dlen);
            hi = std::max(lo + 1, start + int((long long)(i + 1) * slen / dlen));
        };
        int x0, x1, y0, y1;
        span(dxi, sr.left, sr.right - sr.left, dr.right - dr.left, x0, x1);
        span(dyi, sr.top, sr.bottom - sr.top, dr.bottom - dr.top, y0, y1);
        UInt64 rs = 0, gs = 0, bs = 0, n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Parts of the box outside the source map are left out of both the sums and the
                // count, so they do not darken the mean at the edges.
                int xb = x - p.src.bounds.left, yb = y - p.src.bounds.top;
                if (xb < 0 || yb < 0 || xb >= p.src.width() || yb >= p.src.height())
                    continue;
                Rgb16 c = value_to_rgb(p.src, read_value(p.src, xb, yb));
                rs += c.r;
                gs += c.g;
                bs += c.b;
                ++n;
            }
        if (!n)
            return value_to_rgb(p.src, read_value(p.src, p.xmap[std::size_t(dxi)], p.ymap[std::size_t(dyi)]));
        // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives 3.
        return { UInt16((rs + n / 2) / n), UInt16((gs + n / 2) / n), UInt16((bs + n / 2) / n) };
    }

    // dxi and dyi count from the destination rectangle and index the sample maps; xb and yb are
    // buffer coordinates for reading the destination. Mixing up the pairs reads the wrong pixels
    // whenever the rectangle does not start at the map's corner.
    UInt32 reference_pixel(const Prepared& p, const CopyRequest& r, bool raw, int dxi, int dyi, int xb, int yb)
    {
        if (p.average) {
            UInt32 dv = read_value(p.dst, xb, yb);
            ModeContext m = p.m;
            // Colorizing is done here on the mean, so it is switched off in the copied context to
            // avoid applying it twice. A black mean gives the foreground colour and a white one
            // the background.
            m.colorize = false;
            Rgb16 mean = box_average(p, r, dxi, dyi);
            if (p.m.colorize)
                mean = { mix16(m.fore.r, m.back.r, mean.r), mix16(m.fore.g, m.back.g, mean.g), mix16(m.fore.b, m.back.b, mean.b) };
            // The mean has no alpha of its own, so the source is passed as one without alpha, even
            // when it is a 32-bit map.
            return combine_pixel(m, mean, 0xFF, false, p.dst, dv);
        }
        int sx = p.xmap[std::size_t(dxi)], sy = p.ymap[std::size_t(dyi)];
        UInt32 sv = read_value(p.src, sx, sy);
        UInt32 dv = read_value(p.dst, xb, yb);
        UInt32 out;
        if (raw)
            out = sv;
        else
            out = combine_pixel(p.m, value_to_rgb(p.src, sv), sv >> 24, p.src.depth == 32, p.dst, dv);
        if (!p.hasMask)
            return out;
        // The mask blends between the old destination and the finished transfer result, so the
        // mode is applied first and the mask weighs its outcome.
        Rgb16 w = mask_weight(p, dxi, dyi);
        Rgb16 d = value_to_rgb(p.dst, dv), o = value_to_rgb(p.dst, out);
        Rgb16 mixed { mix16(d.r, o.r, w.r), mix16(d.g, o.g, w.g), mix16(d.b, o.b, w.b) };
        UInt32 v = rgb_to_value(p.dst, mixed);
        if (p.dst.depth == 32) {
            // The top byte is mixed apart from the colour. Multiplying by 257 widens it to 16 bits
            // (255 becomes 65535) and the shift brings it back. One weight is needed for it, and
            // green's is used.
            UInt32 a = mix16((dv >> 24) * 257, (out >> 24) * 257, w.g) >> 8;
            v = (v & 0x00FFFFFFu) | (a << 24);
        }
        (void)r;
        return v;
    }

    void run_reference(const Prepared& p, const CopyRequest& r)
    {
        // Masked pixels have to be mixed as colours, so the unchanged-value shortcut is used only
        // without a mask.
        bool raw = raw_copy_applies(p, r) && !p.hasMask;
        int n = 0;
        const pixman_box32_t* b = p.area.boxes(&n);
        const Rect& dr = r.dstRect;
        for (int i = 0; i < n; ++i)
            for (int y = b[i].y1; y < b[i].y2; ++y)
                for (int x = b[i].x1; x < b[i].x2; ++x) {
                    int xb = x - p.dst.bounds.left, yb = y - p.dst.bounds.top;
                    write_value(p.dst, xb, yb, reference_pixel(p, r, raw, x - dr.left, y - dr.top, xb, yb));
                }
    }

    // ---- Fast paths ------------------------------------------------------------------

    enum class Fast { None, RawSameDepth, Blend32, DeepMask32 };

    // Chooses a loop only where its result must equal the reference path's; whatever fits none of
    // the cases falls back to that path.
    Fast classify(const Prepared& p, const CopyRequest& r)
    {
        bool raw = raw_copy_applies(p, r);
        // run_raw addresses whole bytes, so depths 1, 2 and 4 are left to the reference path.
        if (!p.hasMask && raw && p.dst.depth >= 8)
            return Fast::RawSameDepth;
        if (!p.hasMask && p.src.depth == 32 && p.dst.depth == 32 && p.m.mode == blend && !p.m.invertSource
            && search_procs().empty())
            return Fast::Blend32;
        if (p.hasMask && raw && p.dst.depth == 32 && p.mask.depth == 8 && p.mask.table) {
            const ColorTable* t = p.mask.table;
            for (int i = 0; i <= t->ctSize; ++i) {
                const RGBColor& c = t->ctTable[i].rgb;
                // The fast loop uses one 8-bit weight for all channels. That is exact only for
                // greys whose two bytes are equal: 0x8080 passes, while 0xC000 leaves a remainder
                // of 65 and rejects the table.
                if (c.red != c.green || c.green != c.blue || c.red % 257 != 0)
                    return Fast::None;
            }
            return Fast::DeepMask32;
        }
        return Fast::None;
    }

    bool unscaled(const CopyRequest& r)
    {
        return r.srcRect.right - r.srcRect.left == r.dstRect.right - r.dstRect.left
            && r.srcRect.bottom - r.srcRect.top == r.dstRect.bottom - r.dstRect.top;
    }

    void run_raw(const Prepared& p, const CopyRequest& r)
    {
        int n = 0;
        const pixman_box32_t* b = p.area.boxes(&n);
        const Rect& dr = r.dstRect;
        int bpp = p.dst.depth / 8;
        bool same = unscaled(r);
        for (int i = 0; i < n; ++i)
            for (int y = b[i].y1; y < b[i].y2; ++y) {
                int yb = y - p.dst.bounds.top;
                // The row is looked up through the map even when unscaled, because the source and
                // destination may start at different places.
                int sy = p.ymap[std::size_t(y - dr.top)];
                UInt8* drow = p.dst.row(yb);
                const UInt8* srow = p.src.row(sy);
                int x0 = b[i].x1, x1 = b[i].x2;
                if (same) {
                    // Without scaling, neighbouring destination columns have neighbouring samples,
                    // so the first entry places the whole run and it moves in one call.
                    int sx0 = p.xmap[std::size_t(x0 - dr.left)];
                    std::memmove(drow + long(x0 - p.dst.bounds.left) * bpp, srow + long(sx0) * bpp, std::size_t(x1 - x0) * std::size_t(bpp));
                    continue;
                }
                for (int x = x0; x < x1; ++x) {
                    int sx = p.xmap[std::size_t(x - dr.left)];
                    int xb = x - p.dst.bounds.left;
                    if (bpp == 4)
                        reinterpret_cast<UInt32*>(drow)[xb] = reinterpret_cast<const UInt32*>(srow)[sx];
                    else if (bpp == 2)
                        reinterpret_cast<UInt16*>(drow)[xb] = reinterpret_cast<const UInt16*>(srow)[sx];
                    else
                        drow[xb] = srow[sx];
                }
            }
    }

    // The source pixels of destination columns [x0, x1) on one row: the row itself when
    // unscaled, else gathered through the column map.
    const UInt32* source_run(const Prepared& p, const CopyRequest& r, const UInt32* srow, int x0, int x1, bool same,
        std::vector<UInt32>& gathered)
    {
        // The pointer is shifted so that a destination x indexes it directly; only columns inside
        // the destination rectangle may be looked up.
        const int* xmap = p.xmap.data() - r.dstRect.left;
        if (same)
            return srow + xmap[x0];
        // The buffer is reused from row to row, so the returned pointer must be consumed before
        // the next call.
        gathered.resize(std::size_t(x1 - x0));
        for (int x = x0; x < x1; ++x)
            gathered[std::size_t(x - x0)] = srow[xmap[x]];
        return gathered.data();
    }

    void run_blend32(const Prepared& p, const CopyRequest& r)
    {
        // The blend weights are the op colour's channels, applied separately to red, green and
        // blue.
        const UInt16 weight[3] = { p.m.op.r, p.m.op.g, p.m.op.b };
        bool same = unscaled(r);
        std::vector<UInt32> gathered;
        int n = 0;
        const pixman_box32_t* b = p.area.boxes(&n);
        for (int i = 0; i < n; ++i)
            for (int y = b[i].y1; y < b[i].y2; ++y) {
                auto* drow = reinterpret_cast<UInt32*>(p.dst.row(y - p.dst.bounds.top));
                const auto* srow = reinterpret_cast<const UInt32*>(p.src.row(p.ymap[std::size_t(y - r.dstRect.top)]));
                // Fetched once per box row, so the blend loop sees a plain run of pixels whether
                // or not the copy is scaled.
                const UInt32* s = source_run(p, r, srow, b[i].x1, b[i].x2, same, gathered);
                blend_run32(drow + (b[i].x1 - p.dst.bounds.left), s, std::size_t(b[i].x2 - b[i].x1), weight);
            }
    }

    void run_deep_mask32(const Prepared& p, const CopyRequest& r)
    {
        // Black applies the source: a grey entry's weight is its darkness.
        UInt8 weight[256];
        bool identity = true, inverted = true;
        // Mask values beyond the table use its last entry, so all 256 byte values have a weight. A
        // red of 0x4040 gives 255 - 64 = 191.
        for (int i = 0; i < 256; ++i) {
            int idx = std::min(i, int(p.mask.table->ctSize));
            weight[i] = UInt8(255 - (p.mask.table->ctTable[idx].rgb.red >> 8));
            // Identity means white at index 0 down to black at 255, where the mask byte already is
            // the weight. Inverted is the opposite ramp, where the weight is 255 minus the byte.
            identity = identity && weight[i] == i;
            inverted = inverted && weight[i] == 255 - i;
        }
        const Rect& dr = r.dstRect;
        bool same = unscaled(r);
        bool maskSame = r.maskRect.right - r.maskRect.left == dr.right - dr.left
            && r.maskRect.bottom - r.maskRect.top == dr.bottom - dr.top;
        // A grey ramp either way round is read straight from the mask's row.
        const bool flip = maskSame && !identity && inverted;
        // The mask needs the table when its entries form neither ramp, or when it is scaled and
        // its bytes must be gathered column by column.
        const bool lookUp = !maskSame || (!identity && !inverted);
        std::vector<UInt32> gathered;
        std::vector<UInt8> weights;
        int n = 0;
        const pixman_box32_t* b = p.area.boxes(&n);
        for (int i = 0; i < n; ++i)
            for (int y = b[i].y1; y < b[i].y2; ++y) {
                int dyi = y - dr.top, x0 = b[i].x1, x1 = b[i].x2;
                std::size_t len = std::size_t(x1 - x0);
                auto* drow = reinterpret_cast<UInt32*>(p.dst.row(y - p.dst.bounds.top));
                const auto* srow = reinterpret_cast<const UInt32*>(p.src.row(p.ymap[std::size_t(dyi)]));
                const UInt8* mrow = p.mask.row(p.mymap[std::size_t(dyi)]);
                const int* mxmap = p.mxmap.data() - dr.left;
                // Reading on from here is right only for an unscaled mask; a scaled one is
                // replaced by the gathered weights below.
                const UInt8* w = mrow + mxmap[x0];
                if (lookUp) {
                    weights.resize(len);
                    UInt8* out = weights.data();
                    // Two plain loops: the common unscaled mask reads its row straight.
                    if (maskSame)
                        for (std::size_t i = 0; i < len; ++i)
                            out[i] = weight[w[i]];
                    else
                        for (int x = x0; x < x1; ++x)
                            out[x - x0] = weight[mrow[mxmap[x]]];
                    w = out;
                }
                // flip is set only when w still points at raw bytes of an inverted ramp, so
                // weights taken from the table are not turned round a second time.
                weighted_copy_run32(drow + (x0 - p.dst.bounds.left), source_run(p, r, srow, x0, x1, same, gathered), w, len,
                    flip);
            }
    }
}

// Takes the pixel-by-pixel path whatever the request, which gives a result to compare copy_bits
// against.
void copy_bits_reference(const CopyRequest& r)
{
    Prepared p;
    if (prepare(r, p))
        run_reference(p, r);
}

// Draws nothing. It depends on the current port and device as well as the request, because
// clipping, the mode and search procedures all affect the answer; a request with nothing to draw
// gives false.
bool copy_bits_has_fast_path(const CopyRequest& r)
{
    Prepared p;
    return prepare(r, p) && classify(p, r) != Fast::None;
}

void copy_bits(const CopyRequest& r)
{
    Prepared p;
    if (!prepare(r, p))
        return;
    // Each loop works on the same prepared area and maps, so clipping and sampling are settled
    // before the choice and cannot differ between paths.
    switch (classify(p, r)) {
    case Fast::RawSameDepth:
        run_raw(p, r);
        break;
    case Fast::Blend32:
        run_blend32(p, r);
        break;
    case Fast::DeepMask32:
        run_deep_mask32(p, r);
        break;
    case Fast::None:
        run_reference(p, r);
        break;
    }
}

}

using namespace lv;

void CopyBits(const BitMap* srcBits, const BitMap* dstBits, const Rect* srcRect, const Rect* dstRect, short mode,
    RgnHandle maskRgn)
{
    CGrafPort* p = current_port();
    bool toPort = p && p->portPixMap && reinterpret_cast<const BitMap*>(*p->portPixMap) == dstBits;
    // Copies into the current port go through its bits bottleneck (pictures record them).
    if (toPort && (p->picSave || (p->grafProcs && p->grafProcs->bitsProc))) {
        // The port's own procedure takes precedence over StdBits. Neither is given the destination
        // map, which is why this route is limited to copies into the current port.
        if (p->grafProcs && p->grafProcs->bitsProc)
            p->grafProcs->bitsProc(srcBits, srcRect, dstRect, mode, maskRgn);
        else
            StdBits(srcBits, srcRect, dstRect, mode, maskRgn);
        return;
    }
    // A negative pnVis hides drawing in the port. The test comes after the bottleneck, so a hidden
    // port still passes its copies on for recording.
    if (toPort && p->pnVis < 0)
        return;
    copy_bits({ srcBits, nullptr, dstBits, *srcRect, {}, *dstRect, mode, maskRgn });
}

void CopyMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits, const Rect* srcRect,
    const Rect* maskRect, const Rect* dstRect)
{
    // Goes straight to the copy with srcCopy and no region, without passing through the bits
    // bottleneck.
    copy_bits({ srcBits, maskBits, dstBits, *srcRect, *maskRect, *dstRect, srcCopy, nullptr });
}

void CopyDeepMask(const BitMap* srcBits, const BitMap* maskBits, const BitMap* dstBits, const Rect* srcRect,
    const Rect* maskRect, const Rect* dstRect, short mode, RgnHandle maskRgn)
{
    // The mask region narrows the area first, and the mask's darkness then weighs the pixels that
    // remain.
    copy_bits({ srcBits, maskBits, dstBits, *srcRect, *maskRect, *dstRect, mode, maskRgn });
}
