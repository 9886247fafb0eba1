#include "styles/BevelBrush.h"

#include "foundation/ParallelBands.h"
#include "styles/BlurConvolution.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr UInt16 kTop = 0xFFFF;

// The stamping loop gets an AVX2 version beside the baseline one, picked at load time
// (clang, in the fuzz build, vectorises it on its own).
#if defined(__clang__)
#define LV_BEVEL_VECTOR_LOOP
#else
#define LV_BEVEL_VECTOR_LOOP __attribute__((target_clones("avx2", "default"), optimize("tree-vectorize")))
#endif

// dst = min(dst, src) along one brush row. Brush rows are short (a frame is the brush's
// diameter rounded up to 4), so the loop stays inline rather than behind a call.
inline void lower_row(UInt16* __restrict dst, const UInt16* __restrict src, SInt32 count)
{
    for (SInt32 x = 0; x < count; ++x)
        dst[x] = src[x] < dst[x] ? src[x] : dst[x];
}

// The eight mirror points of (x, y) on a ring about the centre between samples R − 1
// and R of the 2R × 2R square.
void write_ring_points(const std::vector<UInt16*>& rows, SInt32 R, SInt32 x, SInt32 y, UInt16 value)
{
    const SInt32 c = R - 1;
    const SInt32 near[2] = { R - x, c + x };
    const SInt32 far[2] = { R - y, c + y };
    auto put = [&](SInt32 column, SInt32 row) {
        if (row >= 0 && row < 2 * R && column >= 0 && column < 2 * R)
            rows[size_t(row)][column] = value;
    };
    for (SInt32 a : near)
        for (SInt32 b : far) {
            put(a, b);
            put(b, a);
        }
}

// A midpoint circle of radius r.
void write_ring(const std::vector<UInt16*>& rows, SInt32 R, SInt32 r, UInt16 value)
{
    SInt32 x = 0, y = r, d = 3 - 2 * r;
    while (x < y) {
        write_ring_points(rows, R, x, y, value);
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            d += 4 * (x - y) + 10;
            --y;
        }
        ++x;
    }
    if (x == y)
        write_ring_points(rows, R, x, y, value);
}

} // namespace

void InitBevelBrush(BevelBrush* brush, SInt32 radius, SInt32 rampPercent, CTabHandle table, UInt16* destPixels,
    SInt32 destRowBytes, const Rect* destRect)
{
    brush->brushWorld = nullptr;
    brush->brushPixMap = PixMapHandle();
    brush->brushPixels = nullptr;
    // A profile curve of the lighting interpolation's shape in a 300-unit square: from the
    // bottom left to the top right, the first control point 27.61 % of the way along.
    brush->profileCurve[0] = Point { 300, 0 };
    brush->profileCurve[3] = Point { 0, 300 };
    brush->profileCurve[1] = Point { SInt16(300 + (0 - 300) * 2761 / 10000), SInt16(0 + (300 - 0) * 2761 / 10000) };
    brush->profileCurve[2] = Point { 0, 0 };
    brush->destPixels = destPixels;
    brush->destRowBytes = destRowBytes;
    brush->destPitch = destRowBytes / 2;
    brush->destRect = destRect ? *destRect : Rect {};
    brush->innerOffset = 0;
    ResetBevelBrush(brush, radius, rampPercent, table);
}

void ResetBevelBrush(BevelBrush* brush, SInt32 radius, SInt32 rampPercent, CTabHandle table)
{
    DisposeBevelBrushWorld(brush);
    brush->radius = std::clamp<SInt32>(radius, 1, 1022);
    brush->frameRect = Rect { 0, 0, SInt16(2 * brush->radius), SInt16(2 * brush->radius) };
    brush->rampPercent = rampPercent;
    BuildBevelBrushWorld(brush, table);
}

void BuildBevelBrushWorld(BevelBrush* brush, CTabHandle table)
{
    Rect& f = brush->frameRect;
    f.right = SInt16(f.left + (f.right - f.left + 3) / 4 * 4);
    f.bottom = SInt16(f.top + (f.bottom - f.top + 3) / 4 * 4);
    brush->frameWidth = f.right - f.left;
    brush->frameHeight = f.bottom - f.top;
    brush->worldRect = f;
    brush->worldRect.right = SInt16(std::min<SInt32>(f.left + 16 * brush->frameWidth, 32767));
    GDHandle device;
    GetGWorld(&brush->savedPort, &device);
    if (NewGWorld(&brush->brushWorld, 16, &brush->worldRect, table, nullptr, useTempMem) != noErr) {
        brush->brushWorld = nullptr;
        return;
    }
    brush->brushPixMap = GetGWorldPixMap(brush->brushWorld);
    if (!LockBevelBrush(brush))
        return;
    SetGWorld(brush->brushWorld, nullptr);
    std::fill(brush->brushPixels, brush->brushPixels + size_t(brush->brushPitch) * size_t(brush->frameHeight), kTop);
    BuildBevelBrushProfile(brush);
    SetGWorld(brush->savedPort, device);
    UnlockBevelBrush(brush);
}

void BuildBevelBrushProfile(BevelBrush* brush)
{
    const SInt32 R = brush->radius;
    brush->diameter = 2 * R;
    if (!brush->brushPixels || brush->frameHeight < 2 * R || brush->frameWidth < 2 * R)
        return;
    std::vector<UInt16*> rows(size_t(2 * R));
    for (SInt32 i = 0; i < 2 * R; ++i)
        rows[size_t(i)] = brush->brushPixels + size_t(i) * size_t(brush->brushPitch);

    const SInt32 ramp = R * brush->rampPercent / 100;
    if (ramp > 0) {
        const SInt32 hi = R - brush->innerOffset, lo = R - ramp;
        for (SInt32 r = hi; r >= lo; --r)
            write_ring(rows, R, r, UInt16(SInt64(kTop) * (r - lo) / std::max(hi - lo, 1)));
    }
    if (ramp < R - 1)
        for (SInt32 r = R - ramp - 1; r >= 1; --r)
            write_ring(rows, R, r, 0);

    // Circles of consecutive radii leave gaps: fill them from their neighbours.
    for (SInt32 i = 1; i < R; ++i)
        for (SInt32 j = 1; j < R; ++j) {
            UInt16* row = rows[size_t(i)];
            if (row[j] != kTop || row[j - 1] == kTop)
                continue;
            const UInt16 v = UInt16((SInt32(row[j - 1]) + row[j + 1]) / 2);
            const SInt32 mi = 2 * R - 1 - i, mj = 2 * R - 1 - j;
            row[j] = rows[size_t(i)][mj] = rows[size_t(mi)][j] = rows[size_t(mi)][mj] = v;
        }

    // Frames 1..15, each raised by a sixteenth of the height step of one pixel more. A
    // brush of radius 1 has no step to divide: its frames stay level.
    const SInt32 step = R > 1 ? (SInt32(kTop) / (R - 1)) / 16 : 0;
    for (SInt32 k = 1; k < 16; ++k)
        for (SInt32 y = 0; y < brush->frameHeight; ++y) {
            const UInt16* from = brush->brushPixels + size_t(y) * size_t(brush->brushPitch);
            UInt16* to = const_cast<UInt16*>(from) + size_t(k) * size_t(brush->frameWidth);
            for (SInt32 x = 0; x < brush->frameWidth; ++x)
                to[x] = from[x] == kTop ? kTop : UInt16(std::min<SInt32>(from[x] + k * step, kTop));
        }

    CBlurDeepMask blur;
    blur.Init(brush->brushWorld, nullptr);
    blur.Blur(3, kBlurGaussian);

    // Frame 0 onto 0x8000..0xFFFF; a flat frame 0 maps to 0x8000 wholly.
    UInt16 lo = kTop, hi = 0;
    for (SInt32 y = 0; y < brush->frameHeight; ++y)
        for (SInt32 x = 0; x < brush->frameWidth; ++x) {
            const UInt16 v = brush->brushPixels[size_t(y) * size_t(brush->brushPitch) + size_t(x)];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    const SInt64 factor = hi > lo ? 0x7FFF0000LL / (hi - lo) : 0;
    for (SInt32 y = 0; y < brush->frameHeight; ++y) {
        UInt16* row = brush->brushPixels + size_t(y) * size_t(brush->brushPitch);
        for (SInt32 x = 0; x < brush->brushPitch; ++x)
            row[x] = UInt16(std::clamp<SInt64>(factor * (SInt64(row[x]) - lo) / 65536 + 0x8000, 0x8000, kTop));
    }
}

Boolean LockBevelBrush(BevelBrush* brush)
{
    brush->brushPixels = nullptr;
    if (!brush->brushWorld)
        return false;
    brush->brushPixMap = GetGWorldPixMap(brush->brushWorld);
    brush->brushRowBytes = SInt32(GetPixRowBytes(brush->brushPixMap));
    brush->brushPitch = brush->brushRowBytes / 2;
    if (!LockPixels(brush->brushPixMap))
        return false;
    brush->brushPixels = reinterpret_cast<UInt16*>(GetPixBaseAddr(brush->brushPixMap));
    return brush->brushPixels != nullptr;
}

void UnlockBevelBrush(BevelBrush* brush)
{
    if (brush->brushWorld)
        UnlockPixels(brush->brushPixMap);
}

void DisposeBevelBrushWorld(BevelBrush* brush)
{
    if (brush->brushWorld)
        DisposeGWorld(brush->brushWorld);
    brush->brushWorld = nullptr;
    brush->brushPixels = nullptr;
}

void StampBevelBrushMin(BevelBrush* brush, SInt32 h, SInt32 v, SInt32 frame)
{
    if (!brush->brushPixels || !brush->destPixels || frame < 0 || frame > 15)
        return;
    const SInt32 R = brush->radius;
    const SInt32 fieldWidth = brush->destRect.right - brush->destRect.left;
    const SInt32 fieldHeight = brush->destRect.bottom - brush->destRect.top;
    const SInt32 top = v - R, left = h - R;
    const SInt32 y0 = std::max(0, -top), y1 = std::min(brush->frameHeight, fieldHeight - top);
    const SInt32 x0 = std::max(0, -left), x1 = std::min(brush->frameWidth, fieldWidth - left);
    for (SInt32 y = y0; y < y1; ++y) {
        const UInt16* src = brush->brushPixels + size_t(y) * size_t(brush->brushPitch) + size_t(frame) * size_t(brush->frameWidth);
        UInt16* dst = brush->destPixels + size_t(top + y) * size_t(brush->destPitch) + left;
        lower_row(dst + x0, src + x0, x1 - x0);
    }
}

namespace {

using Stamps = std::vector<std::pair<SInt32, SInt32>>;

// The bits of the nonzero bytes among the 64 at p, byte k at bit k: edge rows are mostly
// empty, and are passed over 64 bytes at a time.
inline UInt64 nonzero_byte_bits(const UInt8* p)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), zero)) == 0xFFFF)
        return 0;
    const UInt64 zeros = UInt64(UInt32(_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero))))
        | UInt64(UInt32(_mm_movemask_epi8(_mm_cmpeq_epi8(b, zero)))) << 16
        | UInt64(UInt32(_mm_movemask_epi8(_mm_cmpeq_epi8(c, zero)))) << 32
        | UInt64(UInt32(_mm_movemask_epi8(_mm_cmpeq_epi8(d, zero)))) << 48;
    return ~zeros;
#else
    UInt64 bits = 0;
    for (int k = 0; k < 64; ++k)
        bits |= UInt64(p[k] != 0) << k;
    return bits;
#endif
}

// Calls f(i, byte) for each nonzero byte of the first `bytes` bytes of a row, in order;
// nothing past them is read. With `ahead`, the bytes that far on (a later row) are
// fetched into the cache meanwhile.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a word's lowest set bit lies in its first nonzero byte");
template <typename F>
inline void for_each_nonzero_byte(const UInt8* row, SInt32 bytes, std::ptrdiff_t ahead, F f)
{
    SInt32 i = 0;
    for (; i + 64 <= bytes; i += 64) {
        if (ahead)
            __builtin_prefetch(row + i + ahead);
        for (UInt64 bits = nonzero_byte_bits(row + i); bits; bits &= bits - 1) {
            const SInt32 k = i + __builtin_ctzll(bits);
            f(k, row[k]);
        }
    }
    for (; i + 8 <= bytes; i += 8) {
        UInt64 word;
        std::memcpy(&word, row + i, 8);
        while (word) {
            const SInt32 k = __builtin_ctzll(word) / 8;
            f(i + k, row[i + k]);
            word &= ~(UInt64(0xFF) << (8 * k));
        }
    }
    for (; i < bytes; ++i)
        if (row[i])
            f(i, row[i]);
}

// Calls f(x, level) for each edge pixel of a 4-bit edge row (level 1..15), in column
// order.
template <typename F>
inline void for_each_edge_pixel(const UInt8* edgeRow, SInt32 width, std::ptrdiff_t ahead, F f)
{
    for_each_nonzero_byte(edgeRow, (width + 1) / 2, ahead, [&](SInt32 i, UInt8 b) {
        if (b >> 4)
            f(2 * i, b >> 4);
        if ((b & 15) && 2 * i + 1 < width)
            f(2 * i + 1, b & 15);
    });
}

// The row's edge pixels as (column, frame).
void collect_stamps(const UInt8* edgeRow, SInt32 width, Stamps& stamps)
{
    stamps.clear();
    for_each_edge_pixel(edgeRow, width, 0, [&](SInt32 x, SInt32 level) { stamps.emplace_back(x, 15 - level); });
}

// The brush frames again, each with kLanes top samples on either side and widened with
// top samples to whole vectors, so that any kLanes samples of a stamp that reach into a
// vector of the field can be read at once: the top samples change nothing under a minimum.
constexpr SInt32 kLanes = 16;

struct PaddedFrames {
    std::vector<UInt16> pixels;
    SInt32 stride = 0; // samples from one frame to the next
    SInt32 pitch = 0;
    // Sample `offset` (−kLanes < offset < frame width) of frame row y.
    const UInt16* at(SInt32 y, SInt32 frame, SInt32 offset) const
    {
        return pixels.data() + size_t(y) * size_t(pitch) + size_t(frame) * size_t(stride) + size_t(kLanes + offset);
    }
};

PaddedFrames pad_frames(const BevelBrush& brush)
{
    PaddedFrames p;
    p.stride = kLanes + (brush.frameWidth + kLanes - 1) / kLanes * kLanes + kLanes;
    p.pitch = 16 * p.stride;
    p.pixels.assign(size_t(p.pitch) * size_t(brush.frameHeight), kTop);
    for (SInt32 y = 0; y < brush.frameHeight; ++y)
        for (SInt32 f = 0; f < 16; ++f)
            std::memcpy(const_cast<UInt16*>(p.at(y, f, 0)),
                brush.brushPixels + size_t(y) * size_t(brush.brushPitch) + size_t(f) * size_t(brush.frameWidth),
                size_t(brush.frameWidth) * sizeof(UInt16));
    return p;
}

// Lowers one field row under brush row y of every stamp, stamp by stamp, each over its
// span clipped to the field.
void lower_field_row(const BevelBrush& brush, SInt32 y, UInt16* fieldRow, SInt32 fieldWidth, const Stamps& stamps)
{
    const SInt32 R = brush.radius, fw = brush.frameWidth;
    const UInt16* brushRow = brush.brushPixels + size_t(y) * size_t(brush.brushPitch);
    for (const auto& [h, frame] : stamps) {
        const SInt32 left = h - R;
        const SInt32 x0 = std::max(0, -left), x1 = std::min(fw, fieldWidth - left);
        if (x1 > x0)
            lower_row(fieldRow + left + x0, brushRow + size_t(frame) * size_t(fw) + x0, x1 - x0);
    }
}

// The stamps of an edge row grouped into chunks: stamps whose columns lie within less
// than kLanes of the chunk's first. Brush row j of a chunk's stamps is lowered into the
// field as a few vectors reaching from the first stamp's left column (h − R) past the last
// stamp's right end: every stamp is read into each vector from its padded frame at its own
// offset, the vectors are combined in registers, and the field is loaded and stored once
// per vector, not once per stamp.
struct Chunk {
    SInt32 left;    // field column of the first vector
    SInt32 first;   // index of the chunk's first stamp offset
    SInt32 count;   // stamps
    SInt32 vectors; // kLanes-sample vectors the chunk's brush rows span
};

// The chunks of one edge row. An edge row of w pixels has at most w stamps and as many
// chunks, so both lists are sized once and filled by index.
struct RowChunks {
    std::vector<Chunk> chunks;
    std::vector<SInt32> offsets; // per stamp: from a padded row's start to the chunk's first column
    SInt32 count = 0;            // chunks of the row
};

// Chunks the edge pixels of one edge row. A chunk spans at most `span` columns: with
// frames narrower than a vector, few enough that one vector holds the chunk's brush rows.
void collect_row_chunks(const UInt8* edgeRow, SInt32 width, std::ptrdiff_t ahead, const BevelBrush& brush,
    const PaddedFrames& padded, RowChunks& out)
{
    const SInt32 R = brush.radius, fw = brush.frameWidth, stride = padded.stride;
    const SInt32 span = fw < kLanes ? kLanes - fw + 1 : kLanes;
    if (out.offsets.size() < size_t(width)) {
        out.offsets.resize(size_t(width));
        out.chunks.resize(size_t(width));
    }
    Chunk* chunks = out.chunks.data();
    SInt32* offsets = out.offsets.data();
    SInt32 n = -1, stamps = 0, h0 = 0;
    for_each_edge_pixel(edgeRow, width, ahead, [&](SInt32 x, SInt32 level) {
        if (n < 0 || x - h0 >= span) {
            h0 = x;
            chunks[++n] = Chunk { x - R, stamps, 0, 0 };
        }
        Chunk& c = chunks[n];
        ++c.count;
        c.vectors = (x - h0 + fw + kLanes - 1) / kLanes;
        offsets[stamps++] = (15 - level) * stride + kLanes - (x - h0);
    });
    out.count = n + 1;
}

typedef UInt16 Lanes __attribute__((vector_size(2 * kLanes)));
typedef UInt16 LooseLanes __attribute__((vector_size(2 * kLanes), aligned(2)));

// Lowers field rows top + j0 … top + j1 − 1 under brush rows j0 … j1 − 1 of a chunk that
// reaches past a side of the field, sample by sample within the field (kept out of line:
// few chunks reach a side, and the vector loop's accumulators stay in registers).
__attribute__((noinline)) void lower_clipped_chunk(const PaddedFrames& padded, UInt16* field, SInt32 fieldPitch,
    SInt32 fieldWidth, SInt32 top, SInt32 j0, SInt32 j1, const Chunk& c, const SInt32* offsets)
{
    const SInt32 l0 = std::max(0, -c.left), l1 = std::min(c.vectors * kLanes, fieldWidth - c.left);
    for (SInt32 j = j0; j < j1; ++j) {
        UInt16* fieldRow = field + std::ptrdiff_t(top + j) * fieldPitch + c.left;
        const UInt16* from = padded.pixels.data() + std::ptrdiff_t(j) * padded.pitch;
        for (SInt32 s = 0; s < c.count; ++s) {
            const UInt16* brushRow = from + offsets[c.first + s];
            for (SInt32 l = l0; l < l1; ++l)
                fieldRow[l] = std::min(fieldRow[l], brushRow[l]);
        }
    }
}

// Lowers field rows top + j0 … top + j1 − 1 under brush rows j0 … j1 − 1 of the chunks
// c … end − 1 of one edge row (top = v − R). Brush rows go four at a time through one loop
// over the chunk's stamps: the number of stamps changes from chunk to chunk, and a loop
// whose count the processor mispredicts then does so once for four rows, not for each.
LV_BEVEL_VECTOR_LOOP void lower_chunks(const PaddedFrames& padded, UInt16* field, SInt32 fieldPitch,
    SInt32 fieldWidth, SInt32 top, SInt32 j0, SInt32 j1, const Chunk* c, const Chunk* end, const SInt32* offsets)
{
    const std::ptrdiff_t p = padded.pitch;
    for (; c != end; ++c) {
        if (c->left < 0 || c->left + c->vectors * kLanes > fieldWidth) {
            lower_clipped_chunk(padded, field, fieldPitch, fieldWidth, top, j0, j1, *c, offsets);
            continue;
        }
        // The vectors are combined in the loop itself, not through helpers: a helper called
        // out of line (as an unoptimised build does) would take a vector under the baseline's
        // convention from the loop's AVX2 version.
        const SInt32* off = offsets + c->first;
        for (SInt32 i = 0; i < c->vectors; ++i) {
            UInt16* fieldColumn = field + c->left + i * kLanes;
            SInt32 j = j0;
            for (; j + 4 <= j1; j += 4) {
                const UInt16* from = padded.pixels.data() + std::ptrdiff_t(j) * p + i * kLanes;
                const UInt16* f = from + off[0];
                Lanes a0 = *reinterpret_cast<const LooseLanes*>(f), a1 = *reinterpret_cast<const LooseLanes*>(f + p),
                      a2 = *reinterpret_cast<const LooseLanes*>(f + 2 * p),
                      a3 = *reinterpret_cast<const LooseLanes*>(f + 3 * p);
                for (SInt32 s = 1; s < c->count; ++s) {
                    const UInt16* g = from + off[s];
                    const Lanes b0 = *reinterpret_cast<const LooseLanes*>(g),
                                b1 = *reinterpret_cast<const LooseLanes*>(g + p),
                                b2 = *reinterpret_cast<const LooseLanes*>(g + 2 * p),
                                b3 = *reinterpret_cast<const LooseLanes*>(g + 3 * p);
                    a0 = b0 < a0 ? b0 : a0;
                    a1 = b1 < a1 ? b1 : a1;
                    a2 = b2 < a2 ? b2 : a2;
                    a3 = b3 < a3 ? b3 : a3;
                }
                UInt16* row = fieldColumn + std::ptrdiff_t(top + j) * fieldPitch;
                LooseLanes* to = reinterpret_cast<LooseLanes*>(row);
                const Lanes t0 = *to;
                *to = a0 < t0 ? a0 : t0;
                to = reinterpret_cast<LooseLanes*>(row + fieldPitch);
                const Lanes t1 = *to;
                *to = a1 < t1 ? a1 : t1;
                to = reinterpret_cast<LooseLanes*>(row + 2 * fieldPitch);
                const Lanes t2 = *to;
                *to = a2 < t2 ? a2 : t2;
                to = reinterpret_cast<LooseLanes*>(row + 3 * fieldPitch);
                const Lanes t3 = *to;
                *to = a3 < t3 ? a3 : t3;
            }
            for (; j < j1; ++j) {
                const UInt16* from = padded.pixels.data() + std::ptrdiff_t(j) * p + i * kLanes;
                Lanes acc = *reinterpret_cast<const LooseLanes*>(from + off[0]);
                for (SInt32 s = 1; s < c->count; ++s) {
                    const Lanes b = *reinterpret_cast<const LooseLanes*>(from + off[s]);
                    acc = b < acc ? b : acc;
                }
                LooseLanes* to = reinterpret_cast<LooseLanes*>(fieldColumn + std::ptrdiff_t(top + j) * fieldPitch);
                const Lanes t = *to;
                *to = acc < t ? acc : t;
            }
        }
    }
}

// Stamps every edge pixel of one edge row at field row v, brush row by brush row: the
// minimum does not care about order, so the field comes out as it would from stamping
// pixel by pixel, while each field row is swept while it is in cache.
void stamp_edge_row(BevelBrush* brush, const UInt8* edgeRow, SInt32 v, SInt32 width, Stamps& stamps)
{
    collect_stamps(edgeRow, width, stamps);
    if (stamps.empty())
        return;
    const SInt32 fieldWidth = brush->destRect.right - brush->destRect.left;
    const SInt32 fieldHeight = brush->destRect.bottom - brush->destRect.top;
    const SInt32 top = v - brush->radius;
    const SInt32 y0 = std::max(0, -top), y1 = std::min(brush->frameHeight, fieldHeight - top);
    for (SInt32 y = y0; y < y1; ++y)
        lower_field_row(*brush, y, brush->destPixels + size_t(top + y) * size_t(brush->destPitch), fieldWidth, stamps);
}

} // namespace

void StampBevelBrushEdgeRow(BevelBrush* brush, const UInt8* edgeRow, SInt32 v, SInt32 width)
{
    if (!brush->brushPixels || !brush->destPixels || !edgeRow || width <= 0)
        return;
    thread_local Stamps stamps;
    stamp_edge_row(brush, edgeRow, v, width, stamps);
}

namespace {

// Field rows are taken in bands, in parallel for a large field, and each band in one
// sweep down its edge rows: each edge row is read once, its chunks lowered into the
// frameHeight field rows its brush reaches at once, and the field row its brush reaches
// first is set to the top (when asked) just before. So every field sample is written with
// the top once and lowered while its row is among the last few written, still in cache;
// no list of the band's stamps is kept. The minimum does not care about order, so the
// field is the one stamping pixel by pixel gives.
void stamp_edge_mask(
    BevelBrush* brush, const UInt8* edgeBase, SInt32 edgeRowBytes, SInt32 rows, SInt32 width, bool fromTop)
{
    const PaddedFrames padded = pad_frames(*brush);
    const SInt32 fieldWidth = brush->destRect.right - brush->destRect.left;
    const SInt32 fieldHeight = brush->destRect.bottom - brush->destRect.top;
    const SInt32 R = brush->radius, frameHeight = brush->frameHeight;
    if (fieldHeight <= 0)
        return;
    const long bytes = long(fieldHeight) * brush->destRowBytes;
    const SInt32 minRows = bytes >= (1L << 20) ? std::max<SInt32>(16, frameHeight) : fieldHeight;
    lv::for_each_band(fieldHeight, minRows, 1, [&](int first, int end) {
        thread_local RowChunks t_chunks;
        RowChunks& chunked = t_chunks;
        // Edge row v reaches field rows v − R … v − R + frameHeight − 1.
        for (SInt32 v = first + R - frameHeight + 1; v < end + R; ++v) {
            const SInt32 top = v - R, entering = top + frameHeight - 1;
            if (fromTop && fieldWidth > 0 && entering >= first && entering < end)
                std::fill_n(brush->destPixels + size_t(entering) * size_t(brush->destPitch), fieldWidth, kTop);
            if (v < 0 || v >= rows)
                continue;
            // The edge row four rows on is fetched while this one is read.
            const std::ptrdiff_t ahead = v + 4 < rows ? 4 * std::ptrdiff_t(edgeRowBytes) : 0;
            collect_row_chunks(edgeBase + size_t(v) * size_t(edgeRowBytes), width, ahead, *brush, padded, chunked);
            if (chunked.count == 0)
                continue;
            const SInt32 j0 = std::max(0, first - top), j1 = std::min(frameHeight, end - top);
            lower_chunks(padded, brush->destPixels, brush->destPitch, fieldWidth, top, j0, j1, chunked.chunks.data(),
                chunked.chunks.data() + chunked.count, chunked.offsets.data());
        }
    });
}

} // namespace

void StampBevelBrushEdgeMask(BevelBrush* brush, const UInt8* edgeBase, SInt32 edgeRowBytes, SInt32 rows, SInt32 width)
{
    if (!brush->brushPixels || !brush->destPixels || !edgeBase || width <= 0 || rows <= 0)
        return;
    stamp_edge_mask(brush, edgeBase, edgeRowBytes, rows, width, false);
}

void BuildBevelHeightField(BevelBrush* brush, const UInt8* edgeBase, SInt32 edgeRowBytes, SInt32 rows, SInt32 width)
{
    if (!brush->brushPixels || !brush->destPixels)
        return;
    if (!edgeBase || width <= 0 || rows <= 0)
        rows = 0;
    stamp_edge_mask(brush, edgeBase, edgeRowBytes, rows, width, true);
}
