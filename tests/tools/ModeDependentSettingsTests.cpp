// The workshop's shadow fill mode and variant kept consistent, by table: block mode 5
// takes variants 1-3, zoom modes 6-8 variants 4-6, and a shadow without its fill part,
// or a stroked one, falls back to the flat mode 1.
#include "tools/state/ModeDependentSettings.h"

#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

struct ModeDependentSettings : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

TEST_F(ModeDependentSettings, ModeAndVariantByTable)
{
    struct Case {
        SInt16 mode, variant, enabled;
        UInt8 limited;
        SInt16 wantMode, wantVariant;
    };
    const Case cases[] = {
        { 5, 5, 1, 0, 5, 2 },  // block with a zoom variant: lowered
        { 5, 3, 1, 0, 5, 3 },  // block with a block variant: kept
        { 6, 2, 1, 0, 6, 5 },  // zoom with a block variant: raised
        { 8, 3, 1, 0, 8, 6 },
        { 7, 4, 1, 0, 7, 4 },  // zoom with a zoom variant: kept
        { 4, 6, 1, 0, 4, 6 },  // the flat modes leave the variant alone
        { 1, 2, 1, 0, 1, 2 },
        { 6, 5, 0, 0, 1, 5 },  // no shadow fill part: mode 1
        { 3, 1, 0, 0, 1, 1 },
        { 2, 1, 257, 0, 2, 1 }, // any fill of the part counts as on
        { 5, 4, 1, 1, 1, 1 },  // stroked: the variant is put right, the mode falls back
        { 4, 1, 1, 1, 4, 1 },  // stroked flat modes stay
    };
    for (const Case& c : cases) {
        gWorkshopFillMode = c.mode;
        gWorkshopFillVariant = c.variant;
        gFillModeEnabled = c.enabled;
        gFillModeLimited = c.limited;
        AdjustModeDependentSetting();
        EXPECT_EQ(gWorkshopFillMode, c.wantMode) << c.mode << "/" << c.variant << " on " << int(c.enabled) << " stroked "
                                                 << int(c.limited);
        EXPECT_EQ(gWorkshopFillVariant, c.wantVariant) << c.mode << "/" << c.variant;
    }
    // The names are the current style settings themselves.
    EXPECT_EQ(&gWorkshopFillMode, &gCurrentStyleSettings.shadowFillType);
    EXPECT_EQ(&gWorkshopFillVariant, &gCurrentStyleSettings.threeDKind);
    EXPECT_EQ(&gFillModeEnabled, &gCurrentStyleSettings.parts[kPartShadowFill].partValue);
}

}
