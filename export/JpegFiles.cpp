/*
 * Converts between graphics worlds and image files: a world is encoded as a JPEG, and a file is
 * decoded into a new world that the caller then owns. An import passes three gates in order: the
 * first two bytes, the markers that ParseJpegHeader walks through a JpegCursor, and the decoder,
 * whose result must have the size the header gave. DrawFileIntoNewGWorld goes to the decoder
 * without the marker checks, then copies the pixels to the depth asked for.
 */
#include "export/JpegFiles.h"

#include "foundation/WorldPixels.h"
#include "platform/files/FileSystem.h"
#include "platform/media/RasterFiles.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The largest JPEG file taken for import.
constexpr std::size_t kMaxJpegFileBytes = std::size_t(512) << 20;

OSErr read_into_world(const FSSpec* fsSpec, GWorldPtr* outWorld, bool jpegOnly)
{
    lv::RasterImage img;
    const std::string path = lv::path_from_spec(*fsSpec);
    OSErr err = lv::read_raster_file(path, img);
    if (err != noErr)
        return err;
    // These are the component counts ParseJpegHeader accepts too; the test comes before a world is
    // made, so there is nothing to dispose of.
    if (jpegOnly && img.components != 1 && img.components != 3 && img.components != 4)
        return codecBadDataErr;
    return lv::new_world_from_words(img.pixels.data(), img.width, img.height, outWorld);
}

bool is_jpeg_file(const FSSpec* fsSpec)
{
    SInt16 refNum = 0;
    if (FSpOpenDF(fsSpec, fsRdPerm, &refNum) != noErr)
        return false;
    UInt8 head[2] {};
    SInt32 count = 2;
    // FSRead sets count to the bytes it really read, so a one-byte file is refused. A file that
    // cannot be opened also gives false, which is why ImportJpegFile asks path_exists which error
    // to return.
    const bool ok = FSRead(refNum, &count, head) == noErr && count == 2 && head[0] == 0xFF && head[1] == 0xD8;
    // A read-only file: closing it cannot lose anything.
    (void)FSClose(refNum);
    return ok;
}

}

SInt16 JpegQualityForLevel(SInt16 qualityLevel)
{
    switch (qualityLevel) {
    case 3:
        return 90;
    case 4:
        return 75;
    case 5:
        return 50;
    default:
        return 100;
    }
}

OSErr WriteJpegFile(GWorldPtr world, const FSSpec* fsSpec, SInt16 qualityLevel, SInt32 dpi)
{
    if (!world || !fsSpec)
        return memFullErr;
    std::vector<UInt32> words;
    std::size_t width = 0, height = 0;
    if (!lv::world_words(world, words, width, height, true))
        return memFullErr;
    lv::RasterWriteOptions options;
    options.dpi = dpi > 0 ? dpi : 72;
    options.jpegQuality = JpegQualityForLevel(qualityLevel);
    options.keepAlpha = false;
    return lv::write_raster_file(lv::RasterFormat::JPEG, { words.data(), width, height, width }, options,
        lv::path_from_spec(*fsSpec));
}

OSErr ImportJpegFile(const FSSpec* fsSpec, GWorldPtr* outWorld)
{
    if (!outWorld)
        return paramErr;
    *outWorld = nullptr;
    if (!fsSpec)
        return paramErr;
    if (!is_jpeg_file(fsSpec))
        return lv::path_exists(lv::path_from_spec(*fsSpec)) ? OSErr(codecBadDataErr) : OSErr(fnfErr);
    // The markers are read first: a file whose header is damaged or unsupported is refused
    // before anything is decoded, and the decoded image must be the size its frame header
    // gives (turned a quarter, when its EXIF orientation stands it upright so).
    std::string bytes;
    if (lv::read_whole_file(lv::path_from_spec(*fsSpec), &bytes, true, kMaxJpegFileBytes) != noErr)
        return codecBadDataErr;
    JpegHeaderInfo info;
    Rect bounds {};
    const auto* data = reinterpret_cast<const UInt8*>(bytes.data());
    if (ParseJpegHeader(data, bytes.size(), &info, &bounds) != noErr)
        return codecBadDataErr;
    // Orientations 5 to 8 swap the sides. A Rect is top, left, bottom, right, so a frame 4000 wide
    // and 3000 high goes from { 0, 0, 3000, 4000 } to { 0, 0, 4000, 3000 }.
    if (lv::jpeg_exif_orientation(data, bytes.size()) >= 5)
        bounds = Rect { 0, 0, bounds.right, bounds.bottom };
    // The decoder reads the file again by its path, so this copy, which may be up to 512 MB, is
    // let go first; clear() could keep the memory.
    bytes = std::string();
    GWorldPtr world = nullptr;
    if (OSErr err = read_into_world(fsSpec, &world, true); err != noErr)
        return err;
    Rect decoded {};
    GetPortBounds(world, &decoded);
    // The world still belongs to this function here, so a mismatch has to dispose of it; *outWorld
    // stays null.
    if (!EqualRect(&decoded, &bounds)) {
        DisposeGWorld(world);
        return codecBadDataErr;
    }
    *outWorld = world;
    return noErr;
}

OSErr DrawFileIntoNewGWorld(const FSSpec* fsSpec, GWorldPtr* outWorld, SInt16 depth)
{
    if (!outWorld)
        return paramErr;
    *outWorld = nullptr;
    if (!fsSpec)
        return paramErr;
    GWorldPtr full = nullptr;
    OSErr err = read_into_world(fsSpec, &full, false);
    // At 32 bits the decoded world itself goes to the caller, with no second world and no copy.
    if (err != noErr || depth == 32) {
        *outWorld = full;
        return err;
    }
    Rect bounds;
    GetPortBounds(full, &bounds);
    GWorldPtr world = nullptr;
    err = NewGWorld(&world, depth, &bounds, nullptr, nullptr, 0);
    if (err == noErr && world) {
        CGrafPtr savedPort;
        GDHandle savedDevice;
        GetGWorld(&savedPort, &savedDevice);
        // CopyBits works with the current port and device, so the new world is made current for
        // the copy and the caller's pair is put back after it.
        SetGWorld(world, nullptr);
        CopyBits(GetPortBitMapForCopyBits(full), GetPortBitMapForCopyBits(world), &bounds, &bounds, ditherCopy, nullptr);
        SetGWorld(savedPort, savedDevice);
        *outWorld = world;
    } else if (err == noErr) {
        err = memFullErr;
    }
    DisposeGWorld(full);
    return err;
}

namespace {

// Reads big-endian fields from the file's bytes; every read past the end fails.
class JpegCursor {
public:
    JpegCursor(const UInt8* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool byte(UInt8& out)
    {
        if (m_at >= m_size)
            return false;
        out = m_data[m_at++];
        return true;
    }
    bool word(UInt16& out)
    {
        UInt8 hi = 0, lo = 0;
        if (!byte(hi) || !byte(lo))
            return false;
        out = UInt16(hi << 8 | lo);
        return true;
    }
    bool skip(std::size_t count)
    {
        // Compared with what is left rather than by adding to m_at, so a huge count cannot wrap
        // round. m_at never passes m_size, which keeps the subtraction valid.
        if (count > m_size - m_at)
            return false;
        m_at += count;
        return true;
    }
    bool tag(char (&out)[5])
    {
        // Five bytes are read because the identifiers are stored with their closing zero, which
        // the memcmp calls compare as well.
        for (char& c : out) {
            UInt8 b = 0;
            if (!byte(b))
                return false;
            c = char(b);
        }
        return true;
    }
    // The code of the next marker: fill bytes and the data between markers (a stuffed
    // 0xFF 0x00 included) are passed over. False at the end of the data.
    bool marker(UInt8& code)
    {
        UInt8 b = 0;
        do {
            if (!byte(b))
                return false;
        } while (b != 0xFF);
        // Here a 0xFF has just been read. For 12 FF 00 34 FF FF D9 the stuffed pair sends the
        // search on to the next 0xFF, the second 0xFF of that pair is fill, and the code is D9.
        for (;;) {
            if (!byte(b))
                return false;
            if (b == 0xFF)
                continue;
            if (b != 0x00) {
                code = b;
                return true;
            }
            do {
                if (!byte(b))
                    return false;
            } while (b != 0xFF);
        }
    }

private:
    const UInt8* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// 0xC4, 0xC8 and 0xCC lie in the range of the frame headers but do not start a frame: they are
// Huffman tables, a reserved code and arithmetic coding conditions.
bool is_frame_marker(UInt8 m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// The result is 16.16 fixed point. Units 1 counts per inch, so 300 gives 300.0; units 2 counts per
// centimetre, so 118 gives about 299.72; units 0 has no unit, and a density of 1 becomes 72.0.
Fixed density_to_fixed(UInt16 density, UInt8 units)
{
    switch (units) {
    case 0: return Fixed(SInt32(density) * 72 << 16);
    case 1: return Fixed(SInt32(density) << 16);
    case 2: return Fixed(std::lround(density * 2.54 * 65536.0));
    default: return Fixed(SInt32(density) << 16);
    }
}

}

// Success comes only from a main frame header; running out of markers ends in eofErr. On an error
// outBounds is untouched, but info has been reset and may already hold the data size, version and
// resolution.
OSErr ParseJpegHeader(const UInt8* data, std::size_t size, JpegHeaderInfo* info, Rect* outBounds)
{
    if ((!data && size) || !info || !outBounds)
        return paramErr;
    *info = {};
    info->dataSize = SInt32(std::min<std::size_t>(size, 0x7FFFFFFF));
    JpegCursor in(data, size);
    bool inThumbnail = false;
    UInt8 m = 0;
    while (in.marker(m)) {
        UInt16 length = 0;
        // A segment's length counts its own two bytes, so values below 2 are refused before length
        // - 2 is skipped.
        if (is_frame_marker(m)) {
            if (!in.word(length) || length < 2)
                return eofErr;
            if (inThumbnail) {
                if (!in.skip(length - 2u))
                    return eofErr;
                continue;
            }
            UInt8 precision = 0, components = 0;
            UInt16 height = 0, width = 0;
            // The fixed fields take 8 bytes: length 2, precision 1, height 2, width 2, components
            // 1. Height comes before width in the file.
            if (length < 8 || !in.byte(precision) || !in.word(height) || !in.word(width) || !in.byte(components))
                return eofErr;
            // Larger sides would not fit the signed 16-bit fields of info and Rect.
            if (width == 0 || height == 0 || width > 0x7FFF || height > 0x7FFF)
                return paramErr;
            if (components == 3 || components == 4)
                info->depth = 32;
            else if (components == 1)
                info->depth = 40;
            else
                return paramErr;
            info->width = SInt16(width);
            info->height = SInt16(height);
            *outBounds = { 0, 0, SInt16(height), SInt16(width) };
            return noErr;
        }
        switch (m) {
        case 0xC4: case 0xCC: case 0xD0: case 0xDB: case 0xFE:
            // Skipping by length keeps a 0xFF inside the segment from being taken for a marker.
            if (!in.word(length) || length < 2 || !in.skip(length - 2u))
                return eofErr;
            break;
        case 0xDA: {
            UInt8 count = 0;
            // Only the component pairs are skipped here; the rest of the scan header and the
            // compressed data are left for marker() to pass over.
            if (!in.word(length) || !in.byte(count) || !in.skip(std::size_t(count) * 2))
                return eofErr;
            break;
        }
        case 0xD9:
            inThumbnail = false;
            break;
        default:
            // Other codes are not read as having a length; the search resumes right after the
            // code.
            if (m < 0xE0 || m > 0xEF)
                break;
            if (!in.word(length) || length < 2)
                return eofErr;
            // A JFIF body has at least 14 bytes: identifier 5, version 2, units 1, densities 4,
            // thumbnail size 2. Shorter segments are skipped whole, which also keeps length - 14
            // below from going negative.
            if (m != 0xE0 || length - 2 < 14) {
                if (!in.skip(length - 2u))
                    return eofErr;
                break;
            }
            char id[5];
            if (!in.tag(id))
                return eofErr;
            if (std::memcmp(id, "JFIF", 5) == 0) {
                UInt16 version = 0, xDensity = 0, yDensity = 0;
                UInt8 units = 0;
                if (!in.word(version) || !in.byte(units) || !in.word(xDensity) || !in.word(yDensity))
                    return eofErr;
                if (version < 0x0100)
                    return paramErr;
                info->version = version;
                info->hRes = density_to_fixed(xDensity, units);
                info->vRes = density_to_fixed(yDensity, units);
                // With the length field, 14 bytes have been read; the thumbnail's size and pixels
                // remain, 2 bytes when the length is 16.
                if (!in.skip(length - 14u))
                    return eofErr;
            } else if (std::memcmp(id, "JFXX", 5) == 0) {
                UInt8 code = 0;
                if (!in.byte(code))
                    return eofErr;
                if (code != 0x10 && code != 0x11 && code != 0x13)
                    return paramErr;
                // The body is not skipped. For a JPEG thumbnail (0x10) the loop walks its own
                // markers, passes over its frame header, and its 0xD9 clears the flag before the
                // main image.
                inThumbnail = true;
            }
            break;
        }
    }
    return eofErr;
}
