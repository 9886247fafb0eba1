// Field tables of stored records. Every record the program stores (in the contents
// file, in resources, in picture comments) is big-endian on disk and native in memory,
// with the same size and offsets. One table per record type lists each field's offset,
// element width, element count and kind; the byte-order converters and the tests are
// driven by these tables, so a field missing from a table is caught by the coverage
// check instead of being silently stored in host order.
#pragma once

#include "platform/core/MacTypes.h"

#include <cstddef>
#include <span>
#include <string>

namespace lv {

enum class FieldKind : UInt8 {
    Integer,   // signed or unsigned integer of width 2 or 4 (1: a byte, never swapped)
    Float,     // IEEE single, width 4
    Fixed,     // 16.16 fixed point, width 4
    BitWord,   // a 16-bit unit of bit fields, swapped as one integer
    Bytes,     // single bytes, length-prefixed strings, byte strings: never swapped
    UniText,   // a u16 length word followed by `count - 1` UTF-16 units (only `length` of them used)
    Reference, // a handle or pointer slot: no meaning on disk, written as zero
    RefFlag,   // a handle slot that a reader only tests for zero: written as 0 or 1
    Padding,   // unused bytes: written as zero
    Record,    // `count` nested records of `sub`, each `width` bytes (`width` = sub->size)
};

struct RecordLayout;

struct FieldSpec {
    const char* name;
    UInt32 offset;
    UInt16 width;
    UInt16 count;
    FieldKind kind;
    // Reference fields: whether the converters swap the slot anyway (harmless either way;
    // a slot that carries a length or a token in a file must be swapped).
    bool swapReference = false;
    const RecordLayout* sub = nullptr;
    // A note on a decision about this field (shown by the layout dump in test failures).
    const char* note = nullptr;

    constexpr UInt32 size() const { return UInt32(width) * count; }
};

// The same field with a note on a decision about it.
constexpr FieldSpec noted(FieldSpec f, const char* note)
{
    f.note = note;
    return f;
}

struct RecordLayout {
    const char* name;
    UInt32 size;
    std::span<const FieldSpec> fields;
};

enum class ByteOrderTarget : UInt8 {
    ToStored, // the data is in host order and is converted to stored (big-endian) order
    ToHost,   // the data is in stored order and is converted to host order
};

// Converts one record in place. Swapping is its own inverse; the direction matters only
// where a count steers the conversion (the length word of UTF-16 text is read in host
// order: before its own swap going to stored order, after it going to host order).
// A UTF-16 length above its array's capacity converts only the length word and the
// capacity (the record is not trusted to say more than it holds).
void ConvertRecord(const RecordLayout& layout, void* data, ByteOrderTarget target);

// Converts only the fields inside [begin, end) of the record (a record kept in a shorter,
// older form, or a part of one); `dst` addresses the byte at record offset `begin`.
void ConvertRecordRange(const RecordLayout& layout, void* dst, UInt32 begin, UInt32 end, ByteOrderTarget target);

// Clears what must never reach a file: Reference and Padding fields become zero, RefFlag
// fields 0 or 1. Run on the copy that is about to be stored, before ConvertRecord.
void ScrubRecordForStorage(const RecordLayout& layout, void* data);

// The field whose dotted path is `path` ("style.extraStyleInfo.doEmboss"), with its
// absolute offset; nullptr when there is none.
const FieldSpec* FindField(const RecordLayout& layout, const char* path, UInt32* absoluteOffset = nullptr);

// Checks that the fields of the layout (and of every nested layout) cover every byte of
// the record exactly once, with widths that fit their kinds. Returns an empty string or
// a description of the first fault.
std::string CheckRecordLayout(const RecordLayout& layout);

}

// Table entries. The offset comes from offsetof, so a table can never drift from its
// struct; the static_asserts in the headers pin the structs to the stored offsets.
#define LV_FIELD(Type, member, width, count, kind) \
    lv::FieldSpec { #member, UInt32(offsetof(Type, member)), UInt16(width), UInt16(count), lv::FieldKind::kind }
#define LV_REF(Type, member, swap) \
    lv::FieldSpec { #member, UInt32(offsetof(Type, member)), 4, 1, lv::FieldKind::Reference, swap }
#define LV_REFFLAG(Type, member) \
    lv::FieldSpec { #member, UInt32(offsetof(Type, member)), 4, 1, lv::FieldKind::RefFlag, true }
#define LV_SUB(Type, member, SubType, count, layout) \
    lv::FieldSpec { #member, UInt32(offsetof(Type, member)), UInt16(sizeof(SubType)), UInt16(count), lv::FieldKind::Record, false, &(layout) }
