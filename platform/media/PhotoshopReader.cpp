#include "platform/media/PhotoshopReader.h"

#include "platform/core/PackBits.h"
#include "platform/media/PhotoshopFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace lv {

namespace {

// A big-endian reader over the file's bytes that never steps past their end.
class Cursor {
public:
    Cursor(const uint8_t* data = nullptr, std::size_t size = 0)
        : m_data(data)
        , m_size(size)
    {
    }

    std::size_t left() const { return m_size - m_at; }
    const uint8_t* here() const { return m_data + m_at; }

    bool skip(std::size_t n)
    {
        if (n > left())
            return false;
        m_at += n;
        return true;
    }
    bool u16(uint16_t& v)
    {
        if (left() < 2)
            return false;
        v = uint16_t(m_data[m_at] << 8 | m_data[m_at + 1]);
        m_at += 2;
        return true;
    }
    bool u32(uint32_t& v)
    {
        uint16_t hi = 0, lo = 0;
        if (left() < 4 || !u16(hi) || !u16(lo))
            return false;
        v = uint32_t(hi) << 16 | lo;
        return true;
    }
    // A section behind its 32-bit length: its bytes, and the cursor past them.
    bool section(Cursor& inside)
    {
        uint32_t length = 0;
        if (!u32(length) || length > left())
            return false;
        inside = Cursor(here(), length);
        m_at += length;
        return true;
    }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

struct Header {
    uint16_t channels = 0, depth = 0, mode = 0;
    uint32_t width = 0, height = 0;
};

// How many channels make the colour of a mode, and whether one more may be transparency.
unsigned colour_channels(uint16_t mode)
{
    switch (mode) {
    case kPhotoshopRGBMode: return 3;
    case kPhotoshopCMYKMode: return 4;
    case kPhotoshopBitmapMode:
    case kPhotoshopGrayscaleMode:
    case kPhotoshopDuotoneMode:
    case kPhotoshopIndexedMode: return 1;
    default: return 0;
    }
}

bool may_have_alpha(uint16_t mode) { return mode != kPhotoshopBitmapMode && mode != kPhotoshopIndexedMode; }

// noErr; codecBadDataErr for a header that is no Photoshop header; kImageTooLargeErr for
// a well-formed one whose size is beyond the image limits.
OSErr read_header(Cursor& in, Header& h)
{
    if (in.left() < kPhotoshopHeaderSize || std::memcmp(in.here(), kPhotoshopSignature, 4) != 0)
        return codecBadDataErr;
    uint16_t version = 0;
    if (!in.skip(4) || !in.u16(version) || version != kPhotoshopVersion || !in.skip(6))
        return codecBadDataErr;
    if (!in.u16(h.channels) || !in.u32(h.height) || !in.u32(h.width) || !in.u16(h.depth) || !in.u16(h.mode))
        return codecBadDataErr;
    const unsigned colours = colour_channels(h.mode);
    if (colours == 0 || h.channels < colours || h.channels > kMaxPhotoshopChannels)
        return codecBadDataErr;
    // One bit a pixel is the bitmap mode's depth and only its.
    if ((h.depth == 1) != (h.mode == kPhotoshopBitmapMode) || !(h.depth == 1 || h.depth == 8 || h.depth == 16))
        return codecBadDataErr;
    if (h.width == 0 || h.height == 0)
        return codecBadDataErr;
    if (h.width > kMaxPhotoshopSide || h.height > kMaxPhotoshopSide || std::size_t(h.width) * h.height > kMaxRasterPixels)
        return kImageTooLargeErr;
    return noErr;
}

// The resolution from the image resources, when a well-formed resolution block is there;
// anything else in the section is not this reader's business.
void read_resolution(Cursor in, RasterImage& out)
{
    while (in.left() >= 12 && std::memcmp(in.here(), kPhotoshopResourceSignature, 4) == 0) {
        uint16_t id = 0;
        if (!in.skip(4) || !in.u16(id) || in.left() == 0)
            return;
        // The name: a Pascal string padded to an even length with its length byte.
        const std::size_t name = (std::size_t(in.here()[0]) + 2) & ~std::size_t(1);
        Cursor block;
        if (!in.skip(name) || !in.section(block))
            return;
        if (id == kPhotoshopResolutionInfoID) {
            uint32_t h = 0, v = 0;
            uint16_t units = 0;
            if (block.u32(h) && block.u16(units) && block.u16(units) && block.u32(v) && h > 0 && v > 0) {
                out.dpiX = h / 65536.0;
                out.dpiY = v / 65536.0;
            }
            return;
        }
        if ((block.left() & 1) && !in.skip(1))
            return;
    }
}

// The channels the picture is made of, each `rowBytes` × height bytes, read from the
// image data section at `in`; the file may hold more channels after them. The data is
// checked to be there before the planes are allocated, so a short file claiming a large
// picture costs nothing.
bool read_planes(Cursor in, const Header& h, unsigned used, std::size_t rowBytes, std::vector<std::vector<uint8_t>>& planes)
{
    uint16_t compression = 0;
    if (!in.u16(compression))
        return false;
    const std::size_t planeSize = rowBytes * h.height;
    if (compression == kPhotoshopRawData) {
        if (planeSize * used > in.left())
            return false;
        planes.assign(used, std::vector<uint8_t>(planeSize));
        for (auto& plane : planes) {
            std::memcpy(plane.data(), in.here(), planeSize);
            (void)in.skip(planeSize);
        }
        return true;
    }
    if (compression != kPhotoshopPackBitsData)
        return false;
    // The table of packed row lengths covers every channel of the file.
    const std::size_t rows = std::size_t(h.channels) * h.height;
    const Cursor table(in.here(), in.left());
    if (!in.skip(2 * rows))
        return false;
    Cursor counts = table;
    std::size_t total = 0;
    for (std::size_t row = 0; row < used * std::size_t(h.height); ++row) {
        uint16_t count = 0;
        // Two packed bytes give at most 128 bytes of a row.
        if (!counts.u16(count) || rowBytes > 64 * std::size_t(count))
            return false;
        total += count;
    }
    if (total > in.left())
        return false;
    planes.assign(used, std::vector<uint8_t>(planeSize));
    counts = table;
    for (unsigned c = 0; c < used; ++c)
        for (std::size_t y = 0; y < h.height; ++y) {
            uint16_t count = 0;
            std::size_t consumed = 0;
            if (!counts.u16(count) || !unpack_bits(in.here(), count, planes[c].data() + y * rowBytes, rowBytes, &consumed))
                return false;
            (void)in.skip(count);
        }
    return true;
}

// Sample x of a row as 0-255.
uint32_t sample(const uint8_t* row, std::size_t x, uint16_t depth)
{
    switch (depth) {
    case 1: return (row[x >> 3] >> (7 - (x & 7)) & 1) ? 0 : 255; // a set bit is black
    case 16: return (uint32_t(row[2 * x] << 8 | row[2 * x + 1]) * 255 + 32767) / 65535;
    default: return row[x];
    }
}

uint32_t ink_out(uint32_t a, uint32_t b) { return (a * b + 127) / 255; }

// Whether the layer section's count is negative: the file's way of saying that the first
// channel past the colours is the merged image's transparency, its colours laid on white.
bool merged_on_white(Cursor layers)
{
    uint32_t infoLength = 0;
    uint16_t count = 0;
    return layers.u32(infoLength) && infoLength >= 2 && layers.u16(count) && int16_t(count) < 0;
}

// A colour laid on white at coverage a (0 < a < 255) back to its straight value.
uint32_t off_white(uint32_t c, uint32_t a)
{
    const double v = std::trunc(double(c) * 255.0 / a + 255.0 - 65025.0 / a);
    return uint32_t(std::clamp(v, 0.0, 255.0));
}

void compose(const Header& h, const std::vector<std::vector<uint8_t>>& planes, std::size_t rowBytes, const uint8_t* palette,
    bool onWhite, RasterImage& out)
{
    const unsigned colours = colour_channels(h.mode);
    const bool alpha = planes.size() > colours;
    std::vector<uint32_t> c(planes.size());
    for (std::size_t y = 0; y < h.height; ++y)
        for (std::size_t x = 0; x < h.width; ++x) {
            for (std::size_t i = 0; i < planes.size(); ++i)
                c[i] = sample(planes[i].data() + y * rowBytes, x, h.depth);
            uint32_t r, g, b;
            switch (h.mode) {
            case kPhotoshopRGBMode: r = c[0], g = c[1], b = c[2]; break;
            // The inks are stored inverted: 255 is no ink.
            case kPhotoshopCMYKMode: r = ink_out(c[0], c[3]), g = ink_out(c[1], c[3]), b = ink_out(c[2], c[3]); break;
            case kPhotoshopIndexedMode:
                r = palette[c[0]], g = palette[256 + c[0]], b = palette[512 + c[0]];
                break;
            default: r = g = b = c[0]; break;
            }
            const uint32_t a = alpha ? c[colours] : 255;
            if (onWhite && a > 0 && a < 255) {
                r = off_white(r, a);
                g = off_white(g, a);
                b = off_white(b, a);
            }
            out.pixels[y * h.width + x] = a << 24 | r << 16 | g << 8 | b;
        }
    out.components = int(colours == 1 && h.mode != kPhotoshopIndexedMode ? 1 : 3) + (alpha ? 1 : 0);
}

OSErr decode(const uint8_t* data, std::size_t size, RasterImage& out)
{
    Cursor in(data, size);
    Header h;
    if (OSErr err = read_header(in, h))
        return err;
    Cursor modeData, resources, layers;
    if (!in.section(modeData) || !in.section(resources) || !in.section(layers))
        return codecBadDataErr;
    // An indexed file's colour table: 256 reds, then greens, then blues.
    if (h.mode == kPhotoshopIndexedMode && modeData.left() < 768)
        return codecBadDataErr;
    const unsigned colours = colour_channels(h.mode);
    const unsigned used = colours + (may_have_alpha(h.mode) && h.channels > colours ? 1 : 0);
    const std::size_t rowBytes = h.depth == 1 ? (std::size_t(h.width) + 7) / 8 : std::size_t(h.width) * (h.depth / 8);
    std::vector<std::vector<uint8_t>> planes;
    if (!read_planes(in, h, used, rowBytes, planes))
        return codecBadDataErr;
    out.width = h.width;
    out.height = h.height;
    out.pixels.resize(std::size_t(h.width) * h.height);
    compose(h, planes, rowBytes, modeData.here(), merged_on_white(layers), out);
    read_resolution(resources, out);
    return noErr;
}

}

OSErr read_photoshop_bytes(const uint8_t* data, std::size_t size, RasterImage& out)
{
    out = RasterImage {};
    if (!data)
        return codecBadDataErr;
    OSErr err;
    try {
        err = decode(data, size, out);
    } catch (const std::bad_alloc&) {
        err = memFullErr;
    }
    if (err != noErr)
        out = RasterImage {};
    return err;
}

}
