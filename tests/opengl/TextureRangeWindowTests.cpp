// The texture-range window's tabs, list-view test and rotation arrows.
#include "opengl/TextureRangeWindow.h"

#include "palettes/popups/ColorPopup.h"
#include "palettes/popups/FillTypePopup.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/WorkshopSelection.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Drives the texture-range window through the globals it shares with the workshop: the page, the
// current style settings and the tabs of the two popups. Each test creates the window, changes
// those globals or calls a window function, and then reads the controls held in
// gTextureRangeWindowState. The window belongs to the test, so the fixture deletes it after each
// one.
struct TextureRangeWindowTest : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        // The delete comes before the reset, while the state still holds the pointer. If the
        // window was not created the pointer is null and deleting it does nothing.
        delete gTextureRangeWindowState.window;
        lv::test::reset_program_state();
    }
};

}

TEST_F(TextureRangeWindowTest, TheRotationArrowsStepAndWrapRound)
{
    struct Case {
        SInt32 value;
        bool up;
        SInt32 next;
    };
    const Case cases[] = {
        { 0, true, 1 }, { 358, true, 359 }, { 359, true, 0 }, // past the top: back to 0
        { 1, false, 0 }, { 0, false, 359 },                   // below the bottom: round to 359
        { 180, false, 179 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureRangeRotationStep(c.value, c.up), c.next) << c.value << (c.up ? " up" : " down");
    ASSERT_TRUE(NewTextureRangeWindow());
    SetTextureRangeRotation(45);
    // One call has to update both the tile being edited, which keeps the angle as a float, and the
    // arrows control, which keeps it as an integer.
    EXPECT_EQ(gTileEditingCopy.tileRotationAngle, 45.0f);
    ASSERT_TRUE(gTextureRangeWindowState.rotationArrows);
    EXPECT_EQ(GetControl32BitValue(gTextureRangeWindowState.rotationArrows), 45);
}

TEST_F(TextureRangeWindowTest, TheTurnShowsOnlyForDirectedBlendsWithBothPopupsOnTheirFirstTab)
{
    struct Case {
        UInt32 page;
        SInt16 mainType, shadowType;
        SInt32 fillTab, colourTab;
        bool shown;
    };
    // The turn shows for fill types 2 and 4 of the page in use, with both popup tabs at 0. The
    // other page's type is chosen to give the opposite answer: in the first row main type 2 shows
    // the turn while shadow type 1 would hide it, so reading the wrong field fails.
    const Case cases[] = {
        { 0, 2, 1, 0, 0, true }, { 0, 4, 1, 0, 0, true }, // the blends with a direction
        { 0, 1, 2, 0, 0, false }, { 0, 3, 2, 0, 0, false }, { 0, 5, 4, 0, 0, false },
        { 0, 2, 1, 1, 0, false }, { 0, 4, 1, 3, 0, false }, // the fill-type popup's other tabs
        { 0, 2, 1, 0, 1, false },                           // the colour popup's list tab
        { 1, 1, 4, 0, 0, true }, { 1, 2, 1, 0, 0, false }, // the shadow page: its own fill type
    };
    ASSERT_TRUE(NewTextureRangeWindow());
    TextureRangeWindowState& s = gTextureRangeWindowState;
    ASSERT_TRUE(s.rotationArrows && s.rotationText);
    for (const Case& c : cases) {
        gWorkshopPage = c.page;
        gCurrentStyleSettings.mainFillType = c.mainType;
        gCurrentStyleSettings.shadowFillType = c.shadowType;
        gFillTypeTab = c.fillTab;
        gColorPopupTab = c.colourTab;
        // Assigning the globals does not touch the controls, so each case asks for the refresh
        // itself.
        ShowTextureRangeRotationControls();
        const std::string what = "page " + std::to_string(c.page) + " types " + std::to_string(c.mainType) + "/"
            + std::to_string(c.shadowType) + " tabs " + std::to_string(c.fillTab) + "/" + std::to_string(c.colourTab);
        // The rule and its effect are checked apart, which tells a wrong decision from a control
        // that was not updated.
        EXPECT_EQ(TextureRangeRotationControlsWanted(), c.shown) << what;
        EXPECT_EQ(bool(IsControlVisible(s.rotationArrows)), c.shown) << what;
        EXPECT_EQ(bool(IsControlVisible(s.rotationText)), c.shown) << what;
    }
}

TEST_F(TextureRangeWindowTest, TheTurnFollowsTheFillWhenTheWindowIsBroughtBack)
{
    // Set before the window is created, because its first look at the fill decides whether the
    // arrows start visible.
    gCurrentStyleSettings.mainFillType = 1;
    WindowRef window = NewTextureRangeWindow();
    ASSERT_TRUE(window);
    TextureRangeWindowState& s = gTextureRangeWindowState;
    EXPECT_FALSE(IsControlVisible(s.rotationArrows)) << "a plain colour fill has no turn";
    gCurrentStyleSettings.mainFillType = 2;
    // The refresh function is deliberately not called here; showing and selecting the window must
    // bring the arrows back by themselves.
    ShowWindow(window);
    SelectWindow(window);
    EXPECT_TRUE(IsControlVisible(s.rotationArrows)) << "activation looks at the fill again";
    HideWindow(window);
}

TEST_F(TextureRangeWindowTest, TheTabsSwitchBetweenTheGridsAndTheListTest)
{
    ASSERT_TRUE(NewTextureRangeWindow());
    TextureRangeWindowState& s = gTextureRangeWindowState;
    ASSERT_TRUE(s.gridPane && s.listPane && s.tabs[0] && s.tabs[1]);
    EXPECT_TRUE(IsControlVisible(s.gridPane));
    EXPECT_FALSE(IsControlVisible(s.listPane)) << "the list test starts hidden";
    SelectTextureRangeTab(1);
    EXPECT_FALSE(IsControlVisible(s.gridPane));
    EXPECT_TRUE(IsControlVisible(s.listPane));
    // The tab buttons act as a pair: the chosen one holds 1 and the other must fall back to 0.
    EXPECT_EQ(GetControl32BitValue(s.tabs[1]), 1);
    EXPECT_EQ(GetControl32BitValue(s.tabs[0]), 0);
    SelectTextureRangeTab(0);
    EXPECT_TRUE(IsControlVisible(s.gridPane));
    EXPECT_FALSE(IsControlVisible(s.listPane));
}

TEST_F(TextureRangeWindowTest, TheListButtonsSetTheLineCount)
{
    ASSERT_TRUE(NewTextureRangeWindow());
    TextureRangeWindowState& s = gTextureRangeWindowState;
    ASSERT_TRUE(s.listView) << "the list is found by its id";
    // The order makes the list grow from 10 to 1000 and then shrink to 100, so both directions are
    // covered.
    for (UInt32 lines : { 10u, 1000u, 100u }) {
        SetTextureRangeListLines(lines);
        EXPECT_EQ(TextureRangeListLines(), lines);
    }
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s.listButtons[i]);
        EXPECT_EQ(HIViewGetSuperview(s.listButtons[i]), s.listPane) << "the buttons hide with their pane";
    }
}
