/*
 * Converts stored records in place between host and big-endian order, driven by layout tables that
 * say which bytes form a unit. Most converters pass one fixed layout to ConvertRecord; object
 * records and content choose theirs by kind, and older content forms by exact size. Anything that
 * steers a conversion, a count or a kind, has to be read in host order, so it is read before the
 * bytes holding it are converted. Some converters to stored order also scrub the record first,
 * which changes it for good.
 */
#include "documents/records/StoredRecordConverters.h"

#include "documents/records/DocumentRecordLayouts.h"
#include "model/ObjectKinds.h"
#include "model/ObjectRecordLayouts.h"
#include "model/UndoRecord.h"
#include "paths/PathRecordLayouts.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/MacErrors.h"
#include "styles/StyleRecordLayout.h"

#include <cstring>

using lv::ByteOrderTarget;

namespace {

constexpr ByteOrderTarget kToStored = ByteOrderTarget::ToStored;
constexpr ByteOrderTarget kToHost = ByteOrderTarget::ToHost;

// A count in host order: before its own conversion going to stored order, after it
// coming from stored order.
SInt16 host_s16(const void* p, ByteOrderTarget target)
{
    // Copying the bytes lets the count sit at any address, aligned or not.
    UInt16 v;
    std::memcpy(&v, p, 2);
    // Stored bytes 00 05 load as 0x0500 on a little-endian host, and the swap gives 5.
    return SInt16(target == kToStored ? v : EndianU16_Swap(v));
}

// The kind byte of an object record: the low byte of its first unit, which is the first
// byte in host order and the second in stored order.
unsigned record_kind(const void* rec, ByteOrderTarget target)
{
    const auto* b = static_cast<const UInt8*>(rec);
    return target == kToStored ? b[0] : b[1];
}

void convert_object_rec(ObjectRec* rec, ByteOrderTarget target)
{
    // The kind is taken before the conversion starts, because converting moves the byte it is read
    // from.
    lv::ConvertRecord(lv::ObjectRecLayoutForKind(record_kind(rec, target)), rec, target);
}

// A header holding a count, then that many entries. The count (in host order, read by
// the caller) is checked against the size before a byte is converted.
struct CountedList {
    // The layouts are held by reference and must outlive the call; the callers pass
    // namespace-level tables.
    const lv::RecordLayout& header;
    UInt32 headerSize;
    const lv::RecordLayout& entry;
    UInt32 entrySize;
};

OSErr convert_counted_list(void* data, UInt32 size, SInt64 count, const CountedList& list, ByteOrderTarget target)
{
    // Callers must have checked that size covers the header, or the unsigned subtraction wraps.
    // Dividing instead of multiplying keeps a huge count from overflowing: 100 bytes after the
    // header with 16-byte entries admit 6, and 7 is refused. Bytes after the last counted entry
    // stay as they are.
    if (count < 0 || UInt64(count) > (size - list.headerSize) / list.entrySize)
        return errCoreEndianDataTooShortForFormat;
    // The header may be converted now because the count was already extracted by the caller.
    lv::ConvertRecord(list.header, data, target);
    auto* entries = static_cast<UInt8*>(data) + list.headerSize;
    for (SInt64 i = 0; i < count; ++i)
        lv::ConvertRecord(list.entry, entries + UInt64(i) * list.entrySize, target);
    return noErr;
}

OSErr convert_path(void* path, UInt32 size, ByteOrderTarget target)
{
    if (!path || size < kCustomPathHeaderSize)
        return errCoreEndianDataTooShortForFormat;
    UInt32 countValue;
    std::memcpy(&countValue, path, 4);
    // The count is signed, so a stored FF FF FF FF becomes -1 and is refused by the list check.
    const SInt32 count = target == kToStored ? SInt32(countValue) : SInt32(EndianU32_Swap(countValue));
    return convert_counted_list(path, size, count,
        { lv::kCustomPathHeaderLayout, kCustomPathHeaderSize, lv::kStoredPathNodeLayout, kStoredPathNodeSize }, target);
}

OSErr convert_font_list(void* list, UInt32 size, ByteOrderTarget target)
{
    if (!list || size < kDocumentFontListHeaderSize)
        return errCoreEndianDataTooShortForFormat;
    // The count is the 16-bit value at offset 8 of the header, readable only after the size check
    // above.
    const SInt16 count = host_s16(static_cast<UInt8*>(list) + 8, target);
    return convert_counted_list(list, size, count,
        { lv::kDocumentFontListHeaderLayout, kDocumentFontListHeaderSize, lv::kDocumentFontListEntryLayout,
            kDocumentFontListEntrySize },
        target);
}

void convert_content(void* data, unsigned kind, ByteOrderTarget target)
{
    // No size is taken here, so the buffer must hold the whole record of its kind.
    if (IsTextKind(kind))
        lv::ConvertRecord(lv::kTextObjectDataLayout, data, target);
    else if (IsPanelKind(kind))
        lv::ConvertRecord(lv::kPanelObjectDataLayout, data, target);
}

// The long-field style of the oldest content form (160 bytes): numeric settings as
// 32-bit longs, the colour slots as 16-bit values.
constexpr lv::FieldSpec kLongFieldStyleFields[] = {
    lv::FieldSpec { "partsAndWidths", 0, 4, 14, lv::FieldKind::Integer },
    lv::FieldSpec { "colorSlots", 56, 2, 24, lv::FieldKind::Integer },
    lv::FieldSpec { "fillTypesAndModes", 104, 4, 8, lv::FieldKind::Integer },
    lv::FieldSpec { "fillDirections", 136, 4, 2, lv::FieldKind::Integer },
    lv::FieldSpec { "joinMiterShadow", 144, 2, 4, lv::FieldKind::Integer },
    lv::noted(lv::FieldSpec { "flagsAndStarBytes", 152, 1, 4, lv::FieldKind::Bytes },
        "the customized/edited bits byte, then numOfSides, numOfSpikes and spikePerCent"),
    lv::noted(lv::FieldSpec { "unused156", 156, 1, 4, lv::FieldKind::Bytes }, "not read by the upgrade; carried"),
};
// The fields tile the 160 bytes without gaps: 56 + 48 + 32 + 8 + 8 + 4 + 4.
constexpr lv::RecordLayout kLongFieldStyleLayout { "LongFieldStyle", 160, kLongFieldStyleFields };
constexpr UInt32 kLongFieldStyleSize = 160;
constexpr UInt32 kTextLongFormSize = 2 + kLongFieldStyleSize + 224;
constexpr UInt32 kPanelLongFormSize = 2 + kLongFieldStyleSize + 200;

// For text this is 2 + 516 + 424 = 942, the 424 being content offsets 814 to 1238.
constexpr UInt32 kText516FormSize = 2 + kOldStyleRecordSize + (1238 - 814);
constexpr UInt32 kPanel516FormSize = 2 + kOldStyleRecordSize + (kPanelObjectDataSize - 814);
constexpr UInt32 kText1238FormSize = 1238;

OSErr convert_content_form(void* data, UInt32 size, unsigned kind, ByteOrderTarget target)
{
    auto* b = static_cast<UInt8*>(data);
    bool text = IsTextKind(kind);
    // Both tests come before any access to the data, so a null pointer or a kind without a style
    // is refused untouched.
    if (!data || !IsStyledKind(kind))
        return errCoreEndianDataDoesNotMatchFormat;
    // The sizes within one kind all differ, so the exact size identifies the form, and each branch
    // converts no more than that size.
    if (size == (text ? kTextObjectDataSize : kPanelObjectDataSize)) {
        convert_content(data, kind, target);
        return noErr;
    }
    if (text && size == kText1238FormSize) {
        // Converting the full 1546-byte layout would run 308 bytes past the end of this form.
        lv::ConvertRecordRange(lv::kTextObjectDataLayout, b, 0, kText1238FormSize, target);
        return noErr;
    }
    if (size == (text ? kText516FormSize : kPanel516FormSize)) {
        const lv::RecordLayout& layout = text ? lv::kTextObjectDataLayout : lv::kPanelObjectDataLayout;
        lv::swap_in_place(b, 2, 1); // style index
        lv::ConvertRecordRange(lv::kStyleRecordLayout, b + 2, 0, kOldStyleRecordSize, target);
        // The tail lies at offset 518 of the data but is described by layout offsets from 814, so
        // the pointer and the range differ.
        lv::ConvertRecordRange(layout, b + 2 + kOldStyleRecordSize, 814, text ? 1238 : kPanelObjectDataSize, target);
        return noErr;
    }
    if (size == (text ? kTextLongFormSize : kPanelLongFormSize)) {
        const lv::RecordLayout& layout = text ? lv::kTextObjectDataLayout : lv::kPanelObjectDataLayout;
        lv::swap_in_place(b, 2, 1); // style index
        lv::ConvertRecord(kLongFieldStyleLayout, b + 2, target);
        // The end of the range follows from the size: for text, 386 - 162 = 224 bytes, so offsets
        // 814 to 1038.
        lv::ConvertRecordRange(layout, b + 2 + kLongFieldStyleSize, 814, 814 + (size - 2 - kLongFieldStyleSize), target);
        return noErr;
    }
    return errCoreEndianDataDoesNotMatchFormat;
}

}

void DocumentHeaderToDisk(DocumentFileHeader* header)
{
    // Scrubbing precedes the conversion so that it works on host-order values.
    lv::ScrubRecordForStorage(lv::kDocumentFileHeaderLayout, header);
    lv::ConvertRecord(lv::kDocumentFileHeaderLayout, header, kToStored);
}

void DocumentHeaderFromDisk(DocumentFileHeader* header) { lv::ConvertRecord(lv::kDocumentFileHeaderLayout, header, kToHost); }

void ObjectBlockToDisk(void* block, unsigned kind)
{
    const lv::RecordLayout& layout = lv::ObjectFileBlockLayout(kind);
    lv::ScrubRecordForStorage(layout, block);
    lv::ConvertRecord(layout, block, kToStored);
}

// Only the byte order is undone; what scrubbing cleared on the way out is not brought back. The
// kind must be the one the block was written with.
void ObjectBlockFromDisk(void* block, unsigned kind) { lv::ConvertRecord(lv::ObjectFileBlockLayout(kind), block, kToHost); }

// The path must be in host order on entry. Converted a second time, a count of 3 would read as
// 50331648.
OSErr PathToDisk(void* path, UInt32 size) { return convert_path(path, size, kToStored); }
OSErr PathFromDisk(void* path, UInt32 size) { return convert_path(path, size, kToHost); }
OSErr FontListToDisk(void* list, UInt32 size) { return convert_font_list(list, size, kToStored); }
OSErr FontListFromDisk(void* list, UInt32 size) { return convert_font_list(list, size, kToHost); }

void RenderCacheHeaderToDisk(RenderCacheHeader* header) { lv::ConvertRecord(lv::kRenderCacheHeaderLayout, header, kToStored); }
void RenderCacheHeaderFromDisk(RenderCacheHeader* header) { lv::ConvertRecord(lv::kRenderCacheHeaderLayout, header, kToHost); }

void HostChunkHeaderToDisk(DataChunkHeader* header)
{
    lv::ScrubRecordForStorage(lv::kDataChunkHeaderLayout, header);
    lv::ConvertRecord(lv::kDataChunkHeaderLayout, header, kToStored);
}

void HostChunkHeaderFromDisk(DataChunkHeader* header) { lv::ConvertRecord(lv::kDataChunkHeaderLayout, header, kToHost); }

// Unlike the unconditional swaps above, these macros leave the value alone on a big-endian host.
void HostLongToBigEndian(UInt32* value) { *value = EndianU32_NtoB(*value); }
void BigEndianLongToHost(UInt32* value) { *value = EndianU32_BtoN(*value); }

// Nothing is scrubbed here, so a record can go to stored order and back without losing its
// reference fields.
void ObjectRecToDisk(ObjectRec* rec) { convert_object_rec(rec, kToStored); }
void ObjectRecFromDisk(ObjectRec* rec) { convert_object_rec(rec, kToHost); }
void ObjectRecCopyToDisk(ObjectRec* copy)
{
    // Scrubbing overwrites fields, so this takes a copy and not a record still in use. The kind is
    // read as host order, so the copy must not be converted yet.
    lv::ScrubRecordForStorage(lv::ObjectRecLayoutForKind(record_kind(copy, kToStored)), copy);
    convert_object_rec(copy, kToStored);
}

void TextObjectDataToDisk(TextObjectData* data) { lv::ConvertRecord(lv::kTextObjectDataLayout, data, kToStored); }
void TextObjectDataFromDisk(TextObjectData* data) { lv::ConvertRecord(lv::kTextObjectDataLayout, data, kToHost); }
void PanelObjectDataToDisk(PanelObjectData* data) { lv::ConvertRecord(lv::kPanelObjectDataLayout, data, kToStored); }
void PanelObjectDataFromDisk(PanelObjectData* data) { lv::ConvertRecord(lv::kPanelObjectDataLayout, data, kToHost); }
// The kind comes from the caller, since the content is not examined for it; other kinds pass
// through unchanged.
void ContentRecordToDisk(void* data, unsigned kind) { convert_content(data, kind, kToStored); }
void ContentRecordFromDisk(void* data, unsigned kind) { convert_content(data, kind, kToHost); }
void StyleRecordToDisk(StyleRecord* style) { lv::ConvertRecord(lv::kStyleRecordLayout, style, kToStored); }
void StyleRecordFromDisk(StyleRecord* style) { lv::ConvertRecord(lv::kStyleRecordLayout, style, kToHost); }
void DistortionRecToDisk(DistortionRec* rec) { lv::ConvertRecord(lv::kDistortionRecLayout, rec, kToStored); }
void DistortionRecFromDisk(DistortionRec* rec) { lv::ConvertRecord(lv::kDistortionRecLayout, rec, kToHost); }
void DistortionRecFToDisk(DistortionRecF* rec) { lv::ConvertRecord(lv::kDistortionRecFLayout, rec, kToStored); }
void DistortionRecFFromDisk(DistortionRecF* rec) { lv::ConvertRecord(lv::kDistortionRecFLayout, rec, kToHost); }
void StoredTextEditStateToDisk(StoredTextEditState* state) { lv::ConvertRecord(lv::kStoredTextEditStateLayout, state, kToStored); }
void StoredTextEditStateFromDisk(StoredTextEditState* state) { lv::ConvertRecord(lv::kStoredTextEditStateLayout, state, kToHost); }
void UndoRecordToDisk(UndoRecord* rec) { lv::ConvertRecord(lv::kUndoRecordLayout, rec, kToStored); }
void UndoRecordFromDisk(UndoRecord* rec) { lv::ConvertRecord(lv::kUndoRecordLayout, rec, kToHost); }

// The form is kept: a 386-byte record stays 386 bytes, and bringing it to the current layout is
// left to the caller.
OSErr ContentFormToDisk(void* data, UInt32 size, unsigned kind) { return convert_content_form(data, size, kind, kToStored); }
OSErr ContentFormFromDisk(void* data, UInt32 size, unsigned kind) { return convert_content_form(data, size, kind, kToHost); }
