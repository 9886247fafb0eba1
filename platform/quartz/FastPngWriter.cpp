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

// RGBA of one row, the colour divided back out of the premultiplied alpha.
void straight_rgba_row(const uint32_t* src, size_t width, Byte* out)
{
    static const StraightTable table;
    for (size_t x = 0; x < width; ++x) {
        const uint32_t p = src[x];
        const uint32_t a = p >> 24;
        Byte* o = out + 4 * x;
        o[3] = Byte(a);
        if (a == 255) {
            // Opaque: the colour is already straight.
            o[0] = Byte(p >> 16);
            o[1] = Byte(p >> 8);
            o[2] = Byte(p);
            continue;
        }
        const Byte* row = table.v[a];
        o[0] = row[(p >> 16) & 0xFF];
        o[1] = row[(p >> 8) & 0xFF];
        o[2] = row[p & 0xFF];
    }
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

void pack_block(const Image& image, Block& block, bool last)
{
    const size_t length = image.row_length();
    std::vector<Byte> previous(length, 0), current(length), filtered(length + 1);
    // The "up" filter of the block's first row looks at the row above it.
    if (block.first > 0)
        image.convert(block.first - 1, previous.data());
    z_stream z {};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    // Room for a flat image's packing to start with, grown as needed: a block as large as
    // deflate's bound for the raw rows would be cleared in full for a few bytes of output.
    const size_t raw = (block.end - block.first) * (length + 1);
    block.packed.resize(std::min<size_t>(size_t(deflateBound(&z, uLong(raw))) + 64, 4096 + raw / 8));
    z.next_out = block.packed.data();
    z.avail_out = uInt(block.packed.size());
    block.adler = adler32(0, nullptr, 0);
    bool ok = true;
    filtered[0] = 2; // up
    for (size_t y = block.first; y < block.end && ok; ++y) {
        image.convert(y, current.data());
        for (size_t i = 0; i < length; ++i)
            filtered[i + 1] = Byte(current[i] - previous[i]);
        block.adler = adler32(block.adler, filtered.data(), uInt(length + 1));
        z.next_in = filtered.data();
        z.avail_in = uInt(length + 1);
        const int flush = y + 1 < block.end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        ok = deflate_into(z, block.packed, flush);
        previous.swap(current);
    }
    block.packed.resize(size_t(z.total_out));
    deflateEnd(&z);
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
