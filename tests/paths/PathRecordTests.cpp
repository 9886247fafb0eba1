/*
 * Pins down the stored form of the path and envelope records: record sizes, field offsets, and the
 * bytes left after conversion. The layout tests compare the tables with fixed numbers, while the
 * others fill a record, convert it in place and read it back as raw bytes. After a conversion the
 * fields hold stored byte order, high byte first, so only the bytes are looked at. A failure here
 * means that stored data would be read or written differently.
 */
#include "documents/records/StoredRecordConverters.h"
#include "paths/DistortionRec.h"
#include "paths/PathRecordLayouts.h"
#include "paths/PathRecords.h"
#include "support/RecordTestHelpers.h"

#include <gtest/gtest.h>

using lv::test::expect_offsets;
using lv::test::hex;
using lv::test::LayoutSize;

namespace {

LV_RECORD_LAYOUT_SUITE(PathRecordLayouts, LayoutSize { &lv::kDistortionRecLayout, 98 }, LayoutSize { &lv::kDistortionRecFLayout, 184 },
    LayoutSize { &lv::kPathNodeLayout, 20 }, LayoutSize { &lv::kQDOutlineNodeLayout, 16 },
    LayoutSize { &lv::kStoredPathNodeLayout, 12 }, LayoutSize { &lv::kCustomPathHeaderLayout, 70 });

TEST(PathRecordLayouts, FieldsSitAtTheirStoredOffsets)
{
    // The offsets tie in with the record sizes: extraLong2 starts at 94 and takes 4 bytes, which
    // gives the 98 of the size check above.
    expect_offsets(lv::kDistortionRecLayout,
        { { "boundsR", 0 }, { "IsCircleRec", 8 }, { "distortChars", 9 }, { "buildFromTop", 10 }, { "curveTop", 11 },
            { "curveBottom", 12 }, { "customized", 13 }, { "topPt1", 14 }, { "topPt2", 18 }, { "topCtlPt1", 22 },
            { "topCtlPt2", 26 }, { "botPt1", 30 }, { "botPt2", 34 }, { "botCtlPt1", 38 }, { "botCtlPt2", 42 },
            { "flags46", 46 }, { "extraPt1", 48 }, { "topPt2_B", 52 }, { "topCtlPt1_B", 56 }, { "topCtlPt2_B", 60 },
            { "extraPt2", 64 }, { "botPt2_B", 68 }, { "botCtlPt1_B", 72 }, { "botCtlPt2_B", 76 }, { "flags80", 80 },
            { "auxMainFillInfo", 82 }, { "auxShadowFillInfo", 84 }, { "extraLong0", 86 }, { "extraLong1", 90 },
            { "extraLong2", 94 } });
    // Points take 8 bytes here, so topPt1[7] sits at 32 + 7 * 8 = 88 and the flag word follows at
    // 96. The second group runs the same way from 100 to 164.
    expect_offsets(lv::kDistortionRecFLayout,
        { { "boundsF", 0 }, { "IsCircleRec", 16 }, { "customized", 21 }, { "arcReversed", 22 }, { "pad23", 23 },
            { "arcStartAngle", 24 }, { "arcExtent", 26 }, { "arcThickness", 28 }, { "arcSpare", 30 }, { "topPt1", 32 },
            { "topPt1[1]", 40 }, { "topPt1[7]", 88 }, { "flags96", 96 }, { "pad98", 98 }, { "extraPt1", 100 },
            { "extraPt1[7]", 156 }, { "flags164", 164 }, { "reserved166", 166 } });
    expect_offsets(lv::kPathNodeLayout, { { "prev", 0 }, { "next", 4 }, { "kind", 8 }, { "flags", 10 }, { "v", 12 }, { "h", 16 } });
    expect_offsets(lv::kQDOutlineNodeLayout, { { "kind", 8 }, { "v", 10 }, { "h", 12 }, { "flags", 14 } });
    expect_offsets(lv::kCustomPathHeaderLayout,
        { { "nodeCount", 0 }, { "versionWord", 4 }, { "outHandle", 6 }, { "anchorPoint", 14 }, { "inHandle", 22 },
            { "inHandleNode", 30 }, { "outHandleNode", 34 }, { "reserved38", 38 }, { "bounds", 54 } });
    expect_offsets(lv::kStoredPathNodeLayout, { { "v", 0 }, { "h", 4 }, { "kind", 8 }, { "flags", 10 } });
}

TEST(DistortionRecBits, FlagWordsAndShapeHeightCharStoreAsThePartSays)
{
    // The record starts zeroed, so any bit that turns up in the flag words comes from the setters
    // below.
    DistortionRec rec {};
    rec.IsCircleRec = 1;
    rec.topPt1 = { 225, 270 }; // an arc: start angle and extent
    rec.set_linkTopAndBot(1);
    rec.set_curveStraightLines(1);
    rec.set_shapeHeightChar('x');
    rec.set_doubleBeziers(1);
    rec.set_wasCirclePanel(1);
    rec.set_extra_7(1);
    DistortionRecToDisk(&rec);
    const auto* b = reinterpret_cast<const UInt8*>(&rec);
    EXPECT_EQ(b[8], 1);
    // 225 is 0x00E1 and 270 is 0x010E, with v stored before h.
    EXPECT_EQ(hex(b + 14, 4), "00 E1 01 0E");
    // The low byte 0x78 is the letter x; the two flags set above occupy the high byte as 0x81.
    EXPECT_EQ(hex(b + 46, 2), "81 78") << "shapeHeightChar is stored byte 47";
    // Three setters give three bits: 0x80, 0x20 and 0x01.
    EXPECT_EQ(hex(b + 80, 2), "A1 00");

    DistortionRecF f {};
    f.boundsF = { 0, 0, 0x00640000, 0x00C80000 };
    f.arcReversed = 1;
    f.arcThickness = 3000;
    f.topPt1 = { 0x00010000, -0x00010000 };
    f.set_smoothCurveJoins(1);
    f.set_shapeHeightChar(7);
    DistortionRecFToDisk(&f);
    const auto* fb = reinterpret_cast<const UInt8*>(&f);
    EXPECT_EQ(hex(fb + 8, 8), "00 64 00 00 00 C8 00 00");
    EXPECT_EQ(fb[22], 1);
    EXPECT_EQ(hex(fb + 28, 2), "0B B8");
    // The second coordinate is -1.0, which checks that the sign survives the change of byte order.
    EXPECT_EQ(hex(fb + 32, 8), "00 01 00 00 FF FF 00 00");
    // The character value 7 fills the low byte of this word, while the smooth joins flag lands in
    // the other word, at 164.
    EXPECT_EQ(hex(fb + 96, 2), "00 07");
    EXPECT_EQ(hex(fb + 164, 2), "40 00");
}

TEST(PathNodes, NodeFlagsKeepTheirBits)
{
    PathNode node {};
    node.kind = kPathCurveEnd;
    node.flags = kPathNodeSmooth | kPathNodeMark;
    node.v = 0x00018000;
    lv::ConvertRecord(lv::kPathNodeLayout, &node, lv::ByteOrderTarget::ToStored);
    const auto* b = reinterpret_cast<const UInt8*>(&node);
    // The bytes are the kind 3, the flag word 0x8800 and v = 1.5 as 0x00018000.
    EXPECT_EQ(hex(b + 8, 8), "00 03 88 00 00 01 80 00");
    EXPECT_EQ(CustomPathRecordSize(0), 70u);
    // A stored node takes 12 bytes, the 20 in memory less its two 4 byte links, so three nodes
    // after the 70 byte header make 70 + 36 = 106.
    EXPECT_EQ(CustomPathRecordSize(3), 106u);
}

}
