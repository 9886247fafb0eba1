// The workshop's command routing and the rules its page operations keep: the stroke
// modes, reversing a blend, the shadow kinds' defaults, the effects' draw order and the
// settings of image fills.
#include "palettes/workshop/WorkshopCommands.h"

#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/WorkshopEffectsPage.h"
#include "palettes/workshop/WorkshopLighting.h"
#include "palettes/workshop/WorkshopMainPage.h"
#include "palettes/workshop/WorkshopShadowPage.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// The tests read and write program-wide globals such as the current style, the shown page and the
// light angles. Resetting before and after each test lets a test set just the fields it depends on
// and keeps its values out of whatever runs next in the same program.
struct WorkshopCommands : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
    // Returns a reference, so a write through it lands in the same settings the workshop
    // operations read.
    CurrentStyleSettings& s() { return gCurrentStyleSettings; }
};

TEST_F(WorkshopCommands, FillAsStrokeKeepsOnlyUsableWidths)
{
    // Widths from 1 to 40 survive; anything outside falls to 1 and is not clamped to the nearer
    // end. Both sides of the upper limit are covered: 40 stays 40, while 41 becomes 1.
    const struct {
        SInt16 before, after;
    } cases[] = { { 0, 1 }, { 1, 1 }, { 40, 40 }, { 41, 1 }, { 300, 1 } };
    for (const auto& c : cases) {
        s().parts[kPartMainFill].thickness = c.before;
        SetFillIsStroke(true, false);
        EXPECT_EQ(s().parts[kPartMainFill].thickness, c.after) << c.before;
        EXPECT_EQ(s().fillIsStroke, 1);
        EXPECT_EQ(s().outlineIsStroke, 1);
        EXPECT_EQ(s().inlineStrokeType, 1);
    }
    SetFillIsStroke(false, false);
    EXPECT_EQ(s().fillIsStroke, 0);
    EXPECT_EQ(s().outlineIsStroke, 1) << "turning the fill stroke off leaves the outline";
}

TEST_F(WorkshopCommands, OutlineOffClearsTheFillStrokeOnlyWithoutAFill)
{
    // The loop value is both the fill setting and the expected outcome. With 0 the fill stroke is
    // cleared along with the outline's, with 1 it stays. The flag is set again on each pass
    // because the first pass clears it.
    for (SInt16 fill : { 0, 1 }) {
        s().parts[kPartMainFill].partValue = fill;
        s().fillIsStroke = 1;
        SetOutlineIsStroke(false, false);
        EXPECT_EQ(s().outlineIsStroke, 0);
        EXPECT_EQ(s().fillIsStroke, fill ? 1 : 0);
    }
    // The loop leaves the outline stroke at 0, so ending at 1 shows that inline type 1 brings the
    // outline stroke with it.
    SetInlineStrokeType(2, false);
    EXPECT_EQ(s().inlineStrokeType, 2);
    SetInlineStrokeType(1, false);
    EXPECT_EQ(s().outlineIsStroke, 1);
}

TEST_F(WorkshopCommands, ABlockShadowTakesNoStrokeOutlineButItsFillStrokeResetsTheType)
{
    // With page 1 shown, the same setters work on the shadow's fields. Fill type 5 is the block
    // shadow, which turns down the outline stroke and the inline type, leaving both at 0.
    gWorkshopPage = 1;
    s().shadowFillType = 5;
    SetOutlineIsStroke(true, false);
    SetInlineStrokeType(2, false);
    EXPECT_EQ(s().shadowOutlineIsStroke, 0);
    EXPECT_EQ(s().shadowInlineStrokeType, 0);
    // The fill stroke is accepted, but at the price of the block: the type drops from 5 to 1,
    // because a stroked shadow cannot be a block.
    SetFillIsStroke(true, false);
    EXPECT_EQ(s().shadowFillType, 1);
    EXPECT_EQ(s().shadowFillIsStroke, 1);
    EXPECT_EQ(s().fillIsStroke, 0) << "the shadow page edits only the shadow's modes";
}

TEST_F(WorkshopCommands, ReverseTurnsADirectedBlendRound)
{
    // Fill type 2 is the blend that has a direction. The turn adds 180 degrees and wraps: 270 +
    // 180 = 450, which is stored as 90.
    s().mainFillType = 2;
    s().mainFillDirection = 270;
    ReverseCurrentFill();
    EXPECT_EQ(s().mainFillDirection, 90);
    s().mainFillType = 1;
    ReverseCurrentFill();
    EXPECT_EQ(s().mainFillDirection, 90) << "other fill types are left alone";
    // The main fill is still type 1 here, so the turn from 10 to 190 has to be decided by the
    // shadow's own type.
    gWorkshopPage = 1;
    s().shadowFillType = 2;
    s().shadowFillDirection = 10;
    ReverseCurrentFill();
    EXPECT_EQ(s().shadowFillDirection, 190);
}

TEST_F(WorkshopCommands, CommandsAreHandledOnceAndUnknownOnesPassOn)
{
    EXPECT_TRUE(RouteWorkshopCommand(FOUR_CHAR_CODE("BEEP")));
    EXPECT_TRUE(RouteWorkshopCommand(FOUR_CHAR_CODE("OFKS")));
    EXPECT_EQ(s().fillIsStroke, 1);
    EXPECT_TRUE(RouteWorkshopCommand(FOUR_CHAR_CODE("SHBK")));
    EXPECT_EQ(s().shadowFillType, 5);
    // A false result means the command was not taken, so a caller can offer it to another handler.
    // That holds for a plausible code as well as a made-up one.
    EXPECT_FALSE(RouteWorkshopCommand(FOUR_CHAR_CODE("TGRO")));
    EXPECT_FALSE(RouteWorkshopCommand(FOUR_CHAR_CODE("abcd")));
}

TEST_F(WorkshopCommands, ShadowKindsBringTheirDefaults)
{
    // The steps run in sequence with no reset between them, so each row's expected values depend
    // on the row before. The fourth row's offset of 24, -24 is what the block row left behind;
    // moving rows changes the results.
    const struct {
        SInt32 kind;
        SInt16 type, h, v, fuzziness;
        UInt8 cast;
    } steps[] = {
        { 4, 8, 120, -120, 0, 0 },  // zoom from a drop shadow
        { 1, 1, 12, -12, 25, 0 },   // back to drop from a zoom
        { 3, 5, 24, -24, 0, 0 },    // block
        { 1, 1, 24, -24, 25, 0 },   // drop from a block keeps the offset
        { 2, 1, 0, 0, 25, 1 },      // cast
    };
    for (const auto& step : steps) {
        SetShadowKind(step.kind);
        // Kinds 1 and 2 share fill type 1 in this table and differ in the cast flag, so the
        // reported kind has to take both fields into account.
        EXPECT_EQ(GetCurrentShadowKind(), step.kind);
        EXPECT_EQ(s().shadowFillType, step.type) << step.kind;
        EXPECT_EQ(s().shadowHorOffset, step.h) << step.kind;
        EXPECT_EQ(s().shadowVertOffset, step.v) << step.kind;
        EXPECT_EQ(s().parts[kPartShadowFill].fuzziness, step.fuzziness) << step.kind;
        EXPECT_EQ(s().castShadow, step.cast);
        EXPECT_EQ(s().shadowOn, 1);
    }
    EXPECT_FALSE(SetShadowKind(2)) << "the current kind changes nothing";
    // Zoom is chosen again, now from the cast kind, to check the density and the drawn sub-kind,
    // which the table has no columns for.
    SetShadowKind(4);
    EXPECT_EQ(s().shadowDensity, 30);
    EXPECT_EQ(s().threeDKind, 4);
}

// Choosing the kind that is current on a shadow that is off still shows the shadow, and
// says so, so that the selected object takes it.
TEST_F(WorkshopCommands, TheCurrentKindChosenOnAShadowThatIsOffSwitchesItOn)
{
    // The kind already reads as 1 while the shadow is off, so the true result below has to come
    // from switching the shadow on and not from a change of kind.
    s().parts[kPartShadowFill].partValue = 1;
    s().shadowOn = 0;
    ASSERT_EQ(GetCurrentShadowKind(), 1);
    EXPECT_TRUE(SetShadowKind(1));
    EXPECT_EQ(s().shadowOn, 1);
    EXPECT_FALSE(SetShadowKind(1)) << "once on, the current kind changes nothing";
}

// The fill type popup on the shadow page: each change of kind the type makes brings the
// kind's offset, density and softness, and leaving a cast shadow resets its light.
TEST_F(WorkshopCommands, ShadowFillTypesBringTheSettingsOfTheirKind)
{
    // Each case starts with offset 3, 4, density 50 and softness 7, so those numbers in the
    // expected columns mark what the change must leave alone. Leaving a cast shadow for a block
    // gives 10, -10, not the 24, -24 that a drop or a zoom gets.
    const struct {
        const char* name;
        SInt16 from, to;
        UInt8 cast;
        SInt16 h, v, density, fuzziness;
        UInt8 castAfter;
    } cases[] = {
        { "drop to zoom", 1, 8, 0, 120, -120, 30, 0, 0 },
        { "block to zoom", 5, 7, 0, 120, -120, 30, 0, 0 },
        { "drop to block", 2, 5, 0, 24, -24, 50, 0, 0 },
        { "zoom to block", 6, 5, 0, 24, -24, 50, 7, 0 },
        { "zoom to drop", 8, 1, 0, 10, -10, 50, 25, 0 },
        { "cast to block", 1, 5, 1, 10, -10, 50, 7, 0 },
        { "drop to a drop blend", 1, 2, 0, 3, 4, 50, 7, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlike the steps of the shadow kinds test, these cases are independent: each starts from
        // a fresh state, so rows can be added or moved freely.
        lv::test::reset_program_state();
        gWorkshopPage = 1;
        s().parts[kPartShadowFill].partValue = 1;
        s().parts[kPartShadowFill].fuzziness = 7;
        s().shadowOn = 1;
        s().shadowFillType = c.from;
        s().castShadow = c.cast;
        s().shadowHorOffset = 3;
        s().shadowVertOffset = 4;
        s().shadowDensity = 50;
        TakeShadowFillType(c.to);
        EXPECT_EQ(s().shadowFillType, c.to);
        EXPECT_EQ(s().shadowHorOffset, c.h);
        EXPECT_EQ(s().shadowVertOffset, c.v);
        EXPECT_EQ(s().shadowDensity, c.density);
        EXPECT_EQ(s().parts[kPartShadowFill].fuzziness, c.fuzziness);
        EXPECT_EQ(s().castShadow, c.castAfter);
        // The sub-kind is checked when a flat type, 4 or below, becomes a block or a zoom. In/out
        // mode 2 gives 2 and other modes give 3, and a zoom type adds 3: mode 2 going to type 7
        // gives 5.
        if (c.from <= 4 && c.to >= 5) {
            EXPECT_EQ(s().threeDKind, (s().shadowInOut == 2 ? 2 : 3) + (c.to > 5 ? 3 : 0))
                << "the flat in/out mode picks the sub-kind drawn";
        }
    }
    // A stroked shadow cannot be a block or a zoom: it stays a plain shadow.
    lv::test::reset_program_state();
    gWorkshopPage = 1;
    s().parts[kPartShadowFill].partValue = 1;
    s().shadowOn = 1;
    s().shadowFillIsStroke = 1;
    TakeShadowFillType(5);
    EXPECT_EQ(s().shadowFillType, 1);
}

TEST_F(WorkshopCommands, EffectsDrawInAValidOrder)
{
    ExtraStyleInfo& x = s().extraStyleInfo;
    // The arrays of priorities below use this same order: emboss, bevel, texture, gloss.
    LightingRec* records[4] = { &x.embossRecord, &x.bevelRecord, &x.textureRecord, &x.glossRecord };
    // These are the numbers 1 to 4, each used once, so validation must leave them as they are.
    const UInt16 kept[4] = { 2, 4, 1, 3 };
    for (int i = 0; i < 4; ++i)
        records[i]->set_drawPriority(kept[i]);
    ValidateEffectDrawPriorities();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(records[i]->drawPriority(), kept[i]);
    // Bevel now shares 2 with emboss and nobody holds 4. One clash puts all four records back to
    // the defaults, including the two that were not part of it.
    records[1]->set_drawPriority(2);
    ValidateEffectDrawPriorities();
    const UInt16 defaults[4] = { 4, 3, 1, 2 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(records[i]->drawPriority(), defaults[i]);
    // Effect 3 is the texture. The first call switches it on and reports a change; the second
    // finds it on and reports none.
    gWorkshopEffectKind = 3;
    EXPECT_TRUE(EnsureCurrentEffectOn());
    EXPECT_EQ(s().doTexture, 1);
    EXPECT_FALSE(EnsureCurrentEffectOn());
}

TEST_F(WorkshopCommands, ImageFillsMapToTheirPartSettings)
{
    // Down to at least -2000 the setting is 258 minus the image: -23 gives 281. From -5000 on it
    // is the negated image less one, giving 4999. The images -32501 and -32767 fall back to 1
    // although -32600 still follows the rule, and zero or positive images give 1 too.
    const struct {
        SInt32 image;
        SInt16 setting;
    } cases[] = { { -23, 281 }, { -1, 259 }, { -2000, 2258 }, { -5000, 4999 }, { -32500, 32499 }, { -32501, 1 },
        { -32600, 32599 }, { -32767, 1 }, { 0, 1 }, { 12, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ(PartSettingForImage(c.image), c.setting) << c.image;
}

TEST_F(WorkshopCommands, FillKindsFollowTheSettings)
{
    s().parts[kPartMainFill].partValue = 300;
    EXPECT_EQ(ElementFillKind(0), 4);
    s().shaderFillInfo.set_fillShader_OnOff(1);
    EXPECT_EQ(ElementFillKind(0), 3) << "the shader wins whatever the setting";
    s().shaderFillInfo.set_fillShader_OnOff(0);
    // The setting 5 alone does not decide the kind; with fill type 2 the element counts as a
    // blend.
    s().parts[kPartMainFill].partValue = 5;
    s().mainFillType = 2;
    EXPECT_EQ(ElementFillKind(0), 2);
    // Blend to colour lowers a setting of 3 or more to 1, keeps 2.
    SelectMainFillKind(1);
    EXPECT_EQ(s().parts[kPartMainFill].partValue, 1);
    // The image kind brings image -23, whose setting is 281 by the mapping checked in the previous
    // test.
    SelectMainFillKind(4);
    EXPECT_EQ(s().parts[kPartMainFill].partValue, 281);
    EXPECT_EQ(s().parts[kPartMainFill].imageID, -23);
    EXPECT_EQ(s().parts[kPartMainFill].fillInfo.fillKind(), 2);
    SelectMainFillKind(2);
    EXPECT_EQ(s().parts[kPartMainFill].partValue, 1);
    EXPECT_EQ(s().mainFillType, 2);
}

TEST_F(WorkshopCommands, TheCastShadowFollowsTheLightOfALoadedObject)
{
    // The light angles are 16.16 fixed-point degrees, hence the shift by 16.
    gLightElevation = 10 << 16;
    gLightAzimuth = 90 << 16;
    EXPECT_FALSE(UpdateCastShadowFromLight()) << "nothing is loaded";
    EXPECT_EQ(s().castShadowAzimuth, 0);
    gWorkshopHasSelection = 1;
    EXPECT_TRUE(UpdateCastShadowFromLight());
    EXPECT_EQ(gLightElevation, 30 << 16) << "the light stays at least 30 degrees up";
    EXPECT_EQ(s().castShadowElevation, 30 << 16);
    EXPECT_EQ(s().castShadowAzimuth, 90 << 16);
    EXPECT_EQ(s().shadowOn, 1);
    // The raised elevation was written back to the light itself, so a second call finds light and
    // shadow in agreement and reports no change.
    EXPECT_FALSE(UpdateCastShadowFromLight());
}

TEST_F(WorkshopCommands, TheOffsetDialLeavesTheShadowsFillDirection)
{
    // The offset points straight sideways, so a fill direction worked out from it could not come
    // to 45 by chance.
    s().shadowFillDirection = 45;
    s().shadowHorOffset = 10;
    s().shadowVertOffset = 0;
    EXPECT_TRUE(RouteWorkshopCommand(FOUR_CHAR_CODE("SHOF")));
    EXPECT_EQ(s().shadowFillDirection, 45);
    EXPECT_EQ(s().shadowHorOffset, 10) << "without the cast shadow window there is no offset dial to read";
}

TEST_F(WorkshopCommands, TheShadowInlineTakesItsImageWhateverTheOutlineHolds)
{
    gWorkshopPage = 1;
    // The outline holds an image setting of its own, which must neither steer the inline's choice
    // nor be changed by it.
    s().parts[kPartShadowOutline].partValue = 300;
    s().parts[kPartShadowPinStripe].partValue = 1;
    // Image -40 would map to 298, so the 281 below shows that the inline takes the default image
    // -23 and drops the one it held.
    s().parts[kPartShadowPinStripe].imageID = -40;
    HandleShadowSourceRadio(1, false); // the colour radio is off: the image source
    EXPECT_EQ(s().parts[kPartShadowPinStripe].partValue, 281);
    EXPECT_EQ(s().parts[kPartShadowPinStripe].imageID, -23);
    EXPECT_EQ(s().parts[kPartShadowPinStripe].fillInfo.fillKind(), 2);
    EXPECT_EQ(s().parts[kPartShadowOutline].partValue, 300);
}

}
