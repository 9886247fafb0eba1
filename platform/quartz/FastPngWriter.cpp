// Flat page areas become rows of zeros under the "up" filter, which zlib's fastest
// level packs almost as well as the default level with adaptive filtering, at a
// fraction of the time.
//
// The image data is deflated in blocks of rows that may be packed at the same time: each
// block is a run of raw deflate blocks that ends on a byte boundary (a sync flush), so
// the blocks joined one after another, behind one zlib header and before the checksum of
// them all, are the single zlib stream a PNG holds. A block starts without the window of
// the one before it, which costs a little size, never a pixel.
#include "platform/quartz/FastPng.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

using Byte = unsigned char;

// RGB of one row of native 0xAARRGGBB words, composited on white so that
// a translucent pixel looks in the thumbnail as it does on the page.
void opaque_rgb_row(const uint32_t* src, size_t width, Byte* out)
{
    for (size_t x = 0; x < width; ++x) {
        const uint32_t p = src[x];
        const uint32_t a = p >> 24, under = 255 - a;
        out[3 * x + 0] = Byte(((p >> 16) & 0xFF) + under);
        out[3 * x + 1] = Byte(((p >> 8) & 0xFF) + under);
        out[3 * x + 2] = Byte((p & 0xFF) + under);
    }
}

// Premultiplied colour c under alpha a (1..255) made straight, rounded: kStraight[a][c].
// The division is the writer's costliest step per pixel, so it is looked up.
struct StraightTable {
    Byte v[256][256];
    StraightTable()
    {
        for (uint32_t c = 0; c < 256; ++c)
            v[0][c] = 0;
        for (uint32_t a = 1; a < 256; ++a)
            for (uint32_t c = 0; c < 256; ++c)
                v[a][c] = Byte(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
    }
};

// Straight RGBA of one premultiplied pixel.
inline void straight_pixel(uint32_t p, Byte* o)
{
    static const StraightTable table;
    const uint32_t a = p >> 24;
    o[3] = Byte(a);
    if (a == 255) {
        // Opaque: the colour is already straight.
        o[0] = Byte(p >> 16);
        o[1] = Byte(p >> 8);
        o[2] = Byte(p);
        return;
    }
    const Byte* row = table.v[a];
    o[0] = row[(p >> 16) & 0xFF];
    o[1] = row[(p >> 8) & 0xFF];
    o[2] = row[p & 0xFF];
}

// RGBA of one row, the colour divided back out of the premultiplied alpha. Four pixels
// that are all opaque, or all clear, go at once: a thumbnail is mostly one or the other.
void straight_rgba_row(const uint32_t* src, size_t width, Byte* out)
{
    size_t x = 0;
#if defined(__SSE2__)
    const __m128i ones = _mm_set1_epi32(-1), colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i greenAlpha = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        __m128i* o = reinterpret_cast<__m128i*>(out + 4 * x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(p, colour), ones)) == 0xFFFF) {
            // 0xAARRGGBB to the bytes R, G, B, A: green and alpha keep their places.
            const __m128i redBlue = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                _mm_slli_epi32(_mm_and_si128(p, low), 16));
            _mm_storeu_si128(o, _mm_or_si128(_mm_and_si128(p, greenAlpha), redBlue));
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(p, 24), _mm_setzero_si128())) == 0xFFFF) {
            _mm_storeu_si128(o, _mm_setzero_si128()); // no colour is left under alpha 0
        } else {
            for (size_t i = x; i < x + 4; ++i)
                straight_pixel(src[i], out + 4 * i);
        }
    }
#endif
    for (; x < width; ++x)
        straight_pixel(src[x], out + 4 * x);
}

struct Image {
    const uint32_t* pixels;
    size_t width, height, rowWords;
    bool keepAlpha;
    size_t row_length() const { return width * (keepAlpha ? 4 : 3); }
    void convert(size_t y, Byte* out) const
    {
        if (keepAlpha)
            straight_rgba_row(pixels + y * rowWords, width, out);
        else
            opaque_rgb_row(pixels + y * rowWords, width, out);
    }
};

// Rows [first, end) filtered and deflated; the last block of the image finishes the
// stream, any other ends on a byte boundary.
struct Block {
    size_t first = 0, end = 0;
    std::vector<Byte> packed;
    uLong adler = 0;
    bool ok = false;
};

bool deflate_into(z_stream& z, std::vector<Byte>& out, int flush)
{
    for (;;) {
        if (z.avail_out == 0) {
            const size_t used = size_t(z.total_out);
            out.resize(std::max<size_t>(out.size() * 2, 4096));
            z.next_out = out.data() + used;
            z.avail_out = uInt(out.size() - used);
        }
        const int status = deflate(&z, flush);
        if (status == Z_STREAM_ERROR)
            return false;
        if (flush == Z_FINISH ? status == Z_STREAM_END : z.avail_out != 0)
            return true;
    }
}

// A thread's deflate state, kept from one block to the next: made afresh for every block,
// its quarter of a megabyte of tables cost more than packing a thumbnail's rows. A reset
// leaves it as a new one.
class Deflater {
public:
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_z);
    }
    z_stream* fresh()
    {
        if (m_ready && deflateReset(&m_z) == Z_OK)
            return &m_z;
        if (m_ready)
            deflateEnd(&m_z);
        m_z = z_stream {};
        m_ready = deflateInit2(&m_z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        return m_ready ? &m_z : nullptr;
    }

private:
    z_stream m_z {};
    bool m_ready = false;
};

void pack_block(const Image& image, Block& block, bool last)
{
    const size_t length = image.row_length();
    std::vector<Byte> previous(length, 0), current(length), filtered(length + 1);
    // The "up" filter of the block's first row looks at the row above it.
    if (block.first > 0)
        image.convert(block.first - 1, previous.data());
    thread_local Deflater deflater;
    z_stream* stream = deflater.fresh();
    if (!stream)
        return;
    z_stream& z = *stream;
    // Room for a flat image's packing to start with, grown as needed: a block as large as
    // deflate's bound for the raw rows would be cleared in full for a few bytes of output.
    const size_t raw = (block.end - block.first) * (length + 1);
    block.packed.resize(std::min<size_t>(size_t(deflateBound(&z, uLong(raw))) + 64, 4096 + raw / 8));
    z.next_out = block.packed.data();
    z.avail_out = uInt(block.packed.size());
    uint32_t adler = 1; // the Adler-32 of no bytes
    bool ok = true;
    filtered[0] = 2; // up
    for (size_t y = block.first; y < block.end && ok; ++y) {
        image.convert(y, current.data());
        lv::png_filter_up(current.data(), previous.data(), length, filtered.data() + 1);
        adler = lv::png_adler32(adler, filtered.data(), length + 1);
        z.next_in = filtered.data();
        z.avail_in = uInt(length + 1);
        const int flush = y + 1 < block.end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        ok = deflate_into(z, block.packed, flush);
        previous.swap(current);
    }
    block.packed.resize(size_t(z.total_out));
    // Nothing of the block's buffer stays with the kept state.
    z.next_in = z.next_out = nullptr;
    z.avail_in = z.avail_out = 0;
    block.adler = adler;
    block.ok = ok;
}

void put32(Byte* at, uint32_t v)
{
    at[0] = Byte(v >> 24);
    at[1] = Byte(v >> 16);
    at[2] = Byte(v >> 8);
    at[3] = Byte(v);
}

// One chunk: its length, type, data and the CRC of type and data. The data may come in
// two parts (a chunk that starts the zlib stream carries its header before a block).
bool write_chunk(FILE* file, const char* type, const Byte* data, size_t size, const Byte* more = nullptr,
    size_t moreSize = 0)
{
    Byte head[8];
    put32(head, uint32_t(size + moreSize));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size)
        crc = crc32(crc, data, uInt(size));
    if (moreSize)
        crc = crc32(crc, more, uInt(moreSize));
    Byte tail[4];
    put32(tail, uint32_t(crc));
    return std::fwrite(head, 1, 8, file) == 8 && (!size || std::fwrite(data, 1, size, file) == size)
        && (!moreSize || std::fwrite(more, 1, moreSize, file) == moreSize) && std::fwrite(tail, 1, 4, file) == 4;
}

// A chunk's data is limited to 2^31 − 1 bytes; blocks are split well below that.
constexpr size_t kMaxChunk = size_t(1) << 30;

bool write_png(FILE* file, const Image& image, const lv::PngParallelRunner& runner)
{
    if (image.width > 0x7FFFFFFFu || image.height > 0x7FFFFFFFu || image.row_length() + 1 > 0xFFFFFFFFu)
        return false;
    // Blocks of at least 64 rows, about four a thread for a runner; one without.
    size_t rowsPerBlock = image.height;
    if (runner && image.height >= 128)
        rowsPerBlock = std::max<size_t>(64, (image.height + 31) / 32);
    std::vector<Block> blocks;
    for (size_t y = 0; y < image.height; y += rowsPerBlock) {
        Block b;
        b.first = y;
        b.end = std::min(image.height, y + rowsPerBlock);
        blocks.push_back(std::move(b));
    }
    const int count = int(blocks.size());
    auto task = [&](int i) { pack_block(image, blocks[size_t(i)], i + 1 == count); };
    if (runner && count > 1)
        runner(count, task);
    else
        for (int i = 0; i < count; ++i)
            task(i);

    static const Byte signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    Byte header[13];
    put32(header, uint32_t(image.width));
    put32(header + 4, uint32_t(image.height));
    header[8] = 8;
    header[9] = image.keepAlpha ? 6 : 2;
    header[10] = header[11] = header[12] = 0;
    if (std::fwrite(signature, 1, 8, file) != 8 || !write_chunk(file, "IHDR", header, sizeof header))
        return false;
    // zlib's header for deflate with a 32 KB window at the fastest level.
    static const Byte zlibHeader[2] = { 0x78, 0x01 };
    bool first = true;
    uLong adler = adler32(0, nullptr, 0);
    for (const Block& b : blocks) {
        if (!b.ok)
            return false;
        adler = adler32_combine(adler, b.adler, z_off_t((b.end - b.first) * (image.row_length() + 1)));
        for (size_t at = 0; at < b.packed.size() || first; at += kMaxChunk) {
            const size_t n = std::min(kMaxChunk, b.packed.size() - at);
            if (!(first ? write_chunk(file, "IDAT", zlibHeader, 2, b.packed.data() + at, n)
                        : write_chunk(file, "IDAT", b.packed.data() + at, n)))
                return false;
            first = false;
        }
    }
    Byte checksum[4];
    put32(checksum, uint32_t(adler));
    return write_chunk(file, "IDAT", checksum, 4) && write_chunk(file, "IEND", nullptr, 0);
}

}

namespace lv {

void png_filter_up(const uint8_t* row, const uint8_t* above, size_t length, uint8_t* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= length; i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_sub_epi8(c, p));
    }
#endif
    for (; i < length; ++i)
        out[i] = uint8_t(row[i] - above[i]);
}

// zlib's own Adler-32 goes a byte at a time, and cost as much as the filtering. Between
// reductions the sums here stay within 32 bits per lane, as zlib's do over its 5,552 bytes.
uint32_t png_adler32(uint32_t adler, const uint8_t* bytes, size_t length)
{
    constexpr uint32_t kBase = 65521;
    constexpr size_t kMostBetweenReductions = 5552;
    uint32_t s1 = adler & 0xFFFF, s2 = adler >> 16;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Byte i of sixteen adds (16 − i) times itself to the second sum.
    const __m128i firstWeights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i lastWeights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (length >= 16) {
        const size_t blocks = std::min(length, kMostBetweenReductions) / 16;
        length -= blocks * 16;
        // sums: the bytes so far; before: the bytes before each block, summed over the
        // blocks; weighted: each block's bytes by their weights.
        __m128i sums = zero, before = zero, weighted = zero;
        for (size_t b = 0; b < blocks; ++b, bytes += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
            before = _mm_add_epi32(before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
            weighted = _mm_add_epi32(weighted,
                _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(v, zero), firstWeights),
                    _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), lastWeights)));
        }
        const auto total = [](__m128i v) {
            v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
            v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
            return uint64_t(uint32_t(_mm_cvtsi128_si32(v)));
        };
        const uint64_t second = uint64_t(s2) + uint64_t(s1) * blocks * 16 + 16 * total(before) + total(weighted);
        s1 = uint32_t((s1 + total(sums)) % kBase);
        s2 = uint32_t(second % kBase);
    }
#endif
    while (length > 0) {
        const size_t n = std::min(length, kMostBetweenReductions);
        length -= n;
        for (size_t i = 0; i < n; ++i) {
            s1 += bytes[i];
            s2 += s1;
        }
        bytes += n;
        s1 %= kBase;
        s2 %= kBase;
    }
    return s2 << 16 | s1;
}

bool write_pixels_png_fast(const uint32_t* pixels, size_t width, size_t height, size_t rowWords, const char* path,
    bool keepAlpha, const PngParallelRunner& runner)
{
    if (!pixels || !path || !width || !height || rowWords < width)
        return false;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "wb"));
    if (!file)
        return false;
    bool written = write_png(file.get(), Image { pixels, width, height, rowWords, keepAlpha }, runner);
    return std::fclose(file.release()) == 0 && written;
}

}
