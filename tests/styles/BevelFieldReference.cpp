// The bevel height field as it was built before it was written in one sweep: every field
// row set to the top a few dozen rows at a time, then lowered by the chunks of every edge
// row collected once per band. Kept for the tests, which compare the program's field with
// it byte for byte.
#include "styles/BevelFieldReference.h"

#include "foundation/ParallelBands.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr UInt16 kTop = 0xFFFF;

// The first byte at or after i (below `bytes`) that is not zero, or `bytes`: edge rows are
// mostly empty, and their empty stretches are passed over a vector at a time.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a word's lowest set bit lies in its first nonzero byte");
SInt32 next_nonzero_byte(const UInt8* row, SInt32 i, SInt32 bytes)
{
    typedef UInt64 Words __attribute__((vector_size(32), aligned(1)));
    for (; i + 64 <= bytes; i += 64) {
        const Words w = *reinterpret_cast<const Words*>(row + i) | *reinterpret_cast<const Words*>(row + i + 32);
        if (w[0] | w[1] | w[2] | w[3])
            break;
    }
    for (; i + 8 <= bytes; i += 8) {
        UInt64 word;
        std::memcpy(&word, row + i, 8);
        if (word)
            return i + __builtin_ctzll(word) / 8;
    }
    while (i < bytes && !row[i])
        ++i;
    return i;
}

// Calls f(x, level) for each edge pixel of a 4-bit edge row (level 1..15), in column
// order.
template <typename F>
void for_each_edge_pixel(const UInt8* edgeRow, SInt32 width, F f)
{
    const SInt32 bytes = (width + 1) / 2;
    for (SInt32 i = next_nonzero_byte(edgeRow, 0, bytes); i < bytes;) {
        // A stretch of edge pixels, then the next after the empty bytes that follow it.
        for (; i < bytes && edgeRow[i]; ++i) {
            const UInt8 b = edgeRow[i];
            if (b >> 4)
                f(2 * i, b >> 4);
            if ((b & 15) && 2 * i + 1 < width)
                f(2 * i + 1, b & 15);
        }
        i = next_nonzero_byte(edgeRow, i, bytes);
    }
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

// The stamps of edge rows grouped into chunks: stamps of one row whose columns lie within
// less than kLanes of the chunk's first. Brush row j of a chunk's stamps is lowered into
// the field as a few vectors reaching from the first stamp's left column (h − R) past the
// last stamp's right end: every stamp is read into each vector from its padded frame at
// its own offset, the vectors are combined in registers, and the field is loaded and
// stored once per vector, not once per stamp.
struct Chunk {
    SInt32 left;    // field column of the first vector
    SInt32 first;   // index of the chunk's first stamp offset
    SInt32 count;   // stamps
    SInt32 vectors; // kLanes-sample vectors the chunk's brush rows span
};

struct ChunkedRows {
    std::vector<Chunk> chunks;
    std::vector<SInt32> offsets; // per stamp: from a padded row's start to the chunk's first column
    std::vector<SInt32> rowStart; // per edge row of the band, then one past the last: its chunks
    SInt32 firstRow = 0;
    const Chunk* begin(SInt32 v) const { return chunks.data() + rowStart[size_t(v - firstRow)]; }
    const Chunk* end(SInt32 v) const { return chunks.data() + rowStart[size_t(v - firstRow + 1)]; }
};

// Chunks the edge pixels of rows v0 … v1 − 1. A chunk spans at most `span` columns: with
// frames narrower than a vector, few enough that one vector holds the chunk's brush rows.
void collect_chunks(const UInt8* edgeBase, SInt32 edgeRowBytes, SInt32 v0, SInt32 v1, SInt32 width,
    const BevelBrush& brush, const PaddedFrames& padded, ChunkedRows& out)
{
    const SInt32 R = brush.radius, fw = brush.frameWidth;
    const SInt32 span = fw < kLanes ? kLanes - fw + 1 : kLanes;
    out.chunks.clear();
    out.offsets.clear();
    out.rowStart.clear();
    out.firstRow = v0;
    for (SInt32 v = v0; v < v1; ++v) {
        out.rowStart.push_back(SInt32(out.chunks.size()));
        SInt32 h0 = 0;
        for_each_edge_pixel(edgeBase + size_t(v) * size_t(edgeRowBytes), width, [&](SInt32 x, SInt32 level) {
            if (out.chunks.size() == size_t(out.rowStart.back()) || x - h0 >= span) {
                h0 = x;
                out.chunks.push_back(Chunk { x - R, SInt32(out.offsets.size()), 0, 0 });
            }
            Chunk& c = out.chunks.back();
            ++c.count;
            c.vectors = (x - h0 + fw + kLanes - 1) / kLanes;
            out.offsets.push_back((15 - level) * padded.stride + kLanes - (x - h0));
        });
    }
    out.rowStart.push_back(SInt32(out.chunks.size()));
}

typedef UInt16 Lanes __attribute__((vector_size(2 * kLanes)));
typedef UInt16 LooseLanes __attribute__((vector_size(2 * kLanes), aligned(2)));

// A vector of samples for field columns x … x + kLanes − 1 that reach past a side of the
// field, lowered into it lane by lane (kept out of line: the loop's vectors stay in
// registers).
__attribute__((noinline)) void lower_clipped(const UInt16* lanes, UInt16* fieldRow, SInt32 x, SInt32 fieldWidth)
{
    for (SInt32 l = std::max(0, -x); l < kLanes && x + l < fieldWidth; ++l)
        fieldRow[x + l] = std::min(fieldRow[x + l], lanes[l]);
}

// The vector helpers of lower_chunks take their vectors by reference: called out of line
// (as an unoptimised build does), a vector passed by value between the loop's AVX2 version
// and a baseline helper would change hands under two different conventions.
inline void lower_by(Lanes& acc, const UInt16* p)
{
    const Lanes v = *reinterpret_cast<const LooseLanes*>(p);
    acc = v < acc ? v : acc;
}

// Lowers kLanes samples of a field row from column x by `acc`; a vector reaching past
// either side of the field is stored lane by lane.
inline void lower_vector(UInt16* fieldRow, SInt32 x, SInt32 fieldWidth, const Lanes& acc)
{
    if (x >= 0 && x + kLanes <= fieldWidth) {
        LooseLanes& to = *reinterpret_cast<LooseLanes*>(fieldRow + x);
        const Lanes v = to;
        to = v < acc ? v : acc;
        return;
    }
    lower_clipped(reinterpret_cast<const UInt16*>(&acc), fieldRow, x, fieldWidth);
}

// Lowers field rows top + j0 … top + j1 − 1 under brush rows j0 … j1 − 1 of the chunks
// c … end − 1 of one edge row (top = v − R). Brush rows go four at a time through one loop
// over the chunk's stamps: the number of stamps changes from chunk to chunk, and a loop
// whose count the processor mispredicts then does so once for four rows, not for each.
void lower_chunks(const PaddedFrames& padded, UInt16* field, SInt32 fieldPitch,
    SInt32 fieldWidth, SInt32 top, SInt32 j0, SInt32 j1, const Chunk* c, const Chunk* end, const SInt32* offsets)
{
    const std::ptrdiff_t p = padded.pitch;
    for (; c != end; ++c) {
        const SInt32* off = offsets + c->first;
        for (SInt32 i = 0; i < c->vectors; ++i) {
            const SInt32 x = c->left + i * kLanes;
            SInt32 j = j0;
            for (; j + 4 <= j1; j += 4) {
                const UInt16* from = padded.pixels.data() + std::ptrdiff_t(j) * p + i * kLanes;
                const UInt16* f = from + off[0];
                Lanes a0 = *reinterpret_cast<const LooseLanes*>(f), a1 = *reinterpret_cast<const LooseLanes*>(f + p),
                      a2 = *reinterpret_cast<const LooseLanes*>(f + 2 * p),
                      a3 = *reinterpret_cast<const LooseLanes*>(f + 3 * p);
                for (SInt32 s = 1; s < c->count; ++s) {
                    f = from + off[s];
                    lower_by(a0, f);
                    lower_by(a1, f + p);
                    lower_by(a2, f + 2 * p);
                    lower_by(a3, f + 3 * p);
                }
                UInt16* fieldRow = field + std::ptrdiff_t(top + j) * fieldPitch;
                lower_vector(fieldRow, x, fieldWidth, a0);
                lower_vector(fieldRow + fieldPitch, x, fieldWidth, a1);
                lower_vector(fieldRow + 2 * fieldPitch, x, fieldWidth, a2);
                lower_vector(fieldRow + 3 * fieldPitch, x, fieldWidth, a3);
            }
            for (; j < j1; ++j) {
                const UInt16* from = padded.pixels.data() + std::ptrdiff_t(j) * p + i * kLanes;
                Lanes acc = *reinterpret_cast<const LooseLanes*>(from + off[0]);
                for (SInt32 s = 1; s < c->count; ++s)
                    lower_by(acc, from + off[s]);
                lower_vector(field + std::ptrdiff_t(top + j) * fieldPitch, x, fieldWidth, acc);
            }
        }
    }
}

} // namespace

namespace lv::test {

void ReferenceBevelHeightField(BevelBrush* brush, const UInt8* edgeBase, SInt32 edgeRowBytes, SInt32 rows, SInt32 width)
{
    if (!brush->brushPixels || !brush->destPixels)
        return;
    if (!edgeBase || width <= 0 || rows <= 0)
        rows = 0;
    const PaddedFrames padded = pad_frames(*brush);
    const SInt32 fieldWidth = brush->destRect.right - brush->destRect.left;
    const SInt32 fieldHeight = brush->destRect.bottom - brush->destRect.top;
    const SInt32 R = brush->radius, frameHeight = brush->frameHeight;
    if (fieldHeight <= 0)
        return;
    const long bytes = long(fieldHeight) * brush->destRowBytes;
    const SInt32 minRows = bytes >= (1L << 20) ? std::max<SInt32>(16, frameHeight) : fieldHeight;
    lv::for_each_band(fieldHeight, minRows, 1, [&](int first, int end) {
        thread_local ChunkedRows t_rows;
        ChunkedRows& chunked = t_rows;
        // Edge row v reaches field rows v − R … v − R + frameHeight − 1.
        const SInt32 v0 = std::max<SInt32>(0, first + R - frameHeight + 1), v1 = std::min<SInt32>(rows, end + R);
        collect_chunks(edgeBase, edgeRowBytes, v0, std::max(v0, v1), width, *brush, padded, chunked);
        // Rows a few dozen at a time, so that the rows set to the top are still in the
        // second-level cache when the chunks lower them.
        const SInt32 step = std::max<SInt32>(8, SInt32((128L << 10) / std::max<long>(brush->destRowBytes, 1)));
        for (SInt32 from = first; from < end; from += step) {
            const SInt32 to = std::min(end, from + step);
            if (fieldWidth > 0)
                for (SInt32 y = from; y < to; ++y)
                    std::fill_n(brush->destPixels + size_t(y) * size_t(brush->destPitch), fieldWidth, kTop);
            const SInt32 u0 = std::max(v0, from + R - frameHeight + 1), u1 = std::min(v1, to + R);
            for (SInt32 v = u0; v < u1; ++v) {
                if (chunked.begin(v) == chunked.end(v))
                    continue;
                const SInt32 top = v - R;
                const SInt32 j0 = std::max(0, from - top), j1 = std::min(frameHeight, to - top);
                lower_chunks(padded, brush->destPixels, brush->destPitch, fieldWidth, top, j0, j1, chunked.begin(v),
                    chunked.end(v), chunked.offsets.data());
            }
        }
    });
}

}
