// Each palette keeps its state in one record with its own registered reset: whatever a
// session left in a palette, the program's reset (start-up, each test's set-up) brings every
// palette back to how the program starts, its windows forgotten.
#include "palettes/ColorPaletteWindows.h"
#include "palettes/objects/ObjectPaletteList.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/popups/ColorPopup.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/popups/OpacityPopup.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/popups/StyleLibraryPopup.h"
#include "palettes/popups/ToolOptionPopups.h"
#include "palettes/ToolPalette.h"
#include "shell/pageview/DrawingStateRoutines.h"
#include "shell/window/MenuItemPreview.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Writes values into the palettes' globals that differ from their starting ones, resets the
// program and compares the same globals with what they hold at start-up. The window pointers are
// compared with null as well. A global whose written value equalled its starting value would pass
// without being reset, so a new entry needs two different values and a line in both halves.
TEST(PaletteRecordReset, EveryRecordComesBackAsTheProgramStartsIt)
{
    // Clears what an earlier test in the same process may have left, so the second reset has only
    // the values below to undo.
    lv::test::reset_program_state();
    // A session's worth of state, in every record.
    gOvalChoice = 3;
    // The start value here is 1, so the session's value has to be 0; gPreviewInWindow below is the
    // same case.
    gPaletteClicksEnabled = 0;
    gToolDefaultDistortionIndex = 7;
    gLastFloatingClickPoint = { 5, 6 };
    gObjectCount = 12;
    gClickedRow = 4;
    // Rect lists top, left, bottom, right, so right becomes 4. Only right is compared afterwards,
    // and each rectangle set here therefore needs a right edge other than 0.
    gObjectPaletteRects[4] = { 1, 2, 3, 4 };
    gObjectPaletteDragging = 1;
    gAutoscrollStep = -8;
    gColorPaletteState.refreshes = "osb";
    gStyleListHoverIndex = 9;
    gStylesPopupRects[1] = { 1, 1, 2, 2 };
    gOpacitySliderValue = 450;
    gOpacityPopupLayout[2] = { 3, 3, 4, 4 };
    gPopupOpenTicks = 77;
    gArcToolChoice = 2;
    gFXPopupResult = 5;
    gColorTintPercent = 40;
    gColorGridRect = { 1, 2, 3, 4 };
    gFillTypeTab = 2;
    gTilingPaneLayout[14] = { 9, 9, 9, 9 };
    gPreviewInWindow = 0;
    gDefaultFontSize = 12;
    gPreviewChoiceItem = 3;

    lv::test::reset_program_state();

    EXPECT_EQ(gOvalChoice, 0u);
    EXPECT_EQ(gPaletteClicksEnabled, 1);
    // Not every record starts at zero: this one starts at 32, the tint at 100 and the font size at
    // 24, so filling the records with zeros would fail here.
    EXPECT_EQ(gToolDefaultDistortionIndex, 32);
    EXPECT_EQ(gLastFloatingClickPoint.h, 0);
    EXPECT_EQ(gObjectCount, 0);
    EXPECT_EQ(gClickedRow, 0);
    EXPECT_EQ(gObjectPaletteRects[4].right, 0);
    EXPECT_EQ(gObjectPaletteDragging, 0);
    EXPECT_EQ(gAutoscrollStep, 0);
    EXPECT_EQ(gObjectListWindow, nullptr);
    EXPECT_EQ(lv::color_palette_refreshes(), "");
    EXPECT_EQ(gStyleListHoverIndex, 0);
    EXPECT_EQ(gStylesPopupRects[1].right, 0);
    EXPECT_EQ(gStylesPopupWindow, nullptr);
    EXPECT_EQ(gOpacitySliderValue, 0);
    EXPECT_EQ(gOpacityPopupLayout[2].right, 0);
    EXPECT_EQ(gPopupOpenTicks, 0u);
    EXPECT_EQ(gPopupWindowGroup, nullptr);
    EXPECT_EQ(gArcToolChoice, 0u);
    EXPECT_EQ(gFXPopupResult, 0u);
    EXPECT_EQ(gColorTintPercent, 100);
    EXPECT_EQ(gColorGridRect.right, 0);
    EXPECT_EQ(gFillTypeTab, 0);
    EXPECT_EQ(gTilingPaneLayout[14].right, 0);
    EXPECT_EQ(gPreviewInWindow, 1);
    EXPECT_EQ(gDefaultFontSize, 24);
    EXPECT_EQ(gPreviewChoiceItem, 0);
}

}
