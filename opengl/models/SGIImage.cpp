// The SGI image reader. Row tables, row offsets and run lengths are all checked against the
// input and the row's width, so a damaged file is refused instead of read past its end.
#include "opengl/models/SGIImage.h"

#include "opengl/models/ByteSpanReader.h"
#include "platform/files/Bundle.h"
#include "platform/files/Files.h"

#include <algorithm>

namespace {

constexpr std::size_t kHeaderBytes = 512;
constexpr std::uint32_t kMaxSide = 16384;
// The cap counts output bytes, so the side it allows depends on the form asked for: 16384 × 16384
// just passes with one channel, while with four channels a square image stops at 8192 a side.
constexpr std::size_t kMaxPixelBytes = 256u << 20;

// Each refusal hands back a fresh image, so its sizes stay zero and its pixels empty.
SGIImage refused(const char* why)
{
    SGIImage image;
    image.error = why;
    return image;
}

}

// Each packet opens with a byte whose low seven bits are a count and whose high bit picks literal
// values over one repeated value; a count of zero closes the row. With a width of 5, the hex bytes
// 83 01 02 03 02 09 00 give 1 2 3 9 9. A row without the closing packet is refused even when all
// its values are there.
bool DecodeSGIRow(std::span<const std::uint8_t> packed, std::uint8_t* out, std::size_t width)
{
    std::size_t in = 0, written = 0;
    for (;;) {
        if (in >= packed.size())
            return false;
        const std::uint8_t n = packed[in++];
        const std::size_t count = n & 0x7F;
        if (count == 0)
            return written == width;
        // `written` never exceeds `width`, so the subtraction cannot wrap, and the test comes
        // before either branch writes.
        if (count > width - written)
            return false;
        if (n & 0x80) {
            if (count > packed.size() - in)
                return false;
            std::copy_n(packed.data() + in, count, out + written);
            in += count;
        } else {
            if (in >= packed.size())
                return false;
            std::fill_n(out + written, count, packed[in++]);
        }
        written += count;
    }
}

SGIImage ReadSGIImageBytes(std::span<const std::uint8_t> bytes, SGIPixels form)
{
    if (bytes.size() < kHeaderBytes)
        return refused("The image file is shorter than its header.");
    lv::models::ByteSpanReader in(bytes);
    SGIHeader h;
    h.magic = in.u16be();
    h.storage = in.u16be();
    h.dimension = in.u16be();
    h.xsize = in.u16be();
    h.ysize = in.u16be();
    h.zsize = in.u16be();
    // The low byte of `storage` is the size of a value and the high byte the encoding, so 0x0101
    // is a run-length image with one byte per value.
    if ((h.storage & 0xFF) > 1)
        return refused("The image has more than one byte per channel value.");
    if (h.xsize == 0 || h.ysize == 0 || h.zsize == 0)
        return refused("The image has no pixels.");
    if (h.xsize > kMaxSide || h.ysize > kMaxSide)
        return refused("The image is too large.");
    const std::size_t width = h.xsize, height = h.ysize, planes = h.zsize;
    const std::size_t channels = form == SGIPixels::RGBA ? 4 : form == SGIPixels::RGB ? 3 : std::min<std::size_t>(planes, 4);
    if (width * height * std::max<std::size_t>(channels, 1) > kMaxPixelBytes)
        return refused("The image is too large.");
    const bool rle = (h.storage >> 8) == 1;
    // The planes the output needs (at most four).
    const std::size_t used = std::min<std::size_t>(planes, 4);
    std::vector<std::uint8_t> plane(width * height * used);
    if (rle) {
        const std::size_t tableEntries = height * planes;
        // There are two tables of 32-bit entries, one entry per row of every plane: 100 rows in 3
        // planes need 300 × 8 = 2400 bytes. Testing this first keeps a false header from sizing
        // the vectors below.
        if (tableEntries * 8 > bytes.size() - kHeaderBytes)
            return refused("The image's row tables run past its end.");
        in.seek(kHeaderBytes);
        std::vector<std::uint32_t> starts(tableEntries), lengths(tableEntries);
        for (auto& s : starts)
            s = in.u32be();
        // The lengths start only after the offsets of all planes, so the offsets are read whole
        // even when planes past the fourth are not decoded.
        for (auto& l : lengths)
            l = in.u32be();
        for (std::size_t z = 0; z < used; ++z)
            for (std::size_t y = 0; y < height; ++y) {
                const std::size_t i = y + z * height;
                const std::size_t start = starts[i], length = lengths[i];
                // Offsets count from the start of the file, header included. The offset is tested
                // first, since the subtraction would wrap for one past the end.
                if (start > bytes.size() || length > bytes.size() - start)
                    return refused("A row of the image runs past its end.");
                if (!DecodeSGIRow(bytes.subspan(start, length), plane.data() + (z * height + y) * width, width))
                    return refused("A row of the image is damaged.");
            }
    } else {
        if (width * height * planes > bytes.size() - kHeaderBytes)
            return refused("The image data ends early.");
        // Planes lie one after another, so the first `used` of them form a single block.
        std::copy_n(bytes.data() + kHeaderBytes, width * height * used, plane.data());
    }
    SGIImage image;
    image.width = h.xsize;
    image.height = h.ysize;
    image.components = h.zsize;
    image.channels = std::uint32_t(channels);
    image.pixels.resize(width * height * channels);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* p[4];
        // Pointers past the last plane repeat it, so all four stay valid whatever the file holds.
        for (std::size_t z = 0; z < 4; ++z)
            p[z] = plane.data() + (std::min(z, used - 1) * height + y) * width;
        std::uint8_t* out = image.pixels.data() + y * width * channels;
        switch (form) {
        case SGIPixels::Raw:
            for (std::size_t x = 0; x < width; ++x)
                for (std::size_t z = 0; z < channels; ++z)
                    *out++ = p[z][x];
            break;
        case SGIPixels::RGBA:
            if (used >= 4)
                RGBARowToRGBA(p[0], p[1], p[2], p[3], out, width);
            else if (used == 3)
                RGBRowToRGBA(p[0], p[1], p[2], out, width);
            else
                GreyRowToRGBA(p[0], out, width);
            break;
        case SGIPixels::RGB:
            for (std::size_t x = 0; x < width; ++x) {
                // A two-plane file counts as grey here: plane 0 fills all three bytes and plane 1
                // is not read.
                const bool colour = used >= 3;
                *out++ = p[0][x];
                *out++ = colour ? p[1][x] : p[0][x];
                *out++ = colour ? p[2][x] : p[0][x];
            }
            break;
        }
    }
    return image;
}

SGIImage ReadSGIImageFile(const std::string& path, SGIPixels form)
{
    std::string bytes;
    if (path.empty() || lv::read_whole_file(path, &bytes, true, kMaxPixelBytes + (64u << 20)) != 0)
        return refused("The image file cannot be read.");
    return ReadSGIImageBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), form);
}

std::string MakeBundleRelativePath(const std::string& name)
{
    // A slash or a dot name would lead away from a plain file in the folder, and an embedded NUL
    // would cut the path short in C file calls.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return "";
    std::string bundle = lv::bundle_directory();
    // Trailing slashes go first, or the last slash found would be the one after the bundle's own
    // name: `/Apps/Foo.app/` has to yield `/Apps/` plus `name`.
    while (bundle.size() > 1 && bundle.back() == '/')
        bundle.pop_back();
    const std::size_t slash = bundle.find_last_of('/');
    if (bundle.empty() || slash == std::string::npos)
        return "";
    const std::string path = bundle.substr(0, slash + 1) + name;
    return path.size() < 1024 ? path : "";
}

// A name that is turned down gives an empty path, which ReadSGIImageFile answers with its read
// error.
SGIImage gltxReadRGB(const std::string& bundleRelativeName)
{
    return ReadSGIImageFile(MakeBundleRelativePath(bundleRelativeName), SGIPixels::RGB);
}

SGIImage ReadSGIImageRaw(const std::string& path) { return ReadSGIImageFile(path, SGIPixels::Raw); }
SGIImage ReadSGIImageRGBA(const std::string& path) { return ReadSGIImageFile(path, SGIPixels::RGBA); }

// `out` needs 4 × `count` bytes and must not start at `grey`, because the first pixel's writes
// would replace values still to be read.
void GreyRowToRGBA(const std::uint8_t* grey, std::uint8_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        *out++ = grey[i];
        *out++ = grey[i];
        *out++ = grey[i];
        *out++ = 255;
    }
}

void RGBRowToRGBA(const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b, std::uint8_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        *out++ = r[i];
        *out++ = g[i];
        *out++ = b[i];
        *out++ = 255;
    }
}

void RGBARowToRGBA(const std::uint8_t* r, const std::uint8_t* g, const std::uint8_t* b, const std::uint8_t* a,
    std::uint8_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        *out++ = r[i];
        *out++ = g[i];
        *out++ = b[i];
        *out++ = a[i];
    }
}
