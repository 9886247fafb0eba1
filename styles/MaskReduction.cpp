#include "styles/MaskReduction.h"

#include "foundation/BusyCursorState.h"
#include "foundation/ParallelBands.h"
#include "platform/quartz/CGContext.h"
#include "render/RenderServices.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The current style's line join set for one mask build and put back afterwards, so that
// drawing never changes what a later store writes into the style.
class LineJoinOverride {
public:
    explicit LineJoinOverride(SInt16 join)
        : m_saved(gCurrentStyleSettings.lineJoinType)
    {
        gCurrentStyleSettings.lineJoinType = join;
    }
    ~LineJoinOverride() { gCurrentStyleSettings.lineJoinType = m_saved; }
    LineJoinOverride(const LineJoinOverride&) = delete;
    LineJoinOverride& operator=(const LineJoinOverride&) = delete;

private:
    SInt16 m_saved;
};

} // namespace

namespace lv {

void spin_busy_cursor()
{
    // The cursor belongs to the main thread: parallel bands of a pass leave it alone.
    if (gBusyCursorActive && !in_parallel_task())
        SpinBusyCursor();
}

MaskPixels mask_pixels(GWorldPtr world)
{
    MaskPixels m;
    if (!world)
        return m;
    PixMapHandle pm = GetGWorldPixMap(world);
    if (!pm)
        return m;
    m.base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    m.rowBytes = GetPixRowBytes(pm);
    m.bounds = (**pm).bounds;
    m.depth = int(GetPixDepth(pm));
    return m;
}

namespace {

__attribute__((target_clones("avx2", "default"), optimize("tree-vectorize"))) void invert_row(
    UInt8* __restrict dst, const UInt8* __restrict src, int count)
{
    for (int x = 0; x < count; ++x)
        dst[x] = UInt8(255 - src[x]);
}

__attribute__((target_clones("avx2", "default"), optimize("tree-vectorize"))) void invert_row_in_place(
    UInt8* row, int count)
{
    for (int x = 0; x < count; ++x)
        row[x] = UInt8(255 - row[x]);
}

// Coverage 0…255 to the nearest of the sixteen levels of a 4-bit mask, (15v + 127) / 255,
// as a multiply and shift (the same for every v) so that whole rows pack as vector code,
// two levels a byte, the first in the high nibble.
__attribute__((target_clones("avx2", "default"), optimize("tree-vectorize"))) void pack_level_pairs(
    UInt8* __restrict dst, const UInt8* __restrict src, int pairs)
{
    auto level = [](UInt32 v) { return UInt32(((15 * v + 128) * 257) >> 16); };
    for (int i = 0; i < pairs; ++i)
        dst[i] = UInt8(level(src[2 * i]) << 4 | level(src[2 * i + 1]));
}

// Coverage 0…255 to the nearest of the sixteen levels of a 4-bit mask.
const std::array<UInt8, 256>& nibble_levels()
{
    static const std::array<UInt8, 256> table = [] {
        std::array<UInt8, 256> t {};
        for (int v = 0; v < 256; ++v)
            t[size_t(v)] = UInt8((v * 15 + 127) / 255);
        return t;
    }();
    return table;
}

} // namespace

void store_coverage(const UInt8* coverage, long coverageRowBytes, int w, int h, GWorldPtr output, int left, int top)
{
    MaskPixels out = mask_pixels(output);
    if (!out.base || (out.depth != 4 && out.depth != 8))
        return;
    const int x0 = std::max(0, left - out.bounds.left);
    const int y0 = std::max(0, top - out.bounds.top);
    const int x1 = std::min(out.width(), left - out.bounds.left + w);
    const int y1 = std::min(out.height(), top - out.bounds.top + h);
    const int sx = left - out.bounds.left;
    const int sy = top - out.bounds.top;
    for (int y = y0; y < y1; ++y) {
        const UInt8* src = coverage + long(y - sy) * coverageRowBytes - sx;
        UInt8* dst = out.row(y);
        if (out.depth == 8) {
            if (x1 > x0)
                invert_row(dst + x0, src + x0, x1 - x0);
            continue;
        }
        // Whole bytes take two levels at once; only a first odd or last even pixel merges
        // into the byte it shares.
        const std::array<UInt8, 256>& levels = nibble_levels();
        int x = x0;
        if (x < x1 && (x & 1)) {
            dst[x >> 1] = UInt8((dst[x >> 1] & 0xF0) | levels[src[x]]);
            ++x;
        }
        if (const int pairs = (x1 - x) / 2; pairs > 0) {
            pack_level_pairs(dst + (x >> 1), src + x, pairs);
            x += 2 * pairs;
        }
        if (x < x1)
            dst[x >> 1] = UInt8((dst[x >> 1] & 0x0F) | levels[src[x]] << 4);
    }
}

int mask_band_rows(int w, int h, long rowBytes)
{
    return long(w) * h >= (1L << 18) ? std::max(16, int((1L << 15) / rowBytes)) : h;
}

void erase_mask_world(GWorldPtr world)
{
    MaskPixels m = mask_pixels(world);
    if (!m.base)
        return;
    const int fill = m.depth == 8 ? 0xFF : 0x00;
    for (int y = 0; y < m.height(); ++y)
        std::memset(m.row(y), fill, size_t(m.rowBytes));
}


// The Quartz mask of both mask kinds: the outline filled and/or stroked antialiased into
// an alpha buffer of the destination's size, stored into the output world as coverage.
// A large mask is drawn in bands of rows on the worker threads, each band into a buffer of
// its own that stays in cache while it is stored; a band's context is moved up by the
// band's first row, so every pixel gets the coverage drawing it whole would give. Every
// band builds the whole path again, so there are two bands a thread rather than four.
void render_outline_mask(Handle outline, GWorldPtr output, const Rect& d, float lineWidth, SInt32 divisor,
    bool fill, bool stroke)
{
    LineJoinOverride join(1);
    const int w = d.right - d.left;
    const int h = d.bottom - d.top;
    if (w <= 0 || h <= 0)
        return;
    lv::MaskPixels out = lv::mask_pixels(output);
    if (!EqualRect(&out.bounds, &d))
        erase_mask_world(output);
    const long rowBytes = (long(w) + 15) & ~15L;
    const int minRows = mask_band_rows(w, h, rowBytes);
    // An 8-bit output of exactly the destination's size is drawn into where it lies and
    // turned into brightness in place: no buffer to allocate, clear and copy out of.
    if (out.base && out.depth == 8 && EqualRect(&out.bounds, &d) && out.rowBytes >= w && out.rowBytes % 4 == 0) {
        for_each_band(h, minRows, 1, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                std::memset(out.row(y), 0, size_t(w));
            CGContextRef context = CGBitmapContextCreate(out.row(first), size_t(w), size_t(end - first), 8,
                size_t(out.rowBytes), nullptr, CGBitmapInfo(kCGImageAlphaOnly));
            if (context) {
                CGContextTranslateCTM(context, 0, first);
                RenderOutlineIntoMaskCG(context, outline, Point { d.top, d.left }, lineWidth, divisor, 0, fill,
                    stroke, true);
                CGContextRelease(context);
            }
            for (int y = first; y < end; ++y)
                invert_row_in_place(out.row(y), w);
        },
            2);
        return;
    }
    for_each_band(h, minRows, 1, [&](int first, int end) {
        thread_local std::vector<UInt8> buffer;
        const size_t bytes = size_t(rowBytes) * size_t(end - first);
        buffer.assign(bytes, 0);
        CGContextRef context = CGBitmapContextCreate(buffer.data(), size_t(w), size_t(end - first), 8,
            size_t(rowBytes), nullptr, CGBitmapInfo(kCGImageAlphaOnly));
        if (context) {
            CGContextTranslateCTM(context, 0, first);
            RenderOutlineIntoMaskCG(context, outline, Point { d.top, d.left }, lineWidth, divisor, 0, fill, stroke,
                true);
            CGContextRelease(context);
        }
        store_coverage(buffer.data(), rowBytes, w, end - first, output, d.left, d.top + first);
        // A whole-mask buffer is given back rather than kept by every thread.
        if (end - first == h)
            std::vector<UInt8>().swap(buffer);
    },
        2);
}

} // namespace lv

namespace {

// fold(n) merges counts 7 and 8 so that the 17 counts of a block fit 16 levels.
constexpr int fold(int n) { return n - n / 8 + n / 16; }

struct ReductionTables {
    std::array<SInt16, 256> nibble {};
    std::array<UInt8, 17 * 17> level {};
    ReductionTables()
    {
        for (int b = 0; b < 256; ++b)
            nibble[size_t(b)] = SInt16(__builtin_popcount(unsigned(b) & 0x0F) + 32 * __builtin_popcount(unsigned(b) >> 4));
        for (int l = 0; l <= 16; ++l)
            for (int r = 0; r <= 16; ++r)
                level[size_t(l * 17 + r)] = UInt8(fold(l) * 16 + fold(r));
    }
};

const ReductionTables& tables()
{
    static const ReductionTables t;
    return t;
}

} // namespace

namespace {

typedef UInt8 Bytes32 __attribute__((vector_size(32)));

// The same 32 bytes of the four source rows, kept as four named vectors rather than an
// array: an array of them, taken by reference, was kept on the stack between the loads,
// the test and the counts.
struct Block {
    Bytes32 r0, r1, r2, r3;
};

[[gnu::always_inline]] inline Block load_block(const UInt8* s0, const UInt8* s1, const UInt8* s2, const UInt8* s3, long i)
{
    Block b;
    std::memcpy(&b.r0, s0 + i, 32);
    std::memcpy(&b.r1, s1 + i, 32);
    std::memcpy(&b.r2, s2 + i, 32);
    std::memcpy(&b.r3, s3 + i, 32);
    return b;
}

// Whether any bit of the block is set (edge masks are mostly clear: 32 clear bytes of four
// rows are passed on one test). The lanes are taken out of the register as words, not
// stored and read back.
[[gnu::always_inline]] inline bool any_set(const Block& b)
{
    typedef UInt64 Words32 __attribute__((vector_size(32)));
    const Words32 w = Words32(b.r0 | b.r1 | b.r2 | b.r3);
    return (w[0] | w[1] | w[2] | w[3]) != 0;
}

// Stores the 4-bit levels of 32 output bytes from the same 32 bytes of four source rows,
// as the table reducer's lookups give them, but with byte arithmetic that compiles to a few
// vector instructions (SSE2, or AVX2 in the clone): each byte's two nibbles are counted
// in place, the four rows' counts of each nibble summed (0 … 16) and folded. fold(n) is
// n − (n ≥ 8) for every count up to 16 (fold(16) = 15), which a compare and an add give.
// What must stay true: the high nibble of an output byte is the block of the source
// byte's high four bits, as `level` has it.
[[gnu::always_inline]] inline void store_levels(const Block& b, UInt8* out)
{
    Bytes32 low = {}, high = {};
    auto count = [&](Bytes32 v) __attribute__((always_inline)) {
        Bytes32 c = v - ((v >> 1) & 0x55);
        c = (c & 0x33) + ((c >> 2) & 0x33);
        low += c & 0x0F;
        high += c >> 4;
    };
    count(b.r0);
    count(b.r1);
    count(b.r2);
    count(b.r3);
    low += Bytes32(low >= 8);
    high += Bytes32(high >= 8);
    const Bytes32 levels = (high << 4) | low;
    std::memcpy(out, &levels, 32);
}

// One output byte by the tables, for the bytes past the last whole 32.
inline UInt8 byte_level(const ReductionTables& t, UInt8 a, UInt8 b, UInt8 c, UInt8 d)
{
    const int sum = t.nibble[a] + t.nibble[b] + t.nibble[c] + t.nibble[d];
    return t.level[size_t((sum >> 5) * 17 + (sum & 31))];
}

__attribute__((target_clones("avx2", "default"))) void reduce_row_bytes(UInt8* __restrict d, const UInt8* s0,
    const UInt8* s1, const UInt8* s2, const UInt8* s3, long bytes, const ReductionTables& t)
{
    long i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const Block v = load_block(s0, s1, s2, s3, i);
        if (!any_set(v)) {
            std::memset(d + i, 0, 32); // level 0
            continue;
        }
        store_levels(v, d + i);
    }
    for (; i < bytes; ++i)
        d[i] = byte_level(t, s0[i], s1[i], s2[i], s3[i]);
}

// Calls f(d, s, from, to) for each run of marked blocks of output rows firstRow … endRow − 1:
// bytes from … to − 1 (clipped to `limit`) of output row d and of the four source rows s[0]
// … s[3] it reduces. Each output row is cleared up to `limit` first.
template <typename F>
[[gnu::always_inline]] inline void for_each_marked_run(const lv::MaskPixels& src, const lv::MaskPixels& dst,
    int firstRow, int endRow, long limit, int blockShift, const UInt64* blocks, F f)
{
    for (int o = firstRow; o < endRow; ++o) {
        UInt8* d = dst.row(o);
        std::memset(d, 0, size_t(limit));
        UInt8* const s0 = src.row(4 * o);
        UInt8* const s[4] = { s0, s0 + src.rowBytes, s0 + 2 * src.rowBytes, s0 + 3 * src.rowBytes };
        for (UInt64 marked = blocks[o - firstRow]; marked;) {
            const int k0 = __builtin_ctzll(marked);
            const UInt64 after = ~(marked >> k0);
            const int k1 = after ? k0 + __builtin_ctzll(after) : 64;
            marked = k1 >= 64 ? 0 : marked & (~UInt64(0) << k1);
            f(d, s, std::min(limit, long(k0) << blockShift), std::min(limit, long(k1) << blockShift));
        }
    }
}

// The marked runs of output rows firstRow … endRow − 1, as reduce_row_bytes reduces them,
// in one call for a whole band: a thin stroke marks a few blocks of each row, and a call
// for each, through the clone's dispatch, cost more than most of them take to reduce.
// Four clear rows of 32 bytes leave the cleared output as it is and need no clearing.
__attribute__((target_clones("avx2", "default"))) void reduce_marked_rows(const lv::MaskPixels& src,
    const lv::MaskPixels& dst, int firstRow, int endRow, long limit, int blockShift, const UInt64* blocks,
    bool clearSource)
{
    const ReductionTables& t = tables();
    for_each_marked_run(src, dst, firstRow, endRow, limit, blockShift, blocks,
        [&](UInt8* d, UInt8* const* s, long from, long to) {
            long i = from;
            for (; i + 32 <= to; i += 32) {
                const Block v = load_block(s[0], s[1], s[2], s[3], i);
                if (!any_set(v))
                    continue;
                store_levels(v, d + i);
                if (clearSource)
                    for (int k = 0; k < 4; ++k)
                        std::memset(s[k] + i, 0, 32);
            }
            for (; i < to; ++i) {
                d[i] = byte_level(t, s[0][i], s[1][i], s[2][i], s[3][i]);
                if (clearSource)
                    s[0][i] = s[1][i] = s[2][i] = s[3][i] = 0;
            }
        });
}

#if defined(__x86_64__)
#define LV_BITALG __attribute__((target("avx512f,avx512bw,avx512vl,avx512bitalg")))
// g++ 12's own AVX-512 intrinsics that narrow a vector start from an undefined one, which
// its flow analysis reports as used uninitialised wherever they are inlined.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

bool has_bitalg()
{
    static const bool bitalg = __builtin_cpu_supports("avx512bitalg") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vl");
    return bitalg;
}

// The set bits of each byte of r that `bits` keeps, one count a byte.
LV_BITALG inline __m512i count_bits(__m512i r, __m512i bits) { return _mm512_popcnt_epi8(_mm512_and_si512(r, bits)); }

// The levels of 64 output bytes from the same bytes of four source rows, as store_levels
// makes them, but with AVX-512's count of the set bits of each byte: the bits of each
// nibble of a row are counted by one instruction, where the byte arithmetic took five.
LV_BITALG inline __m512i levels_of(__m512i r0, __m512i r1, __m512i r2, __m512i r3)
{
    const __m512i lowBits = _mm512_set1_epi8(0x0F), highBits = _mm512_set1_epi8(char(0xF0));
    const __m512i eight = _mm512_set1_epi8(8), one = _mm512_set1_epi8(1);
    __m512i low = _mm512_add_epi8(_mm512_add_epi8(count_bits(r0, lowBits), count_bits(r1, lowBits)),
        _mm512_add_epi8(count_bits(r2, lowBits), count_bits(r3, lowBits)));
    __m512i high = _mm512_add_epi8(_mm512_add_epi8(count_bits(r0, highBits), count_bits(r1, highBits)),
        _mm512_add_epi8(count_bits(r2, highBits), count_bits(r3, highBits)));
    // fold(n): n − 1 from 8 on.
    low = _mm512_mask_sub_epi8(low, _mm512_cmpge_epu8_mask(low, eight), low, one);
    high = _mm512_mask_sub_epi8(high, _mm512_cmpge_epu8_mask(high, eight), high, one);
    // Each count is below 16, so the 16-bit shift moves no bit into the next byte.
    return _mm512_or_si512(_mm512_slli_epi16(high, 4), low);
}

// reduce_marked_rows with AVX-512, 64 bytes a step; the last step of a run reads only the
// run's bytes (masked) and writes and clears only them, so no byte is reduced one at a time.
LV_BITALG void reduce_marked_rows_avx512(const lv::MaskPixels& src, const lv::MaskPixels& dst, int firstRow,
    int endRow, long limit, int blockShift, const UInt64* blocks, bool clearSource)
{
    for_each_marked_run(src, dst, firstRow, endRow, limit, blockShift, blocks,
        [&](UInt8* d, UInt8* const* s, long from, long to) LV_BITALG {
            const __m512i zero = _mm512_setzero_si512();
            for (long i = from; i < to; i += 64) {
                const __mmask64 lanes = to - i >= 64 ? ~__mmask64(0) : (__mmask64(1) << (to - i)) - 1;
                const __m512i r0 = _mm512_maskz_loadu_epi8(lanes, s[0] + i);
                const __m512i r1 = _mm512_maskz_loadu_epi8(lanes, s[1] + i);
                const __m512i r2 = _mm512_maskz_loadu_epi8(lanes, s[2] + i);
                const __m512i r3 = _mm512_maskz_loadu_epi8(lanes, s[3] + i);
                // r0 | r1 | r2 | r3, as one ternary-logic instruction and an or.
                const __m512i any = _mm512_or_si512(_mm512_ternarylogic_epi64(r0, r1, r2, 0xFE), r3);
                if (!_mm512_test_epi64_mask(any, any))
                    continue;
                // A masked store costs several plain ones on some processors: whole steps,
                // and the single block of 32 bytes a thin stroke most often marks, are
                // stored plainly, only the bytes before the row's limit under the mask.
                const __m512i levels = levels_of(r0, r1, r2, r3);
                if (to - i == 32) {
                    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm512_castsi512_si256(levels));
                    if (clearSource)
                        for (int k = 0; k < 4; ++k)
                            _mm256_storeu_si256(reinterpret_cast<__m256i*>(s[k] + i), _mm256_setzero_si256());
                } else if (to - i >= 64) {
                    _mm512_storeu_si512(d + i, levels);
                    if (clearSource)
                        for (int k = 0; k < 4; ++k)
                            _mm512_storeu_si512(s[k] + i, zero);
                } else {
                    _mm512_mask_storeu_epi8(d + i, lanes, levels);
                    if (clearSource)
                        for (int k = 0; k < 4; ++k)
                            _mm512_mask_storeu_epi8(s[k] + i, lanes, zero);
                }
            }
        });
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// Output rows firstRow … endRow − 1 of the table reducer (clipped to what it reduces).
void reduce_supersampled_rows(const lv::MaskPixels& src, const lv::MaskPixels& dst, int firstRow, int endRow)
{
    const ReductionTables& t = tables();
    const int rows = std::min({ src.height() / 4, dst.height(), endRow });
    // Whole 32-bit words of the source, clipped to what both rows hold.
    const long words = std::min<long>({ (src.width() + 31) / 32, src.rowBytes / 4, dst.rowBytes / 4 });
    for (int r = std::max(firstRow, 0); r < rows; ++r) {
        const UInt8* s0 = src.row(4 * r);
        const UInt8* s1 = s0 + src.rowBytes;
        const UInt8* s2 = s1 + src.rowBytes;
        const UInt8* s3 = s2 + src.rowBytes;
        reduce_row_bytes(dst.row(r), s0, s1, s2, s3, 4 * words, t);
    }
}

} // namespace

void ReduceSupersampledMask(GWorldPtr source, GWorldPtr destination, Boolean alreadyLocked)
{
    lv::spin_busy_cursor();
    PixMapHandle srcPM = source ? GetGWorldPixMap(source) : PixMapHandle();
    PixMapHandle dstPM = destination ? GetGWorldPixMap(destination) : PixMapHandle();
    if (!srcPM || !dstPM)
        return;
    if (!alreadyLocked && (!LockPixels(srcPM) || !LockPixels(dstPM)))
        return;
    reduce_supersampled_rows(lv::mask_pixels(source), lv::mask_pixels(destination), 0, INT_MAX);
    lv::spin_busy_cursor();
    if (!alreadyLocked) {
        UnlockPixels(srcPM);
        UnlockPixels(dstPM);
    }
}

void ReduceMaskIntoOutput(GWorldPtr target, GWorldPtr output, SInt32 factor, Boolean forceDither)
{
    lv::spin_busy_cursor();
    if (forceDither && lv::mask_pixels(target).base && factor >= 1)
        lv::erase_mask_world(output);
    lv::reduce_mask_rows(target, output, factor, forceDither, 0, INT_MAX);
    lv::spin_busy_cursor();
}

void lv::reduce_mask_rows(GWorldPtr target, GWorldPtr output, SInt32 factor, Boolean forceDither, int firstRow,
    int endRow)
{
    const lv::MaskPixels src = lv::mask_pixels(target);
    const lv::MaskPixels out = lv::mask_pixels(output);
    if (!src.base || !out.base)
        return;
    if (factor == 4 && !forceDither && out.depth == 4) {
        reduce_supersampled_rows(src, out, firstRow, endRow);
        return;
    }
    if (factor < 1)
        return;
    // The mean of each factor × factor block, as a reducing dithered copy gives it.
    const int w = src.width() / factor;
    const int h = std::min(src.height() / factor, endRow);
    const int area = factor * factor;
    std::vector<UInt8> coverage(size_t(std::max(w, 1)));
    std::vector<int> counts(size_t(std::max(w, 1)));
    for (int y = std::max(firstRow, 0); y < h; ++y) {
        std::fill(counts.begin(), counts.end(), 0);
        for (int k = 0; k < factor; ++k) {
            const UInt8* row = src.row(y * factor + k);
            for (int x = 0; x < w * factor; ++x)
                counts[size_t(x / factor)] += (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
        for (int x = 0; x < w; ++x)
            coverage[size_t(x)] = UInt8((counts[size_t(x)] * 255 + area / 2) / area);
        lv::store_coverage(coverage.data(), 0, w, 1, output, out.bounds.left, out.bounds.top + y);
    }
}

long lv::reduced_row_bytes(const lv::MaskPixels& src, const lv::MaskPixels& dst)
{
    return 4 * std::min<long>({ (src.width() + 31) / 32, src.rowBytes / 4, dst.rowBytes / 4 });
}

void lv::reduce_mask_row_bytes(const lv::MaskPixels& src, const lv::MaskPixels& dst, int row, long firstByte, long endByte)
{
    if (!src.base || !dst.base || dst.depth != 4 || row < 0 || row >= std::min(src.height() / 4, dst.height()))
        return;
    firstByte = std::max(firstByte, 0L);
    endByte = std::min(endByte, reduced_row_bytes(src, dst));
    if (endByte > firstByte) {
        const UInt8* s0 = src.row(4 * row) + firstByte;
        reduce_row_bytes(dst.row(row) + firstByte, s0, s0 + src.rowBytes, s0 + 2 * src.rowBytes, s0 + 3 * src.rowBytes,
            endByte - firstByte, tables());
    }
}

void lv::reduce_marked_blocks(const lv::MaskPixels& src, const lv::MaskPixels& dst, int first, int end, int blockShift,
    const UInt64* blocks, bool clearTarget)
{
    if (!src.base || !dst.base || dst.depth != 4 || blockShift < 5)
        return;
    const long limit = std::max(0L, reduced_row_bytes(src, dst));
    const int rows = std::min({ src.height() / 4, dst.height(), end / 4 });
    if (first / 4 >= rows)
        return;
#if defined(__x86_64__)
    if (has_bitalg()) {
        reduce_marked_rows_avx512(src, dst, first / 4, rows, limit, blockShift, blocks, clearTarget);
        return;
    }
#endif
    reduce_marked_rows(src, dst, first / 4, rows, limit, blockShift, blocks, clearTarget);
}
