// The ATSUI test's look-up of a font's Macintosh character map for the current script.
#include "opengl/demos/ATSUITest.h"

#include "foundation/strings/FontScript.h"
#include "platform/fonts/FontTables.h"

#include <algorithm>
#include <new>

namespace {

// The 'cmap' data is big-endian, so the value is put together byte by byte and comes out the same
// on any host: bytes 01 02 give 258. Nothing checks `at` here; callers must make sure that `at +
// 1` lies inside the table.
UInt16 big16(const std::vector<UInt8>& b, std::size_t at) { return UInt16((b[at] << 8) | b[at + 1]); }

UInt32 big32(const std::vector<UInt8>& b, std::size_t at) { return (UInt32(big16(b, at)) << 16) | big16(b, at + 2); }

constexpr std::size_t kSubHeaderKeys = 6; // after format, length and language
constexpr std::size_t kSubHeaderKeyCount = 256;

}

UInt32 FindMacCmapSubtableIn(const std::vector<UInt8>& table, SInt32 script, UInt16* highestSubHeaderIndex)
{
    if (highestSubHeaderIndex)
        *highestSubHeaderIndex = 0;
    if (table.size() < 4)
        return 0;
    const UInt16 count = big16(table, 2);
    // A 4-byte header is followed by 8-byte records. The second condition ends the loop at the
    // last record that lies whole in the table, whatever the count says: 20 bytes hold two records
    // (4 + 8 * 2).
    for (std::size_t i = 0; i < count && 4 + 8 * (i + 1) <= table.size(); ++i) {
        const std::size_t record = 4 + 8 * i;
        // Platform 1 is Macintosh, and its encoding ID is the script code. The first matching
        // record decides the result, even when its offset is then rejected.
        if (big16(table, record) != 1 || SInt32(big16(table, record + 2)) != script)
            continue;
        // The offset comes from the font file: the subtable, and a format 2 subtable's
        // keys, must lie inside the table read.
        const UInt32 offset = big32(table, record + 4);
        // Zero already means "none found" to the caller. The 2 extra bytes are the format field,
        // read next.
        if (offset == 0 || std::size_t(offset) + 2 > table.size())
            return 0;
        if (big16(table, offset) != 2)
            return offset;
        if (std::size_t(offset) + kSubHeaderKeys + 2 * kSubHeaderKeyCount > table.size())
            return 0;
        UInt16 highest = 0;
        for (std::size_t k = 0; k < kSubHeaderKeyCount; ++k)
            highest = std::max(highest, big16(table, offset + kSubHeaderKeys + 2 * k));
        // A format 2 key holds its sub-header index times 8, so a highest key of 24 means index 3.
        if (highestSubHeaderIndex)
            *highestSubHeaderIndex = UInt16(highest / 8);
        return offset;
    }
    return 0;
}

OSStatus FindMacCmapSubtable(ATSUFontID font)
{
    ATSUITestState& s = gATSUITest;
    const FourCharCode cmap = FOUR_CHAR_CODE("cmap");
    ByteCount size = 0;
    if (FMGetFontTable(font, cmap, 0, 0, nullptr, &size) != noErr || size == 0)
        return 0;
    s.cmapTable.clear();
    // The pointer leads into the vector's storage, which the resize may move, so it is dropped
    // first.
    s.cmapSubtable = nullptr;
    try {
        s.cmapTable.resize(size);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    ByteCount read = 0;
    const OSStatus status = FMGetFontTable(font, cmap, 0, size, s.cmapTable.data(), &read);
    // A short read is thrown away whole, so that no offsets are followed into bytes that were not
    // filled in.
    if (read != size) {
        s.cmapTable.clear();
        return 0;
    }
    const UInt32 offset = FindMacCmapSubtableIn(s.cmapTable, gCurrentFontScript, &s.highestSubHeaderIndex);
    // Valid until `cmapTable` next changes, as it points into that vector.
    s.cmapSubtable = offset ? s.cmapTable.data() + offset : nullptr;
    return status;
}
