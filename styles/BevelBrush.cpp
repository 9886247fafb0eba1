#include "styles/BevelBrush.h"

#include "foundation/ParallelBands.h"
#include "styles/BlurConvolution.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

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

// Calls f(x, level) for each edge pixel of a 4-bit edge row (level 1..15), in column
// order; empty stretches are skipped 32 bytes (64 pixels) at a time, then eight.
template <typename F>
void for_each_edge_pixel(const UInt8* edgeRow, SInt32 width, F f)
{
    const SInt32 bytes = (width + 1) / 2;
    auto take = [&](SInt32 x, SInt32 level) {
        if (level && x < width)
            f(x, level);
    };
    SInt32 i = 0;
    while (i < bytes) {
        if (i + 32 <= bytes) {
            UInt64 q[4];
            std::memcpy(q, edgeRow + i, 32);
            if (!(q[0] | q[1] | q[2] | q[3])) {
                i += 32;
                continue;
            }
        }
        if (i + 8 <= bytes) {
            UInt64 word;
            std::memcpy(&word, edgeRow + i, 8);
            if (!word) {
                i += 8;
                continue;
            }
        }
        if (const UInt8 b = edgeRow[i]) {
            take(2 * i, b >> 4);
            take(2 * i + 1, b & 15);
        }
        ++i;
    }
}

// The row's edge pixels as (column, frame).
void collect_stamps(const UInt8* edgeRow, SInt32 width, Stamps& stamps)
{
    stamps.clear();
    for_each_edge_pixel(edgeRow, width, [&](SInt32 x, SInt32 level) { stamps.emplace_back(x, 15 - level); });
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

// The stamps of one edge row as the padded frames take them, in column order: each
// stamp's left field column (h − R), its frame, and the offset from the start of a padded
// brush row to the sample that lies over field column 0.
struct PaddedStamps {
    std::vector<SInt32> left;
    std::vector<SInt32> frame;
    std::vector<SInt32> offset;
    size_t size() const { return left.size(); }
};

// The edge pixels of a row as padded stamps.
void collect_padded_stamps(const UInt8* edgeRow, SInt32 width, SInt32 R, const PaddedFrames& padded, PaddedStamps& stamps)
{
    stamps.left.clear();
    stamps.frame.clear();
    stamps.offset.clear();
    for_each_edge_pixel(edgeRow, width, [&](SInt32 x, SInt32 level) {
        const SInt32 frame = 15 - level;
        stamps.left.push_back(x - R);
        stamps.frame.push_back(frame);
        stamps.offset.push_back(frame * padded.stride + kLanes - (x - R));
    });
}

// Lowers one field row under brush row y of every stamp, a vector of kLanes samples at a
// time: each vector is lowered in a register by every stamp that reaches it and stored
// once (neighbouring stamps overlap, and lowering the field stamp by stamp would load what
// the previous stamp has only just stored). The stamps reaching a vector are those from
// `first` to `last`, whose left column is below its end and whose right end beyond its start.
LV_BEVEL_VECTOR_LOOP void lower_padded_row(const BevelBrush& brush, const PaddedFrames& padded, SInt32 y,
    UInt16* fieldRow, SInt32 fieldWidth, const PaddedStamps& stamps)
{
    const SInt32 fw = brush.frameWidth;
    const SInt32* left = stamps.left.data();
    const SInt32* offset = stamps.offset.data();
    const size_t count = stamps.size();
    const UInt16* rowBase = padded.pixels.data() + size_t(y) * size_t(padded.pitch);
    size_t first = 0, last = 0;
    SInt32 bx = std::max(0, left[0] / kLanes * kLanes);
    const SInt32 end = std::min(fieldWidth, left[count - 1] + fw);
    while (bx < end) {
        while (last < count && left[last] < bx + kLanes)
            ++last;
        while (first < last && left[first] + fw <= bx)
            ++first;
        if (first == last) {
            // A gap between stamps: on to the vector of the next one.
            if (last >= count)
                break;
            bx = std::max(bx + kLanes, left[last] / kLanes * kLanes);
            continue;
        }
        if (bx + kLanes > fieldWidth) {
            // The last, partial vector of the row: stamp by stamp, clipped.
            const UInt16* brushRow = brush.brushPixels + size_t(y) * size_t(brush.brushPitch);
            for (size_t s = first; s < last; ++s) {
                const SInt32 x0 = std::max({ 0, -left[s], bx - left[s] }), x1 = std::min(fw, fieldWidth - left[s]);
                if (x1 > x0)
                    lower_row(fieldRow + left[s] + x0, brushRow + size_t(stamps.frame[s]) * size_t(fw) + x0, x1 - x0);
            }
            break;
        }
        typedef UInt16 Lanes __attribute__((vector_size(2 * kLanes)));
        Lanes acc, v;
        std::memcpy(&acc, fieldRow + bx, sizeof acc);
        for (size_t s = first; s < last; ++s) {
            std::memcpy(&v, rowBase + offset[s] + bx, sizeof v);
            acc = v < acc ? v : acc;
        }
        std::memcpy(fieldRow + bx, &acc, sizeof acc);
        bx += kLanes;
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

// Field rows are taken in bands, in parallel for a large field: each band (filled with the
// top value first when asked) is lowered by every edge row whose brush frames reach it,
// clipped to its rows, while it is in cache. The minimum does not care about order, so the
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
        if (fromTop && fieldWidth > 0)
            for (SInt32 y = first; y < end; ++y)
                std::fill_n(brush->destPixels + size_t(y) * size_t(brush->destPitch), fieldWidth, kTop);
        thread_local PaddedStamps t_stamps;
        PaddedStamps& stamps = t_stamps;
        const SInt32 v0 = std::max<SInt32>(0, first + R - frameHeight + 1), v1 = std::min<SInt32>(rows, end + R);
        for (SInt32 v = v0; v < v1; ++v) {
            collect_padded_stamps(edgeBase + size_t(v) * size_t(edgeRowBytes), width, R, padded, stamps);
            if (!stamps.size())
                continue;
            const SInt32 top = v - R;
            const SInt32 y0 = std::max({ 0, -top, first - top });
            const SInt32 y1 = std::min({ frameHeight, fieldHeight - top, end - top });
            for (SInt32 y = y0; y < y1; ++y)
                lower_padded_row(*brush, padded, y, brush->destPixels + size_t(top + y) * size_t(brush->destPitch),
                    fieldWidth, stamps);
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
