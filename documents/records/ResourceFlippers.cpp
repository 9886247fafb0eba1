/*
 * Converts resources in place between stored and host byte order, as callbacks of the Core Endian
 * resource domain. Most formats are described by field tables and go through flip_table, which
 * handles a header followed by equal records; the image list, distortion, colour table and library
 * version formats are swapped by hand. Each flipper first checks the data's size, and any count it
 * relies on, and only then swaps, so refused data is left as it was. Counts must be read in host
 * order, so the direction of the conversion is worked out before anything is touched.
 */
#include "documents/records/ResourceFlippers.h"

#include "documents/records/DocTemplate.h"
#include "documents/records/DocumentRecordLayouts.h"
#include "foundation/StoredRecordFields.h"
#include "paths/DistortionRec.h"
#include "paths/PathRecordLayouts.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/MacErrors.h"
#include "platform/files/CoreEndian.h"
#include "styles/ColorListRecord.h"
#include "styles/ColorListRecordLayout.h"
#include "styles/StyleRecord.h"
#include "styles/StyleRecordLayout.h"

#include <cstring>

using lv::ByteOrderTarget;
using lv::FieldKind;
using lv::FieldSpec;
using lv::RecordLayout;

namespace {

// Data that is native now is on its way to the file; otherwise it has just come from there.
ByteOrderTarget target_of(Boolean currentlyNative)
{
    return currentlyNative ? ByteOrderTarget::ToStored : ByteOrderTarget::ToHost;
}

// A count in host order: read before its own conversion going to stored order, after it
// coming from stored order.
SInt32 host_count16(const UInt8* p, ByteOrderTarget target)
{
    // The copy allows any alignment. The result is signed, so a stored 0xFFFF reads as -1 and
    // callers can refuse it.
    UInt16 v;
    std::memcpy(&v, p, 2);
    return SInt16(target == ByteOrderTarget::ToStored ? v : EndianU16_Swap(v));
}

// The 32-bit counterpart, but unsigned: a huge count stays huge and has to be caught by the bounds
// checks of the walk.
UInt32 host_count32(const UInt8* p, ByteOrderTarget target)
{
    UInt32 v;
    std::memcpy(&v, p, 4);
    return target == ByteOrderTarget::ToStored ? v : EndianU32_Swap(v);
}

// A swap undoes itself, so these two serve both directions and take no target.
void swap16(UInt8* p) { lv::swap_in_place(p, 2, 1); }
void swap32(UInt8* p) { lv::swap_in_place(p, 4, 1); }

// 'STYL': the library's own header, two leading records, then the entries.
constexpr FieldSpec kStyleLibraryHeaderFields[] = {
    FieldSpec { "word0", 0, 2, 1, FieldKind::Integer },
    FieldSpec { "count", 2, 2, 1, FieldKind::Integer },
    FieldSpec { "words4", 4, 2, 4, FieldKind::Integer },
    FieldSpec { "bytes12", 12, 1, 2, FieldKind::Bytes },
    FieldSpec { "longs14", 14, 4, 3, FieldKind::Integer },
    FieldSpec { "bytes26", 26, 1, 36, FieldKind::Bytes },
    FieldSpec { "leadingStyle", 62, 812, 1, FieldKind::Record, false, &lv::kStyleRecordLayout },
    FieldSpec { "slotMinusOne", 874, 812, 1, FieldKind::Record, false, &lv::kStyleRecordLayout },
};
// The fields end at 62 + 2 * 812 = 1686. The two leading style records belong to the header, so
// the count at 2 covers only the entries after them.
constexpr RecordLayout kStyleLibraryHeaderLayout { "StyleLibrary", kStyleLibraryHeaderSize, kStyleLibraryHeaderFields };

// 'PRFS': the preferences record as its flipper converts it.
constexpr FieldSpec kPreferencesFields[] = {
    FieldSpec { "bytes0", 0, 1, 10, FieldKind::Bytes },
    FieldSpec { "word10", 10, 2, 1, FieldKind::Integer },
    FieldSpec { "versionTag", 12, 4, 1, FieldKind::Integer },
    FieldSpec { "word16", 16, 2, 1, FieldKind::Integer },
    FieldSpec { "word18", 18, 2, 1, FieldKind::Integer },
    FieldSpec { "long20", 20, 4, 1, FieldKind::Integer },
    FieldSpec { "long24", 24, 4, 1, FieldKind::Integer },
    lv::noted(FieldSpec { "words28", 28, 2, 31, FieldKind::Integer },
        "words 28-89: flags, the 'halF' fields and the 24 'halF' values (the word at 86 is one of them)"),
    FieldSpec { "version", 90, 4, 1, FieldKind::Integer },
    FieldSpec { "word94", 94, 2, 1, FieldKind::Integer },
    FieldSpec { "word96", 96, 2, 1, FieldKind::Integer },
    FieldSpec { "long98", 98, 4, 1, FieldKind::Integer },
    FieldSpec { "word102", 102, 2, 1, FieldKind::Integer },
    FieldSpec { "word104", 104, 2, 1, FieldKind::Integer },
    FieldSpec { "bytes106", 106, 1, 2, FieldKind::Bytes },
};
// The offsets must stay without gaps: the 31 words from 28 end at 90, where the version begins.
constexpr RecordLayout kPreferencesLayout { "PreferencesRecord", kPreferencesRecordSize, kPreferencesFields };

// 'preV': head and 16-byte preset records.
constexpr FieldSpec kObjectPresetHeaderFields[] = {
    FieldSpec { "word0", 0, 2, 1, FieldKind::Integer },
    FieldSpec { "word2", 2, 2, 1, FieldKind::Integer },
    FieldSpec { "long4", 4, 4, 1, FieldKind::Integer },
    FieldSpec { "count", 8, 2, 1, FieldKind::Integer },
};
// The head ends at byte 10, right after the count, and the presets follow without padding.
constexpr RecordLayout kObjectPresetHeaderLayout { "ObjectPresetTable", kObjectPresetHeaderSize, kObjectPresetHeaderFields };
constexpr FieldSpec kObjectPresetRecordFields[] = {
    FieldSpec { "words", 0, 2, 6, FieldKind::Integer },
    FieldSpec { "long12", 12, 4, 1, FieldKind::Integer },
};
// Six words and a long make up the 16 bytes; the long at 12 is swapped as one unit, not as two
// words.
constexpr RecordLayout kObjectPresetRecordLayout { "ObjectPresetRecord", kObjectPresetRecordSize, kObjectPresetRecordFields };

// 'filS': head and 12-byte swatch entries (the index and flag bytes stay as they are).
constexpr FieldSpec kFillSeriesHeaderFields[] = {
    FieldSpec { "words0", 0, 2, 4, FieldKind::Integer },
    FieldSpec { "long8", 8, 4, 1, FieldKind::Integer },
    FieldSpec { "count", 12, 2, 1, FieldKind::Integer },
    FieldSpec { "word14", 14, 2, 1, FieldKind::Integer },
};
// The count at 12 is converted like any other field, but the flipper does not use it to size the
// entries.
constexpr RecordLayout kFillSeriesHeaderLayout { "FillSeriesRecord", kFillSeriesHeaderSize, kFillSeriesHeaderFields };
constexpr FieldSpec kFillSeriesEntryFields[] = {
    lv::noted(FieldSpec { "indexAndFlags", 0, 1, 2, FieldKind::Integer },
        "the colour index and flag bytes are single bytes: not swapped"),
    FieldSpec { "rgb", 2, 2, 3, FieldKind::Integer },
    FieldSpec { "word8", 8, 2, 1, FieldKind::Integer },
    FieldSpec { "imageID", 10, 2, 1, FieldKind::Integer },
};
constexpr RecordLayout kFillSeriesEntryLayout { "FillSeriesEntry", kFillSeriesEntrySize, kFillSeriesEntryFields };

// 'CUCL': the count word heads the entries.
constexpr FieldSpec kColorListHeaderFields[] = {
    FieldSpec { "count", 0, 2, 1, FieldKind::Integer },
};
constexpr RecordLayout kColorListHeaderLayout { "ColorList", kColorListHeaderSize, kColorListHeaderFields };

// Converts `count` records of `layout` laid out back to back from `p`.
void convert_array(const RecordLayout& layout, UInt8* p, UInt32 count, ByteOrderTarget target)
{
    // Does no bounds check: the caller must have made sure that `count` whole records fit.
    for (UInt32 i = 0; i < count; ++i)
        lv::ConvertRecord(layout, p + i * layout.size, target);
}

// Negative, so that it cannot be mistaken for an offset; 0 is a real one, used by 'CUCL'.
constexpr SInt32 kFixedCount = -1;

// A resource made of a header (none when null) followed by records of `entry` (none when
// null): as many as the header's 16-bit count at `countAt` says, or `fixedCount`.
struct RecordTable {
    // With no header the entries start at byte 0.
    const RecordLayout* header;
    const RecordLayout* entry;
    // Byte offset of the count within the header, or kFixedCount to take fixedCount instead.
    SInt32 countAt;
    UInt32 fixedCount;
};

// Checks the header, then the count, then converts both parts. Bytes beyond the last counted entry
// are accepted and left alone.
OSStatus flip_table(const RecordTable& table, void* data, ByteCount size, Boolean currentlyNative)
{
    auto* p = static_cast<UInt8*>(data);
    ByteOrderTarget target = target_of(currentlyNative);
    const UInt32 headerSize = table.header ? table.header->size : 0;
    // Must come before the count is read, since the count lies inside the header.
    if (!p || size < headerSize)
        return errCoreEndianDataTooShortForFormat;
    // Has to be read before the header is converted, because that conversion swaps the count word
    // too.
    SInt32 count = table.countAt == kFixedCount ? SInt32(table.fixedCount) : host_count16(p + table.countAt, target);
    // Dividing the space, rather than multiplying the count, cannot overflow. With a 10-byte head
    // and 16-byte entries, 60 bytes have room for (60 - 10) / 16 = 3, so a count of 4 is refused.
    if (table.entry && (count < 0 || UInt32(count) > (size - headerSize) / table.entry->size))
        return errCoreEndianDataTooShortForFormat;
    if (table.header)
        lv::ConvertRecord(*table.header, p, target);
    if (table.entry)
        convert_array(*table.entry, p + headerSize, UInt32(count), target);
    return noErr;
}

// One record of `layout`.
OSStatus flip_record(const RecordLayout& layout, void* data, ByteCount size, Boolean currentlyNative)
{
    // Without an entry layout the count plays no part; the data only has to be at least as long as
    // the record.
    return flip_table({ &layout, nullptr, kFixedCount, 0 }, data, size, currentlyNative);
}

// 'imgL': walks the list without changing it and answers whether every entry, with its
// name, lies inside the data.
constexpr UInt32 kImageListHeadSize = 10;
// The fixed part of an entry, followed by a length byte and that many bytes of name.
constexpr UInt32 kImageListEntryFixedSize = 18;

// The head is followed by a length byte and its string, then the 32-bit count: with a string of 5
// bytes the count is at 10 + 1 + 5 = 16 and the entries begin at 20. `count` is set before the
// entries are checked, so it means something only when the answer is true.
bool image_list_fits(const UInt8* p, UInt32 size, ByteOrderTarget target, UInt32* count)
{
    // One byte more than the head, as the length byte is read next.
    if (size < kImageListHeadSize + 1)
        return false;
    UInt32 at = kImageListHeadSize + 1 + p[kImageListHeadSize];
    // `at` is compared first because size - at is unsigned and would wrap if `at` were past the
    // end.
    if (at > size || size - at < 4)
        return false;
    *count = host_count32(p + at, target);
    at += 4;
    // `at` never passes `size` here, so the subtractions below cannot wrap. An absurd count stops
    // at the first entry that does not fit.
    for (UInt32 i = 0; i < *count; ++i) {
        if (size - at < kImageListEntryFixedSize + 1)
            return false;
        // A name of 7 bytes makes an entry of 18 + 1 + 7 = 26 bytes.
        UInt32 entrySize = kImageListEntryFixedSize + 1 + p[at + kImageListEntryFixedSize];
        if (entrySize > size - at)
            return false;
        at += entrySize;
    }
    return true;
}

}

// The count is the first word of the data, hence the offset 0.
OSStatus FlipColorListResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean currentlyNative, void*)
{
    return flip_table({ &kColorListHeaderLayout, &lv::kColorListRecordLayout, 0, 0 }, data, size, currentlyNative);
}

// This format has no header and no count: the data must hold all kShapeLibraryCount records, or it
// is refused.
OSStatus FlipShapeLibraryResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean currentlyNative, void*)
{
    return flip_table({ nullptr, &lv::kDistortionRecLayout, kFixedCount, kShapeLibraryCount }, data, size, currentlyNative);
}

OSStatus FlipStyleLibraryResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean currentlyNative, void*)
{
    return flip_table({ &kStyleLibraryHeaderLayout, &lv::kStyleRecordLayout, 2, 0 }, data, size, currentlyNative);
}

// The direction is ignored, since swapping a single long is the same both ways. Anything after the
// first four bytes is left alone.
OSStatus FlipLibraryVersionResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean, void*)
{
    if (!data || size < 4)
        return errCoreEndianDataTooShortForFormat;
    swap32(static_cast<UInt8*>(data));
    return noErr;
}

OSStatus FlipPreferencesResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean currentlyNative, void*)
{
    return flip_record(kPreferencesLayout, data, size, currentlyNative);
}

OSStatus FlipDocTemplateResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean currentlyNative, void*)
{
    return flip_record(lv::kDocTemplateLayout, data, size, currentlyNative);
}

OSStatus FlipOldDocTemplateResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean currentlyNative, void*)
{
    return flip_record(lv::kOldDocTemplateLayout, data, size, currentlyNative);
}

OSStatus FlipImageListResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean currentlyNative, void*)
{
    auto* p = static_cast<UInt8*>(data);
    ByteOrderTarget target = target_of(currentlyNative);
    UInt32 count = 0;
    // The whole list is walked before the first swap, so a bad entry near the end cannot leave the
    // list half converted.
    if (!p || !image_list_fits(p, UInt32(size), target, &count))
        return errCoreEndianDataTooShortForFormat;
    // The head is three words and a long, 10 bytes in all.
    swap16(p);
    swap16(p + 2);
    swap16(p + 4);
    swap32(p + 6);
    // The same steps as in image_list_fits, and they must stay in line with it, as nothing is
    // checked again here. The name lengths are single bytes, so swapping the fields around them
    // does not disturb the walk.
    UInt32 at = kImageListHeadSize + 1 + p[kImageListHeadSize];
    swap32(p + at);
    at += 4;
    for (UInt32 i = 0; i < count; ++i) {
        UInt8* e = p + at;
        swap16(e);      // first word; the kind and flag bytes at 2 and 3 stay as they are
        swap32(e + 4);  // source
        swap32(e + 8);  // image id
        swap16(e + 12);
        swap32(e + 14);
        at += kImageListEntryFixedSize + 1 + e[kImageListEntryFixedSize];
    }
    return noErr;
}

OSStatus FlipObjectPresetResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean currentlyNative, void*)
{
    return flip_table({ &kObjectPresetHeaderLayout, &kObjectPresetRecordLayout, 8, 0 }, data, size, currentlyNative);
}

// The first word decides what follows: a positive value is a number of frames made up of words, -3
// stands before three words, and for any other value only the word itself is swapped.
OSStatus FlipDistortionLibraryResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean currentlyNative, void*)
{
    auto* p = static_cast<UInt8*>(data);
    ByteOrderTarget target = target_of(currentlyNative);
    if (!p || size < 2)
        return errCoreEndianDataTooShortForFormat;
    // Taken before swap16 changes the word; both the checks and the swaps below depend on it.
    SInt32 code = host_count16(p, target);
    if (code > 0 && UInt32(code) > (size - 2) / kDistortionFrameSize)
        return errCoreEndianDataTooShortForFormat;
    // The word itself and the three after it take 2 + 3 * 2 = 8 bytes.
    if (code == -3 && size < 8)
        return errCoreEndianDataTooShortForFormat;
    swap16(p);
    // Frames are swapped word by word, so the number of items is frames times half the frame size.
    if (code > 0)
        lv::swap_in_place(p + 2, 2, code * int(kDistortionFrameSize / 2));
    else if (code == -3)
        lv::swap_in_place(p + 2, 2, 3);
    return noErr;
}

OSStatus FlipFillSeriesResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean currentlyNative, void*)
{
    // Every one of the fifteen entries is read whatever the count says, so all of them
    // are converted; the count never reaches past the record.
    return flip_table({ &kFillSeriesHeaderLayout, &kFillSeriesEntryLayout, kFixedCount, kFillSeriesMaxEntries }, data, size,
        currentlyNative);
}

OSStatus FlipColorTableResource(OSType, OSType, SInt16, void* data, ByteCount size, Boolean currentlyNative, void*)
{
    // Seed (4), flags (2) and the last entry's index (2), then value, red, green and blue
    // (2 each) per entry: every field is one or two 16-bit words.
    auto* p = static_cast<UInt8*>(data);
    const ByteOrderTarget target = target_of(currentlyNative);
    if (!p || size < kColorTableHeaderSize)
        return errCoreEndianDataTooShortForFormat;
    // This is the index of the last entry, one less than the number of entries. A table without
    // entries would hold -1 and is refused.
    const SInt32 last = host_count16(p + 6, target);
    // With room for n entries the last index may be at most n - 1, hence >= and not >.
    if (last < 0 || UInt32(last) >= (size - kColorTableHeaderSize) / kColorTableEntrySize)
        return errCoreEndianDataTooShortForFormat;
    swap32(p);
    // The flags and the index word, then four words per entry: a last index of 255 gives 2 + 4 *
    // 256 = 1026 words, counted from byte 4, after the seed.
    const UInt32 words = 2 + 4 * UInt32(last + 1);
    for (UInt32 i = 0; i < words; ++i)
        swap16(p + 4 + 2 * i);
    return noErr;
}

void InstallResourceTypeFlippers()
{
    struct Entry {
        OSType type;
        CoreEndianFlipProc proc;
    };
    // A type missing here is never converted by these flippers. 'docX' and 'docZ' share one
    // because both hold the same record.
    static const Entry entries[] = {
        { FOUR_CHAR_CODE("CUCL"), FlipColorListResource },
        { FOUR_CHAR_CODE("SHAP"), FlipShapeLibraryResource },
        { FOUR_CHAR_CODE("STYL"), FlipStyleLibraryResource },
        { FOUR_CHAR_CODE("LVer"), FlipLibraryVersionResource },
        { FOUR_CHAR_CODE("PRFS"), FlipPreferencesResource },
        { FOUR_CHAR_CODE("docX"), FlipDocTemplateResource },
        { FOUR_CHAR_CODE("docZ"), FlipDocTemplateResource },
        { FOUR_CHAR_CODE("docC"), FlipOldDocTemplateResource },
        { FOUR_CHAR_CODE("imgL"), FlipImageListResource },
        { FOUR_CHAR_CODE("preV"), FlipObjectPresetResource },
        { FOUR_CHAR_CODE("WaCk"), FlipDistortionLibraryResource },
        { FOUR_CHAR_CODE("filS"), FlipFillSeriesResource },
        { FOUR_CHAR_CODE("clut"), FlipColorTableResource },
    };
    // The reference value is null, as none of the flippers looks at it.
    for (const Entry& e : entries)
        (void)CoreEndianInstallFlipper(kCoreEndianResourceManagerDomain, e.type, e.proc, nullptr);
}

// Installs the flippers on the first call and does nothing on later ones, so code that needs them
// can call it freely.
void EnsureResourceTypeFlippers()
{
    // Only this function sets the flag: after a direct call of InstallResourceTypeFlippers, the
    // first call here installs them again.
    static bool installed = false;
    if (!installed) {
        InstallResourceTypeFlippers();
        installed = true;
    }
}
