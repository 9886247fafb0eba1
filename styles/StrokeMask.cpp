#include "styles/StrokeMask.h"

#include "foundation/BusyCursorState.h"
#include "foundation/geometry/FixedPoint.h"
#include "foundation/ParallelBands.h"
#include "foundation/QDStateSavers.h"
#include "model/MemoryEstimates.h"
#include "render/RenderServices.h"
#include "styles/MaskReduction.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

UInt8 gStrokeMaskUsesQuartz = 1;

namespace {

void spin_cursor(bool spin)
{
    if (spin)
        lv::spin_busy_cursor();
}

void clear_bits(GWorldPtr world)
{
    lv::MaskPixels m = lv::mask_pixels(world);
    if (m.base)
        std::memset(m.base, 0, size_t(m.rowBytes) * size_t(std::max(m.height(), 0)));
}

void clear_bits(GWorldPtr world, Rect r)
{
    lv::MaskPixels m = lv::mask_pixels(world);
    Rect clipped;
    if (!m.base || !SectRect(&r, &m.bounds, &clipped))
        return;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        UInt8* row = m.row(y - m.bounds.top);
        for (int x = clipped.left - m.bounds.left; x < clipped.right - m.bounds.left; ++x)
            row[x >> 3] &= UInt8(~(0x80u >> (x & 7)));
    }
}

void copy_bits(GWorldPtr from, GWorldPtr to, const Rect* r, short transferMode, RgnHandle maskRegion = nullptr)
{
    CopyBits(GetPortBitMapForCopyBits(from), GetPortBitMapForCopyBits(to), r, r, transferMode, maskRegion);
}

// Calls f(h, v) at every point of the Bresenham line from (h0, v0) to (h1, v1), both ends
// included, walked from the end with the smaller major coordinate.
template <typename F>
void walk_line(SInt32 h0, SInt32 v0, SInt32 h1, SInt32 v1, F f)
{
    const SInt32 dx = h1 - h0;
    const SInt32 dy = v1 - v0;
    const bool alongX = std::abs(dy) < std::abs(dx);
    // Major and minor coordinates of both ends, walked from the smaller major end.
    SInt32 a0 = alongX ? h0 : v0, b0 = alongX ? v0 : h0;
    SInt32 a1 = alongX ? h1 : v1, b1 = alongX ? v1 : h1;
    if (a1 < a0) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const SInt32 major = a1 - a0;
    const SInt32 minor = std::abs(b1 - b0);
    const bool up = b1 >= b0;
    // The minor steps of a slanted line fall in no pattern the processor can guess: they
    // are taken by arithmetic, not by a branch. Moving down steps on e > 0, that is on
    // e − 1 >= 0.
    SInt32 e = 2 * minor - major - (up ? 0 : 1);
    const SInt32 dir = up ? 1 : -1;
    SInt32 b = b0;
    for (SInt32 a = a0; a <= a1; ++a) {
        if (alongX)
            f(SInt16(a), SInt16(b));
        else
            f(SInt16(b), SInt16(a));
        const SInt32 step = SInt32(e >= 0);
        b += dir & -step;
        e += 2 * minor - (2 * major & -step);
    }
}

// Points of a row side by side, or of rows one under another, stamped at once: at most
// this many of them.
constexpr SInt32 kStampRowPoints = 16;

// The points of a steep Bresenham line, as walk_line walks it, in pieces of up to
// kStampRowPoints rows of one point each: steep(h, v, rows, moves) for the points on rows
// v … v + rows, the first at h, each next one a pixel further along h when bit i − 1 of
// `moves` is set for its row v + i, to the left when bit 15 is set.
template <typename F>
__attribute__((always_inline)) inline void walk_steep_runs(SInt32 h0, SInt32 v0, SInt32 h1, SInt32 v1, F steep)
{
    if (v1 < v0) {
        std::swap(h0, h1);
        std::swap(v0, v1);
    }
    const SInt32 major = v1 - v0, minor = std::abs(h1 - h0);
    const bool up = h1 >= h0;
    const SInt32 dir = up ? 1 : -1;
    const UInt32 left = up ? 0 : 0x8000;
    SInt32 e = 2 * minor - major - (up ? 0 : 1);
    SInt32 b = h0;
    for (SInt32 a = v0; a <= v1;) {
        const SInt32 rows = std::min(v1 - a, kStampRowPoints - 1);
        const SInt32 first = b;
        UInt32 moves = 0;
        for (SInt32 i = 0; i <= rows; ++i) {
            const SInt32 step = SInt32(e >= 0);
            // The step after the last point of the piece starts the next one.
            if (i < rows)
                moves |= UInt32(step) << i;
            b += dir & -step;
            e += 2 * minor - (2 * major & -step);
        }
        steep(first, a, rows, moves | left);
        a += rows + 1;
    }
}

// Calls flat(hFirst, hLast, v) for each row of the points of the Bresenham line walk_line
// walks from (h0, v0) to (h1, v1) when it is flat (the points of one row lie side by
// side), and walk_steep_runs's steep(…) for a steep one. A flat line's rows are found by
// division, without walking their points: along a flat line walked from its left end,
// the minor coordinate has taken j steps from point 1 + (2M(j − 1) + M + d − 1) / 2m on,
// for the major and minor lengths M and m and d = 1 when it steps up (−1), 0 otherwise.
template <typename F, typename G>
void walk_line_rows(SInt32 h0, SInt32 v0, SInt32 h1, SInt32 v1, F f, G steep)
{
    if (std::abs(v1 - v0) >= std::abs(h1 - h0)) {
        walk_steep_runs(h0, v0, h1, v1, steep);
        return;
    }
    if (h1 < h0) {
        std::swap(h0, h1);
        std::swap(v0, v1);
    }
    const SInt32 major = h1 - h0, minor = std::abs(v1 - v0);
    const SInt32 dir = v1 >= v0 ? 1 : -1;
    SInt32 from = 0;
    if (minor > 0) {
        // The quotient and remainder of (2Mj + M + d − 1) / 2m, stepped from j to j + 1
        // without dividing.
        const SInt32 divisor = 2 * minor, quotientStep = 2 * major / divisor, remainderStep = 2 * major % divisor;
        const SInt32 start = major + (v1 >= v0 ? 0 : 1) - 1;
        SInt32 quotient = start / divisor, remainder = start % divisor;
        for (SInt32 j = 0; j < minor; ++j) {
            const SInt32 next = 1 + quotient;
            // Points are SInt16 on the walk: kept so here.
            f(SInt32(SInt16(h0 + from)), SInt32(SInt16(h0 + next - 1)), SInt32(SInt16(v0 + dir * j)));
            from = next;
            remainder += remainderStep;
            const SInt32 carry = SInt32(remainder >= divisor);
            quotient += quotientStep + carry;
            remainder -= divisor & -carry;
        }
    }
    f(SInt32(SInt16(h0 + from)), SInt32(SInt16(h1)), SInt32(SInt16(v1)));
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "rows' words are swapped to put their first pixel on top");

UInt64 load_word(const UInt8* p)
{
    UInt64 w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// dst |= src over bytes b … endByte − 1 in whole words of type Word while they fit,
// leaving b at the first byte not done.
template <typename Word>
void or_words(UInt8* dst, const UInt8* src, long& b, long endByte)
{
    for (; b + long(sizeof(Word)) <= endByte; b += long(sizeof(Word))) {
        Word d, m;
        std::memcpy(&d, dst + b, sizeof d);
        std::memcpy(&m, src + b, sizeof m);
        d |= m;
        std::memcpy(dst + b, &d, sizeof d);
    }
}

// The moves of a steep piece of a StampRow (bits 0 … 14 set), counted in place: the
// program is built for processors without a popcount instruction, where it is a call.
inline SInt32 count_moves(UInt32 moves)
{
    UInt32 c = moves & 0x7FFF;
    c = c - ((c >> 1) & 0x5555);
    c = (c & 0x3333) + ((c >> 2) & 0x3333);
    c = (c + (c >> 4)) & 0x0F0F;
    return SInt32((c + (c >> 8)) & 0x1F);
}

// Points stamped at once: from (h, v) to (h + extra, v) on one row, or, with rows > 0
// (extra 0), one point on each of rows v … v + rows as walk_steep_runs gives them.
struct StampRow {
    SInt16 h, v;
    UInt8 extra, rows;
    UInt16 moves;
    // Calls f(h, v) for each point.
    template <typename F>
    __attribute__((always_inline)) void for_each_point(F f) const
    {
        SInt32 x = h;
        for (SInt32 i = 0; i <= SInt32(extra); ++i)
            f(SInt16(x + i), v);
        const SInt32 dir = moves & 0x8000 ? -1 : 1;
        for (SInt32 i = 1; i <= SInt32(rows); ++i) {
            x += dir & -SInt32((moves >> (i - 1)) & 1);
            f(SInt16(x), SInt16(v + i));
        }
    }
};

// The stamps of one band gathered by one run of the walk. Its rows are kept at the largest
// size they reached and a count says how many are in use: an append is then a compare and
// a store, where a vector's push_back, called at every row of points, stayed a call.
class StampList {
public:
    void clear() { m_count = 0; }
    void push(StampRow r)
    {
        if (m_count == m_rows.size())
            grow();
        m_rows[m_count++] = r;
    }
    const StampRow* begin() const { return m_rows.data(); }
    const StampRow* end() const { return m_rows.data() + m_count; }

private:
    __attribute__((noinline)) void grow() { m_rows.resize(std::max<size_t>(256, 2 * m_rows.size())); }
    std::vector<StampRow> m_rows;
    size_t m_count = 0;
};

// Consecutive stamps of a stroke overlap: their disc rows are ORed into a window of a
// few dozen rows of one 64-bit word each, anchored at a byte of the target, and the
// window is ORed into the target (clipped to the band's rows) and its blocks marked only
// when a stamp falls outside it, rather than every row of every stamp in place.
class StampWindow {
public:
    // `wide` holds the disc's rows widened by 0 … kStampRowPoints − 1 points, pen rows each.
    StampWindow(SInt32 pen, const UInt64* wide, UInt8* base, long rowBytes, SInt32 rowLo, SInt32 rowHi,
        int blockShift, std::vector<UInt64>& blocks)
        : m_wide(wide), m_base(base), m_rowBytes(rowBytes), m_rowLo(rowLo), m_rowHi(rowHi), m_blockShift(blockShift),
          m_blocks(blocks), m_pen(pen)
    {
    }
    ~StampWindow() { flush(); }
    // ORs the discs with their top-left pixels at (x … x + extra, top); false, with
    // nothing done, for stamps whose window would not lie whole within the target's row
    // bytes or hold them all. Pen is the pen's size when known as the code is compiled (0:
    // m_pen's): the bevel's pen of 4 is stamped tens of thousands of times a build.
    template <SInt32 Pen>
    __attribute__((always_inline)) bool add(SInt32 x, SInt32 top, SInt32 extra)
    {
        const SInt32 pen = Pen ? Pen : m_pen;
        SInt32 shift = 0;
        if (!holds(x, top, pen + extra, pen, shift))
            return false;
        UInt64* rows = m_rows + (top - m_row);
        const UInt64* disc = m_wide + extra * pen;
#pragma GCC unroll 16
        for (SInt32 r = 0; r < pen; ++r) {
            // Row by row in 64-bit words: the next stamp of a steep line is a row lower, and
            // rows ORed two at a time in vector registers would be read back across two of
            // the stores just made, which the processor cannot forward (a stall each).
            UInt64 word = disc[r] >> shift;
            asm("" : "+r"(word));
            rows[r] |= word;
        }
        m_used0 = std::min(m_used0, top - m_row);
        m_used1 = std::max(m_used1, top - m_row + pen);
        return true;
    }
    // The discs of a StampRow's steep piece: one point on each of rows top … top + rows,
    // the first at x, moving as its `moves` say; false, with nothing done, as add.
    template <SInt32 Pen>
    __attribute__((always_inline)) bool add_steep(SInt32 x, SInt32 top, SInt32 rows, UInt32 moves)
    {
        const SInt32 pen = Pen ? Pen : m_pen;
        const SInt32 dir = moves & 0x8000 ? -1 : 1, count = count_moves(moves);
        const SInt32 xLo = dir > 0 ? x : x - count;
        SInt32 shift = 0;
        if (!holds(xLo, top, pen + count, pen + rows, shift))
            return false;
        shift += x - xLo; // of the first point
        UInt64* out = m_rows + (top - m_row);
        const UInt32 stepAt = (moves & 0x7FFF) << 1; // bit i: point i is one further along
        if constexpr (Pen == 4) {
            // Each point is a row below the one before: the rows a point still reaches are
            // gathered in registers, and each row is stored once, when no later point
            // reaches it. (Named one by one: as an array they went through the stack two
            // at a time in vector registers, and stalled as add's rows did.)
            const UInt64 d0 = m_wide[0], d1 = m_wide[1], d2 = m_wide[2], d3 = m_wide[3];
            UInt64 g0 = 0, g1 = 0, g2 = 0;
            for (SInt32 i = 0; i <= rows; ++i) {
                shift += dir & -SInt32((stepAt >> i) & 1);
                out[i] |= g0 | (d0 >> shift);
                g0 = g1 | (d1 >> shift);
                g1 = g2 | (d2 >> shift);
                g2 = d3 >> shift;
                asm("" : "+r"(g0), "+r"(g1), "+r"(g2));
            }
            out[rows + 1] |= g0;
            out[rows + 2] |= g1;
            out[rows + 3] |= g2;
        } else {
            for (SInt32 i = 0; i <= rows; ++i) {
                shift += dir & -SInt32((stepAt >> i) & 1);
                for (SInt32 r = 0; r < pen; ++r) {
                    UInt64 word = m_wide[r] >> shift;
                    asm("" : "+r"(word));
                    out[i + r] |= word;
                }
            }
        }
        m_used0 = std::min(m_used0, top - m_row);
        m_used1 = std::max(m_used1, top - m_row + rows + pen);
        return true;
    }
    void flush()
    {
        if (!m_open)
            return;
        m_open = false;
        const UInt64 bits = (UInt64(2) << ((m_byte + 7) >> m_blockShift)) - (UInt64(1) << (m_byte >> m_blockShift));
        const SInt32 from = std::max(m_row + m_used0, m_rowLo), to = std::min(m_row + m_used1, m_rowHi);
        if (from >= to) {
            m_used0 = kRows;
            m_used1 = 0;
            std::fill(std::begin(m_rows), std::end(m_rows), 0);
            return;
        }
        UInt8* p = m_base + long(from) * m_rowBytes + m_byte;
        for (SInt32 y = from; y < to; ++y, p += m_rowBytes) {
            const UInt64 stored = load_word(p) | __builtin_bswap64(m_rows[y - m_row]);
            std::memcpy(p, &stored, sizeof stored);
        }
        // Every row stamped is marked, rows of the window no stamp set as well: a marked
        // block is only one the reducer reads.
        for (SInt32 o = from / 4; o <= (to - 1) / 4; ++o)
            m_blocks[size_t(o - m_rowLo / 4)] |= bits;
        std::fill(m_rows + m_used0, m_rows + std::max(m_used0, m_used1), 0);
        m_used0 = kRows;
        m_used1 = 0;
    }

private:
    static constexpr SInt32 kRows = 80;
    // Opens the window afresh (flushing it) unless it holds the pixels x … x + width − 1 of
    // rows top … top + height − 1; false when no window can, else true with the bit of x
    // in the window's words.
    __attribute__((always_inline)) bool holds(SInt32 x, SInt32 top, SInt32 width, SInt32 height, SInt32& shift)
    {
        shift = x - 8 * SInt32(m_byte);
        if (m_open && shift >= 0 && shift <= 64 - width && top >= m_row && top + height <= m_row + kRows)
            return true;
        if (x < 0 || x / 8 + 8 > m_rowBytes || width > 64 || height > kRows)
            return false;
        flush();
        // Room on either side: a stroke may turn any way.
        m_byte = std::max<long>(0, x / 8 - (64 - width) / 16);
        m_row = top - (kRows - height) / 2;
        m_open = true;
        shift = x - 8 * SInt32(m_byte);
        return shift <= 64 - width;
    }
    const UInt64* m_wide;
    UInt8* m_base;
    long m_rowBytes;
    SInt32 m_rowLo, m_rowHi;
    int m_blockShift;
    std::vector<UInt64>& m_blocks;
    SInt32 m_pen;
    bool m_open = false;
    long m_byte = 0;
    SInt32 m_row = 0;
    SInt32 m_used0 = kRows, m_used1 = 0; // the rows of m_rows stamps have reached
    UInt64 m_rows[kRows] = {};
};

// The disc's rows widened for rows of 1 … kStampRowPoints points side by side, pen rows
// for each: the union of the discs shifted by 0 … extra.
std::vector<UInt64> widened_disc_rows(const std::vector<UInt64>& disc)
{
    const size_t pen = disc.size();
    std::vector<UInt64> wide(size_t(kStampRowPoints) * pen);
    for (size_t extra = 0; extra < size_t(kStampRowPoints); ++extra)
        for (size_t r = 0; r < pen; ++r)
            wide[extra * pen + r] = (extra ? wide[(extra - 1) * pen + r] : 0) | (disc[r] >> extra);
    return wide;
}

// The first node of each of `runs` runs of the nodes (and `nodes` after the last), each
// run with about as many points to stamp, a line of n steps stamping n + 1; the pen starts
// at `pen`.
void split_into_runs(const OutlinePointRecord* nodeArray, SInt32 nodes, Point pen, SInt32 runs,
    std::vector<SInt32>& runStart)
{
    runStart.assign(size_t(runs) + 1, nodes);
    runStart[0] = 0;
    if (runs < 2)
        return;
    SInt64 total = 0;
    std::vector<SInt64> upTo(static_cast<size_t>(nodes));
    for (SInt32 i = 0; i < nodes; ++i) {
        Point p;
        FixedPointToPoint(&nodeArray[i].point, &p);
        total += nodeArray[i].kind() == 1 ? 1 : std::max(std::abs(p.h - pen.h), std::abs(p.v - pen.v)) + 1;
        upTo[size_t(i)] = total;
        pen = p;
    }
    for (SInt32 run = 1, i = 0; run < runs; ++run) {
        while (i < nodes && upTo[size_t(i)] * runs < total * run)
            ++i;
        runStart[size_t(run)] = i;
    }
}

// Clears the marked blocks of the four rows under each output row of rows first … end − 1
// (every byte a stamp set lies in one of them) that the reducer has not cleared: of output
// rows from `reduced` on, and past the first `reducedBytes` bytes of the rows before.
void clear_marked_blocks(const lv::MaskPixels& rows, SInt32 first, SInt32 end, int blockShift,
    const std::vector<UInt64>& blocks, SInt32 reduced, long reducedBytes)
{
    const long limit = rows.rowBytes;
    for (SInt32 o = first / 4; o < (end + 3) / 4; ++o)
        for (UInt64 marked = blocks[size_t(o - first / 4)]; marked; marked &= marked - 1) {
            const long block = long(__builtin_ctzll(marked)) << blockShift;
            const long from = o < reduced ? std::max(block, reducedBytes) : block;
            const long count = std::min(limit, block + (1L << blockShift)) - from;
            if (count <= 0)
                continue;
            // A whole block of 32 bytes (the usual size) is cleared by stores made in place;
            // a call for each row of each block cost more than the clearing.
            const bool whole32 = count == 32;
            for (SInt32 y = std::max(4 * o, first); y < std::min(4 * o + 4, end); ++y) {
                if (whole32)
                    std::memset(rows.row(y) + from, 0, 32);
                else
                    std::memset(rows.row(y) + from, 0, size_t(count));
            }
        }
}

} // namespace


CStrokeMask::~CStrokeMask() { dispose_brush_worlds(); }

void CStrokeMask::dispose_brush_worlds()
{
    m_targetPixels = m_stripPixels = StampPixels {};
    if (brushWorld)
        DisposeGWorld(brushWorld);
    if (stripWorld)
        DisposeGWorld(stripWorld);
    brushWorld = stripWorld = nullptr;
    m_discRows.clear();
}

void CStrokeMask::Make(SInt32 aMode, SInt32 aPenSize, CDrawObject* drawObject, Handle anOutline, GWorldPtr target,
    GWorldPtr spare, GWorldPtr subpath, GWorldPtr unionMask, GWorldPtr output, SInt32 factor, UInt8 forceDither)
{
    mode = aMode;
    penSize = aPenSize;
    m_drawObject = drawObject;
    outline = anOutline;
    targetWorld = target;
    spareWorld = spare;
    subpathWorld = subpath;
    unionWorld = unionMask;
    stampTarget = target;
    outputWorld = output;
    supersample = std::clamp<SInt32>(factor, 1, 4);
    forceDitherReduction = forceDither;
    penRect = Rect { 0, 0, SInt16(std::clamp<SInt32>(penSize, 0, 32767)), SInt16(std::clamp<SInt32>(penSize, 0, 32767)) };
    brushWorld = stripWorld = nullptr;
    BuildMask();
}

OSErr CStrokeMask::BuildMask()
{
    if (!gStrokeMaskUsesQuartz)
        return build_with_brush(true, memFullErr);
    StSaveGWorld port;
    lv::MaskPixels target = lv::mask_pixels(targetWorld);
    Rect d = target.bounds;
    d.bottom = SInt16(d.top + target.height() / supersample);
    d.right = SInt16(d.left + target.width() / supersample);
    return BuildMaskWithQuartz(&d);
}

OSErr CStrokeMask::BuildMaskWithQuartz(const Rect* destination)
{
    StSaveGWorld port;
    lv::render_outline_mask(outline, outputWorld, *destination, float(penSize), supersample, false, true);
    return noErr;
}

Boolean CStrokeMask::LockBrushPixels()
{
    if (!brushWorld || !stripWorld)
        return false;
    return LockPixels(GetGWorldPixMap(brushWorld)) && LockPixels(GetGWorldPixMap(stripWorld));
}

void CStrokeMask::UnlockBrushPixels()
{
    if (brushWorld)
        UnlockPixels(GetGWorldPixMap(brushWorld));
    if (stripWorld)
        UnlockPixels(GetGWorldPixMap(stripWorld));
}

OSErr CStrokeMask::make_brush_strip(bool spin, OSErr lockFailure)
{
    // 32 cells, each the pen disc shifted right by its number of bits. A pen too wide for
    // them all to fit a world's 16-bit bounds has no strip: cutting the strip short would
    // leave the stamps reading past its rows.
    if (penSize < 1 || penRect.left + 32L * ((penSize + 31 + 31) / 32 * 32) > 32767)
        return paramErr;
    OSErr err = NewGWorldIfMemory(&brushWorld, 1, &penRect, nullptr, nullptr, noNewDevice);
    if (err)
        return err;
    cellWidth = (penSize + 31 + 31) / 32 * 32;
    stripRect = penRect;
    stripRect.right = SInt16(stripRect.left + 32 * cellWidth);
    err = NewGWorldIfMemory(&stripWorld, 1, &stripRect, nullptr, nullptr, noNewDevice);
    if (err) {
        dispose_brush_worlds();
        return err;
    }
    if (!LockBrushPixels()) {
        dispose_brush_worlds();
        return lockFailure;
    }
    spin_cursor(spin);
    StSaveGWorld port;
    SetGWorld(stripWorld, nullptr);
    // Erased to white, which a 1-bit world holds as clear bits: cleared in place, where
    // erasing through the port paints pixel by pixel.
    clear_bits(stripWorld);
    PaintOval(&penRect);
    keep_disc_rows();
    if (!m_discRows.empty()) {
        // A disc a word wide: its rows are written into the cleared cells directly.
        const lv::MaskPixels strip = lv::mask_pixels(stripWorld);
        for (SInt32 i = 1; i < 32; ++i) {
            const long bit = long(i) * cellWidth + i;
            const long firstByte = bit / 8, count = std::min<long>(((bit & 7) + penSize + 7) / 8, strip.rowBytes - firstByte);
            for (SInt32 r = 0; r < penSize; ++r) {
                const UInt64 word = __builtin_bswap64(m_discRows[size_t(r)] >> (bit & 7));
                UInt8 bytes[8];
                std::memcpy(bytes, &word, sizeof bytes);
                for (long k = 0; k < count; ++k)
                    strip.row(r)[firstByte + k] |= bytes[k];
            }
        }
    } else {
        for (SInt32 i = 1; i < 32; ++i) {
            Rect to = penRect;
            OffsetRect(&to, SInt16(i * cellWidth + i), 0);
            CopyBits(GetPortBitMapForCopyBits(stripWorld), GetPortBitMapForCopyBits(stripWorld), &penRect, &to, srcCopy,
                nullptr);
        }
    }
    spin_cursor(spin);
    return noErr;
}

void CStrokeMask::keep_disc_rows()
{
    m_discRows.clear();
    const lv::MaskPixels strip = lv::mask_pixels(stripWorld);
    if (penSize > 64 - 7 || !strip.base || strip.height() < penSize || strip.rowBytes < 8)
        return;
    for (SInt32 r = 0; r < penSize; ++r) {
        const UInt64 word = __builtin_bswap64(load_word(strip.row(r)));
        m_discRows.push_back(word & (~UInt64(0) << (64 - penSize)));
    }
}

OSErr CStrokeMask::build_with_brush(bool spin, OSErr lockFailure)
{
    // Saved before the brush worlds exist: a saver made later could hold the strip world,
    // which is disposed before the saver would make it current again.
    StSaveGWorld port;
    if (OSErr err = make_brush_strip(spin, lockFailure); err || !stripWorld)
        return err;
    if (outline) {
        const SInt8 state = HGetState(outline);
        HLock(outline);
        if (!subpathWorld || !unionWorld) {
            stampTarget = targetWorld;
            stamp_and_reduce_in_bands(spin);
            HSetState(outline, state);
            UnlockBrushPixels();
            dispose_brush_worlds();
            return noErr;
        } else {
            clear_bits(unionWorld);
            clear_bits(targetWorld);
            const SInt32 parts = OutlinePartCount(outline);
            for (SInt32 s = 0; s < parts; ++s) {
                const OutlinePartRecord* part = OutlinePart(outline, s);
                if (!part)
                    continue;
                spin_cursor(spin);
                stampTarget = subpathWorld;
                Rect r;
                FixedRectToRect(&part->bounds, &r);
                InsetRect(&r, SInt16(-(penSize / 2)), SInt16(-(penSize / 2)));
                clear_bits(subpathWorld, r);
                stamp_node_range(part->firstIndex, part->lastIndex, false);
                spin_cursor(spin);
                copy_bits(subpathWorld, targetWorld, &r, srcOr);
                // The outline list carries no subpath regions, so nothing is cut from the
                // union here; the union world stays as erased.
            }
            Rect all = lv::mask_pixels(targetWorld).bounds;
            copy_bits(unionWorld, targetWorld, &all, srcBic);
            stampTarget = targetWorld;
        }
        spin_cursor(spin);
        ReduceMaskIntoOutput(targetWorld, outputWorld, supersample, forceDitherReduction);
        HSetState(outline, state);
    }
    UnlockBrushPixels();
    dispose_brush_worlds();
    return noErr;
}

template <typename F>
void CStrokeMask::walk_stamp_points(SInt32 first, SInt32 last, bool spin, SInt16& h, SInt16& v, F stamp) const
{
    // The list stays locked while a mask is built.
    SInt32 count = 0;
    const OutlinePointRecord* nodes = OutlineRecords(outline, &count);
    last = std::min(last, count - 1);
    for (SInt32 i = std::max(first, 0); i <= last; ++i) {
        const OutlinePointRecord* node = &nodes[i];
        Point p;
        FixedPointToPoint(&node->point, &p);
        if (node->kind() == 1) {
            spin_cursor(spin);
            stamp(p.h, p.v);
        } else {
            walk_line(h, v, p.h, p.v, stamp);
        }
        h = p.h;
        v = p.v;
    }
}

void CStrokeMask::stamp_node_range(SInt32 first, SInt32 last, bool spin)
{
    walk_stamp_points(first, last, spin, penH, penV, [this](SInt16 h, SInt16 v) { StampBrush(h, v); });
}

void CStrokeMask::stamp_and_reduce_in_bands(bool spin)
{
    // The nodes the walk reaches (it stops at a missing record); the pen ends at the last.
    SInt32 nodes = 0;
    const OutlinePointRecord* nodeArray = OutlineRecords(outline, &nodes);
    auto node_point = [nodeArray](SInt32 i) {
        Point p;
        FixedPointToPoint(&nodeArray[i].point, &p);
        return p;
    };
    const SInt16 startH = penH, startV = penV;
    if (nodes > 0) {
        const Point p = node_point(nodes - 1);
        penH = p.h;
        penV = p.v;
    }

    const StampPixels target = pixels_of(m_targetPixels, targetWorld);
    const StampPixels strip = pixels_of(m_stripPixels, stripWorld);
    const SInt32 rows = target.bounds.bottom - target.bounds.top;
    if (!target.base || rows <= 0) {
        ReduceMaskIntoOutput(targetWorld, outputWorld, supersample, forceDitherReduction);
        return;
    }
    if (forceDitherReduction && supersample >= 1)
        lv::erase_mask_world(outputWorld);
    spin_cursor(spin);
    // Bands of whole output rows, small enough to stay in the second-level cache (also on
    // one thread), dealt out to the worker threads: each clears its target rows, stamps the
    // discs that reach them (clipped to them) and reduces them while they are in cache.
    // Discs are ORed, so the order of stamping does not matter.
    std::vector<std::pair<int, int>> bands;
    if (long(rows) * target.rowBytes < (1L << 20)) {
        bands.emplace_back(0, rows);
    } else {
        const SInt32 bandRows
            = std::max<SInt32>(supersample, SInt32((96L << 10) / target.rowBytes) / supersample * supersample);
        for (SInt32 first = 0; first < rows; first += bandRows)
            bands.emplace_back(first, std::min(rows, first + bandRows));
    }
    const SInt32 bandCount = SInt32(bands.size());

    // First the stamp points, as stamp_node_range would stamp them, walked in runs of nodes
    // on the worker threads (a run's pen starts at the node before it; the runs hold about
    // as many points each, a line of n steps stamping n + 1) and dealt into a list per run
    // and band, for each band its disc reaches; a row's band is looked up, not divided for.
    // The lists are kept from one build to the next: fresh blocks cost more in page faults
    // than the walk that fills them. (Bound to plain references: the runs and bands below
    // run on other threads.)
    thread_local std::vector<StampList> t_lists;
    thread_local std::vector<SInt32> t_runStart;
    thread_local std::vector<UInt16> t_bandOfRow;
    auto& lists = t_lists;
    auto& runStart = t_runStart;
    auto& bandOfRow = t_bandOfRow;
    bandOfRow.resize(size_t(rows));
    for (SInt32 b = 0; b < bandCount; ++b)
        std::fill(bandOfRow.begin() + bands[size_t(b)].first, bandOfRow.begin() + bands[size_t(b)].second, UInt16(b));
    const SInt32 runs = bandCount > 1 ? std::clamp<SInt32>(nodes, 1, 2 * lv::parallel_thread_count()) : 1;
    split_into_runs(nodeArray, nodes, Point { startV, startH }, runs, runStart);
    if (lists.size() < size_t(runs) * size_t(bandCount))
        lists.resize(size_t(runs) * size_t(bandCount));
    const SInt32 half = penSize / 2;
    lv::run_in_parallel(runs, [&](int run) {
        for (SInt32 b = 0; b < bandCount; ++b)
            lists[size_t(run) * size_t(bandCount) + size_t(b)].clear();
        const SInt32 first = runStart[size_t(run)], end = runStart[size_t(run) + 1];
        SInt16 h = startH, v = startV;
        if (first > 0) {
            const Point p = node_point(first - 1);
            h = p.h;
            v = p.v;
        }
        // Called at every row of points of the walk: kept inline, with what it reads in
        // registers. A row of points side by side goes as one entry for each 16 points.
        const SInt32 topOffset = half + target.bounds.top, pen = penSize, rowCount = rows;
        const UInt16* const bandOf = bandOfRow.data();
        StampList* const runLists = lists.data() + size_t(run) * size_t(bandCount);
        auto stamp = [=](SInt32 hFirst, SInt32 hLast, SInt32 pv) __attribute__((always_inline, flatten)) {
            const SInt32 top = pv - topOffset;
            if (top + pen <= 0 || top >= rowCount)
                return;
            const SInt32 b1 = bandOf[std::min(top + pen, rowCount) - 1];
            for (SInt32 ph = hFirst; ph <= hLast; ph += kStampRowPoints)
                for (SInt32 b = bandOf[std::max(top, 0)]; b <= b1; ++b)
                    runLists[b].push(StampRow { SInt16(ph), SInt16(pv),
                        UInt8(std::min(hLast - ph, kStampRowPoints - 1)), 0, 0 });
        };
        // A steep line's points go as one entry for each 16 rows.
        auto steep = [=](SInt32 ph, SInt32 pv, SInt32 further, UInt32 moves) __attribute__((always_inline, flatten)) {
            const SInt32 top = pv - topOffset;
            if (top + further + pen <= 0 || top >= rowCount)
                return;
            const SInt32 b1 = bandOf[std::min(top + further + pen, rowCount) - 1];
            for (SInt32 b = bandOf[std::max(top, 0)]; b <= b1; ++b)
                runLists[b].push(StampRow { SInt16(ph), SInt16(pv), 0, UInt8(further), UInt16(moves) });
        };
        SInt32 count = 0;
        const OutlinePointRecord* nodeRecords = OutlineRecords(outline, &count);
        for (SInt32 i = first; i < std::min(end, count); ++i) {
            const Point p = node_point(i);
            if (nodeRecords[i].kind() == 1) {
                spin_cursor(spin);
                stamp(p.h, p.h, p.v);
            } else {
                walk_line_rows(h, v, p.h, p.v, stamp, steep);
            }
            h = p.h;
            v = p.v;
        }
    });
    // A thin stroke covers little of the target: with the table reducer, the bytes each
    // band's stamps reach are marked in blocks, a word of them per output row, and only
    // those blocks are reduced; the rest of the output is clear.
    const lv::MaskPixels output = lv::mask_pixels(outputWorld), whole = lv::mask_pixels(targetWorld);
    const bool sparse = supersample == 4 && !forceDitherReduction && output.base && output.depth == 4;
    int blockShift = 5; // blocks of a power of two bytes, at least 32, at most 64 of them a row
    while ((long(64) << blockShift) < target.rowBytes)
        ++blockShift;
    const bool scratch = sparse && m_targetIsScratch;
    const size_t pen = m_discRows.size();
    const std::vector<UInt64> wide = widened_disc_rows(m_discRows);
    const size_t scratchBytes = size_t(target.rowBytes) * size_t(bands[0].second - bands[0].first) + 8;
    lv::run_in_parallel(bandCount, [&](int b) {
        const auto [first, end] = bands[size_t(b)];
        // The band's rows: of the target, cleared here, or of a scratch band of this thread
        // that stays clear between bands (the blocks stamped are cleared once reduced).
        thread_local std::vector<UInt8> t_scratch;
        StampPixels rowsOf = target;
        SInt32 lo = first, hi = end;
        if (scratch) {
            if (t_scratch.size() < scratchBytes)
                t_scratch.assign(scratchBytes, 0);
            rowsOf.base = t_scratch.data();
            rowsOf.bounds.top = SInt16(target.bounds.top + first);
            rowsOf.bounds.bottom = SInt16(target.bounds.top + end);
            lo = 0;
            hi = end - first;
        } else {
            std::memset(target.base + long(first) * target.rowBytes, 0, size_t(target.rowBytes) * size_t(end - first));
        }
        thread_local std::vector<UInt64> t_blocks;
        std::vector<UInt64>& blocks = t_blocks;
        blocks.assign(size_t((hi + 3) / 4 - lo / 4), 0);
        {
            const bool windowed = sparse && !m_discRows.empty();
            const SInt32 half = penSize / 2, rowHi = std::min(hi, SInt32(rowsOf.bounds.bottom - rowsOf.bounds.top));
            StampWindow window(SInt32(pen), wide.data(), rowsOf.base, rowsOf.rowBytes, lo, rowHi, blockShift, blocks);
            auto stamp_all = [&]<SInt32 Pen>() {
                const SInt32 left = half + rowsOf.bounds.left, top = half + rowsOf.bounds.top;
                for (SInt32 run = 0; run < runs; ++run)
                    for (const StampRow& r : lists[size_t(run) * size_t(bandCount) + size_t(b)]) {
                        if (windowed
                            && (r.rows == 0
                                    ? window.template add<Pen>(SInt32(r.h) - left, SInt32(r.v) - top, SInt32(r.extra))
                                    : window.template add_steep<Pen>(
                                        SInt32(r.h) - left, SInt32(r.v) - top, SInt32(r.rows), r.moves)))
                            continue;
                        r.for_each_point([&](SInt16 h, SInt16 v) {
                            stamp_rows(rowsOf, strip, h, v, lo, hi);
                            if (sparse)
                                mark_stamped_blocks(rowsOf, h, v, lo, hi, blockShift, blocks);
                        });
                    }
            };
            if (pen == 4)
                stamp_all.template operator()<4>();
            else
                stamp_all.template operator()<0>();
        }
        if (scratch) {
            const lv::MaskPixels band { rowsOf.base, rowsOf.rowBytes, rowsOf.bounds, 1 };
            const SInt32 outputRows = std::max(0, output.height() - first / 4);
            lv::MaskPixels outputBand = output;
            outputBand.base = outputRows ? output.row(first / 4) : output.base;
            outputBand.bounds.top = SInt16(output.bounds.top + first / 4);
            outputBand.bounds.bottom = SInt16(outputBand.bounds.top + outputRows);
            lv::reduce_marked_blocks(band, outputBand, 0, hi, blockShift, blocks.data(), true);
            const SInt32 reduced = std::min({ band.height() / 4, outputBand.height(), hi / 4 });
            clear_marked_blocks(band, 0, hi, blockShift, blocks, reduced, lv::reduced_row_bytes(band, outputBand));
        } else if (sparse) {
            lv::reduce_marked_blocks(whole, output, first, end, blockShift, blocks.data(), false);
        } else {
            lv::reduce_mask_rows(targetWorld, outputWorld, supersample, forceDitherReduction, first / supersample,
                end / supersample);
        }
    });
    spin_cursor(spin);
}

void CStrokeMask::mark_stamped_blocks(const StampPixels& target, SInt16 h, SInt16 v, SInt32 rowLo, SInt32 rowHi,
    int blockShift, std::vector<UInt64>& blocks) const
{
    const SInt32 half = penSize / 2;
    const SInt32 x = SInt32(h) - half - target.bounds.left, top = SInt32(v) - half - target.bounds.top;
    const SInt32 r0 = std::max(top, rowLo), r1 = std::min({ top + penSize, rowHi, SInt32(target.bounds.bottom - target.bounds.top) });
    const long b0 = std::max<long>(0, x >= 0 ? x / 8 : -((7 - x) / 8)), b1 = std::min<long>(target.rowBytes, (long(x) + penSize + 7) / 8);
    if (r0 >= r1 || b0 >= b1)
        return;
    const long k0 = b0 >> blockShift, k1 = (b1 - 1) >> blockShift;
    const UInt64 bits = (k1 >= 63 ? ~UInt64(0) : (UInt64(2) << k1) - 1) & (~UInt64(0) << k0);
    for (SInt32 o = r0 / 4; o <= (r1 - 1) / 4; ++o)
        blocks[size_t(o - rowLo / 4)] |= bits;
}

void CStrokeMask::StampBrush(SInt16 h, SInt16 v)
{
    stamp_rows(pixels_of(m_targetPixels, stampTarget), pixels_of(m_stripPixels, stripWorld), h, v, 0, INT_MAX);
}

void CStrokeMask::stamp_rows(const StampPixels& target, const StampPixels& strip, SInt16 h, SInt16 v, SInt32 rowLo,
    SInt32 rowHi) const
{
    if (!target.base || !strip.base)
        return;
    const SInt32 targetHeight = target.bounds.bottom - target.bounds.top;
    const SInt32 half = penSize / 2;
    // Floor division keeps stamps that reach past the left edge in place, clipped.
    const SInt32 x = SInt32(h) - half - target.bounds.left;
    const SInt32 word = x >= 0 ? x / 32 : -((31 - x) / 32);
    const SInt32 shift = x - 32 * word;
    SInt32 words = cellWidth / 32;
    if ((cellWidth - penSize) - shift > 31)
        --words;
    const UInt8* source = strip.base + shift * (cellWidth / 8);
    const SInt32 top = SInt32(v) - half - target.bounds.top;
    // Clip the run of bytes to the target's rows and row bytes.
    const long firstByte = std::max<long>(0, 4L * word);
    const long endByte = std::min<long>(target.rowBytes, 4L * (word + words));
    if (firstByte >= endByte)
        return;
    // In 64 bits: StampBrush passes the widest row range, whose ends less a negative top
    // would overflow and drop discs reaching over the top edge.
    const SInt32 rowFrom = SInt32(std::max<SInt64>({ 0, -SInt64(top), SInt64(rowLo) - top }));
    const SInt32 rowTo = SInt32(std::min<SInt64>({ penSize, SInt64(targetHeight) - top, SInt64(rowHi) - top }));
    if (!m_discRows.empty() && x >= 0 && x / 8 + 8 <= target.rowBytes) {
        // Away from the sides: the disc's row shifted to its pixel, one word a row.
        for (SInt32 r = rowFrom; r < rowTo; ++r) {
            UInt8* p = target.base + long(top + r) * target.rowBytes + x / 8;
            const UInt64 word = load_word(p) | __builtin_bswap64(m_discRows[size_t(r)] >> (x & 7));
            std::memcpy(p, &word, sizeof word);
        }
        return;
    }
    // Whole 64- and 32-bit words where they fit: strokes stamp the next disc over much the
    // same bytes at once, so fewer and wider stores keep the chain through memory short.
    for (SInt32 r = rowFrom; r < rowTo; ++r) {
        const UInt8* src = source + long(r) * strip.rowBytes - 4L * word;
        UInt8* dst = target.base + long(top + r) * target.rowBytes;
        long b = firstByte;
        or_words<UInt64>(dst, src, b, endByte);
        or_words<UInt32>(dst, src, b, endByte);
        or_words<UInt8>(dst, src, b, endByte);
    }
}

const CStrokeMask::StampPixels& CStrokeMask::pixels_of(StampPixels& cache, GWorldPtr world)
{
    if (cache.world != world || !cache.base) {
        const lv::MaskPixels m = lv::mask_pixels(world);
        cache = StampPixels { world, m.base, m.rowBytes, m.bounds };
    }
    return cache;
}

void CStrokeMask::MoveBrushTo(SInt16 h, SInt16 v)
{
    penH = h;
    penV = v;
    StampBrush(h, v);
}

void CStrokeMask::LineBrushTo(SInt16 h, SInt16 v)
{
    walk_line(penH, penV, h, v, [this](SInt16 x, SInt16 y) { StampBrush(x, y); });
    penH = h;
    penV = v;
}

CBevelMask::~CBevelMask() = default;

OSErr CBevelMask::BuildMask()
{
    // The edge line's target is only the way to its grey output: reduced with the table
    // reducer, its rows are stamped in a scratch band of each thread and never drawn.
    m_targetIsScratch = true;
    return build_with_brush(false, noErr);
}

CExpandMask::~CExpandMask() = default;

void CExpandMask::Make(SInt32 aPenSize, GWorldPtr sourceWorld, GWorldPtr target)
{
    brushWorld = stripWorld = nullptr;
    if (!sourceWorld || !target)
        return;
    penSize = aPenSize;
    penRect = Rect { 0, 0, SInt16(std::clamp<SInt32>(penSize, 0, 32767)), SInt16(std::clamp<SInt32>(penSize, 0, 32767)) };
    m_sourceWorld = sourceWorld;
    targetWorld = stampTarget = target;
    BuildMask();
}

OSErr CExpandMask::BuildMask()
{
    if (OSErr err = make_brush_strip(false, memFullErr); err || !stripWorld)
        return err;
    const lv::MaskPixels source = lv::mask_pixels(m_sourceWorld);
    const lv::MaskPixels target = lv::mask_pixels(targetWorld);
    const SInt32 half = penSize / 2;
    const Rect& b = target.bounds;
    for (SInt32 y = b.top + half; y < b.bottom - half && y - b.top < source.height(); ++y) {
        const UInt8* row = source.row(y - b.top);
        for (SInt32 x = b.left + half; x < b.right - half && (x - b.left) / 8 < source.rowBytes; ++x)
            if ((row[(x - b.left) >> 3] >> (7 - ((x - b.left) & 7))) & 1)
                StampBrush(SInt16(x), SInt16(y));
    }
    UnlockBrushPixels();
    dispose_brush_worlds();
    return noErr;
}
