/*
 * Checks the stored form of style and colour list records and the code that mends damaged ones.
 * Layout tables are compared with fixed sizes and offsets, then records built in memory are
 * converted in place and their bytes compared with written-out values, high byte first. The repair
 * tests start from the same default style, which also serves as the library style that replaces a
 * record with unusable fill types. The remaining tests cover the bounds of library entries, the
 * limits of single fields and the change from shadow offsets to angle and distance.
 */
#include "documents/records/StoredRecordConverters.h"
#include "model/ObjectKinds.h"
#include "styles/ColorListRecord.h"
#include "styles/ColorListRecordLayout.h"
#include "styles/StyleRecordLayout.h"
#include "styles/StyleRecordRepair.h"
#include "support/DetachedObjects.h"
#include "support/RecordTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using lv::test::expect_offsets;
using lv::test::hex;
using lv::test::LayoutSize;

namespace {

// Each layout is paired with its size in bytes. The sizes fit together: the extra style info is
// four lighting records of 58 bytes plus a word and a 6-byte colour, 232 + 2 + 6 = 240.
LV_RECORD_LAYOUT_SUITE(StyleRecordLayouts, LayoutSize { &lv::kStyleRecordLayout, 812 }, LayoutSize { &lv::kStarTweenDataLayout, 6 },
    LayoutSize { &lv::kAuxStyleInfoLayout, 4 }, LayoutSize { &lv::kLightingRecBezierLayout, 58 },
    LayoutSize { &lv::kLightingRecTextureLayout, 58 }, LayoutSize { &lv::kLightingRecGlossLayout, 58 },
    LayoutSize { &lv::kExtraStyleInfoLayout, 240 }, LayoutSize { &lv::kOpacityInfoLayout, 4 },
    LayoutSize { &lv::kShaderFillInfoLayout, 16 }, LayoutSize { &lv::kTileInfoLayout, 28 },
    LayoutSize { &lv::kZQXColorSpecLayout, 8 }, LayoutSize { &lv::kDesignerExtraDataLayout, 4 },
    LayoutSize { &lv::kColorListRecordLayout, 44 });

TEST(StyleRecordLayouts, FieldsSitAtTheirStoredOffsets)
{
    // Dotted names reach into nested records, and their offsets are the parent's plus their own:
    // extraStyleInfo at 160 plus 232 puts its word232 at 392. Arrays can be checked the same way:
    // six tile records of 28 bytes from 516 end at 684, and twelve colour specs of 8 bytes from
    // 696 end at 792. The last field, at 808, is 4 bytes long and closes the record at 812.
    expect_offsets(lv::kStyleRecordLayout,
        { { "styleVersion", 0 }, { "styleName", 2 }, { "textThumbnailResID", 34 }, { "panelThumbnailResID", 36 },
            { "textThumbnailSizeField", 38 }, { "panelThumbnailSizeField", 40 }, { "starTweenData", 42 },
            { "starTweenData.spikeWackyPercent", 44 }, { "starTweenData.innerPointiness", 45 },
            { "starTweenData.word4", 46 }, { "word48", 48 }, { "word50", 50 }, { "mainFill", 52 },
            { "mainOutline", 54 }, { "mainPinStripe", 56 }, { "ShadowFill", 58 }, { "ShadowOutline", 60 },
            { "ShadowPinStripe", 62 }, { "nowUnusedShadowHorOffset", 64 }, { "nowUnusedShadowVertOffset", 66 },
            { "mainFillThickness", 68 }, { "ShadowPinStripeThickness", 78 }, { "mainFillForeColorInfo", 80 },
            { "mainFillForeColor", 82 }, { "mainFillBackColorInfo", 84 }, { "mainOutlineForeColorInfo", 88 },
            { "ShadowFillForeColorInfo", 104 }, { "ShadowPinStripeBackColor", 126 }, { "auxInfo", 128 },
            { "auxInfo.word2", 130 }, { "castShadowAzimuth", 132 }, { "mainFillDirection", 136 },
            { "ShadowFillDirection", 140 }, { "lineJoinType", 144 }, { "miterLimit", 146 }, { "ShadowScale", 148 },
            { "ShadowDensity", 150 }, { "word152", 152 }, { "numOfSpikes", 154 }, { "spikePerCent", 155 },
            { "castShadowElevation", 156 }, { "extraStyleInfo", 160 }, { "extraStyleInfo.bevelRecord", 218 },
            { "extraStyleInfo.textureRecord", 276 }, { "extraStyleInfo.textureRecord.bumpTexture.imageID", 316 },
            { "extraStyleInfo.glossRecord", 334 }, { "extraStyleInfo.glossRecord.glossInfo.gleamWidth", 372 },
            { "extraStyleInfo.glossRecord.word52", 386 }, { "extraStyleInfo.word232", 392 },
            { "extraStyleInfo.styleBackColor", 394 }, { "mainOutlineFuzziness", 400 },
            { "ShadowPinStripeFuzziness", 406 }, { "mainFillTextureType", 408 }, { "shadowPinStripeTextureType", 418 },
            { "mainFillImage", 420 }, { "shadowPinStripeImage", 440 }, { "mainFillOpacityInfo", 444 },
            { "shadowPinStripeOpacityInfo", 464 }, { "shadowOffsetAngle", 468 }, { "shadowOffsetDistance", 472 },
            { "shaderFillInfo", 476 }, { "shaderFillInfo.fillShaderScale", 488 }, { "mainFillFuzziness", 492 },
            { "ShadowFillFuzziness", 494 }, { "mainFillNoiseInfo", 496 }, { "shadowPinStripeNoiseInfo", 506 },
            { "fillSeriesType", 508 }, { "word510", 510 }, { "word512", 512 }, { "sampleFontID", 514 },
            { "mainFillTileInfo", 516 }, { "mainFillTileInfo.horBias", 532 }, { "mainFillTileInfo.word24", 540 },
            { "mainOutlineTileInfo", 544 }, { "shadowPinStripeTileInfo", 656 }, { "savedMainFillOpacityInfo", 684 },
            { "savedShadowFillOpacityInfo", 688 }, { "savedMainFill", 692 }, { "savedShadowFill", 694 },
            { "mainFillForeColorSpec", 696 }, { "mainFillForeColorSpec[11]", 784 }, { "imageSrcReferenceRect", 792 },
            { "cropSrcReferenceRect", 800 }, { "designerExtraData", 808 }, { "designerExtraData.word2", 810 } });
    expect_offsets(lv::kColorListRecordLayout,
        { { "word0", 0 }, { "word2", 2 }, { "components", 4 }, { "colorName", 12 }, { "paletteIndex", 40 },
            { "colorID", 41 }, { "word42", 42 } });
}

// The library's default style: one pattern fill with a black outline, shadow off.
StyleRecord default_style()
{
    // Everything starts at zero, so a field not set below is expected as zero bytes in the golden
    // test. Changing a value here means changing the bytes listed there.
    StyleRecord s {};
    s.styleVersion = kCurrentStyleVersion;
    const char name[] = "Default";
    // The name is a Pascal string: a length byte of 7, then seven characters without the
    // terminating zero.
    s.styleName[0] = 7;
    std::memcpy(s.styleName + 1, name, 7);
    s.starTweenData.innerPointiness = 50;
    s.starTweenData.set_outerPointiness(50);
    s.set_mainFillType(1);
    s.set_ShadowFillType(1);
    s.mainFill = 1;
    s.mainOutline = 1;
    s.mainOutlineThickness = 2;
    s.mainFillForeColorInfo.set_tint(100);
    s.mainFillForeColor = 1;
    s.miterLimit = 100;
    s.set_numOfSides(5);
    s.numOfSpikes = 5;
    s.spikePerCent = 40;
    s.extraStyleInfo.glossRecord.glossInfo = { 10, 3, 12, 0, 0, 0 };
    s.extraStyleInfo.styleBackColor = { 65535, 65535, 65535 };
    s.mainFillTextureType.set_fillKind(1);
    s.mainFillOpacityInfo.set_startValue(100);
    s.mainFillOpacityInfo.set_endValue(100);
    s.shadowOffsetAngle = 135.0f;
    s.shadowOffsetDistance = 5.0f;
    // All six parts need usable tile settings, including those whose part is switched off, as the
    // golden bytes list a block for each.
    for (TileInfo* t : { &s.mainFillTileInfo, &s.mainOutlineTileInfo, &s.mainPinStripeTileInfo, &s.shadowFillTileInfo,
             &s.shadowOutlineTileInfo, &s.shadowPinStripeTileInfo }) {
        t->tileScale = 100;
        t->numHorTiles = 1;
        t->numVertTiles = 1;
        t->set_shaderBlendFactor(100);
    }
    return s;
}

TEST(StyleRecordGolden, DefaultStyleStoresTheseBytes)
{
    StyleRecord s = default_style();
    // The conversion works in place, so from here until StyleRecordFromDisk the fields of s hold
    // stored byte order and must be read as bytes only.
    StyleRecordToDisk(&s);
    std::vector<UInt8> expected(812, 0);
    auto put = [&](UInt32 at, std::initializer_list<UInt8> bytes) { std::copy(bytes.begin(), bytes.end(), expected.begin() + at); };
    put(0, { 0x07, 0xDD, 7, 'D', 'e', 'f', 'a', 'u', 'l', 't' });
    put(45, { 0x32, 0x32, 0x00 });
    // Both fill types are 1 and share this word, one at bit 11 and the other at bit 6: 0x0800 +
    // 0x0040.
    put(48, { 0x08, 0x40 });
    put(52, { 0x00, 0x01, 0x00, 0x01 });
    put(70, { 0x00, 0x02 });
    put(80, { 0x00, 0x64, 0x00, 0x01 });
    put(146, { 0x00, 0x64 });
    put(152, { 0x00, 0x05, 0x05, 0x28 });
    put(370, { 0x00, 0x0A, 0x00, 0x03, 0x00, 0x0C });
    put(394, { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF });
    put(408, { 0x00, 0x01 });
    // Start and end value are packed into one word as seven-bit numbers: 100 << 9 is 0xC800 and
    // 100 << 2 is 0x0190, together 0xC990.
    put(444, { 0xC9, 0x90 });
    // The angle 135.0 and the distance 5.0 are stored as IEEE single floats, 0x43070000 and
    // 0x40A00000.
    put(468, { 0x43, 0x07, 0x00, 0x00, 0x40, 0xA0, 0x00, 0x00 });
    // Within each 28-byte tile record the scale and the two tile counts are 32-bit values from
    // offset 4, and the blend factor is the low byte of the word at 24.
    for (UInt32 tile = 516; tile < 684; tile += 28) {
        put(tile + 4, { 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01 });
        put(tile + 24, { 0x00, 0x64 });
    }
    std::vector<UInt8> actual(reinterpret_cast<UInt8*>(&s), reinterpret_cast<UInt8*>(&s) + 812);
    long diff = lv::test::first_difference(actual, expected);
    EXPECT_EQ(diff, -1) << "first difference at " << diff;
    // Converting back must restore the whole record, so no field may be swapped in one direction
    // only.
    StyleRecordFromDisk(&s);
    StyleRecord again = default_style();
    EXPECT_EQ(std::memcmp(&s, &again, 812), 0);
}

TEST(StyleRecordBits, SubRecordFieldsLandAtTheirStoredPositions)
{
    // The values are mostly the largest or nearly largest their fields are meant to take, so a
    // field that is too narrow or misplaced shows in the bytes.
    StyleRecord s {};
    s.mainOutlineForeColorInfo.set_spotColor(1);
    s.mainOutlineForeColorInfo.set_colorSpecType(2);
    s.mainOutlineForeColorInfo.set_tint(50);
    s.auxInfo.set_lightDistanceIntPart(3);
    s.auxInfo.set_threeDKind(5);
    s.extraStyleInfo.set_doGloss(1);
    s.extraStyleInfo.set_fillIsStroke(1);
    s.shaderFillInfo.set_fillShaderRowIndex(126);
    s.shaderFillInfo.set_fillShaderRotation(359);
    s.set_fillSeriesOffset(63);
    s.set_backgroundFillIndex(511);
    s.shadowFillNoiseInfo.set_noiseValue(127);
    s.mainFillTileInfo.set_tilingMethod(3);
    s.mainFillTileInfo.set_shaderHueAngle(200);
    s.designerExtraData.set_polygonRotation(300);
    StyleRecordToDisk(&s);
    const auto* b = reinterpret_cast<const UInt8*>(&s);
    // The spot flag is bit 15, the spec type 2 sits at bit 9 and the tint fills the low byte:
    // 0x8000 + 0x0400 + 0x32.
    EXPECT_EQ(hex(b + 88, 2), "84 32");
    EXPECT_EQ(hex(b + 130, 2), "30 05");
    EXPECT_EQ(hex(b + 392, 2), "10 20");
    // The row index 126 << 9 is 0xFC00 and the rotation 359 is 0x167, which add up to 0xFD67. The
    // rotation needs nine bits, so it reaches into the upper byte.
    EXPECT_EQ(hex(b + 476, 2), "FD 67");
    // Two neighbouring words: 63 << 10 gives 0xFC00, and 511 << 5 gives 0x3FE0.
    EXPECT_EQ(hex(b + 510, 4), "FC 00 3F E0");
    EXPECT_EQ(hex(b + 502, 2), "FE 00");
    // The tiling method is the upper byte of the first word, and the hue angle is 200 << 7 =
    // 0x6400 in the second.
    EXPECT_EQ(hex(b + 540, 4), "03 00 64 00");
    EXPECT_EQ(hex(b + 810, 2), "96 00");
}

TEST(StyleRecordSlots, SlotAccessorsReachTheTwelveColourSlots)
{
    StyleRecord s {};
    // Slots run through the six parts in order, foreground before background, so slot 2 is the
    // main outline's foreground, 6 the shadow fill's foreground and 11 the shadow pin stripe's
    // background. Each slot gets its own values, so a wrong step would show up in the named
    // fields.
    for (int slot = 0; slot < 12; ++slot) {
        s.slotColorInfo(slot).set_tint(unsigned(slot + 1));
        s.slotColorIndex(slot) = SInt16(100 + slot);
        s.slotColorSpec(slot).cmykColor.black = UInt16(200 + slot);
    }
    EXPECT_EQ(s.mainFillForeColorInfo.tint(), 1u);
    EXPECT_EQ(s.mainFillBackColor, 101);
    EXPECT_EQ(s.mainOutlineForeColorInfo.tint(), 3u);
    EXPECT_EQ(s.ShadowPinStripeBackColorInfo.tint(), 12u);
    EXPECT_EQ(s.ShadowPinStripeBackColor, 111);
    EXPECT_EQ(s.ShadowFillForeColorSpec.cmykColor.black, 206);
    EXPECT_EQ(s.ShadowPinStripeBackColorSpec.cmykColor.black, 211);
}

TEST(StyleRecordRepair, DamagedFillTypesTakeTheLibrarysFirstStyle)
{
    StyleRecord library = default_style();
    // Main fill types 1 to 12 and shadow fill types 1 to 8 are accepted. The cases stand on and
    // just beyond those ends, and one bad type is enough to replace the entire record.
    for (auto [mainType, shadowType, replaced] : { std::tuple { 13u, 1u, true }, std::tuple { 0u, 1u, true },
             std::tuple { 12u, 8u, false }, std::tuple { 1u, 9u, true }, std::tuple { 1u, 0u, true } }) {
        StyleRecord s {};
        s.set_mainFillType(mainType);
        s.set_ShadowFillType(shadowType);
        // This index is out of range too, but it is mended by itself only when the record is kept;
        // a replaced record takes the library's value.
        s.mainFill = 300;
        s.mainFillTextureType.set_fillKind(1);
        EXPECT_EQ(bool(RepairStyleRecord(&s, kTextObject, 822, &library)), replaced) << mainType << "/" << shadowType;
        if (replaced)
            EXPECT_EQ(std::memcmp(&s, &library, sizeof(s)), 0);
        else
            EXPECT_EQ(s.mainFill, 1) << "a pattern index above 257 becomes 1";
    }
}

TEST(StyleRecordRepair, OldImageIdsAndPointinessAreMended)
{
    StyleRecord s = default_style();
    s.shadowOutlineTextureType.set_fillKind(2);
    s.shadowOutlineImage = -11;
    // The copy must be taken before the repair, which changes its record in place. The two calls
    // then differ only in the version: 760 still shifts the image id from -11 to -12, and 761 no
    // longer does.
    StyleRecord newer = s;
    RepairStyleRecord(&s, kPanelObject, 760, nullptr);
    EXPECT_EQ(s.shadowOutlineImage, -12);
    RepairStyleRecord(&newer, kPanelObject, 761, nullptr);
    EXPECT_EQ(newer.shadowOutlineImage, -11);

    StyleRecord text = default_style();
    text.starTweenData.innerPointiness = 0;
    text.starTweenData.set_outerPointiness(0);
    // Zero pointiness is raised to 1 for the circle panel, while the same values in a text object
    // stay at 0.
    StyleRecord panel = text;
    RepairStyleRecord(&text, kTextObject, 822, nullptr);
    RepairStyleRecord(&panel, kCirclePanelObject, 822, nullptr);
    EXPECT_EQ(text.starTweenData.innerPointiness, 0);
    EXPECT_EQ(panel.starTweenData.innerPointiness, 1);
    EXPECT_EQ(panel.starTweenData.outerPointiness(), 1u);
}

TEST(StyleRecordRepair, ObjectRepairReachesTheContentStyle)
{
    StyleRecord library = default_style();
    lv::test::DetachedObjects records;
    ObjectRecHandle obj = records.make(kPanelObject);
    Handle content = records.content(obj, sizeof(PanelObjectData));
    RepairObjectStyleRecord(obj, 822, &library);
    // The content is looked up again after the repair and not used past the resize below, since
    // SetHandleSize may move the block.
    auto* panel = reinterpret_cast<PanelObjectData*>(*content);
    EXPECT_EQ(std::memcmp(&panel->style, &library, sizeof(StyleRecord)), 0);
    SetHandleSize(content, 100);
    RepairObjectStyleRecord(obj, 822, &library); // too short a content record: left alone
}

TEST(StyleLibrary, EntriesAreBoundedByCountAndBlock)
{
    // The block has room for exactly two entries after the 1686 bytes in front of them. Entry 2
    // would end at 1686 + 3 * 812 = 4122, beyond the block's 3310 bytes, so the stored count alone
    // must not decide.
    Handle lib = NewHandleClear(1686 + 2 * 812);
    SInt16 count = 3; // claims more entries than the block holds
    std::memcpy(*lib + 2, &count, 2);
    EXPECT_NE(StyleLibraryEntry(lib, 0), nullptr);
    EXPECT_NE(StyleLibraryEntry(lib, 1), nullptr);
    EXPECT_EQ(StyleLibraryEntry(lib, 2), nullptr);
    EXPECT_EQ(StyleLibraryEntry(lib, -1), nullptr);
    DisposeHandle(lib);
}

TEST(StyleRecordRanges, ClampsAndValidations)
{
    // A line join outside 0 to 2 becomes 0, whereas a miter limit is moved to the nearer end of
    // 100 to 2865.
    for (auto [in, out] : { std::pair<SInt16, SInt16> { 0, 0 }, { 2, 2 }, { 3, 0 }, { -1, 0 } }) {
        SInt16 v = in;
        ClampLineJoinType(&v);
        EXPECT_EQ(v, out);
    }
    for (auto [in, out] : { std::pair<SInt16, SInt16> { 99, 100 }, { 100, 100 }, { 2865, 2865 }, { 2866, 2865 } }) {
        SInt16 v = in;
        ClampMiterLimit(&v);
        EXPECT_EQ(v, out);
    }
    ExtraStyleInfo extra {};
    // Bad gloss values go to defaults, not to the nearest limit: a width of 41 becomes 10. The
    // defaults 10, 3 and 12 are the ones default_style uses.
    extra.glossRecord.glossInfo = { 41, 12, 4, 0, 0, 0 };
    ValidateGlossInfo(&extra);
    EXPECT_EQ(extra.glossRecord.glossInfo.glossWidth, 10);
    EXPECT_EQ(extra.glossRecord.glossInfo.gleamWidth, 3);
    EXPECT_EQ(extra.glossRecord.glossInfo.glossSoftness, 12);

    TileInfo tile {};
    tile.set_tilingMethod(4);
    // The three tile fields are mended differently: a blend factor of 101 is cut to 100, but a
    // tiling method of 4 and a hue angle of 201 go back to 0.
    tile.set_shaderBlendFactor(101);
    tile.set_shaderHueAngle(201);
    ValidateTileInfo(&tile);
    EXPECT_EQ(tile.tilingMethod(), 0u);
    EXPECT_EQ(tile.shaderBlendFactor(), 100u);
    EXPECT_EQ(tile.shaderHueAngle(), 0u);
}

TEST(StyleRecordRanges, ShaderRecordIsResetWhenItsFillHeightOrScaleIsZero)
{
    ShaderFillInfo shader {};
    shader.set_fillShaderRowIndex(20);
    // A zero height marks the fill shader as unset, so the row index is cleared as well, although
    // 20 is not mended on its own account here, and height and scale take 90 and 130.
    shader.set_fillShaderHeight(0);
    shader.set_fillShader_OnOff(1);
    shader.fillShaderScale = 50;
    ValidateShaderFillInfo(&shader);
    EXPECT_EQ(shader.fillShaderRowIndex(), 0u);
    EXPECT_EQ(shader.fillShaderHeight(), 90u);
    EXPECT_EQ(shader.fillShaderScale, 130);
    EXPECT_EQ(shader.fillShader_OnOff(), 1u) << "the on/off bits are kept";

    ShaderFillInfo kept {};
    // Height 300 and scale 200 are the largest accepted values. With the fill part usable, each
    // remaining field is judged alone: 301 and 201 go to the defaults 90 and 130, and a rotation
    // of 360 becomes 0.
    kept.set_fillShaderHeight(300);
    kept.fillShaderScale = 200;
    kept.set_fillShaderRotation(360);
    kept.set_inlineShaderColumnIndex(5);
    kept.set_outlineShaderHeight(301);
    kept.inlineShaderScale = 201;
    ValidateShaderFillInfo(&kept);
    EXPECT_EQ(kept.fillShaderHeight(), 300u);
    EXPECT_EQ(kept.fillShaderScale, 200);
    EXPECT_EQ(kept.fillShaderRotation(), 0u);
    EXPECT_EQ(kept.inlineShaderColumnIndex(), 0u);
    EXPECT_EQ(kept.outlineShaderHeight(), 90u);
    EXPECT_EQ(kept.inlineShaderScale, 130);
}

TEST(StyleRecordRanges, ShadowOffsetBecomesAngleAndDistance)
{
    struct Case {
        SInt16 h, v;
        float angle, distance;
    };
    // Angles run clockwise from up and positive v points down, so equal offsets of 10 give 135
    // degrees and a distance of the square root of 200. The offsets -3 and 4 give 180 + 36.87
    // degrees, and straight up must be 0, not 360.
    for (Case c : { Case { 10, 10, 135.0f, 14.1421356f }, Case { 0, 5, 180.0f, 5.0f }, Case { 0, -5, 0.0f, 5.0f },
             Case { -3, 4, 216.8699f, 5.0f }, Case { 3, -4, 36.8699f, 5.0f } }) {
        Float32 angle, distance;
        ShadowOffsetToPolar(c.h, c.v, &angle, &distance);
        EXPECT_NEAR(angle, c.angle, 1e-3) << c.h << "," << c.v;
        EXPECT_NEAR(distance, c.distance, 1e-4);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }
}

TEST(ColorListRecordBits, SingleBytesAndBitWordsLandAtTheirStoredPositions)
{
    ColorListRecord rec {};
    rec.set_inUse(1);
    rec.set_linkIndex(0x123);
    rec.set_screenAngle(450);
    rec.set_colorModel(kColorModelCMYK);
    rec.paletteIndex = 7;
    rec.colorID = 9;
    rec.set_screenFrequency(530);
    lv::ConvertRecord(lv::kColorListRecordLayout, &rec, lv::ByteOrderTarget::ToStored);
    const auto* b = reinterpret_cast<const UInt8*>(&rec);
    // The in-use flag is bit 15 above the link index 0x123. The angle 450 is 0x1C2, shifted up by
    // four bits over the colour model, 2.
    EXPECT_EQ(hex(b, 4), "81 23 1C 22");
    // The palette index and colour id are single bytes and keep their places, while the frequency
    // 530 is a word, stored as 02 12.
    EXPECT_EQ(hex(b + 40, 4), "07 09 02 12");
}

}
