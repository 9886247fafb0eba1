// Picture recording: OpenPicture/ClosePicture write PICT version 2 opcodes.
//
// The first ten bytes (size and frame) stay in the picture handle; everything after them
// goes through the port's putPicProc when one is installed (spooling), else into the
// handle. State (pen, patterns, colours, clip, text settings) is written when it differs
// from what the picture last recorded, just before the drawing that uses it.
#include "platform/quickdraw/Pictures_p.h"
#include "platform/quickdraw/RegionCodec_p.h"

#include "platform/core/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace lv {

namespace {
    bool equal_color(const RGBColor& a, const RGBColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }
    bool equal_pat(const Pattern& a, const Pattern& b) { return std::memcmp(a.pat, b.pat, 8) == 0; }

    // The pattern's colours as a table of at most 256 entries and each pixel's entry. More
    // colours than that (a direct pattern) are reduced to 3-3-2 bits a pixel.
    struct IndexedPattern {
        // Entry i is the colour that a pixel index of i stands for. The indices hold one byte a
        // pixel, row by row from the top, so pixel (x, y) is found at y * width + x.
        std::vector<Rgb16> colors;
        std::vector<UInt8> indices;
    };
    // Numbers the colours in the order they first appear, so the top left pixel's colour is entry
    // 0 unless the table has to be reduced. The table's size then decides the bit depth in
    // encode_pixpat.
    IndexedPattern index_pattern(const PixView& v)
    {
        IndexedPattern out;
        std::map<UInt64, UInt8> seen;
        // Packs three 16-bit channels into one 48-bit number, so two colours share a key only when
        // every channel is equal.
        auto key = [](Rgb16 c) { return (UInt64(c.r) << 32) | (UInt64(c.g) << 16) | c.b; };
        std::vector<Rgb16> pixels;
        for (int y = 0; y < v.height(); ++y)
            for (int x = 0; x < v.width(); ++x)
                pixels.push_back(value_to_rgb(v, read_value(v, x, y)));
        for (Rgb16 c : pixels) {
            // A 257th distinct colour is still inserted and its number wraps to 0 in the byte.
            // That does no harm, because a size of 257 ends this loop and selects the fixed table
            // below, which does not use these numbers.
            if (seen.size() > 256)
                break;
            if (seen.emplace(key(c), UInt8(seen.size())).second)
                out.colors.push_back(c);
        }
        if (seen.size() > 256) {
            out.colors.clear();
            // Each channel's steps are stretched over the full 16-bit range, so step 0 stays 0 and
            // the top step becomes 0xFFFF. Entry 128 has red step 4, which gives 4 * 65535 / 7 =
            // 37448.
            for (int i = 0; i < 256; ++i)
                out.colors.push_back({ UInt16((i >> 5) * 0xFFFF / 7), UInt16(((i >> 2) & 7) * 0xFFFF / 7), UInt16((i & 3) * 0xFFFF / 3) });
            // The top bits of each channel form the index in the same layout as the table: red
            // 0x8000 without green or blue gives 4 << 5 = 128.
            for (Rgb16 c : pixels)
                out.indices.push_back(UInt8(((c.r >> 13) << 5) | ((c.g >> 13) << 2) | (c.b >> 14)));
            return out;
        }
        for (Rgb16 c : pixels)
            out.indices.push_back(seen[key(c)]);
        return out;
    }

    // The data of a colour pattern opcode (PnPixPat, BkPixPat, FillPixPat) for a pixel
    // pattern: type 1, the 1-bit fallback, the pixel map without its base address, the
    // colour table and the rows (packed from 8 bytes a row up), padded to a word. Pictures
    // keep indexed pixels only, so the colours go through a table. Empty for an 8×8 pattern.
    std::vector<UInt8> encode_pixpat(PixPatHandle pp)
    {
        std::vector<UInt8> out;
        PixView v;
        // The empty result tells sync_pattern to record the plain pattern instead.
        if (!pixpat_view(pp, v))
            return out;
        const IndexedPattern indexed = index_pattern(v);
        const int count = int(indexed.colors.size());
        // The smallest depth that can number all entries: 4 colours fit in 2 bits, 5 colours need
        // 4, and 17 need 8.
        const int depth = count <= 2 ? 1 : count <= 4 ? 2 : count <= 16 ? 4 : 8;
        const int w = v.width(), h = v.height();
        // Rows are rounded up to whole 16-bit words. At 4 bits, 8 pixels take (32 + 15) / 16 * 2 =
        // 4 bytes and 9 pixels take 6.
        const long rowBytes = ((long(w) * depth + 15) / 16) * 2;
        append_be16(out, 1);
        out.insert(out.end(), (*pp)->pat1Data.pat, (*pp)->pat1Data.pat + 8);
        // The high bit marks these as the row bytes of a pixel map, not of a 1-bit bitmap.
        append_be16(out, UInt16(0x8000 | rowBytes));
        for (int side : { 0, 0, h, w })
            append_be16(out, UInt16(side));
        append_be16(out, 0);            // pmVersion
        append_be16(out, 0);            // packType
        append_be32(out, 0);            // packSize
        append_be32(out, 72u << 16);    // hRes
        append_be32(out, 72u << 16);    // vRes
        append_be16(out, 0);            // pixelType: indexed
        append_be16(out, UInt16(depth));
        append_be16(out, 1);            // cmpCount
        append_be16(out, UInt16(depth)); // cmpSize
        append_be32(out, 0);            // planeBytes
        append_be32(out, 0);            // pmTable
        append_be32(out, 0);            // pmReserved
        append_be32(out, 0);            // ctSeed
        append_be16(out, 0);            // ctFlags
        // A colour table stores its last index, not its length, so two colours are written as 1.
        append_be16(out, UInt16(count - 1));
        for (int i = 0; i < count; ++i) {
            append_be16(out, UInt16(i));
            append_be16(out, indexed.colors[std::size_t(i)].r);
            append_be16(out, indexed.colors[std::size_t(i)].g);
            append_be16(out, indexed.colors[std::size_t(i)].b);
        }
        std::vector<UInt8> row(static_cast<std::size_t>(rowBytes));
        for (int y = 0; y < h; ++y) {
            // Zeroed padding after the last pixel keeps the encodings of equal patterns identical
            // byte for byte, which sync_pattern needs for its comparison.
            std::fill(row.begin(), row.end(), 0);
            PixView rowView { row.data(), rowBytes, depth, { 0, 0, 1, SInt16(w) }, nullptr, false };
            for (int x = 0; x < w; ++x)
                write_value(rowView, x, 0, indexed.indices[std::size_t(y) * std::size_t(w) + std::size_t(x)]);
            if (rowBytes < 8) {
                out.insert(out.end(), row.begin(), row.end());
                continue;
            }
            std::vector<UInt8> packed = pack_bits(row.data(), row.size());
            // A reader knows only the row bytes, so they decide the width of the length field, not
            // the packed size. PackBits adds at most one byte for each 128, so a 250-byte row
            // packs to 252 at worst and still fits one byte.
            if (rowBytes > 250)
                append_be16(out, UInt16(packed.size()));
            else
                out.push_back(UInt8(packed.size()));
            out.insert(out.end(), packed.begin(), packed.end());
        }
        if (out.size() & 1)
            out.push_back(0);
        return out;
    }
}

PictureRecorder::PictureRecorder(CGrafPort* port, PicHandle pic, const Rect& frame, Fixed hRes, Fixed vRes)
    : m_port(port)
    , m_pic(pic)
    , m_frame(frame)
{
    UInt8 head[10];
    // The size stays 0 until finish() knows it.
    store_be16(head, 0);
    store_be16(head + 2, UInt16(frame.top));
    store_be16(head + 4, UInt16(frame.left));
    store_be16(head + 6, UInt16(frame.bottom));
    store_be16(head + 8, UInt16(frame.right));
    // Bypasses put() so that these ten bytes land in the handle even while spooling;
    // QDGetPictureBounds reads the frame from them.
    append_to_handle(head, 10);
    // The version opcode with 0x02FF marks a version 2 picture. The header opcode 0x0C00 must come
    // next and carries 24 bytes: the -2 of the extended header, a reserved word, both resolutions,
    // the frame and a reserved long.
    op(0x0011);
    put16(0x02FF);
    op(0x0C00);
    put16(UInt16(-2));
    put16(0);
    put32(UInt32(hRes));
    put32(UInt32(vRes));
    put_rect(frame);
    put32(0);
    op(0x001E);
    // Clip to the frame until the port's clip says otherwise.
    m_clipBytes = encode_qd_region(Region(frame));
    // sync_clip compares against m_clipBytes, so a port whose clip covers the whole frame causes
    // no second clip opcode.
    op(0x0001);
    put(m_clipBytes.data(), long(m_clipBytes.size()));
}

void PictureRecorder::append_to_handle(const void* data, long size)
{
    // One failed growth stops all later appends, so the handle never gets a gap in the middle of
    // the opcode stream. The callers need not check each write, as finish() reports the failure.
    if (m_failed || size <= 0)
        return;
    Size have = GetHandleSize(m_pic);
    Size need = Size(m_written + size);
    if (need > have) {
        // Most appends are a few bytes, so growing by half plus 256 avoids a resize for each of
        // them: an empty handle goes to 256 bytes, then to 640. finish() cuts off the slack.
        Size grow = std::max<Size>(need, have + have / 2 + 256);
        SetHandleSize(m_pic, grow);
        if (MemError() != noErr) {
            m_failed = true;
            set_qd_error(noMemForPictPlaybackErr);
            return;
        }
    }
    // The handle is dereferenced only now because resizing it may have moved the block.
    std::memcpy(reinterpret_cast<char*>(*m_pic) + m_written, data, std::size_t(size));
    m_written += size;
}

void PictureRecorder::put(const void* data, long size)
{
    // The standard procedure appends to this recorder's handle; calling it through the
    // port would lose the header and the end, written while the port does not point here.
    if (m_port->grafProcs && m_port->grafProcs->putPicProc && m_port->grafProcs->putPicProc != StdPutPic) {
        const auto* p = static_cast<const UInt8*>(data);
        while (size > 0) {
            // The procedure takes its count as a short, so longer data goes out in pieces: 40000
            // bytes are sent as 32766 and 7234.
            short chunk = short(std::min<long>(size, 0x7FFE));
            m_port->grafProcs->putPicProc(p, chunk);
            p += chunk;
            size -= chunk;
        }
        return;
    }
    append_to_handle(data, size);
}

void PictureRecorder::put16(UInt16 v)
{
    UInt8 b[2];
    store_be16(b, v);
    put(b, 2);
}

void PictureRecorder::put32(UInt32 v)
{
    UInt8 b[4];
    store_be32(b, v);
    put(b, 4);
}

void PictureRecorder::put_rect(const Rect& r)
{
    put16(UInt16(r.top));
    put16(UInt16(r.left));
    put16(UInt16(r.bottom));
    put16(UInt16(r.right));
}

void PictureRecorder::put_rgn(RgnHandle rgn)
{
    std::vector<UInt8> bytes = encode_qd_region(Region::from_handle(rgn));
    put(bytes.data(), long(bytes.size()));
}

void PictureRecorder::sync_clip()
{
    // Only the part inside the frame matters on playback (and readers of the format
    // refuse the wide-open rectangle's coordinates).
    Region clip = Region::from_handle(m_port->clipRgn);
    clip.intersect_rect(m_frame.left, m_frame.top, m_frame.right, m_frame.bottom);
    std::vector<UInt8> now = encode_qd_region(clip);
    // The comparison comes after the cut to the frame, so a clip change that lies wholly outside
    // the frame writes nothing.
    if (now == m_clipBytes)
        return;
    m_clipBytes = now;
    op(0x0001);
    put(now.data(), long(now.size()));
}

void PictureRecorder::sync_colors()
{
    if (!equal_color(m_fg, m_port->rgbFgColor)) {
        m_fg = m_port->rgbFgColor;
        op(0x001A);
        put16(m_fg.red);
        put16(m_fg.green);
        put16(m_fg.blue);
    }
    if (!equal_color(m_bg, m_port->rgbBkColor)) {
        m_bg = m_port->rgbBkColor;
        op(0x001B);
        put16(m_bg.red);
        put16(m_bg.green);
        put16(m_bg.blue);
    }
    if (!equal_color(m_op, m_port->rgbOpColor)) {
        m_op = m_port->rgbOpColor;
        op(0x001F);
        put16(m_op.red);
        put16(m_op.green);
        put16(m_op.blue);
    }
}

// lastPat and lastPix together remember one pattern slot (pen, background or fill). A non-empty
// lastPix means that a colour pattern was recorded last; lastPat then still holds an older plain
// pattern and must not be trusted for the comparison.
void PictureRecorder::sync_pattern(UInt16 plainOp, UInt16 pixOp, const Pattern& pat, PixPatHandle pix,
    Pattern& lastPat, std::vector<UInt8>& lastPix)
{
    std::vector<UInt8> now = encode_pixpat(pix);
    if (!now.empty()) {
        if (now == lastPix)
            return;
        lastPix = std::move(now);
        op(pixOp);
        put(lastPix.data(), long(lastPix.size()));
        return;
    }
    // After a colour pattern the plain one is written again even when its bits match.
    if (lastPix.empty() && equal_pat(lastPat, pat))
        return;
    lastPix.clear();
    lastPat = pat;
    op(plainOp);
    put_pattern(pat);
}

void PictureRecorder::sync_pen()
{
    if (m_pnSize.h != m_port->pnSize.h || m_pnSize.v != m_port->pnSize.v) {
        m_pnSize = m_port->pnSize;
        op(0x0007);
        // The format puts the vertical value first, as in a Point.
        put16(UInt16(m_pnSize.v));
        put16(UInt16(m_pnSize.h));
    }
    if (m_pnMode != m_port->pnMode) {
        m_pnMode = m_port->pnMode;
        op(0x0008);
        put16(UInt16(m_pnMode));
    }
    sync_pattern(0x0009, 0x0013, m_port->pnPat, m_port->pnPixPat, m_pnPat, m_pnPixPat);
}

// Framing and painting draw with the pen, so its size and mode are brought up to date along with
// its pattern. Inverting uses no pattern and records nothing here.
void PictureRecorder::sync_fill(GrafVerb verb)
{
    if (verb == kQDGrafVerbFrame || verb == kQDGrafVerbPaint)
        sync_pen();
    if (verb == kQDGrafVerbErase)
        sync_pattern(0x0002, 0x0012, m_port->bkPat, m_port->bkPixPat, m_bkPat, m_bkPixPat);
    if (verb == kQDGrafVerbFill)
        sync_pattern(0x000A, 0x0014, m_port->fillPat, m_port->fillPixPat, m_fillPat, m_fillPixPat);
}

void PictureRecorder::sync_text()
{
    if (m_txFont != m_port->txFont) {
        m_txFont = m_port->txFont;
        op(0x0003);
        put16(UInt16(m_txFont));
    }
    if (m_txFace != m_port->txFace) {
        m_txFace = m_port->txFace;
        op(0x0004);
        // The face takes one byte; the zero after it keeps the next opcode on an even offset, as
        // version 2 requires.
        put8(UInt8(m_txFace));
        put8(0);
    }
    if (m_txMode != m_port->txMode) {
        m_txMode = m_port->txMode;
        op(0x0005);
        put16(UInt16(m_txMode));
    }
    if (m_txSize != m_port->txSize) {
        m_txSize = m_port->txSize;
        op(0x000D);
        put16(UInt16(m_txSize));
    }
}

// All state has to be written before the drawing opcode, because the caller appends the operands
// directly after this returns. The verbs count frame 0, paint 1, erase 2, invert 3 and fill 4, so
// painting a rectangle gives 0x0030 + 1 = 0x0031.
void PictureRecorder::verb_op(UInt16 base, GrafVerb verb)
{
    sync_clip();
    sync_colors();
    sync_fill(verb);
    op(UInt16(base + verb));
}

void PictureRecorder::op_rect(GrafVerb verb, const Rect& r)
{
    verb_op(0x0030, verb);
    put_rect(r);
}

void PictureRecorder::op_rrect(GrafVerb verb, const Rect& r, int ow, int oh)
{
    // The corner size is state of its own in the format, so a run of round rectangles with equal
    // corners records it once.
    if (m_ovSize.h != ow || m_ovSize.v != oh) {
        m_ovSize = { SInt16(oh), SInt16(ow) };
        op(0x000B);
        put16(UInt16(oh));
        put16(UInt16(ow));
    }
    verb_op(0x0040, verb);
    put_rect(r);
}

void PictureRecorder::op_oval(GrafVerb verb, const Rect& r)
{
    verb_op(0x0050, verb);
    put_rect(r);
}

void PictureRecorder::op_arc(GrafVerb verb, const Rect& r, int start, int arc)
{
    verb_op(0x0060, verb);
    put_rect(r);
    put16(UInt16(start));
    put16(UInt16(arc));
}

void PictureRecorder::op_poly(GrafVerb verb, PolyHandle poly)
{
    if (!poly || !*poly)
        return;
    // Taking the smaller of the handle's size and the polygon's own size field keeps the loop from
    // reading points past the block. The size word and box take 10 bytes and each point 4, so 26
    // bytes hold 4 points.
    Size size = std::min<Size>(GetHandleSize(poly), (*poly)->polySize);
    int n = int((size - 10) / 4);
    if (n < 0)
        return;
    verb_op(0x0070, verb);
    // Computed from n instead of copied from polySize, so that the stored size matches the points
    // that follow.
    put16(UInt16(10 + 4 * n));
    put_rect((*poly)->polyBBox);
    for (int i = 0; i < n; ++i) {
        put16(UInt16((*poly)->polyPoints[i].v));
        put16(UInt16((*poly)->polyPoints[i].h));
    }
}

void PictureRecorder::op_rgn(GrafVerb verb, RgnHandle rgn)
{
    verb_op(0x0080, verb);
    put_rgn(rgn);
}

void PictureRecorder::op_line(Point from, Point to)
{
    sync_clip();
    sync_colors();
    sync_pen();
    op(0x0020);
    put16(UInt16(from.v));
    put16(UInt16(from.h));
    put16(UInt16(to.v));
    put16(UInt16(to.h));
}

void PictureRecorder::op_comment(short kind, short size, Handle data)
{
    // A comment without data has a shorter opcode that carries only the kind.
    if (size <= 0 || !data) {
        op(0x00A0);
        put16(UInt16(kind));
        return;
    }
    // The stored length is the limited one too, so a reader skips exactly the bytes that were
    // written, plus the pad byte after an odd length.
    long have = std::min<long>(size, GetHandleSize(data));
    op(0x00A1);
    put16(UInt16(kind));
    put16(UInt16(have));
    put(*data, have);
    if (have & 1)
        put8(0);
}

void PictureRecorder::op_text(short count, const void* text)
{
    sync_clip();
    sync_colors();
    sync_text();
    const auto* p = static_cast<const UInt8*>(text);
    Point at = m_port->pnLoc;
    while (count > 0) {
        // The opcode holds its length in one byte, so longer text is split: 600 bytes become runs
        // of 255, 255 and 90.
        int chunk = std::min<int>(count, 255);
        op(0x0028);
        put16(UInt16(at.v));
        put16(UInt16(at.h));
        put8(UInt8(chunk));
        put(p, chunk);
        // The length byte and the text together must be even: 4 characters make 5 bytes and get a
        // pad byte, 5 characters make 6 and get none.
        if (((chunk + 1) & 1) != 0)
            put8(0);
        p += chunk;
        count = short(count - chunk);
    }
}

namespace {
    // A strip of the source no wider than the stored format's 14-bit row bytes allows.
    int max_strip_width(int depth) { return depth >= 16 ? 0x3FFF / (depth / 8) : (0x3FFE * 8) / depth; }
}

// Records the part of the source that lies inside the bitmap, as one or more vertical strips. Each
// strip is a complete opcode with its own header, colour table and rectangles, and nothing is
// written when source and bitmap do not meet.
void PictureRecorder::op_bits(const BitMap* bits, const Rect& srcRectIn, const Rect& dstRectIn, int mode, RgnHandle maskRgn)
{
    PixView v = view_of(bits);
    Rect src;
    if (!SectRect(&srcRectIn, &v.bounds, &src))
        return;
    sync_clip();
    sync_colors();
    int depth = v.depth;
    // At 32 bits a strip holds at most 0x3FFF / 4 = 4095 pixels, so a source 5000 pixels wide is
    // written as strips of 4095 and 905.
    int stripMax = max_strip_width(depth);
    for (int left = src.left; left < src.right; left += stripMax) {
        Rect s = { src.top, SInt16(left), src.bottom, SInt16(std::min<int>(src.right, left + stripMax)) };
        Rect d = s;
        // Mapping against the uncut rectangles keeps scale and position when the source is clipped
        // or split: columns 0 to 50 of a source 0 to 100 drawn into 0 to 200 land on 0 to 100.
        MapRect(&d, &srcRectIn, &dstRectIn);
        int w = s.right - s.left;
        bool direct = depth >= 16;
        long rowBytes = direct ? long(w) * (depth / 8) : ((long(w) * depth + 15) / 16) * 2;
        bool packed = rowBytes >= 8;
        if (direct) {
            op(maskRgn ? 0x009B : 0x009A);
            // The direct pixel opcodes keep a base address field that the indexed ones leave out;
            // this is the format's customary filler for it.
            put32(0x000000FF);
        } else {
            // Indexed rows under 8 bytes are stored unpacked and have an opcode of their own.
            // Adding 1 selects the form with a mask region, which must then follow the transfer
            // mode.
            op(UInt16((packed ? 0x0098 : 0x0090) + (maskRgn ? 1 : 0)));
        }
        bool pixMap = !v.plainBitmap;
        put16(UInt16((pixMap ? 0x8000 : 0) | rowBytes));
        put_rect(s);
        if (pixMap) {
            put16(0);                                  // pmVersion
            // Type 4 means packed by colour component and type 3 packed by 16-bit units, matching
            // the rows written below.
            put16(UInt16(direct ? (depth == 32 ? 4 : 3) : 0)); // packType
            put32(0);                                  // packSize
            put32(72u << 16);
            put32(72u << 16);
            put16(UInt16(direct ? 16 : 0));
            put16(UInt16(depth));
            put16(UInt16(direct ? 3 : 1));
            put16(UInt16(depth == 32 ? 8 : depth == 16 ? 5 : depth));
            put32(0);
            put32(0);
            put32(0);
            if (!direct) {
                // Without a table each value of the depth gets an entry, which makes 16 at 4 bits.
                int count = v.table ? v.table->ctSize + 1 : (1 << depth);
                put32(0);
                put16(0);
                put16(UInt16(count - 1));
                for (int i = 0; i < count; ++i) {
                    Rgb16 c = value_to_rgb(v, UInt32(i));
                    put16(UInt16(i));
                    put16(c.r);
                    put16(c.g);
                    put16(c.b);
                }
            }
        }
        put_rect(s);
        put_rect(d);
        put16(UInt16(mode));
        if (maskRgn)
            put_rgn(maskRgn);
        std::vector<UInt8> row(std::size_t(std::max<long>(rowBytes, long(w) * 4)));
        long dataBytes = 0;
        for (int y = s.top; y < s.bottom; ++y) {
            // Views count rows and columns from 0, while the strip is in the bitmap's coordinates:
            // with a top of 10, y = 12 is row 2.
            int yb = y - v.bounds.top;
            std::fill(row.begin(), row.end(), 0);
            long unpackedSize = rowBytes;
            if (depth == 32) {
                for (int x = 0; x < w; ++x) {
                    UInt32 p = read_value(v, s.left - v.bounds.left + x, yb);
                    if (packed) {
                        // Packed 32-bit rows are stored as planes, all red, then all green, then
                        // all blue, without the top byte. For 3 pixels red fills bytes 0 to 2,
                        // green 3 to 5 and blue 6 to 8, so 3 * w bytes are packed although the
                        // header says 4 * w.
                        row[std::size_t(x)] = UInt8(p >> 16);
                        row[std::size_t(w + x)] = UInt8(p >> 8);
                        row[std::size_t(2 * w + x)] = UInt8(p);
                    } else {
                        store_be32(&row[std::size_t(4 * x)], p);
                    }
                }
                if (packed)
                    unpackedSize = 3L * w;
            } else if (depth == 16) {
                for (int x = 0; x < w; ++x)
                    store_be16(&row[std::size_t(2 * x)], UInt16(read_value(v, s.left - v.bounds.left + x, yb)));
            } else {
                PixView out { row.data(), rowBytes, depth, { 0, 0, 1, SInt16(w) }, nullptr, false };
                for (int x = 0; x < w; ++x)
                    write_value(out, x, 0, read_value(v, s.left - v.bounds.left + x, yb));
            }
            if (!packed) {
                put(row.data(), rowBytes);
                dataBytes += rowBytes;
                continue;
            }
            std::vector<UInt8> p = depth == 16 ? pack_words(row.data(), std::size_t(w)) : pack_bits(row.data(), std::size_t(unpackedSize));
            // Tested on the header's row bytes, not on what was packed: 70 pixels at 32 bits have
            // 280 row bytes and take a word here, although only 210 bytes went into the packer.
            if (rowBytes > 250) {
                put16(UInt16(p.size()));
                dataBytes += 2;
            } else {
                put8(UInt8(p.size()));
                dataBytes += 1;
            }
            put(p.data(), long(p.size()));
            dataBytes += long(p.size());
        }
        // Byte-sized lengths and packed rows can add up to an odd total, which would put the next
        // opcode on an odd offset.
        if (dataBytes & 1)
            put8(0);
    }
    (void)mode;
}

bool PictureRecorder::finish()
{
    op(0x00FF);
    if (m_failed)
        return false;
    SetHandleSize(m_pic, Size(m_written));
    // The field has only 16 bits, so a picture of 70000 bytes stores 4464. The handle's size is
    // the one to rely on for large pictures.
    store_be16(*m_pic, UInt16(m_written & 0xFFFF));
    return true;
}

}

using namespace lv;

PicHandle OpenCPicture(const OpenCPicParams* params)
{
    CGrafPort* p = current_port();
    if (!p || !params)
        return nullptr;
    Handle h = NewHandle(0);
    if (!h) {
        set_qd_error(memFullErr);
        return nullptr;
    }
    delete p->picSave;
    p->picSave = nullptr;
    auto* rec = new PictureRecorder(p, PicHandle(h), params->srcRect, params->hRes, params->vRes);
    p->picSave = rec;
    // Hides the drawing while it is being recorded; ClosePicture balances this with ShowPen.
    HidePen();
    // The handle is returned even when the header could not be stored, so the caller learns of
    // that only through the error.
    set_qd_error(rec->failed() ? memFullErr : noErr);
    return PicHandle(h);
}

PicHandle OpenPicture(const Rect* picFrame)
{
    // The frame is read before any check and must not be null. The resolution is 72 dots an inch
    // as a 16.16 fixed-point number.
    OpenCPicParams params { *picFrame, 72 << 16, 72 << 16, -2, 0, 0 };
    return OpenCPicture(&params);
}

void ClosePicture()
{
    CGrafPort* p = current_port();
    // The recorder hangs on the port, so the port that was current at opening must be current
    // again here; with another port the recording simply goes on.
    if (!p || !p->picSave)
        return;
    PictureRecorder* rec = p->picSave;
    p->picSave = nullptr;
    bool ok = rec->finish();
    if (!ok) {
        // A picture that ran out of memory is left empty rather than truncated.
        SetHandleSize(rec->picture(), 0);
        set_qd_error(memFullErr);
    }
    // Only the recorder goes away; the picture handle remains the caller's to dispose of.
    delete rec;
    ShowPen();
}

void KillPicture(PicHandle pic)
{
    if (pic)
        DisposeHandle(pic);
}

void PicComment(short kind, short dataSize, Handle dataHandle)
{
    CGrafPort* p = current_port();
    if (!p)
        return;
    if (p->grafProcs && p->grafProcs->commentProc)
        p->grafProcs->commentProc(kind, dataSize, dataHandle);
    else
        StdComment(kind, dataSize, dataHandle);
}

Rect* QDGetPictureBounds(PicHandle pic, Rect* outRect)
{
    *outRect = { 0, 0, 0, 0 };
    // A handle too short for the size and frame, such as the empty one left after a failed
    // recording, yields an empty rectangle. RecordPictInfo takes that as bad picture data.
    if (!pic || !*pic || GetHandleSize(pic) < 10)
        return outRect;
    const auto* b = reinterpret_cast<const UInt8*>(*pic);
    *outRect = { SInt16(load_be16(b + 2)), SInt16(load_be16(b + 4)), SInt16(load_be16(b + 6)), SInt16(load_be16(b + 8)) };
    return outRect;
}
