// The workshop's accessors of the current style settings: which part a page and element
// choose, the editing copies, the derived queries and the colour exchange with the
// colour popup.
#include "palettes/workshop/StyleWorkshop.h"

#include "palettes/workshop/WorkshopColorExchange.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "styles/ColorSlots.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks that the workshop's page and element numbers steer each accessor to the right record in
// gCurrentStyleSettings. A test sets the globals, calls an accessor or setter, then reads the same
// record through part(), which returns a reference and so sees later writes too. The reset before
// a test also gives it page 0 and element 0, on which tests that set only one of the two numbers
// rely; the reset afterwards keeps these shared globals from leaking.
struct StyleWorkshopTest : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
    static CurrentStylePart& part(int p) { return gCurrentStyleSettings.parts[p]; }
};

TEST_F(StyleWorkshopTest, PageAndElementChooseThePart)
{
    struct Case {
        UInt32 page, element;
        int part; // -1: no part
    };
    // Page 2 has no part for element 0, and page 0 none for element 3; in both cases reads must
    // give 0 and writes must change nothing.
    const Case cases[] = {
        { 0, 0, kPartMainFill }, { 0, 1, kPartMainPinStripe }, { 0, 2, kPartMainOutline },
        { 1, 0, kPartShadowFill }, { 1, 1, kPartShadowPinStripe }, { 1, 2, kPartShadowOutline },
        { 2, 0, -1 }, { 0, 3, -1 },
    };
    for (const Case& c : cases) {
        // The setters below leave 7 and 4 behind, so each case starts from cleared parts; the
        // thickness check counts on the other parts being 0.
        lv::test::reset_program_state();
        // Every part gets its own value, so a read from the wrong part shows which one was taken:
        // part 2 reads as 102.
        for (int p = 0; p < kStylePartCount; ++p)
            part(p).partValue = SInt16(100 + p);
        gWorkshopPage = c.page;
        gWorkshopElement = c.element;
        EXPECT_EQ(CurrentWorkshopPart(), c.part) << c.page << "/" << c.element;
        EXPECT_EQ(GetCurrentElementSetting(), c.part < 0 ? 0 : 100 + c.part);
        SetCurrentElementSetting(7);
        SetCurrentElementThickness(4);
        // All the parts are looked at, not just the chosen one, so a write that strays into a
        // neighbour fails here, as does any write when the case has no part.
        for (int p = 0; p < kStylePartCount; ++p) {
            EXPECT_EQ(part(p).partValue, p == c.part ? 7 : 100 + p) << "page " << c.page << " element " << c.element;
            EXPECT_EQ(part(p).thickness, p == c.part ? 4 : 0);
        }
    }
    // The last case had no part, so the values 100 + p are still in place. Part numbers outside
    // the table, here 6 and -1, read as 0.
    EXPECT_EQ(GetPartSetting(kPartShadowOutline), 100 + kPartShadowOutline);
    EXPECT_EQ(GetPartSetting(6), 0);
    EXPECT_EQ(GetPartSetting(-1), 0);
}

// The element's fill popup button of its page goes with the part's image id.
TEST_F(StyleWorkshopTest, TheCurrentElementImageIsItsPagesFillButton)
{
    // These arrays are program globals; they are copied here and put back at the end, so that no
    // later test finds the addresses of the array below in them.
    HIViewRef savedMain[3], savedShadow[3];
    std::copy(std::begin(gElementKindButtons), std::end(gElementKindButtons), savedMain);
    std::copy(std::begin(gShadowKindButtons), std::end(gShadowKindButtons), savedShadow);
    // Stand-ins for the six buttons the page builders make; never drawn here.
    static char views[6];
    // Only the addresses matter: the main page's buttons get places 0 to 2 and the shadow page's 3
    // to 5, so page 1, element 2 must return the address of place 5.
    for (int e = 0; e < 3; ++e) {
        gElementKindButtons[e] = reinterpret_cast<HIViewRef>(&views[e]);
        gShadowKindButtons[e] = reinterpret_cast<HIViewRef>(&views[3 + e]);
    }
    for (int p = 0; p < kStylePartCount; ++p)
        part(p).imageID = 500 + p;
    for (UInt32 page = 0; page < 2; ++page)
        for (UInt32 element = 0; element < 3; ++element) {
            gWorkshopPage = page;
            gWorkshopElement = element;
            SInt32 image = 0;
            EXPECT_EQ(GetCurrentElementImage(&image), reinterpret_cast<HIViewRef>(&views[3 * page + element]))
                << page << "/" << element;
            // The image id comes back through the pointer, while the button is the return value;
            // both must belong to the same part.
            EXPECT_EQ(image, 500 + CurrentWorkshopPart());
        }
    std::copy(std::begin(savedMain), std::end(savedMain), gElementKindButtons);
    std::copy(std::begin(savedShadow), std::end(savedShadow), gShadowKindButtons);
}

TEST_F(StyleWorkshopTest, ColoursTakeTheChosenKindAndTint)
{
    // The page stays 0 from the reset, so element 2 means the main outline.
    gWorkshopElement = 2;
    gForeColorKind = 1;
    gForeColorTint = 40;
    // True sets the fore colour and false the back colour. The fore kind 1 and tint 40 must not
    // spill over: the back colour keeps kind 0.
    SetCurrentElementColor(true, 12);
    SetCurrentElementColor(false, 3);
    EXPECT_EQ(part(kPartMainOutline).fore.colorIndex, 12);
    EXPECT_EQ(part(kPartMainOutline).fore.isSpot, 1);
    EXPECT_EQ(part(kPartMainOutline).fore.tint, 40);
    EXPECT_EQ(part(kPartMainOutline).back.colorIndex, 3);
    EXPECT_EQ(part(kPartMainOutline).back.isSpot, 0);

    // The colour popup reads the same colour back with its kind and tint.
    gForeColorKind = 0;
    // Cleared first, so that the 1 and 40 expected below can only have come from the part.
    gForeColorTint = 0;
    EXPECT_EQ(ReadCurrentForeColor(), 12);
    EXPECT_EQ(gForeColorKind, 1);
    EXPECT_EQ(gForeColorTint, 40);
    EXPECT_EQ(gColorListSelectedEntry, 12);

    // On a one-bit screen a plain colour is read through its classic colour.
    gScreenDepth = 1;
    // The part's colorIndex is still 3 from above, so a result of 5 proves that the number was
    // derived from qdColor 205.
    part(kPartMainOutline).back.qdColor = 205;
    EXPECT_EQ(ReadCurrentBackColor(), 5);
    EXPECT_EQ(gBackColorKind, 0);
}

TEST_F(StyleWorkshopTest, ClassicColoursMapToColourNumbers)
{
    // The mapping is not one to one: 33 and 30 both give colour number 1, so a number cannot be
    // turned back into a single classic colour.
    const std::pair<SInt16, SInt16> cases[] = { { 205, 5 }, { 69, 7 }, { 137, 2 }, { 341, 3 }, { 409, 6 }, { 273, 4 }, { 33, 1 }, { 30, 1 } };
    for (auto [qd, number] : cases)
        EXPECT_EQ(ClassicColorToColorNumber(qd), number) << qd;
}

TEST_F(StyleWorkshopTest, ShaderIndexChoosesRowAndColumnAndSwitchesTheShaderOn)
{
    gWorkshopElement = 1;
    SetCurrentShaderIndex(7);
    // A reference, so the checks below see each later change to the shader settings.
    const ShaderFillInfo& s = gCurrentStyleSettings.shaderFillInfo;
    EXPECT_EQ(s.inlineShaderRowIndex(), 1u);
    EXPECT_EQ(s.inlineShaderColumnIndex(), 2u);
    // Choosing index 7 for element 1 switched on that element's shader alone; element 0 stays off.
    EXPECT_TRUE(GetCurrentShaderOnOff(1));
    EXPECT_FALSE(GetCurrentShaderOnOff(0));
    // Whole turns are dropped: 725 less two turns of 360 leaves 5, and -90 plus one turn gives
    // 270.
    SetCurrentShaderRotation(725);
    EXPECT_EQ(s.inlineShaderRotation(), 5u);
    SetCurrentShaderRotation(-90);
    EXPECT_EQ(s.inlineShaderRotation(), 270u) << "a negative angle stays within the field";
    // The shadow page has no shaders.
    gWorkshopPage = 1;
    // Index 3 must be ignored here: the inline row keeps the 1 that index 7 gave it.
    SetCurrentShaderIndex(3);
    EXPECT_EQ(s.inlineShaderRowIndex(), 1u);
}

TEST_F(StyleWorkshopTest, EditingCopiesRoundTripAndOpacityWithoutAMaskHasOneValue)
{
    OpacityInfo& o = part(kPartMainFill).opacity;
    o.set_startValue(80);
    o.set_endValue(20);
    // No mask is set yet, so loading puts the start value, 80, in the copy's end as well. The part
    // itself keeps its 20, which the load with a mask brings back below.
    LoadOpacityForEditing();
    EXPECT_EQ(gOpacityBeingEdited.endValue(), 80u);
    o.set_maskIndex(3);
    LoadOpacityForEditing();
    EXPECT_EQ(gOpacityBeingEdited.endValue(), 20u);
    // Changing the copy does not touch the part; the 55 arrives there only with the store.
    gOpacityBeingEdited.set_startValue(55);
    StoreOpacityFromEditing();
    EXPECT_EQ(o.startValue(), 55u);

    part(kPartMainFill).fuzziness = 9;
    LoadNoiseForEditing();
    gFuzzinessBeingEdited = 11;
    StoreNoiseFromEditing();
    EXPECT_EQ(part(kPartMainFill).fuzziness, 11);
}

TEST_F(StyleWorkshopTest, TileCopyTruncatesAndNeverLandsInAnotherPart)
{
    TileInfo& fill = part(kPartMainFill).tile;
    TileInfo& outline = part(kPartMainOutline).tile;
    fill.tileScale = 150;
    fill.numHorTiles = 1;
    outline.tileScale = 100;
    outline.numHorTiles = 4;
    LoadTileInfoForEditing(&fill, true, true);
    // Rounding would give 3, so the expected 2 tells truncation from rounding.
    gTileEditingCopy.numHorTiles = 2.9f;
    StoreTileInfoFromEditing(gEditedTileInfoPtr, true);
    // The unary plus hands EXPECT_EQ a plain value, where the bare field would be bound by
    // reference.
    EXPECT_EQ(+fill.tileScale, 150);
    EXPECT_EQ(+fill.numHorTiles, 2) << "tile counts are truncated toward zero";

    // The copy refilled from the outline, the remembered pointer still on the fill: the
    // store must not move the outline's tiling into the fill.
    LoadTileEditCopyForPart(kPartMainOutline);
    StoreTileInfoFromEditing(gEditedTileInfoPtr, true);
    EXPECT_EQ(+fill.numHorTiles, 2);
    // The copy was loaded from the outline, so storing it back there is allowed and leaves the
    // count at 4.
    StoreTileInfoFromEditing(&outline, true);
    EXPECT_EQ(+outline.numHorTiles, 4);
    // A null destination is accepted and does nothing, and the store with false leaves the fill's
    // count at 2.
    StoreTileInfoFromEditing(nullptr, true);
    StoreTileInfoFromEditing(&fill, false);
    EXPECT_EQ(+fill.numHorTiles, 2);
}

TEST_F(StyleWorkshopTest, FillPreviewShadowKindAndLightingDefaults)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    part(kPartMainFill).partValue = 1;
    s.mainFillType = 1;
    EXPECT_FALSE(CurrentElementShowsFillPreview());
    s.mainFillType = 2;
    EXPECT_TRUE(CurrentElementShowsFillPreview());
    s.mainFillType = 1;
    // The fill type is a plain 1 again; a tile scale of 120 in the editing copy is enough to bring
    // the preview back.
    gTileEditingCopy.tileScale = 120;
    EXPECT_TRUE(CurrentElementShowsFillPreview());
    gWorkshopPage = 2;
    EXPECT_FALSE(CurrentElementShowsFillPreview());

    // Each row gives the shadow fill type, the cast flag and the kind expected from them.
    const std::tuple<SInt16, UInt8, SInt32> kinds[] = { { 1, 0, 1 }, { 4, 1, 2 }, { 5, 1, 3 }, { 7, 0, 4 } };
    for (auto [type, cast, kind] : kinds) {
        s.shadowFillType = type;
        s.castShadow = cast;
        EXPECT_EQ(GetCurrentShadowKind(), kind) << type;
    }

    // A stroked shadow keeps its zero offset through the reset, while a filled one gets 10 and
    // -10.
    s.shadowFillIsStroke = 1;
    ResetLightingDefaults(false, true);
    EXPECT_EQ(s.shadowHorOffset, 0);
    s.shadowFillIsStroke = 0;
    ResetLightingDefaults(false, true);
    EXPECT_EQ(s.shadowHorOffset, 10);
    EXPECT_EQ(s.shadowVertOffset, -10);
    ResetLightingDefaults(true, true);
    // The angles are fixed-point numbers with the whole part in the upper 16 bits, so 225 is
    // stored as 225 × 65536 = 14745600.
    EXPECT_EQ(+s.castShadowAzimuth, 225 << 16);
    EXPECT_EQ(s.castShadowElevation, 60 << 16);
    EXPECT_EQ(s.perspectiveBalance, 100);
    EXPECT_EQ(s.shadowHorOffset, 0);
}

TEST_F(StyleWorkshopTest, EffectKindSelectsItsLightingRecord)
{
    gCurrentStyleSettings.extraStyleInfo.bevelRecord.elevation = 33;
    gCurrentStyleSettings.extraStyleInfo.glossRecord.azimuth = 44;
    gWorkshopEffectKind = 2;
    SelectLightingRecForEffectKind();
    EXPECT_EQ(gWorkshopLightingRec, &gCurrentStyleSettings.extraStyleInfo.bevelRecord);
    EXPECT_EQ(gLightDialElevation, 33);
    // Kind 9 has no case of its own here and ends at the gloss record, whose azimuth is 44.
    gWorkshopEffectKind = 9;
    SelectLightingRecForEffectKind();
    EXPECT_EQ(gLightDialAzimuth, 44);

    // On the effects page the colour popup reads the record's highlight colour.
    gWorkshopPage = 2;
    gCurrentStyleSettings.extraStyleInfo.glossRecord.hiLightColor = { 0xFFFF, 0, 0 };
    ReadCurrentForeColor();
    EXPECT_EQ(gColorPopupRGB.red, 0xFFFF);
    EXPECT_EQ(gColorPopupRGB.green, 0);
}

TEST_F(StyleWorkshopTest, MainFillTwoIsLoweredOnlyUnderBlendsAndSomeShadows)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    struct Case {
        SInt16 mainFill, mainType, shadowType, threeD, expected;
    };
    // Only a main fill of 2 is ever lowered, and then to 1: fill type 3 does it, and so do shadow
    // types 3, 5 and 6 in the rows shown. Shadow type 5 depends on threeDKind as well, lowering at
    // 2 but not at 4.
    const Case cases[] = {
        { 3, 2, 1, 0, 3 }, { 2, 1, 3, 0, 1 }, { 2, 1, 5, 2, 1 }, { 2, 1, 5, 4, 2 },
        { 2, 1, 6, 6, 1 }, { 2, 3, 1, 0, 1 }, { 2, 1, 1, 0, 2 },
    };
    for (const Case& c : cases) {
        part(kPartMainFill).partValue = c.mainFill;
        s.mainFillType = c.mainType;
        s.shadowFillType = c.shadowType;
        s.threeDKind = c.threeD;
        // Zeroed so the check below can tell whether the cache was written: it becomes 1 when the
        // fill is lowered and stays 0 otherwise.
        gCurElementSettingCache = 0;
        NormalizeMainFillSetting();
        EXPECT_EQ(part(kPartMainFill).partValue, c.expected);
        EXPECT_EQ(gCurElementSettingCache, c.expected != c.mainFill ? 1 : 0);
    }

    part(kPartMainFill).partValue = 300;
    EXPECT_TRUE(CurrentElementUsesPictureFill(0));
    // The part still holds 300; an active fill shader takes precedence over the picture.
    gCurrentStyleSettings.shaderFillInfo.set_fillShader_OnOff(1);
    EXPECT_FALSE(CurrentElementUsesPictureFill(0));
}

}
