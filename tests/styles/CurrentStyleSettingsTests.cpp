// Making a style record current, storing it back, and resolving its colour slots.
#include "styles/WorkshopSelection.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "styles/ColorSlots.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/DocumentColorList.h"
#include "styles/ColorPalettes.h"
#include "styles/StyleSettingsRules.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

class StyleSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        ResetCurrentStyleSettings();
        std::memset(&record, 0, sizeof record);
        record.styleVersion = 2013;
        record.miterLimit = 400;
        gColorDrawingEnabled = true;
        gScreenDepth = 32;
        gPrintingInProgress = 0;
    }
    void TearDown() override
    {
        if (gColorList)
            DisposeHandle(gColorList);
        gColorList = nullptr;
    }
    StyleRecord record;
};

}

TEST_F(StyleSettingsTest, OldShadowOffsetsBecomeAngleAndDistanceAndAreStoredThatWay)
{
    record.styleVersion = 2003;
    record.nowUnusedShadowHorOffset = 10;
    record.nowUnusedShadowVertOffset = 10;
    MakeStyleRecordCurrent(&record);
    EXPECT_NEAR(gCurrentStyleSettings.shadowOffsetAngle, 135.0, 1e-4);
    EXPECT_NEAR(gCurrentStyleSettings.shadowOffsetDistance, 14.1421, 1e-3);
    StoreCurrentStyleInRecord(&record);
    EXPECT_EQ(record.styleVersion, 2013);
    EXPECT_NEAR(record.shadowOffsetAngle, 135.0, 1e-4);
}

TEST_F(StyleSettingsTest, PolarToOffsets)
{
    struct Case {
        float angle;
        SInt16 h, v;
    };
    for (Case c : { Case { 0, 0, -10 }, Case { 90, 10, 0 }, Case { 180, 0, 10 } }) {
        gCurrentStyleSettings.shadowOffsetAngle = c.angle;
        gCurrentStyleSettings.shadowOffsetDistance = 10;
        ConvertShadowPolarToOffset();
        EXPECT_EQ(gCurrentStyleSettings.shadowHorOffset, c.h) << c.angle;
        EXPECT_EQ(gCurrentStyleSettings.shadowVertOffset, c.v) << c.angle;
    }
}

// A stored angle of any size, as a damaged or hostile file holds it, opens at once (a
// loop adding one turn at a time never ended for -1e20) and gives the offsets of the
// same angle within one turn.
TEST_F(StyleSettingsTest, StoredShadowAnglesOfAnySizeOpenAtOnce)
{
    struct Case {
        float angle;
        SInt16 h, v;
    };
    // Whole numbers of turns that a float holds exactly, near 4e20 and 1e13.
    const float manyTurns = std::ldexp(360.0f, 60), fewerTurns = std::ldexp(360.0f, 35);
    for (Case c : { Case { -manyTurns, 0, -10 }, Case { manyTurns, 0, -10 }, Case { -fewerTurns, 0, -10 },
                    Case { 360.0f * 1000 + 90, 10, 0 }, Case { -270, 10, 0 },
                    Case { std::numeric_limits<float>::infinity(), 0, -10 } }) {
        record.styleVersion = 2013;
        record.shadowOffsetAngle = c.angle;
        record.shadowOffsetDistance = 10;
        MakeStyleRecordCurrent(&record);
        EXPECT_EQ(gCurrentStyleSettings.shadowHorOffset, c.h) << c.angle;
        EXPECT_EQ(gCurrentStyleSettings.shadowVertOffset, c.v) << c.angle;
    }
}

TEST_F(StyleSettingsTest, SpikeCountRules)
{
    struct Case {
        UInt8 in;
        UInt8 out;
    };
    for (Case c : { Case { 101, 100 }, Case { 7, 8 }, Case { 99, 100 }, Case { 2, 4 } }) {
        gCurrentStyleSettings.numOfSpikes = c.in;
        gCurrentStyleSettings.spikeWackyPercent = 5;
        StoreCurrentStyleInRecord(&record);
        EXPECT_EQ(record.numOfSpikes, c.out) << int(c.in);
    }
}

TEST_F(StyleSettingsTest, RepairsOfBadValuesReachTheRecordButNormalisationsDoNot)
{
    record.set_mainInOut(3);
    record.ShadowPinStripe = 0;
    record.set_ShadowFillType(6);
    record.auxInfo.set_threeDKind(5);
    record.extraStyleInfo.set_fillIsStroke(1);
    record.mainFill = 0;
    record.extraStyleInfo.glossRecord.glossInfo.gleamWidth = 12;
    record.mainFillTileInfo.numHorTiles = 61;
    StyleRecord before = record;
    MakeStyleRecordCurrent(&record);
    EXPECT_EQ(gCurrentStyleSettings.mainInOut, 2);
    EXPECT_EQ(record.mainInOut(), 2u);
    EXPECT_EQ(gCurrentStyleSettings.shadowInOut, 2);
    EXPECT_EQ(record.shadowInOut(), before.shadowInOut()) << "derived, not rewritten";
    EXPECT_EQ(gCurrentStyleSettings.fillIsStroke, 0);
    EXPECT_EQ(record.extraStyleInfo.fillIsStroke(), 1u) << "normalised in the settings only";
    EXPECT_EQ(record.extraStyleInfo.glossRecord.glossInfo.gleamWidth, 3);
    EXPECT_EQ(record.mainFillTileInfo.numHorTiles, 1);
}

TEST_F(StyleSettingsTest, KeepShapeSettingsProtectsSpikesAndSides)
{
    gCurrentStyleSettings.keepShapeSettings = 1;
    gCurrentStyleSettings.numOfSpikes = 12;
    gCurrentStyleSettings.numOfSides = 9;
    record.numOfSpikes = 30;
    record.set_numOfSides(5);
    MakeStyleRecordCurrent(&record);
    EXPECT_EQ(gCurrentStyleSettings.numOfSpikes, 12);
    EXPECT_EQ(gCurrentStyleSettings.numOfSides, 9);
}

TEST_F(StyleSettingsTest, ClassicSlotBecomesASpecSlotOfItsColour)
{
    record.slotColorIndex(0) = 5;
    record.slotColorInfo(0).set_tint(40);
    MakeStyleRecordCurrent(&record);
    const CurrentColorSlot& s = gCurrentStyleSettings.parts[kPartMainFill].fore;
    EXPECT_EQ(s.rgb.red, 0xDD6B);
    EXPECT_EQ(s.isSpec, 1);
    EXPECT_EQ(s.specType, 1);
    EXPECT_EQ(s.tint, 100);
    StoreCurrentStyleInRecord(&record);
    EXPECT_EQ(record.slotColorInfo(0).isSpecColor(), 1u);
    EXPECT_EQ(record.slotColorSpec(0).rgbColor.red, 0xDD6B);
}

// With colour drawing on, an ordinary slot is stored by where its colour sits in the
// screen's colour table, after the eight classic colours.
TEST_F(StyleSettingsTest, ColourSlotStoresItsScreenTableIndexAfterTheClassicColours)
{
    GWorldPtr screen = nullptr;
    Rect bounds { 0, 0, 4, 4 };
    ASSERT_EQ(NewGWorld(&screen, 8, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(screen, nullptr);
    // In the standard 8-bit table white is entry 0 and pure red entry 35.
    const RGBColor red { 0xFFFF, 0, 0 }, white { 0xFFFF, 0xFFFF, 0xFFFF };
    ASSERT_EQ(Color2Index(&red), 35);
    ASSERT_EQ(Color2Index(&white), 0);
    CurrentColorSlot& fore = gCurrentStyleSettings.parts[kPartMainFill].fore;
    CurrentColorSlot& back = gCurrentStyleSettings.parts[kPartMainFill].back;
    fore = {};
    fore.rgb = red;
    fore.colorIndex = 77; // left from an earlier colour
    back = {};
    back.rgb = white;
    StoreCurrentStyleInRecord(&record);
    EXPECT_EQ(record.slotColorIndex(0), 35 + 8);
    EXPECT_EQ(record.slotColorIndex(1), 0 + 8);
    EXPECT_EQ(record.slotColorInfo(0).spotColor(), 0u);
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(screen);
}

TEST_F(StyleSettingsTest, ClassicConstantsWithoutColourDrawing)
{
    gColorDrawingEnabled = false;
    record.slotColorIndex(0) = 1; // main fill fore
    record.slotColorIndex(1) = 1; // main fill back
    MakeStyleRecordCurrent(&record);
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].fore.qdColor, 33);
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].back.qdColor, 30);
}

TEST_F(StyleSettingsTest, SpotSlotsTintTowardWhiteAndClampOutOfRangeTints)
{
    ColorListRecord black {};
    black.colorName[0] = 1;
    black.colorName[1] = 'K';
    gColorList = ColorListHandle(NewHandleClear(Size(ColorListSize(1))));
    (*gColorList)->count = 1;
    (*gColorList)->entries[0] = black;
    struct Case {
        SInt16 index;
        UInt8 tint;
        UInt16 red;
    };
    const Case table[] = {
        { 0, 50, 32767 },
        { 0, 100, 0 },
        { 0, 250, 0 },     // above 100: full strength, not a wrapped colour
        { 0, 0, 64879 },   // below 1: the palest tint
        { 7, 100, 0 },     // an index past the list: the last entry
        { -4, 100, 0 },    // a negative index: the first entry
    };
    for (const Case& c : table) {
        record.slotColorInfo(0).set_spotColor(1);
        record.slotColorInfo(0).set_tint(c.tint);
        record.slotColorIndex(0) = c.index;
        MakeStyleRecordCurrent(&record);
        EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].fore.rgb.red, c.red) << int(c.tint) << " " << c.index;
    }
}

TEST_F(StyleSettingsTest, NearestClassicColourSwapsWhiteForegroundsWhilePrinting)
{
    RGBColor white { 65535, 65535, 65535 };
    UInt8 swapped = 9;
    gPrintingInProgress = 1;
    EXPECT_EQ(NearestClassicQDColor(&swapped, &white, 1), 33);
    EXPECT_EQ(swapped, 1);
    gPrintingInProgress = 0;
    EXPECT_EQ(NearestClassicQDColor(&swapped, &white, 1), 69);
    EXPECT_EQ(swapped, 0);
    RGBColor magenta { 65535, 0, 65535 };
    EXPECT_EQ(NearestClassicQDColor(&swapped, &magenta, 1), 137);
}

TEST_F(StyleSettingsTest, CmykSpecSlotResolvesBlackIntoEachChannel)
{
    record.slotColorInfo(0).set_isSpecColor(1);
    record.slotColorInfo(0).set_colorSpecType(2);
    record.slotColorInfo(0).set_tint(100);
    record.slotColorSpec(0).cmykColor = { 40000, 0, 0, 40000 };
    MakeStyleRecordCurrent(&record);
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].fore.rgb.red, 0);
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].fore.rgb.green, 65535 - 40000);
}

TEST_F(StyleSettingsTest, TheWorkshopsPartTileGoesToTheTileEditor)
{
    struct Case {
        SInt16 page, element;
        int part; // -1: nothing is loaded
    };
    const Case cases[] = {
        { 0, 0, kPartMainFill }, { 0, 1, kPartMainPinStripe }, { 0, 2, kPartMainOutline },
        { 1, 0, kPartShadowFill }, { 1, 1, kPartShadowPinStripe }, { 1, 2, kPartShadowOutline },
        { 2, 1, kPartMainFill }, { 0, 3, -1 }, { 1, -1, -1 },
    };
    for (int p = 0; p < kStylePartCount; ++p) {
        gCurrentStyleSettings.parts[p].tile.numHorTiles = 10 + p;
        gCurrentStyleSettings.parts[p].tile.horBias = 0.5f * p;
        gCurrentStyleSettings.parts[p].tile.set_mirrorTiles(p % 2);
    }
    for (const Case& c : cases) {
        gTileEditingCopy = {};
        gEditedTileInfoPtr = nullptr;
        gWorkshopPage = c.page;
        gWorkshopElement = c.element;
        LoadPartTileInfoForEditing(1);
        if (c.part < 0) {
            EXPECT_EQ(gTileEditingCopy.numHorTiles, 1.0f);
            EXPECT_EQ(gEditedTileInfoPtr, nullptr);
            continue;
        }
        EXPECT_EQ(gTileEditingCopy.numHorTiles, float(10 + c.part)) << c.page << "/" << c.element;
        EXPECT_EQ(gTileEditingCopy.horBias, 0.5f * c.part);
        EXPECT_EQ(gTileEditingCopy.mirrorTiles, c.part % 2);
        EXPECT_EQ(gEditedTileInfoPtr, &gCurrentStyleSettings.parts[c.part].tile);
    }
    // Without the flag the copy is loaded but the edited record stays as it was.
    gWorkshopPage = 0;
    gWorkshopElement = 2;
    gEditedTileInfoPtr = nullptr;
    LoadPartTileInfoForEditing(0);
    EXPECT_EQ(gTileEditingCopy.numHorTiles, float(10 + kPartMainOutline));
    EXPECT_EQ(gEditedTileInfoPtr, nullptr);
    // Making a style current reloads the workshop's part from the new settings.
    gWorkshopElement = 0;
    record.mainFillTileInfo.numHorTiles = 7;
    MakeStyleRecordCurrent(&record);
    EXPECT_EQ(gTileEditingCopy.numHorTiles, 7.0f);
    EXPECT_EQ(gEditedTileInfoPtr, &gCurrentStyleSettings.parts[kPartMainFill].tile);
    gWorkshopPage = gWorkshopElement = 0;
}

TEST_F(StyleSettingsTest, ScreenIndexWithoutATableIsTakenAsBlack)
{
    UInt8 swapped = 1;
    EXPECT_EQ(NearestClassicQDColorForScreenIndex(1, 3, &swapped), 33);
    EXPECT_EQ(swapped, 0);
    EXPECT_EQ(NearestClassicQDColorForScreenIndex(0, 3, &swapped), 409);
    gPrintingInProgress = 1;
    EXPECT_EQ(NearestClassicQDColorForScreenIndex(0, 300, &swapped), 30);
    EXPECT_EQ(swapped, 1);
    gPrintingInProgress = 0;
}

// The workshop changes the chosen fill type and the fill series, never the type that
// draws: storing derives that again from them.
TEST_F(StyleSettingsTest, TheChosenFillTypeOrFillSeriesIsStored)
{
    struct Case {
        SInt16 loadedType, chosenType;
        UInt8 series;
        SInt16 seriesType;
        unsigned stored;
    };
    const Case cases[] = {
        { 2, 1, 0, 0, 1 },  // a blend made flat
        { 1, 3, 0, 0, 3 },  // a flat fill made a radial blend
        { 2, 8, 1, 2, 8 },  // fill series 2 chosen
        { 8, 6, 0, 0, 6 },  // the series given up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosenType);
        record.set_mainFillType(unsigned(c.loadedType));
        MakeStyleRecordCurrent(&record);
        gCurrentStyleSettings.mainFillType = c.chosenType;
        gCurrentStyleSettings.useFillSeriesSpec = c.series;
        gCurrentStyleSettings.fillSeriesType = c.seriesType;
        StoreCurrentStyleInRecord(&record);
        EXPECT_EQ(record.mainFillType(), c.stored);
        EXPECT_EQ(record.useFillSeriesSpec(), c.series);
        MakeStyleRecordCurrent(&record);
        EXPECT_EQ(gCurrentStyleSettings.mainFillTypeEffective, SInt16(c.stored));
    }
}

// A table colour chosen in the workshop (neither a spot colour nor one stored by its own
// values) is stored as its entry in the screen colour table plus 8, and comes back as the
// same colour, whatever the depth of the screen and of the port the store runs in: a 16-
// or 32-bit device has no table, and asking it for an index once stored white as 7
// (yellow) and other colours past the end.
TEST_F(StyleSettingsTest, TableColoursSurviveAStoreAndReloadAtEveryScreenDepth)
{
    CTabHandle saved = gScreenColorTable;
    gScreenColorTable = nullptr;
    ASSERT_TRUE(LoadColorTable(8, false, nullptr));
    const CTabHandle table = gScreenColorTable;
    const int size = (*table)->ctSize + 1;
    ASSERT_GE(size, 256);
    // The first entry of each colour is the one a store can name.
    auto first_entry = [&](const RGBColor& c) {
        for (int i = 0; i < size; ++i) {
            const RGBColor& e = (*table)->ctTable[i].rgb;
            if (e.red == c.red && e.green == c.green && e.blue == c.blue)
                return i;
        }
        return -1;
    };
    const RGBColor white { 0xFFFF, 0xFFFF, 0xFFFF }, black { 0, 0, 0 };
    ASSERT_GE(first_entry(white), 0);
    ASSERT_GE(first_entry(black), 0);
    std::vector<RGBColor> colours { white, black };
    for (int entry : { 5, 35, 100, 180, 215, 254 })
        colours.push_back((*table)->ctTable[entry].rgb);

    for (SInt16 depth : { 8, 16, 32 }) {
        SCOPED_TRACE(depth);
        gScreenDepth = depth;
        GWorldPtr port = nullptr;
        const Rect r { 0, 0, 4, 4 };
        ASSERT_EQ(NewGWorld(&port, depth, &r, depth == 8 ? table : nullptr, nullptr, 0), noErr);
        CGrafPtr savedPort;
        GDHandle savedDevice;
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(port, nullptr);
        for (std::size_t first = 0; first < colours.size(); first += 6) {
            // Six slots at a time, as the workshop's colour grid leaves them.
            for (int slot = 0; slot < 12; ++slot) {
                const RGBColor& c = colours[(first + std::size_t(slot) / 2) % colours.size()];
                CurrentStylePart& part = gCurrentStyleSettings.parts[slot / 2];
                CurrentColorSlot& s = slot % 2 == 0 ? part.fore : part.back;
                s = {};
                s.rgb = c;
                s.colorIndex = SInt16(first_entry(c));
            }
            StoreCurrentStyleInRecord(&record);
            for (int slot = 0; slot < 12; ++slot) {
                const RGBColor& c = colours[(first + std::size_t(slot) / 2) % colours.size()];
                EXPECT_FALSE(record.slotColorInfo(slot).spotColor());
                EXPECT_EQ(record.slotColorIndex(slot), first_entry(c) + 8) << "slot " << slot;
                // Read back as a stored number alone, as the colour usage and renumbering read it.
                record.slotColorInfo(slot).set_isSpecColor(0);
            }
            MakeStyleRecordCurrent(&record);
            for (int slot = 0; slot < 12; ++slot) {
                const RGBColor& c = colours[(first + std::size_t(slot) / 2) % colours.size()];
                const CurrentStylePart& part = gCurrentStyleSettings.parts[slot / 2];
                const RGBColor& back = (slot % 2 == 0 ? part.fore : part.back).rgb;
                EXPECT_TRUE(back.red == c.red && back.green == c.green && back.blue == c.blue)
                    << "slot " << slot << ": " << std::hex << c.red << "," << c.green << "," << c.blue << " came back as "
                    << back.red << "," << back.green << "," << back.blue;
            }
        }
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(port);
    }
    DisposeCTable(gScreenColorTable);
    gScreenColorTable = saved;
}

// A colour the table does not hold is stored as its nearest entry.
TEST_F(StyleSettingsTest, AColourOutsideTheTableIsStoredAsItsNearestEntry)
{
    CTabHandle saved = gScreenColorTable;
    gScreenColorTable = nullptr;
    ASSERT_TRUE(LoadColorTable(8, false, nullptr));
    const int size = (*gScreenColorTable)->ctSize + 1;
    for (int entry : { 0, 17, 120, 250 }) {
        RGBColor c = (*gScreenColorTable)->ctTable[entry].rgb;
        c.red = UInt16(c.red > 0x8000 ? c.red - 0x300 : c.red + 0x300);
        const SInt16 n = ScreenColorTableIndex(&c);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, size);
        const RGBColor& got = (*gScreenColorTable)->ctTable[n].rgb;
        const RGBColor& want = (*gScreenColorTable)->ctTable[entry].rgb;
        EXPECT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue) << entry;
    }
    DisposeCTable(gScreenColorTable);
    gScreenColorTable = nullptr;
    const RGBColor white { 0xFFFF, 0xFFFF, 0xFFFF };
    EXPECT_EQ(ScreenColorTableIndex(&white), -1) << "no table, no entry";
    gScreenColorTable = saved;
}
