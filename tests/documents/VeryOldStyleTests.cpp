/*
 * Checks the conversion of a very old style record, whose fields were mostly 32 bits wide, to the
 * current layout. old_style lays out the file's bytes by offset and passes them through
 * StyleRecordFromDisk; the tests then convert the result and compare fields. Nearly every slot
 * gets its own value, so a field read from the wrong offset shows up.
 */
#include "documents/records/StoredRecordConverters.h"
#include "documents/records/StyleRecordUpgrade.h"
#include "foundation/strings/MessageStrings.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// Stores the high byte first, as the file does: 0x0117 becomes 01 17.
void put16(UInt8* b, std::size_t at, UInt16 v)
{
    b[at] = UInt8(v >> 8);
    b[at + 1] = UInt8(v);
}

void put32(UInt8* b, std::size_t at, UInt32 v)
{
    put16(b, at, UInt16(v >> 16));
    put16(b, at + 2, UInt16(v));
}

// An old style record as a file holds it, read the way every stored style is read.
StyleRecord old_style(UInt16 shadowFillKind, UInt16 shadowFill)
{
    StyleRecord stored;
    std::memset(&stored, 0, sizeof stored);
    auto* b = reinterpret_cast<UInt8*>(&stored);
    put32(b, 0, 1990u << 16 | 5); // version in the upper half, main fill in the lower
    // The upper halves hold junk that must not reach the result: only 11 to 15 may come through.
    for (int i = 1; i < 6; ++i)
        put32(b, std::size_t(4 * i), 0xABCD0000u | UInt32(10 + i));
    // Replaces the 13 the loop has just put at offset 12.
    put32(b, 12, shadowFill);
    const UInt16 thickness[6] = { 21, 22, 23, 24, 25, 26 };
    // The offsets are not evenly spaced: the words at 28 and 36 stay zero.
    const std::size_t thicknessAt[6] = { 24, 26, 30, 32, 34, 38 };
    for (int i = 0; i < 6; ++i)
        put16(b, thicknessAt[i], thickness[i]);
    put32(b, 40, 3); // scale-shadow switch: bit 0
    put32(b, 44, 2); // scale-lines switch: bit 0 clear
    put32(b, 48, 10);
    put32(b, 52, 10);
    // Fills offsets 56 to 103 with 0x100 to 0x117, so the first and last colors checked below
    // prove both ends of the run.
    for (int i = 0; i < 24; ++i)
        put16(b, std::size_t(56 + 2 * i), UInt16(0x100 + i));
    put32(b, 104, 0xFFFFFF23); // main fill type: low 5 bits (3)
    put32(b, 108, 2);
    put32(b, 112, 1);
    put32(b, 116, 6); // main in/out: low 2 bits (2)
    put16(b, offsetof(StyleRecord, shadowFillTextureType), shadowFillKind);
    // Converts the whole record in place, so every put has to come before it.
    StyleRecordFromDisk(&stored);
    return stored;
}

TEST(VeryOldStyle, LongFieldsBecomeTheCurrentRecord)
{
    StyleRecord source = old_style(1, 300), out;
    ConvertStyleRecordToCurrent(&out, &source);
    EXPECT_EQ(out.styleVersion, 2013);
    EXPECT_EQ(out.mainFill, 5);
    EXPECT_EQ(out.mainOutline, 11);
    EXPECT_EQ(out.ShadowPinStripe, 15);
    EXPECT_EQ(out.ShadowFill, 0) << "a pattern shadow fill above 257 is dropped";
    EXPECT_EQ(out.mainFillThickness, 21);
    EXPECT_EQ(out.ShadowPinStripeThickness, 26);
    EXPECT_EQ(out.mainFillForeColorInfo.bits, 0x100);
    EXPECT_EQ(out.ShadowPinStripeBackColor, 0x117);
    EXPECT_EQ(out.mainFillType(), 3u);
    EXPECT_EQ(out.ShadowFillType(), 2u);
    EXPECT_EQ(out.mainTaper(), 1u);
    EXPECT_EQ(out.mainInOut(), 2u);
    EXPECT_EQ(out.ScaleShadowSwitch(), 1u);
    EXPECT_EQ(out.ScaleLinesSwitch(), 0u);
    EXPECT_EQ(out.textThumbnailPreferred(), 1u);
    // The two offsets of 10 give a distance of sqrt(200), about 14.14.
    EXPECT_GT(out.shadowOffsetDistance, 14.0f);
    EXPECT_LT(out.shadowOffsetDistance, 14.3f);
    // The source holds no tile scale; the conversion supplies 100.
    EXPECT_EQ(out.mainFillTileInfo.tileScale, 100);
    // Loads the message into gMessageString, whose first byte is its length; the name holds at
    // most 31 characters.
    GetMessageString(3);
    EXPECT_EQ(out.styleName[0], std::min<UInt8>(gMessageString[0], 31));

    StyleRecord image = old_style(2, 300);
    ConvertStyleRecordToCurrent(&out, &image);
    EXPECT_EQ(out.ShadowFill, 300) << "an image shadow fill keeps its id";
}

}
