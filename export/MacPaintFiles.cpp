/*
 * Packs the top-left part of a one-bit bitmap into a MacPaint file and unpacks such a file again,
 * one row at a time through the PackBits chunk functions. Both directions first check that the
 * bitmap is large enough, and both build the whole result in memory before the file or the bitmap
 * is changed.
 */
#include "export/MacPaintFiles.h"

#include "export/PackBitsChunks.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Only the extents are tested, so the bounds need not start at 0,0; the rows are counted from
// baseAddr.
bool large_enough(const BitMap* bitmap)
{
    return bitmap && bitmap->baseAddr && bitmap->rowBytes >= UInt32(kMacPaintRowBytes)
        && SInt32(bitmap->bounds.right) - bitmap->bounds.left >= kMacPaintWidth
        && SInt32(bitmap->bounds.bottom) - bitmap->bounds.top >= kMacPaintHeight;
}

}

OSErr WriteMacPaintFile(const FSSpec* fsSpec, const BitMap* bitmap)
{
    if (!fsSpec || !large_enough(bitmap))
        return paramErr;
    std::vector<UInt8> packed(kMacPaintHeaderSize, 0);
    for (SInt32 row = 0; row < kMacPaintHeight; ++row) {
        const auto* src = reinterpret_cast<const UInt8*>(bitmap->baseAddr) + std::size_t(row) * bitmap->rowBytes;
        PackBitsInChunks(src, kMacPaintRowBytes, packed);
    }
    OSErr err = lv::write_file_atomically(lv::path_from_spec(*fsSpec),
        std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()));
    if (err == noErr) {
        FInfo info {};
        if (FSpGetFInfo(fsSpec, &info) == noErr) {
            info.fdType = FOUR_CHAR_CODE("PNTG");
            // The type is a convenience for other readers; the file is complete without it.
            (void)FSpSetFInfo(fsSpec, &info);
        }
    }
    return err;
}

OSErr ReadMacPaintFile(const FSSpec* fsSpec, BitMap* bitmap)
{
    if (!fsSpec || !large_enough(bitmap))
        return paramErr;
    std::ifstream in(lv::path_from_spec(*fsSpec), std::ios::binary);
    if (!in)
        return fnfErr;
    const std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < std::size_t(kMacPaintHeaderSize))
        return eofErr;
    std::vector<UInt8> rows(std::size_t(kMacPaintRowBytes) * kMacPaintHeight);
    std::size_t at = kMacPaintHeaderSize;
    for (SInt32 row = 0; row < kMacPaintHeight; ++row) {
        std::size_t used = 0;
        if (at >= bytes.size())
            return eofErr;
        // Rows carry no stored length: used tells where the next one starts. On a failure, fewer
        // than two bytes left counts as a file that ended early, anything else as damage.
        if (!UnpackBitsInChunks(bytes.data() + at, bytes.size() - at, rows.data() + std::size_t(row) * kMacPaintRowBytes,
                kMacPaintRowBytes, &used))
            return bytes.size() - at < 2 ? eofErr : paramErr;
        at += used;
    }
    // Copied only once all 720 rows have unpacked, so an error leaves the bitmap as it was. Bytes
    // past the 72nd of each row are kept.
    for (SInt32 row = 0; row < kMacPaintHeight; ++row)
        std::memcpy(bitmap->baseAddr + std::size_t(row) * bitmap->rowBytes, rows.data() + std::size_t(row) * kMacPaintRowBytes,
            kMacPaintRowBytes);
    return noErr;
}
