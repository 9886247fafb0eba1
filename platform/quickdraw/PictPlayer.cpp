// Picture playback: PICT versions 1 and 2. Pictures are outside input: every read is
// bounds-checked, every count and size is checked before it is used, and damaged data
// stops the playback with pictureDataErr (what was drawn before stays drawn).
#include "platform/quickdraw/Pictures_p.h"
#include "platform/quickdraw/QDTextSupport.h"
#include "platform/quickdraw/RegionCodec_p.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/PackBits.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace lv {

namespace {

// Shapes a picture draws go through the current port's bottlenecks, as drawing calls
// do, so that a port with its own procedures sees every opcode.
CQDProcs* port_procs()
{
    // The result is null both without a current port and when the port has no procedures of its
    // own. The helpers below treat the two alike and fall back to the Std routine, also when just
    // the one procedure they need is missing. The lookup is repeated for each shape, so procedures
    // installed during playback take effect.
    CGrafPort* p = current_port();
    return p ? p->grafProcs : nullptr;
}
void rect_bottleneck(GrafVerb verb, const Rect* r)
{
    CQDProcs* q = port_procs();
    q && q->rectProc ? q->rectProc(verb, r) : StdRect(verb, r);
}
void rrect_bottleneck(GrafVerb verb, const Rect* r, short ow, short oh)
{
    CQDProcs* q = port_procs();
    q && q->rRectProc ? q->rRectProc(verb, r, ow, oh) : StdRRect(verb, r, ow, oh);
}
void oval_bottleneck(GrafVerb verb, const Rect* r)
{
    CQDProcs* q = port_procs();
    q && q->ovalProc ? q->ovalProc(verb, r) : StdOval(verb, r);
}
void arc_bottleneck(GrafVerb verb, const Rect* r, short start, short arc)
{
    CQDProcs* q = port_procs();
    q && q->arcProc ? q->arcProc(verb, r, start, arc) : StdArc(verb, r, start, arc);
}
void poly_bottleneck(GrafVerb verb, PolyHandle poly)
{
    CQDProcs* q = port_procs();
    q && q->polyProc ? q->polyProc(verb, poly) : StdPoly(verb, poly);
}
void rgn_bottleneck(GrafVerb verb, RgnHandle rgn)
{
    CQDProcs* q = port_procs();
    q && q->rgnProc ? q->rgnProc(verb, rgn) : StdRgn(verb, rgn);
}

    // A big-endian cursor whose failure is sticky: once m_ok is false, reads return zeros or empty
    // spans and m_pos no longer moves. Callers can therefore read a run of fields and test ok()
    // once, but must do so before they trust a value, because a failed read looks like a real 0.
    class Reader {
    public:
        explicit Reader(std::span<const UInt8> d)
            : m_d(d)
        {
        }
        bool ok() const { return m_ok; }
        std::size_t pos() const { return m_pos; }
        std::size_t left() const { return m_ok ? m_d.size() - m_pos : 0; }
        void fail() { m_ok = false; }
        bool need(std::size_t n)
        {
            // m_pos never passes the end of the data, so the subtraction cannot wrap. Written as
            // m_pos + n > size, the test could overflow for a huge n, such as a 32-bit length
            // taken from the picture.
            if (!m_ok || n > m_d.size() - m_pos)
                m_ok = false;
            return m_ok;
        }
        UInt8 u8()
        {
            if (!need(1))
                return 0;
            return m_d[m_pos++];
        }
        UInt16 u16()
        {
            if (!need(2))
                return 0;
            UInt16 v = load_be16(&m_d[m_pos]);
            m_pos += 2;
            return v;
        }
        SInt16 s16() { return SInt16(u16()); }
        UInt32 u32()
        {
            if (!need(4))
                return 0;
            UInt32 v = load_be32(&m_d[m_pos]);
            m_pos += 4;
            return v;
        }
        Rect rect()
        {
            Rect r;
            r.top = s16();
            r.left = s16();
            r.bottom = s16();
            r.right = s16();
            return r;
        }
        RGBColor rgb()
        {
            RGBColor c;
            c.red = u16();
            c.green = u16();
            c.blue = u16();
            return c;
        }
        Point pt()
        {
            Point p;
            p.v = s16();
            p.h = s16();
            return p;
        }
        void skip(std::size_t n)
        {
            if (need(n))
                m_pos += n;
        }
        // The span is a view into the picture's bytes, not a copy, so it is valid only as long as
        // the data given to the Reader.
        std::span<const UInt8> bytes(std::size_t n)
        {
            if (!need(n))
                return {};
            auto s = m_d.subspan(m_pos, n);
            m_pos += n;
            return s;
        }
        // Looks ahead without consuming anything. read_region measures a region in it and then
        // skips the length used, and run peeks at the version bytes through it.
        std::span<const UInt8> rest() const { return m_ok ? m_d.subspan(m_pos) : std::span<const UInt8> {}; }
        void align()
        {
            // Evenness is counted from the start of the picture (its picSize word), not from the
            // memory address. An odd position at the very end of the data makes this fail, as
            // there is no pad byte left to skip.
            if (m_pos & 1)
                skip(1);
        }

    private:
        std::span<const UInt8> m_d;
        std::size_t m_pos = 0;
        bool m_ok = true;
    };

    // Frees the offscreen world on each way out of read_bits, including the early returns for
    // damaged rows.
    struct WorldHolder {
        GWorldPtr world = nullptr;
        ~WorldHolder()
        {
            if (world)
                DisposeGWorld(world);
        }
    };

    // Owns a scratch region for one scope. MapRgn changes a region in place, so the copies that
    // get mapped live here while the picture's own stay in picture coordinates.
    struct RgnHolder {
        RgnHandle rgn;
        RgnHolder()
            : rgn(NewRgn())
        {
        }
        ~RgnHolder() { DisposeRgn(rgn); }
    };

    // Port state that playback changes and puts back afterwards.
    struct SavedState {
        PenState pen {};
        RGBColor fg {}, bg {}, op {};
        Pattern bkPat {}, fillPat {};
        // Only the handles are kept, not copies of the patterns, so playback must leave the port's
        // original patterns allocated until restore has run.
        PixPatHandle pnPixPat = nullptr, bkPixPat = nullptr, fillPixPat = nullptr;
        short txFont = 0, txSize = 0, txMode = 0;
        Style txFace = 0;
        RgnHandle clip = nullptr;
        // Allocates the clip region that restore disposes of, so the two calls must come in pairs:
        // a second save would lose the first region, and a second restore would dispose of it
        // twice.
        void save(CGrafPort* p)
        {
            GetPenState(&pen);
            fg = p->rgbFgColor;
            bg = p->rgbBkColor;
            op = p->rgbOpColor;
            bkPat = p->bkPat;
            fillPat = p->fillPat;
            pnPixPat = p->pnPixPat;
            bkPixPat = p->bkPixPat;
            fillPixPat = p->fillPixPat;
            txFont = p->txFont;
            txSize = p->txSize;
            txMode = p->txMode;
            txFace = p->txFace;
            clip = NewRgn();
            GetClip(clip);
        }
        void restore(CGrafPort* p)
        {
            // The pen state goes back first and the pattern handles are assigned after it, so
            // pnPixPat ends as the saved handle whatever SetPenState does to that field.
            SetPenState(&pen);
            p->rgbFgColor = fg;
            p->rgbBkColor = bg;
            p->rgbOpColor = op;
            p->bkPat = bkPat;
            p->fillPat = fillPat;
            p->pnPixPat = pnPixPat;
            p->bkPixPat = bkPixPat;
            p->fillPixPat = fillPixPat;
            p->txFont = txFont;
            p->txSize = txSize;
            p->txMode = txMode;
            p->txFace = txFace;
            SetClip(clip);
            DisposeRgn(clip);
        }
    };

    // An image of 8192 by 8192 is exactly 2^26 pixels and still passes. The bounds are 16-bit and
    // can lie up to 65535 apart each way, so without a limit a few header bytes could ask for
    // billions of pixels.
    constexpr long kMaxPictPixels = 1L << 26; // 64 M pixels per image opcode

    // Walks the opcodes of one picture. run reads the frame and loops; step decodes one opcode,
    // with helpers for the longer ones, and returns false to end playback. With m_draw off the
    // same parsing is done but the port is left alone, which is how validate_picture works.
    // Coordinates are remembered in picture units and mapped from m_frame to m_dst only at the
    // moment of drawing, so rounding does not build up. A Player is good for one run, since the
    // reader and m_done are not reset.
    class Player {
    public:
        Player(std::span<const UInt8> data, const Rect& dst, bool draw)
            : m_r(data)
            , m_dst(dst)
            , m_draw(draw)
        {
        }

        OSErr run();

    private:
        Rect map_rect(Rect r) const
        {
            MapRect(&r, &m_frame, &m_dst);
            return r;
        }
        Point map_pt(Point p) const
        {
            MapPt(&p, &m_frame, &m_dst);
            return p;
        }
        bool read_region(Region& out);
        bool read_poly(std::vector<Point>& pts);
        bool read_bits(UInt16 op);
        bool read_pixpat(UInt16 op);
        bool read_pattern_pixels(const Pattern& pat, PixPatHandle* made);
        void use_pattern(UInt16 op, const Pattern& pat, PixPatHandle pp);
        bool read_text(Point at, bool hasPoint);
        bool skip_reserved(UInt16 op);
        void shape(UInt16 op, GrafVerb verb);
        bool step(UInt16 op);
        void apply_clip(const Region& r);

        Reader m_r;
        Rect m_frame {};
        Rect m_dst;
        bool m_draw;
        // Decides the opcode width (two bytes or one) and whether opcodes are aligned to even
        // positions. run clears it when it finds the version 1 marker.
        bool m_v2 = true;
        bool m_done = false;
        // One remembered rectangle per shape kind, for the opcodes that repeat "the same" shape.
        // They start out empty, so a repeat with nothing before it uses an empty rectangle.
        Rect m_lastRect {}, m_lastRRect {}, m_lastOval {}, m_lastArcRect {};
        std::vector<Point> m_lastPoly;
        Region m_lastRgn;
        // Corner size for rounded rectangles, in picture units; shape scales it for each one
        // drawn.
        Point m_ovSize { 0, 0 };
        // The end of the last line in picture units, from which opcodes 0x0021 and 0x0023
        // continue. It is tracked here rather than read from the port, whose pen is in mapped
        // coordinates and is also moved by text.
        Point m_pen { 0, 0 };
        // The origin of the last text, not its end; opcodes 0x0029 to 0x002B give their position
        // as an offset from it.
        Point m_textLoc { 0, 0 };
        // The port's clip as it was before the picture's first clip opcode, fetched when that
        // opcode arrives.
        Region m_baseClip;
        bool m_haveBaseClip = false;
        // The colour patterns the picture set, disposed of once the port's own are back.
        std::vector<PixPatHandle> m_patterns;
    };

    bool Player::read_region(Region& out)
    {
        std::size_t used = 0;
        // The decoder gets all the remaining bytes and reports in used how many belonged to the
        // region, since only the region's data tells its length.
        if (!decode_qd_region(m_r.rest(), used, out)) {
            m_r.fail();
            return false;
        }
        m_r.skip(used);
        return m_r.ok();
    }

    bool Player::read_poly(std::vector<Point>& pts)
    {
        UInt16 size = m_r.u16();
        // The size counts itself (2 bytes) and the bounding box (8), then 4 bytes a point: size 22
        // gives (22 - 10) / 4 = 3 points. Size 10 is accepted as a polygon without points, which
        // step then does not draw.
        if (size < 10 || ((size - 10) % 4) != 0) {
            m_r.fail();
            return false;
        }
        m_r.rect();
        int n = (size - 10) / 4;
        // Checked for the whole list at once, so a false size is rejected before any point is
        // stored and while pts still holds its former contents.
        if (!m_r.need(std::size_t(n) * 4))
            return false;
        pts.clear();
        for (int i = 0; i < n; ++i)
            pts.push_back(m_r.pt());
        return m_r.ok();
    }

    void Player::apply_clip(const Region& r)
    {
        if (!m_draw)
            return;
        CGrafPort* p = current_port();
        // Each clip opcode replaces the one before it instead of narrowing it, so the intersection
        // below has to be with the original clip. Using the port's current clip would let the
        // visible area only ever shrink.
        if (!m_haveBaseClip) {
            m_baseClip = Region::from_handle(p->clipRgn);
            m_haveBaseClip = true;
        }
        // Map the picture's clip into the port and keep it within the port's own clip.
        RgnHolder h;
        Region inFrame = r;
        // Pictures often carry a clip as wide as the coordinate plane. Scaled by two, an edge at
        // 32767 would land on 65534, beyond a 16-bit coordinate; cutting the region to the frame
        // first keeps the mapped edges within the destination.
        inFrame.intersect_rect(m_frame.left, m_frame.top, m_frame.right, m_frame.bottom);
        inFrame.store(h.rgn);
        MapRgn(h.rgn, &m_frame, &m_dst);
        Region mapped = Region::from_handle(h.rgn);
        mapped.intersect(m_baseClip);
        // Written into the port's existing clip region; the saved clip is put back when run calls
        // restore.
        mapped.store(p->clipRgn);
    }

    void Player::shape(UInt16 op, GrafVerb verb)
    {
        if (!m_draw)
            return;
        // Draws from the remembered rectangles, so step must store the new one first. The mask
        // drops the "same" bit and the verb: 0x41 and 0x49 both give 0x40. Arcs, polygons and
        // regions are drawn in step itself.
        UInt16 kind = op & 0xF0;
        switch (kind) {
        case 0x30: {
            Rect r = map_rect(m_lastRect);
            rect_bottleneck(verb, &r);
            break;
        }
        case 0x40: {
            Rect r = map_rect(m_lastRRect);
            int fw = std::max(1, m_frame.right - m_frame.left), fh = std::max(1, m_frame.bottom - m_frame.top);
            // Multiplying before dividing keeps the fraction: a corner 15 wide, with a frame of
            // 100 and a destination of 150, becomes 15 * 150 / 100 = 22. The product fits a 32-bit
            // int even at the extremes, as 32768 * 65535 is just below 2^31. Negative results
            // become 0.
            short ow = short(std::clamp(m_ovSize.h * (m_dst.right - m_dst.left) / fw, 0, 32767));
            short oh = short(std::clamp(m_ovSize.v * (m_dst.bottom - m_dst.top) / fh, 0, 32767));
            rrect_bottleneck(verb, &r, ow, oh);
            break;
        }
        case 0x50: {
            Rect r = map_rect(m_lastOval);
            oval_bottleneck(verb, &r);
            break;
        }
        default:
            break;
        }
    }

    bool Player::read_text(Point at, bool hasPoint)
    {
        int count = m_r.u8();
        auto text = m_r.bytes(std::size_t(count));
        if (!m_r.ok())
            return false;
        (void)hasPoint;
        // Updated in a validating run as well, and only once the string is known to be complete.
        // It stays in picture units; only p below is mapped.
        m_textLoc = at;
        if (m_draw) {
            Point p = map_pt(at);
            MoveTo(p.h, p.v);
            // Text is scaled by a ratio instead of a mapped rectangle: destination size over frame
            // size, height in v and width in h. The lower limit of 1 keeps zero out of both terms
            // when the destination is empty or inverted.
            Point numer { SInt16(std::clamp(m_dst.bottom - m_dst.top, 1, 32767)), SInt16(std::clamp(m_dst.right - m_dst.left, 1, 32767)) };
            Point denom { SInt16(std::clamp(m_frame.bottom - m_frame.top, 1, 32767)), SInt16(std::clamp(m_frame.right - m_frame.left, 1, 32767)) };
            call_text_bottleneck(short(count), text.data(), numer, denom);
        }
        return true;
    }

    // Handles both bitmaps and pixel maps: header, optional colour table, rectangles, mode,
    // optional mask region, then rows. Each row is unpacked into a buffer, converted pixel by
    // pixel into an offscreen world, and the world is copied to the port in one CopyBits. A
    // validating run does all but the copy, so it also finds damaged rows, at the cost of the same
    // memory.
    bool Player::read_bits(UInt16 op)
    {
        bool direct = op == 0x9A || op == 0x9B;
        // The odd opcodes (0x91, 0x99, 0x9B) carry a mask region after the transfer mode.
        bool hasRgn = op & 1;
        if (direct)
            m_r.u32();
        UInt16 rbRaw = m_r.u16();
        // The top bit of rowBytes marks a pixel map; direct opcodes hold one in any case. The top
        // two bits are flags and are masked off to get the length.
        bool isPixMap = direct || (rbRaw & 0x8000);
        long rowBytes = rbRaw & 0x3FFF;
        Rect bounds = m_r.rect();
        int depth = 1, packType = 0, cmpCount = 1;
        std::vector<RGBColor> colors;
        bool tableByIndex = false;
        std::vector<SInt16> values;
        if (isPixMap) {
            m_r.u16(); // pmVersion
            packType = m_r.u16();
            m_r.u32(); // packSize
            m_r.u32();
            m_r.u32();
            m_r.u16(); // pixelType
            depth = m_r.u16();
            cmpCount = m_r.u16();
            m_r.u16(); // cmpSize
            m_r.skip(12);
            if (!direct) {
                m_r.u32();
                UInt16 flags = m_r.u16();
                // The stored number is the last index, so a table of 256 colours says 255. A
                // stored -1 would mean no entries and is refused.
                int count = m_r.s16() + 1;
                if (count < 1 || count > 256) {
                    m_r.fail();
                    return false;
                }
                tableByIndex = flags & 0x8000;
                for (int i = 0; i < count && m_r.ok(); ++i) {
                    values.push_back(SInt16(m_r.u16()));
                    RGBColor c;
                    c.red = m_r.u16();
                    c.green = m_r.u16();
                    c.blue = m_r.u16();
                    colors.push_back(c);
                }
            }
        }
        Rect srcRect = m_r.rect();
        Rect dstRect = m_r.rect();
        UInt16 mode = m_r.u16();
        Region maskRgn;
        if (hasRgn && !read_region(maskRgn))
            return false;
        if (!m_r.ok())
            return false;
        // The subtraction is done in int, so bounds from -32768 to 32767 give 65535 and not a
        // wrapped 16-bit value.
        int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
        bool depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 32;
        if (!depthOk || w <= 0 || h <= 0 || long(w) * h > kMaxPictPixels || (direct && depth < 16) || (!direct && depth > 8)) {
            m_r.fail();
            return false;
        }
        // Such rows are separate colour planes, and the plane offsets in the pixel loop are only
        // right for three or four components.
        if (depth == 32 && packType == 4 && cmpCount != 3 && cmpCount != 4) {
            m_r.fail();
            return false;
        }
        // The least a row can need, rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) /
        // 8 = 2. Pack type 2 leaves out the unused byte, so its 32-bit pixels take 3 bytes. A
        // smaller rowBytes would let the pixel loop read beyond the row's own data.
        long minRow = depth == 32 && packType == 2 ? long(w) * 3 : (long(w) * depth + 7) / 8;
        if (rowBytes < minRow) {
            m_r.fail();
            return false;
        }
        WorldHolder world;
        CTabHandle table = nullptr;
        if (depth <= 8 && isPixMap) {
            table = NewColorTable(1 << depth);
            if (!table) {
                m_r.fail();
                return false;
            }
            for (std::size_t i = 0; i < colors.size(); ++i) {
                // With the flag set, an entry's place in the list is its pixel value; otherwise
                // the stored value is. Values the depth cannot reach are passed over: at 2 bits
                // the table has indices 0 to 3, so an entry for 7 is ignored.
                int idx = tableByIndex ? int(i) : values[i];
                if (idx >= 0 && idx <= (*table)->ctSize)
                    (*table)->ctTable[idx] = { SInt16(idx), colors[i] };
            }
        }
        // The world takes the image's own bounds, not a rectangle at 0,0, because srcRect is given
        // in those coordinates and is handed to CopyBits unchanged.
        OSErr err = NewGWorld(&world.world, short(depth), &bounds, table, nullptr, 0);
        if (err != noErr) {
            if (table)
                DisposeHandle(table);
            m_r.fail();
            return false;
        }
        PixView v = view_of(world.world->portPixMap);
        if (!isPixMap)
            v.plainBitmap = true;
        // Sized for the largest row that can be asked for: rowBytes as stored, or four planes of w
        // bytes. The planar case does not depend on rowBytes, so the buffer cannot be sized from
        // that alone.
        std::vector<UInt8> row(std::size_t(std::max<long>(rowBytes, long(w) * 4)) + 16);
        // Rows under 8 bytes are stored raw, whatever the opcode. Direct pixels of pack types 1
        // and 2 are raw at any length.
        bool packed = rowBytes >= 8 && !(direct && (packType == 1 || packType == 2));
        for (int y = 0; y < h; ++y) {
            // Bytes the row holds once unpacked. Planar rows (pack type 4) are w bytes per
            // component, and pack type 2 is three bytes a pixel, so both depart from rowBytes.
            std::size_t want = std::size_t(rowBytes);
            if (depth == 32 && packType == 4)
                want = std::size_t(w) * std::size_t(cmpCount);
            if (depth == 32 && packType == 2)
                want = std::size_t(w) * 3;
            if (want > row.size()) {
                m_r.fail();
                return false;
            }
            if (packed) {
                // Each packed row starts with its packed length, in one byte up to a rowBytes of
                // 250 and in two above that. The choice hangs on the unpacked rowBytes, not on the
                // packed length.
                std::size_t count = rowBytes > 250 ? m_r.u16() : m_r.u8();
                auto src = m_r.bytes(count);
                if (!m_r.ok())
                    return false;
                // 16-bit rows of pack type 3 are run-length coded in two-byte units, so a run
                // repeats a whole pixel; the others are coded byte by byte.
                bool okRow = depth == 16 && packType == 3
                    ? unpack_bits(src.data(), src.size(), row.data(), std::size_t(w) * 2, nullptr, 2)
                    : unpack_bits(src.data(), src.size(), row.data(), want, nullptr);
                if (!okRow) {
                    m_r.fail();
                    return false;
                }
            } else {
                auto src = m_r.bytes(want);
                if (!m_r.ok())
                    return false;
                std::memcpy(row.data(), src.data(), want);
            }
            for (int x = 0; x < w; ++x) {
                UInt32 value;
                if (depth == 32) {
                    if (packType == 4) {
                        // A planar row holds all reds, then all greens, then all blues, preceded
                        // by an extra plane when there are four components. For w = 100 and four
                        // components, pixel 5 has its red at 105, green at 205 and blue at 305.
                        // The extra plane is ignored and the top byte set to 0xFF.
                        int base = cmpCount == 4 ? w : 0;
                        value = 0xFF000000u | (UInt32(row[std::size_t(base + x)]) << 16)
                            | (UInt32(row[std::size_t(base + w + x)]) << 8) | UInt32(row[std::size_t(base + 2 * w + x)]);
                    } else if (packType == 2) {
                        const UInt8* p = &row[std::size_t(3 * x)];
                        value = 0xFF000000u | (UInt32(p[0]) << 16) | (UInt32(p[1]) << 8) | p[2];
                    } else {
                        value = load_be32(&row[std::size_t(4 * x)]) | 0xFF000000u;
                    }
                } else if (depth == 16) {
                    // Five bits each of red, green and blue; the top bit is not part of the
                    // colour.
                    value = load_be16(&row[std::size_t(2 * x)]) & 0x7FFF;
                } else {
                    // Wraps the row buffer as an image one pixel high, so read_value picks the 1,
                    // 2, 4 or 8-bit pixel out of its byte and the row number is always 0.
                    PixView in { row.data(), rowBytes, depth, { 0, 0, 1, SInt16(w) }, nullptr, false };
                    value = read_value(in, x, 0);
                }
                write_value(v, x, y, value);
            }
        }
        if (m_v2)
            m_r.align();
        if (!m_r.ok())
            return false;
        if (m_draw) {
            CGrafPort* p = current_port();
            Rect d = map_rect(dstRect);
            RgnHolder mask;
            if (hasRgn) {
                // The mask is in picture coordinates like dstRect, so it is mapped by the same
                // frame and destination; unmapped it would cut the image in the wrong place.
                maskRgn.store(mask.rgn);
                MapRgn(mask.rgn, &m_frame, &m_dst);
            }
            PixMap* pm = *world.world->portPixMap;
            const BitMap* srcBits = reinterpret_cast<const BitMap*>(pm);
            BitMap plain;
            if (!isPixMap) {
                // CopyBits tells a BitMap from a PixMap by the flag bits in rowBytes. Clearing
                // them presents the 1-bit world as an old-style bitmap.
                plain = { pm->baseAddr, pm->rowBytes & kRowBytesMask, pm->bounds };
                srcBits = &plain;
            }
            CopyBits(srcBits, GetPortBitMapForCopyBits(p), &srcRect, &d, SInt16(mode), hasRgn ? mask.rgn : nullptr);
        }
        if (table)
            DisposeHandle(table);
        return true;
    }

    // Type 1 carries a full pixel map, type 2 just a colour; other types fail, as their length is
    // unknown. Both begin with an 8-byte 1-bit pattern. pp stays null in a validating run and when
    // the colour pattern could not be made, and neither case stops the playback.
    bool Player::read_pixpat(UInt16 op)
    {
        UInt16 type = m_r.u16();
        Pattern pat;
        auto b = m_r.bytes(8);
        if (!m_r.ok())
            return false;
        std::memcpy(pat.pat, b.data(), 8);
        const bool draw = m_draw && current_port();
        PixPatHandle pp = nullptr;
        if (type == 2) {
            // A colour the fallback pattern stands in for where it cannot be shown.
            RGBColor c = m_r.rgb();
            if (!m_r.ok())
                return false;
            if (draw && (pp = NewPixPat())) {
                // The picture's 1-bit pattern is stored after this call so that it is what
                // pat1Data finally holds.
                MakeRGBPat(pp, &c);
                (*pp)->pat1Data = pat;
            }
        } else if (type != 1 || !read_pattern_pixels(pat, draw ? &pp : nullptr)) {
            // read_pattern_pixels can return false for a bad layout while the reader itself is
            // still good, so the failure is recorded here.
            m_r.fail();
            return false;
        }
        if (m_v2)
            m_r.align();
        if (!m_r.ok()) {
            // The pattern has not reached m_patterns yet, so run would not dispose of it.
            DisposePixPat(pp);
            return false;
        }
        if (draw)
            use_pattern(op, pat, pp);
        return true;
    }

    // Passing null for made parses and unpacks everything but builds no pattern. A true result
    // with *made still null means the data was sound but the pattern was not created.
    bool Player::read_pattern_pixels(const Pattern& pat, PixPatHandle* made)
    {
        // The pixel map without its base address, then its colour table and rows.
        long rowBytes = m_r.u16() & 0x3FFF;
        Rect bounds = m_r.rect();
        m_r.skip(2 + 2 + 4 + 4 + 4 + 2); // version, pack type and size, resolutions, pixel type
        int depth = m_r.u16();
        m_r.skip(2 + 2 + 4 + 4 + 4); // components, plane bytes, table and reserved
        m_r.u32();                   // ctSeed
        const bool byPosition = m_r.u16() & 0x8000;
        int count = m_r.s16() + 1;
        const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
        // ok() is needed besides the count test: a read past the end returns 0, which turns into a
        // believable count of 1. The layout is also settled here, before rowBytes is used to size
        // the row buffer.
        if (!m_r.ok() || count < 1 || count > 256 || depth > 8 || !pixpat_layout_ok(depth, w, h, rowBytes))
            return false;
        std::vector<ColorSpec> table;
        for (int i = 0; i < count; ++i) {
            SInt16 value = m_r.s16();
            RGBColor c;
            c.red = m_r.u16();
            c.green = m_r.u16();
            c.blue = m_r.u16();
            // By position, the entry's index replaces the stored value, so the third colour gets
            // value 2 whatever the picture says.
            table.push_back({ SInt16(byPosition ? i : value), c });
        }
        // Rows are gathered as they are read, so a picture that claims more than it holds
        // stops at its end instead of having its claim allocated.
        std::vector<UInt8> pixels;
        std::vector<UInt8> row(static_cast<std::size_t>(rowBytes));
        for (int y = 0; y < h && m_r.ok(); ++y) {
            // The same row rule as in read_bits: raw below 8 bytes, otherwise a packed length of
            // one byte, or of two when rowBytes is over 250.
            if (rowBytes < 8) {
                auto raw = m_r.bytes(std::size_t(rowBytes));
                if (m_r.ok())
                    pixels.insert(pixels.end(), raw.begin(), raw.end());
                continue;
            }
            std::size_t c = rowBytes > 250 ? m_r.u16() : m_r.u8();
            auto src = m_r.bytes(c);
            if (m_r.ok() && !unpack_bits(src.data(), src.size(), row.data(), row.size(), nullptr))
                m_r.fail();
            if (m_r.ok())
                pixels.insert(pixels.end(), row.begin(), row.end());
        }
        if (!m_r.ok())
            return false;
        if (made)
            *made = new_pixel_pattern(pat, depth, w, h, rowBytes, pixels.data(), table);
        return true;
    }

    void Player::use_pattern(UInt16 op, const Pattern& pat, PixPatHandle pp)
    {
        // Without memory for the colour pattern its 1-bit fallback is drawn.
        CGrafPort* port = current_port();
        // From here m_patterns owns the handle. The port only refers to it, even after a later
        // opcode sets another pattern, so nothing is disposed of until the end of run.
        if (pp)
            m_patterns.push_back(pp);
        // The 1-bit pattern is set before the colour one, so the colour pattern, when there is
        // one, has the last word. Opcode 0x0014 ends in the last branch and writes the port's fill
        // fields directly.
        if (op == 0x0012) {
            BackPat(&pat);
            BackPixPat(pp);
        } else if (op == 0x0013) {
            PenPat(&pat);
            PenPixPat(pp);
        } else {
            port->fillPat = pat;
            port->fillPixPat = pp;
        }
    }

    // Steps over opcodes that draw nothing here, by the data length their number implies. The
    // length must be exact: one byte off, and the data that follows would be read as opcodes.
    bool Player::skip_reserved(UInt16 op)
    {
        if ((op >= 0x0024 && op <= 0x0027) || (op >= 0x002D && op <= 0x002F) || (op >= 0x0092 && op <= 0x0097)
            || (op >= 0x009C && op <= 0x009F) || (op >= 0x00A2 && op <= 0x00AF) || op == 0x002C || op == 0x002E) {
            // The inner read runs first, so the skip starts after the length word and the word
            // does not count itself.
            m_r.skip(m_r.u16());
        } else if ((op >= 0x0035 && op <= 0x0037) || (op >= 0x0045 && op <= 0x0047) || (op >= 0x0055 && op <= 0x0057)) {
            // A rectangle's worth of data. The matching "same" opcodes in the next branch, 0x3D to
            // 0x3F and so on, have none.
            m_r.skip(8);
        } else if ((op >= 0x003D && op <= 0x003F) || (op >= 0x004D && op <= 0x004F) || (op >= 0x005D && op <= 0x005F)
            || (op >= 0x007D && op <= 0x007F) || (op >= 0x008D && op <= 0x008F) || (op >= 0x00B0 && op <= 0x00CF)
            || (op >= 0x8000 && op <= 0x80FF) || op == 0x0017 || op == 0x0018 || op == 0x0019) {
        } else if (op >= 0x0065 && op <= 0x0067) {
            // A rectangle and two angles, 8 + 4 bytes; the "same" forms below keep just the
            // angles.
            m_r.skip(12);
        } else if (op >= 0x006D && op <= 0x006F) {
            m_r.skip(4);
        } else if ((op >= 0x0075 && op <= 0x0077) || (op >= 0x0085 && op <= 0x0087)) {
            // Unlike the lengths above, this one includes its own two bytes. Below 2 the
            // subtraction would wrap to a huge number, so it is refused; exactly 2 means no data.
            UInt16 n = m_r.u16();
            if (n < 2)
                m_r.fail();
            else
                m_r.skip(std::size_t(n) - 2);
        } else if ((op >= 0x00D0 && op <= 0x00FE) || op >= 0x8100) {
            m_r.skip(m_r.u32());
        } else if (op >= 0x0100 && op <= 0x7FFF) {
            // The high byte gives the length in words: 0x0200 has 2 * 2 = 4 bytes.
            m_r.skip(std::size_t(op >> 8) * 2);
        } else {
            m_r.fail();
        }
        return m_r.ok();
    }

    // Consumes exactly one opcode's data, whether or not it draws. State that later opcodes build
    // on, such as m_pen, m_textLoc and the last shapes, is updated in both modes so that a
    // validating run follows the same path.
    bool Player::step(UInt16 op)
    {
        CGrafPort* port = current_port();
        auto drawing = [&]() { return m_draw && port; };
        switch (op) {
        case 0x0000:
            return true;
        case 0x0001: {
            Region r;
            if (!read_region(r))
                return false;
            if (drawing())
                apply_clip(r);
            return true;
        }
        case 0x0002:
        case 0x0009:
        case 0x000A: {
            auto b = m_r.bytes(8);
            if (!m_r.ok())
                return false;
            Pattern p;
            std::memcpy(p.pat, b.data(), 8);
            if (drawing()) {
                if (op == 0x0002)
                    BackPat(&p);
                else if (op == 0x0009)
                    PenPat(&p);
                else {
                    port->fillPat = p;
                    // A colour fill pattern from an earlier opcode must go, or it would remain in
                    // the port beside the new 1-bit one.
                    port->fillPixPat = nullptr;
                }
            }
            return true;
        }
        case 0x0003: {
            short v = m_r.s16();
            if (drawing())
                TextFont(v);
            return m_r.ok();
        }
        case 0x0004: {
            UInt8 v = m_r.u8();
            if (drawing())
                TextFace(v);
            return m_r.ok();
        }
        case 0x0005: {
            short v = m_r.s16();
            if (drawing())
                TextMode(v);
            return m_r.ok();
        }
        case 0x0006:
            m_r.u32();
            return m_r.ok();
        case 0x0007: {
            Point p = m_r.pt();
            if (drawing()) {
                // The pen scales with the picture, each way on its own: a pen 2 wide with a frame
                // of 100 and a destination of 300 becomes 2 * 300 / 100 = 6.
                int fw = std::max(1, m_frame.right - m_frame.left), fh = std::max(1, m_frame.bottom - m_frame.top);
                PenSize(short(std::clamp(p.h * (m_dst.right - m_dst.left) / fw, 0, 32767)),
                    short(std::clamp(p.v * (m_dst.bottom - m_dst.top) / fh, 0, 32767)));
            }
            return m_r.ok();
        }
        case 0x0008: {
            short v = m_r.s16();
            if (drawing())
                PenMode(v);
            return m_r.ok();
        }
        case 0x000B:
            m_ovSize = m_r.pt();
            return m_r.ok();
        case 0x000C:
            m_r.u32();
            return m_r.ok();
        case 0x000D: {
            short v = m_r.s16();
            if (drawing())
                TextSize(v);
            return m_r.ok();
        }
        case 0x000E:
        case 0x000F: {
            long c = long(m_r.u32());
            if (drawing()) {
                if (op == 0x000E)
                    ForeColor(c);
                else
                    BackColor(c);
            }
            return m_r.ok();
        }
        case 0x0010:
            m_r.skip(8);
            return m_r.ok();
        case 0x0011:
            // Version 2 stores the version as a word and version 1 as a byte. The value is not
            // looked at, because run has already settled the version.
            if (m_v2)
                m_r.u16();
            else
                m_r.u8();
            return m_r.ok();
        case 0x0012:
        case 0x0013:
        case 0x0014:
            return read_pixpat(op);
        case 0x0015:
        case 0x0016:
            m_r.u16();
            return m_r.ok();
        case 0x001A:
        case 0x001B:
        case 0x001D:
        case 0x001F: {
            RGBColor c = m_r.rgb();
            if (!m_r.ok())
                return false;
            if (drawing()) {
                if (op == 0x001A)
                    RGBForeColor(&c);
                else if (op == 0x001B)
                    RGBBackColor(&c);
                else if (op == 0x001D)
                    HiliteColor(&c);
                else
                    OpColor(&c);
            }
            return true;
        }
        case 0x001C:
        case 0x001E:
            return true;
        case 0x0020:
        case 0x0021:
        case 0x0022:
        case 0x0023: {
            Point from = m_pen, to;
            // The even opcodes bring their own start point; the odd ones go on from m_pen.
            if (op == 0x0020 || op == 0x0022)
                from = m_r.pt();
            if (op == 0x0020 || op == 0x0021)
                to = m_r.pt();
            else {
                // Signed bytes, horizontal first, while a Point lists v first. From v 10, h 20,
                // the bytes 05 FE mean dh 5 and dv -2, so the line ends at v 8, h 25.
                int dh = int8_t(m_r.u8()), dv = int8_t(m_r.u8());
                to = { SInt16(from.v + dv), SInt16(from.h + dh) };
            }
            if (!m_r.ok())
                return false;
            m_pen = to;
            if (drawing()) {
                Point a = map_pt(from), b = map_pt(to);
                MoveTo(a.h, a.v);
                LineTo(b.h, b.v);
            }
            return true;
        }
        case 0x0028: {
            Point at = m_r.pt();
            return m_r.ok() && read_text(at, true);
        }
        case 0x0029:
        case 0x002A:
        case 0x002B: {
            // 0x0029 has only dh, 0x002A only dv and 0x002B both, dh first. The offsets are
            // unsigned, 0 to 255, so they move the text only right and down.
            int dh = op != 0x002A ? m_r.u8() : 0;
            int dv = op != 0x0029 ? m_r.u8() : 0;
            Point at { SInt16(m_textLoc.v + dv), SInt16(m_textLoc.h + dh) };
            return m_r.ok() && read_text(at, false);
        }
        case 0x00A0: {
            // A short comment is its kind alone.
            const short kind = m_r.s16();
            if (drawing() && m_r.ok())
                PicComment(kind, 0, nullptr);
            return m_r.ok();
        }
        case 0x00A1: {
            short kind = m_r.s16();
            UInt16 size = m_r.u16();
            auto data = m_r.bytes(size);
            if (!m_r.ok())
                return false;
            if (drawing()) {
                // The comment's data is copied to a handle that is disposed of right after the
                // call, so a procedure that wants to keep it must make its own copy. If the handle
                // cannot be allocated, the comment is dropped and playback goes on.
                Handle h = NewHandle(Size(size));
                if (h) {
                    std::memcpy(*h, data.data(), size);
                    PicComment(kind, short(size), h);
                    DisposeHandle(h);
                }
            }
            return true;
        }
        case 0x0090:
        case 0x0091:
        case 0x0098:
        case 0x0099:
        case 0x009A:
        case 0x009B:
            return read_bits(op);
        case 0x00FF:
            m_done = true;
            return true;
        case 0x0C00:
            // The same 24 bytes that skip_reserved would work out from the high byte, 0x0C * 2.
            m_r.skip(24);
            return m_r.ok();
        default:
            break;
        }
        if (op >= 0x0030 && op <= 0x008C) {
            // Shape opcodes are built from parts: the high digit is the kind, bit 3 means "same
            // shape as last time" and the low three bits are the verb. 0x59 is thus kind 0x50,
            // same, verb 1. Verbs 0 to 4 are cast straight to GrafVerb, so that enum must keep the
            // opcodes' order.
            UInt16 kind = op & 0xF0;
            int verb = op & 0x07;
            bool same = op & 0x08;
            if (verb > 4)
                return skip_reserved(op);
            GrafVerb gv = GrafVerb(verb);
            switch (kind) {
            case 0x30:
            case 0x40:
            case 0x50: {
                // The rectangle is stored back before shape is called, since shape draws from the
                // stored one. A failed read leaves the remembered rectangle as it was.
                Rect r = same ? (kind == 0x30 ? m_lastRect : kind == 0x40 ? m_lastRRect : m_lastOval) : m_r.rect();
                if (!m_r.ok())
                    return false;
                (kind == 0x30 ? m_lastRect : kind == 0x40 ? m_lastRRect : m_lastOval) = r;
                if (drawing())
                    shape(op, gv);
                return true;
            }
            case 0x60: {
                // Only the rectangle can be reused; the two angles follow in either form and are
                // passed on unscaled.
                Rect r = same ? m_lastArcRect : m_r.rect();
                short start = m_r.s16(), arc = m_r.s16();
                if (!m_r.ok())
                    return false;
                m_lastArcRect = r;
                if (drawing()) {
                    Rect mr = map_rect(r);
                    arc_bottleneck(gv, &mr, start, arc);
                }
                return true;
            }
            case 0x70: {
                if (!same && !read_poly(m_lastPoly))
                    return false;
                // Empty covers both a polygon without points and a "same" opcode with no polygon
                // before it.
                if (drawing() && !m_lastPoly.empty()) {
                    Handle h = NewHandle(Size(10 + 4 * m_lastPoly.size()));
                    if (h) {
                        // polySize is a signed 16-bit field: 9000 points make 10 + 36000 = 36010,
                        // which would turn negative, so it is capped at 32767. The block itself is
                        // allocated at full size, so writing the points stays inside it.
                        PolyHandle poly(h);
                        (*poly)->polySize = SInt16(std::min<std::size_t>(10 + 4 * m_lastPoly.size(), 32767));
                        for (std::size_t i = 0; i < m_lastPoly.size(); ++i)
                            (*poly)->polyPoints[i] = map_pt(m_lastPoly[i]);
                        poly_bottleneck(gv, poly);
                        DisposeHandle(h);
                    }
                }
                return true;
            }
            case 0x80: {
                if (!same && !read_region(m_lastRgn))
                    return false;
                if (drawing()) {
                    RgnHolder h;
                    // Stored to a scratch region because MapRgn works in place; m_lastRgn must
                    // stay in picture units for a later "same" opcode.
                    m_lastRgn.store(h.rgn);
                    MapRgn(h.rgn, &m_frame, &m_dst);
                    rgn_bottleneck(gv, h.rgn);
                }
                return true;
            }
            default:
                return skip_reserved(op);
            }
        }
        return skip_reserved(op);
    }

    OSErr Player::run()
    {
        m_r.u16(); // picSize: only the low 16 bits of the size; the handle's size rules
        m_frame = m_r.rect();
        // An empty or inverted frame is refused here, because its width and height are the
        // divisors in all the scaling that follows.
        if (!m_r.ok() || m_frame.right <= m_frame.left || m_frame.bottom <= m_frame.top)
            return pictureDataErr;
        auto rest = m_r.rest();
        // Only peeked at, so a version 1 picture's 0x11 is still read as its first opcode. A
        // version 2 picture starts with the word 0x0011, whose first byte is 0, and cannot be
        // mistaken for it.
        if (rest.size() >= 2 && rest[0] == 0x11 && rest[1] == 0x01)
            m_v2 = false;
        CGrafPort* port = current_port();
        if (m_draw && !port)
            return paramErr;
        SavedState saved;
        if (m_draw) {
            // The early returns above come before this point, so past it the port is changed and
            // the loop must be left with break, never return, to reach restore.
            saved.save(port);
            PenNormal();
            RGBColor black { 0, 0, 0 }, white { 65535, 65535, 65535 };
            RGBForeColor(&black);
            RGBBackColor(&white);
            // The patterns a recording starts from: a black fill on a white background.
            const Pattern blackPat { { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } }, whitePat {};
            BackPat(&whitePat);
            port->fillPat = blackPat;
            port->fillPixPat = nullptr;
        }
        OSErr err = noErr;
        long steps = 0;
        while (!m_done) {
            // An opcode's data can have an odd length, such as text of 4 characters with its count
            // byte, and is then followed by a pad byte. The first opcode follows picSize and the
            // frame at position 10, which is already even.
            if (m_v2)
                m_r.align();
            UInt16 op = m_v2 ? m_r.u16() : m_r.u8();
            // Data that ends without the end opcode 0x00FF fails at this read, so a truncated
            // picture is an error even if all its shapes were drawn. The step limit bounds the
            // time for long runs of opcodes that carry almost no data.
            if (!m_r.ok() || !step(op) || ++steps > 50'000'000) {
                err = pictureDataErr;
                break;
            }
        }
        if (m_draw)
            saved.restore(port);
        // Comes after restore, so the port is no longer using these patterns when they are
        // disposed of.
        for (PixPatHandle pp : m_patterns)
            DisposePixPat(pp);
        return err;
    }
}

OSErr play_picture(std::span<const UInt8> data, const Rect& dstRect)
{
    Player p(data, dstRect, true);
    return p.run();
}

OSErr validate_picture(std::span<const UInt8> data)
{
    // A placeholder: with drawing off nothing is mapped, so its size has no bearing on the result.
    Rect dst { 0, 0, 100, 100 };
    Player p(data, dst, false);
    return p.run();
}

}

using namespace lv;

void DrawPicture(PicHandle pic, const Rect* dstRect)
{
    if (!pic || !*pic || !dstRect) {
        set_qd_error(paramErr);
        return;
    }
    // Copy the bytes: a comment procedure may move or resize the picture's block.
    const auto* b = reinterpret_cast<const UInt8*>(*pic);
    std::vector<UInt8> bytes(b, b + GetHandleSize(pic));
    // The result goes to the QuickDraw error, as this call returns nothing; the two functions
    // below hand it back as their return value instead.
    set_qd_error(play_picture(bytes, *dstRect));
}

OSErr lv::play_picture_bytes(const UInt8* data, std::size_t size, const Rect* dstRect)
{
    if (!dstRect)
        return paramErr;
    if (!data || size == 0)
        return pictureDataErr;
    return play_picture({ data, size }, *dstRect);
}

OSErr lv::check_picture_bytes(const UInt8* data, std::size_t size)
{
    if (!data || size == 0)
        return pictureDataErr;
    return validate_picture({ data, size });
}
