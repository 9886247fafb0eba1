/*
 * Checks the tables that describe the fields of fixed-size stored records, and the routines driven
 * by them: the layout check, byte-order conversion of a whole record or a range, scrubbing before
 * storage, and finding a field by its path. The tests share one sample layout that mixes plain,
 * text, reference, padding and nested fields. Stored data is big-endian, and the expected bytes
 * are those of a little-endian host. The bit-field macros are tested on their own at the end.
 */
#include "foundation/BitWord.h"
#include "foundation/StoredRecordFields.h"
#include "platform/core/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using lv::FieldKind;
using lv::FieldSpec;
using lv::RecordLayout;

namespace {

// The numbers are offset, element width and element count. b starts at 2, right behind a, and ends
// at 6, the size of the record.
constexpr FieldSpec kInnerFields[] = {
    FieldSpec { "a", 0, 2, 1, FieldKind::Integer },
    FieldSpec { "b", 2, 4, 1, FieldKind::Float },
};
constexpr RecordLayout kInner { "Inner", 6, kInnerFields };

// Each field starts where the one before it ends, without gaps. The name takes 4 * 2 bytes from 4
// to 12, and the two inner records take 2 * 6 bytes from 22 to 34, the size given below.
constexpr FieldSpec kSampleFields[] = {
    FieldSpec { "word", 0, 2, 1, FieldKind::BitWord },
    FieldSpec { "bytes", 2, 1, 2, FieldKind::Bytes },
    FieldSpec { "name", 4, 2, 4, FieldKind::UniText }, // length word and three units
    FieldSpec { "ref", 12, 4, 1, FieldKind::Reference, false },
    FieldSpec { "flag", 16, 4, 1, FieldKind::RefFlag, true },
    FieldSpec { "pad", 20, 1, 2, FieldKind::Padding },
    FieldSpec { "inner", 22, 6, 2, FieldKind::Record, false, &kInner },
};
constexpr RecordLayout kSample { "Sample", 34, kSampleFields };

TEST(RecordLayoutCheck, FindsOverlapsGapsAndBadWidths)
{
    EXPECT_EQ(lv::CheckRecordLayout(kSample), "");
    // x covers bytes 0 to 3 and y starts at 2, so they share two bytes.
    constexpr FieldSpec overlap[] = { FieldSpec { "x", 0, 4, 1, FieldKind::Integer }, FieldSpec { "y", 2, 2, 1, FieldKind::Integer } };
    EXPECT_NE(lv::CheckRecordLayout(RecordLayout { "Overlap", 4, overlap }).find("overlaps x"), std::string::npos);
    // x ends at 2 in a record of 4 bytes, so byte 2 is the first one that no field covers.
    constexpr FieldSpec gap[] = { FieldSpec { "x", 0, 2, 1, FieldKind::Integer } };
    EXPECT_NE(lv::CheckRecordLayout(RecordLayout { "Gap", 4, gap }).find("byte 2"), std::string::npos);
    constexpr FieldSpec badWidth[] = { FieldSpec { "x", 0, 2, 1, FieldKind::Float } };
    EXPECT_NE(lv::CheckRecordLayout(RecordLayout { "BadWidth", 2, badWidth }).find("width"), std::string::npos);
    // Two elements of 4 bytes need 8, twice the size of the record.
    constexpr FieldSpec pastEnd[] = { FieldSpec { "x", 0, 4, 2, FieldKind::Integer } };
    EXPECT_NE(lv::CheckRecordLayout(RecordLayout { "PastEnd", 4, pastEnd }).find("past the end"), std::string::npos);
}

TEST(RecordConversion, UniTextConvertsNoMoreThanItsCapacity)
{
    std::vector<UInt8> data(34, 0);
    // Following this length would swap up to offset 6 + 9 * 2 = 24, through the reference at 12
    // and into the nested record.
    UInt16 length = 9; // more than the three units the field holds
    std::memcpy(data.data() + 4, &length, 2);
    for (int i = 0; i < 3; ++i) {
        UInt16 unit = UInt16(0x0100 + i);
        std::memcpy(data.data() + 6 + 2 * i, &unit, 2);
    }
    data[12] = 0x77; // a reference that must not be swapped
    std::vector<UInt8> original = data;
    lv::ConvertRecord(kSample, data.data(), lv::ByteOrderTarget::ToStored);
    // The length itself is converted but not cut down to 3; only the number of units converted is
    // limited.
    EXPECT_EQ(lv::load_be16(data.data() + 4), 9);
    EXPECT_EQ(lv::load_be16(data.data() + 10), 0x0102);
    EXPECT_EQ(data[12], 0x77);
    lv::ConvertRecord(kSample, data.data(), lv::ByteOrderTarget::ToHost);
    EXPECT_EQ(data, original);
}

TEST(RecordConversion, RangeConvertsOnlyWholeFieldsInside)
{
    // The first nested record only, addressed from its own start (record offset 22).
    std::vector<UInt8> inner { 0x00, 0x05, 0x3F, 0x80, 0x00, 0x00 };
    // The pointer stands for record offset 22, the start of the range, not for the start of the
    // record.
    lv::ConvertRecordRange(kSample, inner.data(), 22, 28, lv::ByteOrderTarget::ToHost);
    SInt16 a;
    std::memcpy(&a, inner.data(), 2);
    Float32 b;
    std::memcpy(&b, inner.data() + 2, 4);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 1.0f);
    // A range that cuts a field leaves that field alone.
    std::vector<UInt8> cut { 0x00, 0x05, 0x3F, 0x80 };
    // Bytes 22 to 24 hold all of a, which is swapped. b runs from 24 to 28 and is cut at 26, so
    // its two bytes stay as they are.
    lv::ConvertRecordRange(kSample, cut.data(), 22, 26, lv::ByteOrderTarget::ToHost);
    EXPECT_EQ(cut, (std::vector<UInt8> { 0x05, 0x00, 0x3F, 0x80 }));
}

TEST(RecordScrub, ClearsReferencesAndPaddingAndTokenisesFlags)
{
    // Filling with a nonzero byte makes each cleared field visible and gives the flag a nonzero
    // value, which must become 1.
    std::vector<UInt8> data(34, 0xEE);
    lv::ScrubRecordForStorage(kSample, data.data());
    EXPECT_EQ(std::vector<UInt8>(data.begin() + 12, data.begin() + 16), std::vector<UInt8>(4, 0));
    UInt32 flag;
    std::memcpy(&flag, data.data() + 16, 4);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(data[20], 0);
    EXPECT_EQ(data[21], 0);
    EXPECT_EQ(data[2], 0xEE) << "bytes are kept";
    std::vector<UInt8> zero(34, 0);
    lv::ScrubRecordForStorage(kSample, zero.data());
    std::memcpy(&flag, zero.data() + 16, 4);
    EXPECT_EQ(flag, 0u);
}

TEST(RecordFields, FindsNestedAndIndexedFields)
{
    UInt32 offset = 0;
    ASSERT_NE(lv::FindField(kSample, "inner[1].b", &offset), nullptr);
    // The second inner record starts at 22 + 6 = 28 and b lies 2 bytes into it, giving 30. With
    // two elements, the index 2 below is already out of range.
    EXPECT_EQ(offset, 30u);
    EXPECT_EQ(lv::FindField(kSample, "inner[2].b"), nullptr);
    EXPECT_EQ(lv::FindField(kSample, "word.x"), nullptr);
    EXPECT_EQ(lv::FindField(kSample, "nothing"), nullptr);
}

// The masks leave bits 1 to 3 without a field, so the setters must never touch them. The middle
// field has 8 bits and is signed, which gives it a range of -128 to 127.
struct Flags {
    UInt16 word;
    LV_BITFIELD(word, 0xF000, top)
    LV_BITFIELD(word, 0x0001, low)
    LV_SIGNED_BITFIELD(word, 0x0FF0, middle)
};

TEST(BitWord, FieldsAreNumberedFromTheTopAndMasked)
{
    Flags f { 0 };
    f.set_top(0x1F); // too wide: only the field's bits are kept
    EXPECT_EQ(f.word, 0xF000);
    f.set_low(1);
    f.set_middle(-2);
    // top gives 0xF000, -2 in 8 bits is 0xFE and lands as 0x0FE0, and low adds 1.
    EXPECT_EQ(f.word, 0xFFE1);
    EXPECT_EQ(f.middle(), -2);
    EXPECT_EQ(f.top(), 15u);
}

}
