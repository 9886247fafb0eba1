// The screen colour table the running program starts with: plain palette colours (table
// colour numbers) read back as themselves in the workshop, not as black.
#include "shell/ShellTestSupport.h"

#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/WorkshopColorExchange.h"
#include "render/ColorTableEntry.h"
#include "shell/startup/StartupSequence.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/ColorPalettes.h"

#include <gtest/gtest.h>

namespace {

struct ScreenColourTable : lv::test::ShellTest { };

TEST_F(ScreenColourTable, StartUpLoadsTheTableAndTheWorkshopReadsItsColours)
{
    EXPECT_FALSE(gScreenColorTable);
    RunStartupSequence();
    ASSERT_TRUE(gScreenColorTable);
    EXPECT_EQ((*gScreenColorTable)->ctSize, 255);
    // The standard table: a colour cube from white (entry 5 yellow, 35 red), then the ramps.
    struct Case {
        SInt16 entry;
        RGBColor rgb;
    };
    const Case cases[] = { { 0, { 0xFFFF, 0xFFFF, 0xFFFF } }, { 5, { 0xFFFF, 0xFFFF, 0 } }, { 35, { 0xFFFF, 0, 0 } },
        { 215, { 0xEEEE, 0, 0 } }, { 255, { 0, 0, 0 } } };
    for (const Case& c : cases) {
        RGBColor rgb {};
        ASSERT_EQ(GetCustomColorTableEntry(&rgb, c.entry), 0) << c.entry;
        EXPECT_EQ(rgb.red, c.rgb.red) << c.entry;
        EXPECT_EQ(rgb.green, c.rgb.green) << c.entry;
        EXPECT_EQ(rgb.blue, c.rgb.blue) << c.entry;
    }
    // The workshop's fill takes a plain colour by number and its well shows that colour.
    gWorkshopPage = 0;
    gWorkshopElement = 0;
    CurrentColorSlot& fore = gCurrentStyleSettings.parts[kPartMainFill].fore;
    fore.isSpot = 0;
    UpdateCurrentElementForeRGB(35);
    EXPECT_EQ(fore.rgb.red, 0xFFFF);
    EXPECT_EQ(fore.rgb.green, 0);
    ReadCurrentForeColor();
    EXPECT_EQ(gColorPopupRGB.red, 0xFFFF) << "the colour well is not black";
}

TEST_F(ScreenColourTable, TheResetDropsTheTableStartUpLoaded)
{
    RunStartupSequence();
    ASSERT_TRUE(gScreenColorTable);
    lv::test::reset_program_state();
    EXPECT_FALSE(gScreenColorTable);
}

}
