/*
 * Pins the byte format of object records, their content records and undo records. Layout tables
 * give each field's offset, and the conversion routines use big-endian order in the stored form
 * while the program works in host order. The tests check sizes and offsets first, then single bit
 * fields, then whole records against literal bytes, and finally round trips on seeded random data.
 * The kind held in an object record decides which layout applies, so many tests set it before
 * converting. The expected host bytes assume a little-endian machine.
 */
#include "documents/records/StoredRecordConverters.h"
#include "model/AlternateStateRec.h"
#include "model/ObjectKinds.h"
#include "model/ObjectRecordLayouts.h"
#include "model/UndoRecord.h"
#include "support/RecordTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using lv::test::expect_offsets;
using lv::test::hex;
using lv::test::LayoutSize;

namespace {

// Each entry pairs a layout table with the total size it must describe. The in-memory and file
// variants of ObjectRec all come to 212 bytes, whichever kind they serve.
LV_RECORD_LAYOUT_SUITE(ModelRecordLayouts, LayoutSize { &lv::kObjectRecStyledLayout, 212 }, LayoutSize { &lv::kObjectRecPlainLayout, 212 },
    LayoutSize { &lv::kObjectRecFileStyledLayout, 212 }, LayoutSize { &lv::kObjectRecFilePlainLayout, 212 },
    LayoutSize { &lv::kZQObjAuxInfoLayout, 16 }, LayoutSize { &lv::kAlternateStateRecTop96BitsLayout, 12 },
    LayoutSize { &lv::kAlternateStateRecHeaderLayout, 22 }, LayoutSize { &lv::kTextObjectDataLayout, 1546 },
    LayoutSize { &lv::kPanelObjectDataLayout, 1216 }, LayoutSize { &lv::kUndoRecordLayout, 1174 });

// These checks run at compile time, so a change in packing or field size stops the build before
// any test runs; SUCCEED only gives the test a result.
TEST(ModelRecordLayouts, StaticSizesMatchTheStoredFormats)
{
    static_assert(sizeof(ObjectRec) == 212);
    static_assert(sizeof(TextObjectData) == 1546);
    static_assert(sizeof(PanelObjectData) == 1216);
    static_assert(sizeof(UniStr23) == 48);
    static_assert(sizeof(ZQObjAuxInfo) == 16);
    static_assert(sizeof(UndoRecord) == 1174);
    // The record grows by four bytes for each state after a 22-byte header: 22 + 4 * 4 = 38.
    static_assert(AlternateStateRecSize(0) == 22 && AlternateStateRecSize(4) == 38);
    SUCCEED();
}

TEST(ModelRecordLayouts, ObjectRecFieldsSitAtTheirStoredOffsets)
{
    // Dotted names reach into nested records, and their offsets count from the start of the outer
    // record. For example, zqExtraInfo starts at 80, so its tempSavedHandle at 92 lies 12 bytes
    // into it.
    expect_offsets(lv::kObjectRecStyledLayout,
        { { "word0", 0 }, { "word2", 2 }, { "word4", 4 }, { "rect", 6 }, { "actualRect", 14 }, { "dataHandle", 22 },
            { "word26", 26 }, { "thePicHandle", 28 }, { "magicNumber", 32 }, { "editorSize", 36 },
            { "totalImageRect", 40 }, { "PrevObjectRecH", 48 }, { "NextObjectRecH", 52 }, { "alternateStatesH", 56 },
            { "word60", 60 }, { "word62", 62 }, { "objectCache", 64 }, { "shadowCache", 68 }, { "curLastAlign", 72 },
            { "actualLastAlign", 76 }, { "zqExtraInfo", 80 }, { "zqExtraInfo.staticWackyResID", 80 },
            { "zqExtraInfo.animatedWackyResID", 82 }, { "zqExtraInfo.wackyLevelSetting", 84 },
            { "zqExtraInfo.wackyOffsetSetting", 86 }, { "zqExtraInfo.smallCapsHeightPerCent", 88 },
            { "zqExtraInfo.word10", 90 }, { "zqExtraInfo.tempSavedHandle", 92 }, { "undoHandle", 96 },
            { "customPathHandle", 100 }, { "altStateIndex", 104 }, { "URLKey", 108 },
            { "alternateStateRecTop96Bits", 112 }, { "alternateStateRecTop96Bits.targetGroupID", 114 },
            { "alternateStateRecTop96Bits.numOfAlternateStates", 116 },
            { "alternateStateRecTop96Bits.curAlternateStateIndex", 120 }, { "lastGoodDataH", 124 }, { "word128", 128 },
            { "word130", 130 }, { "zOrderIndex", 132 }, { "objectName", 136 }, { "containerPartner", 184 },
            { "tempData", 188 }, { "nsTextStorage", 192 }, { "rotateDegrees", 196 }, { "adjustedLineTightness", 200 },
            { "lineFragmentPadding", 202 }, { "numLines", 203 }, { "extraField21", 204 }, { "extraField22", 208 } });
    // Plain kinds use bytes 80 to 95 for a fixed-point rectangle, the same 16 bytes that hold
    // zqExtraInfo in styled kinds. Converting with the wrong layout would therefore swap these
    // bytes in the wrong units.
    expect_offsets(lv::kObjectRecPlainLayout, { { "displayRect_F", 80 }, { "displayRect_F.right", 92 } });
}

TEST(ModelRecordLayouts, ContentRecordFieldsSitAtTheirStoredOffsets)
{
    // The style begins at 2, which puts its word152 at 154. The shapeF block runs from 1054 to
    // 1238, and fillSeriesSwatches follows it without a gap.
    expect_offsets(lv::kTextObjectDataLayout,
        { { "styleIndex", 0 }, { "style", 2 }, { "style.word152", 154 }, { "shapeIndex", 814 }, { "shape", 816 },
            { "shape.IsCircleRec", 824 }, { "docShape", 914 }, { "teHandle", 1012 }, { "frontToBack", 1016 },
            { "creationTextFlag", 1017 }, { "letterSpacing", 1018 }, { "wordSpacing", 1022 }, { "lineSpacing", 1026 },
            { "kernTable", 1030 }, { "reserved1034", 1034 }, { "textFlags", 1036 }, { "fillSeriesCache", 1038 },
            { "shapeF", 1054 }, { "fillSeriesSwatches", 1238 }, { "fillSeriesImages", 1358 }, { "reserved1418", 1418 } });
    expect_offsets(lv::kPanelObjectDataLayout,
        { { "styleIndex", 0 }, { "style", 2 }, { "shapeIndex", 814 }, { "shape", 816 }, { "docShape", 914 },
            { "panelShapeKind", 1012 }, { "panelFlags", 1014 }, { "panelFixedRect", 1016 }, { "shapeF", 1032 } });
    // An entire object record is embedded at 100, so its rect is found at 100 + 6 = 106 and
    // undoStyle starts at 100 + 212 = 312. A change to the size of ObjectRec would move everything
    // after it.
    expect_offsets(lv::kUndoRecordLayout,
        { { "undoIsValid", 0 }, { "undoShape", 2 }, { "undoObjectRec", 100 }, { "undoObjectRec.rect", 106 },
            { "undoStyle", 312 }, { "undoStyle.extraStyleInfo", 472 }, { "dataHandle", 1124 }, { "operation", 1128 },
            { "offset", 1130 }, { "startRect", 1134 }, { "endRect", 1142 }, { "centerPt", 1150 },
            { "degreesRotation", 1154 }, { "viewPercent", 1158 }, { "horAlignCode", 1160 }, { "vertAlignCode", 1164 },
            { "doAllObjects", 1168 }, { "nextUndoRecord", 1170 } });
    // Several four-byte fields sit at addresses that are not multiples of four, such as
    // savedStateIndex at 14. The last one ends at byte 22, where the header stops.
    expect_offsets(lv::kAlternateStateRecHeaderLayout,
        { { "word0", 0 }, { "targetGroupID", 2 }, { "loopingSliderVal", 3 }, { "numOfAlternateStates", 4 },
            { "curAlternateStateIndex", 8 }, { "reserved12", 12 }, { "savedTargetGroupID", 13 },
            { "savedStateIndex", 14 }, { "exportStateIndex", 18 } });
}

// A bit field set through its accessor lands in the stored bytes at its stored position.
struct BitCase {
    const char* name;
    // Receives a zeroed record and sets the field under test, plus the kind when the field's
    // layout depends on it.
    std::function<void(ObjectRec&)> set;
    // Byte position in the record where the comparison starts.
    UInt32 offset;
    // Expected bytes in stored order; their number also sets how many bytes are compared.
    std::vector<UInt8> stored;
};

TEST(ObjectRecBits, LandAtTheirStoredPositions)
{
    // Each pair of bytes reads as one big-endian 16-bit unit. A durationSliderVal of 127 is
    // shifted left by 7 to 0x3F80 and stored as 3F 80, while an imageSeriesType of 3 is shifted by
    // 12 to 0x3000. Values near a field's upper limit show its width as well as its position. The
    // numTweenFrames case sets a text kind first because bytes 80 to 95 depend on the kind.
    const BitCase cases[] = {
        { "needsPictMade", [](ObjectRec& r) { r.set_needsPictMade(1); }, 0, { 0x80, 0x00 } },
        { "paintTypeForPict", [](ObjectRec& r) { r.set_paintTypeForPict(5); }, 0, { 0x50, 0x00 } },
        { "tempFlag", [](ObjectRec& r) { r.set_tempFlag(1); }, 0, { 0x01, 0x00 } },
        { "type", [](ObjectRec& r) { r.set_type(kImageObjectA); }, 0, { 0x00, 0x14 } },
        { "isTempFlattenedObject", [](ObjectRec& r) { r.set_isTempFlattenedObject(1); }, 2, { 0x80, 0x00 } },
        { "imageSeriesType", [](ObjectRec& r) { r.set_imageSeriesType(3); }, 2, { 0x30, 0x00 } },
        { "old_URLKey", [](ObjectRec& r) { r.set_old_URLKey(31); }, 2, { 0x0F, 0x80 } },
        { "old_altStateIndex", [](ObjectRec& r) { r.set_old_altStateIndex(127); }, 2, { 0x00, 0x7F } },
        { "urlIsAttached", [](ObjectRec& r) { r.set_urlIsAttached(1); }, 4, { 0x80, 0x00 } },
        { "durationSliderVal", [](ObjectRec& r) { r.set_durationSliderVal(127); }, 4, { 0x3F, 0x80 } },
        { "buttonIndex", [](ObjectRec& r) { r.set_buttonIndex(5); }, 4, { 0x00, 0x05 } },
        { "active", [](ObjectRec& r) { r.set_active(1); }, 26, { 0x80, 0x00 } },
        { "deleted", [](ObjectRec& r) { r.set_deleted(1); }, 26, { 0x08, 0x00 } },
        { "paintType", [](ObjectRec& r) { r.set_paintType(3); }, 26, { 0x03, 0x00 } },
        { "groupingLevel", [](ObjectRec& r) { r.set_groupingLevel(3); }, 26, { 0x00, 0x03 } },
        { "overSampleRate", [](ObjectRec& r) { r.set_overSampleRate(4); }, 60, { 0x04, 0x00 } },
        { "lastEffectMode", [](ObjectRec& r) { r.set_lastEffectMode(1); }, 60, { 0x00, 0x01 } },
        { "isReferenceFrame", [](ObjectRec& r) { r.set_isReferenceFrame(1); }, 62, { 0x10, 0x00 } },
        { "loopingSliderVal", [](ObjectRec& r) { r.set_loopingSliderVal(100); }, 62, { 0x00, 0x64 } },
        { "opacity", [](ObjectRec& r) { r.set_opacity(100); }, 128, { 0x64, 0x00 } },
        { "canBeRenderedWithPureType", [](ObjectRec& r) { r.set_canBeRenderedWithPureType(1); }, 128, { 0x00, 0x80 } },
        { "meshContourSource", [](ObjectRec& r) { r.set_meshContourSource(1); }, 128, { 0x00, 0x01 } },
        { "hyphenationRadioSetting", [](ObjectRec& r) { r.set_hyphenationRadioSetting(2); }, 130, { 0x10, 0x00 } },
        { "topMarginInContainer", [](ObjectRec& r) { r.set_topMarginInContainer(5); }, 130, { 0x00, 0x05 } },
        { "numTweenFrames", [](ObjectRec& r) { r.set_type(kTextObject); r.zqExtraInfo.set_numTweenFrames(9); }, 90, { 0x09, 0x00 } },
    };
    for (const BitCase& c : cases) {
        // A fresh zeroed record for each case keeps bits from an earlier setter out of the
        // compared unit.
        ObjectRec rec {};
        c.set(rec);
        ObjectRecToDisk(&rec);
        const auto* bytes = reinterpret_cast<const UInt8*>(&rec);
        EXPECT_EQ(hex(bytes + c.offset, c.stored.size()), hex(c.stored.data(), c.stored.size())) << c.name;
    }
}

// A new text object as the object model makes it, with a name.
ObjectRec default_text_object()
{
    // Every field not set below stays zero, which the stored byte test relies on when it fills its
    // expected record with zeros.
    ObjectRec rec {};
    rec.set_type(kTextObject);
    rec.rect = { 10, 20, 110, 220 };
    rec.magicNumber = kObjectMagicNumber;
    rec.editorSize = { 200, 720 };
    rec.set_overSampleRate(4);
    rec.set_styleModeActive(1);
    rec.set_lastEffectMode(1);
    rec.zqExtraInfo.wackyLevelSetting = 100;
    rec.set_opacity(100);
    rec.lineFragmentPadding = 5;
    rec.objectName.length = 2;
    rec.objectName.unicode[0] = 'A';
    rec.objectName.unicode[1] = 0x00E9;
    return rec;
}

TEST(ObjectRecGolden, DefaultTextObjectStoresTheseBytes)
{
    ObjectRec rec = default_text_object();
    ObjectRecToDisk(&rec);
    // Starting from zeros means each byte not listed below must also be stored as zero, so a stray
    // write anywhere in the 212 bytes fails the test.
    std::vector<UInt8> expected(212, 0);
    auto put = [&](UInt32 at, std::initializer_list<UInt8> bytes) {
        std::copy(bytes.begin(), bytes.end(), expected.begin() + at);
    };
    put(0, { 0x00, 0x08 });
    // The rectangle is stored as four 16-bit values: 10, 20, 110 and 220 become 0A, 14, 6E and DC
    // in their low bytes.
    put(6, { 0x00, 0x0A, 0x00, 0x14, 0x00, 0x6E, 0x00, 0xDC });
    put(32, { 'Q', 'X', '0', '1' });
    put(36, { 0x00, 0xC8, 0x02, 0xD0 });
    // Three fields share this unit: the sample rate of 4 fills the high byte, while
    // styleModeActive gives 0x80 and lastEffectMode 0x01 in the low byte.
    put(60, { 0x04, 0x81 });
    put(84, { 0x00, 0x64 });
    put(128, { 0x64, 0x00 });
    put(136, { 0x00, 0x02, 0x00, 'A', 0x00, 0xE9 });
    put(202, { 0x05 });
    std::vector<UInt8> actual(reinterpret_cast<UInt8*>(&rec), reinterpret_cast<UInt8*>(&rec) + 212);
    // The helper returns -1 when the two byte vectors are equal, otherwise a position; the full
    // dump is printed only on failure.
    EXPECT_EQ(lv::test::first_difference(actual, expected), -1) << hex(actual.data(), 212);
    // Converting back in place must restore the host form exactly, so the result is compared with
    // a second record built from scratch.
    ObjectRecFromDisk(&rec);
    ObjectRec again = default_text_object();
    EXPECT_EQ(std::memcmp(&rec, &again, 212), 0);
}

TEST(ObjectRecConversion, NameConvertsOnlyItsLengthAndLeavesHandlesAlone)
{
    ObjectRec rec {};
    rec.set_type(kPanelObject);
    const char16_t name[] = u"Hello";
    rec.objectName.length = 5;
    // Units past the five in use get a marker value, so a conversion that runs over the whole
    // capacity would be noticed.
    for (int i = 0; i < kUniStr23Capacity; ++i)
        rec.objectName.unicode[i] = i < 5 ? UInt16(name[i]) : UInt16(0x1234);
    rec.dataHandle = Handle::from_ref(0x01020304);
    rec.PrevObjectRecH = ObjectRecHandle(Handle::from_ref(0x0A0B0C0D));
    rec.NextObjectRecH = ObjectRecHandle(Handle::from_ref(0x11121314));
    ObjectRecToDisk(&rec);
    const auto* b = reinterpret_cast<const UInt8*>(&rec);
    EXPECT_EQ(hex(b + 136, 12), "00 05 00 48 00 65 00 6C 00 6C 00 6F");
    // Offset 148 is 136 plus the two length bytes and five two-byte units. The marker 0x1234 still
    // reads 34 12 there, its little-endian host order.
    EXPECT_EQ(hex(b + 148, 2), "34 12") << "units beyond the length stay as they are";
    // In-place conversion keeps the references usable in memory, unlike ObjectRecCopyToDisk, which
    // clears or replaces them.
    EXPECT_EQ(rec.dataHandle.ref(), 0x01020304u);
    EXPECT_EQ(rec.PrevObjectRecH.ref(), 0x0A0B0C0Du);
    EXPECT_EQ(rec.NextObjectRecH.ref(), 0x11121314u);
}

TEST(ObjectRecConversion, CopiesLeavingTheProgramCarryNoMemoryReferences)
{
    ObjectRec rec = default_text_object();
    rec.dataHandle = Handle::from_ref(0x01020304);
    rec.alternateStatesH = TypedHandle<AlternateStateRec>(Handle::from_ref(0x0A0B0C0D));
    rec.containerPartner = ObjectRecHandle(Handle::from_ref(0x11121314));
    rec.objectCache.ref = 77;
    // This conversion is for a copy that leaves the program: the data handle and cache reference
    // become zero, while the alternate states and container partner references shrink to 1, which
    // records only that something was attached.
    ObjectRecCopyToDisk(&rec);
    const auto* b = reinterpret_cast<const UInt8*>(&rec);
    EXPECT_EQ(hex(b + 22, 4), "00 00 00 00");
    // The bytes are unsigned, so a sum of 1 means exactly one of them is 1 and the rest are 0,
    // without fixing which one.
    EXPECT_EQ(b[56] + b[57] + b[58] + b[59], 1);
    EXPECT_EQ(hex(b + 64, 4), "00 00 00 00");
    EXPECT_EQ(hex(b + 184, 4), "00 00 00 01");
    EXPECT_EQ(hex(b + 32, 4), "51 58 30 31");
}

TEST(ObjectRecConversion, EveryKindRoundTrips)
{
    // The range runs past the 22 kinds IsValidObjectKind accepts, so records with an unknown kind
    // must also survive the round trip. The seed depends on the kind, which makes a failure
    // repeatable.
    for (unsigned kind = 0; kind < 32; ++kind) {
        std::vector<UInt8> original = lv::test::random_bytes(212, 100 + kind);
        original[0] = UInt8(kind); // the low byte of the first unit, in host order
        std::vector<UInt8> data = original;
        ObjectRecToDisk(reinterpret_cast<ObjectRec*>(data.data()));
        EXPECT_EQ(data[1], kind) << "the kind is the second stored byte";
        lv::test::expect_stored_image(lv::ObjectRecLayoutForKind(kind), original.data(), data.data());
        // The call is given only the record, so the kind that selects the layout has to be taken
        // from the stored bytes themselves.
        ObjectRecFromDisk(reinterpret_cast<ObjectRec*>(data.data()));
        EXPECT_EQ(lv::test::first_difference(original, data), -1) << "kind " << kind;
    }
}

TEST(ObjectRecConversion, PlainKindsKeepTheirFixedRectangle)
{
    ObjectRec rec {};
    rec.set_type(kPictureObject);
    rec.displayRect_F = { 0x00010000, 0x00020000, 0x00640000, 0x00C80000 };
    ObjectRecToDisk(&rec);
    const auto* b = reinterpret_cast<const UInt8*>(&rec);
    // Each value is reversed as a whole four-byte number, giving 00 01 00 00 for the first.
    // Swapping it as two 16-bit fields, as the styled layout does here, would give 00 00 00 01.
    EXPECT_EQ(hex(b + 80, 16), "00 01 00 00 00 02 00 00 00 64 00 00 00 C8 00 00");
}

TEST(ContentRecordConversion, EveryStyledKindRoundTrips)
{
    for (unsigned kind : { 7u, 8u, 9u, 10u }) {
        // Text and panel content differ in size, so the buffer must match the kind before the
        // converter is given its raw pointer.
        UInt32 size = IsTextKind(kind) ? kTextObjectDataSize : kPanelObjectDataSize;
        std::vector<UInt8> original = lv::test::random_bytes(size, kind);
        std::vector<UInt8> data = original;
        ContentRecordToDisk(data.data(), kind);
        lv::test::expect_stored_image(IsTextKind(kind) ? lv::kTextObjectDataLayout : lv::kPanelObjectDataLayout,
            original.data(), data.data());
        ContentRecordFromDisk(data.data(), kind);
        EXPECT_EQ(lv::test::first_difference(original, data), -1) << "kind " << kind;
    }
    std::vector<UInt8> untouched = lv::test::random_bytes(64, 5);
    std::vector<UInt8> copy = untouched;
    // The 64-byte buffer is much smaller than either content record, and the picture kind must
    // leave all of it unchanged.
    ContentRecordToDisk(copy.data(), kPictureObject);
    EXPECT_EQ(copy, untouched) << "kinds without content convert nothing";
}

TEST(ContentRecordConversion, StyleFlagsWordAtContentOffset154HoldsNumOfSidesInItsLowByte)
{
    TextObjectData text {};
    text.style.set_useFillSeriesSpec(1);
    text.style.set_numOfSides(6);
    text.style.numOfSpikes = 5;
    text.style.spikePerCent = 40;
    TextObjectDataToDisk(&text);
    const auto* b = reinterpret_cast<const UInt8*>(&text);
    // The flag supplies 02 in the high byte and the six sides supply 06 in the low byte. The spike
    // count 5 and percentage 40, which is 0x28, follow as single bytes.
    EXPECT_EQ(hex(b + 154, 4), "02 06 05 28");
}

TEST(ContentRecordConversion, FillSeriesCacheBytesStayWhereTheyAre)
{
    TextObjectData text {};
    // The second term is 0x1000, so the flags come to 0x9000 and are stored as 90 00.
    text.textFlags = 0x8000 | (0x4000 >> 2);
    text.setFillSeriesCount(3);
    text.fillSeriesEntry(0) = 7;
    text.fillSeriesEntry(14) = 99;
    TextObjectDataToDisk(&text);
    const auto* b = reinterpret_cast<const UInt8*>(&text);
    // The count 3 sits in the upper half of byte 1038, giving 30, and entry 0 follows at 1039.
    // Entry 14 is then at 1039 + 14 = 1053, the last byte before shapeF. Swapping these bytes in
    // pairs would mix up count and entries.
    EXPECT_EQ(hex(b + 1036, 4), "90 00 30 07");
    EXPECT_EQ(b[1053], 99);
}

TEST(ObjectKinds, PredicatesFollowTheKindClasses)
{
    EXPECT_FALSE(IsStyledObject(nullptr));
    EXPECT_FALSE(IsValidObjectKind(nullptr));
    // The loop goes past 21 so that the upper limit of the valid kinds is tested from both sides.
    for (unsigned kind = 0; kind < 30; ++kind) {
        ObjectRecHandle h(NewHandleClear(sizeof(ObjectRec)));
        ASSERT_TRUE(h);
        (*h)->set_type(kind);
        EXPECT_EQ(bool(IsStyledObject(h)), kind >= 7 && kind <= 10) << kind;
        EXPECT_EQ(bool(IsTextObject(h)), kind == 7 || kind == 8) << kind;
        EXPECT_EQ(bool(IsPanelObject(h)), kind == 9 || kind == 10) << kind;
        EXPECT_EQ(bool(ObjectIsPanel(h)), kind == 9 || kind == 10) << kind;
        EXPECT_EQ(bool(IsDrawableObject(h)), (kind >= 7 && kind <= 11) || kind == 20) << kind;
        EXPECT_EQ(bool(IsImageObject(h)), kind == 20 || kind == 21) << kind;
        EXPECT_EQ(bool(IsStyledOrImageObject(h)), (kind >= 7 && kind <= 10) || kind == 20 || kind == 21) << kind;
        EXPECT_EQ(bool(IsValidObjectKind(h)), kind < 22) << kind;
        DisposeHandle(h);
    }
    // An empty handle is not null but has no block behind it, so the predicates must reject it
    // before reading a kind.
    Handle empty = NewEmptyHandle();
    EXPECT_FALSE(IsValidObjectKind(ObjectRecHandle(empty)));
    EXPECT_FALSE(IsStyledObject(ObjectRecHandle(empty)));
    DisposeHandle(empty);
}

}
