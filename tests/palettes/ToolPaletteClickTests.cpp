// The tool palette as the user meets it: made at start-up beside the document, a click
// on a button through the event loop chooses its tool, and a button held down opens its
// option popup, whose item under the mouse at the release becomes the tool's setting.
#include "shell/ShellTestSupport.h"

#include "palettes/shapes/PolygonPalette.h"
#include "paths/PolygonShape.h"
#include "palettes/popups/ToolOptionPopups.h"
#include "palettes/ToolPalette.h"
#include "palettes/WindowSnapshot.h"
#include "paths/PathEngineState.h"
#include "panels/GlyphToolState.h"
#include "shell/events/MainEventLoop.h"
#include "shell/menus/MenuEnabling.h"
#include "shell/startup/StartupSequence.h"
#include "styles/CurrentStyleSettings.h"
#include "tools/state/ToolState.h"

#include <gtest/gtest.h>

namespace {

struct ToolPaletteClicks : lv::test::ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        lv::input::begin_script();
        RunStartupSequence();
        run();
    }
    void run()
    {
        for (int pass = 0; pass < 200 && (lv::input::pending() > 0 || pass < 2); ++pass)
            RunEventLoopPass(0);
    }
    // Clicks the centre of a button of the palette.
    void click(SInt32 tool, SInt32 variant)
    {
        const Rect b = GetToolButtonRect(tool, variant);
        Rect content;
        GetWindowBounds(gToolPaletteWindow, kWindowContentRgn, &content);
        const Point where { SInt16(content.top + (b.top + b.bottom) / 2), SInt16(content.left + (b.left + b.right) / 2) };
        lv::input::mouse_down(where);
        lv::input::mouse_up(where);
        run();
    }
    // The global point of a button's popup corner and of the centre of item `item` of a
    // popup grid of `columns` cells (w x h) opened there.
    static Point popup_corner(SInt32 tool, SInt32 variant)
    {
        const Rect b = GetToolButtonRect(tool, variant);
        Rect content;
        GetWindowBounds(gToolPaletteWindow, kWindowContentRgn, &content);
        return { SInt16(content.top + b.top + 4), SInt16(content.left + b.right - 4) };
    }
    static Point item_centre(Point corner, SInt32 item, SInt32 columns, SInt32 w, SInt32 h)
    {
        return { SInt16(corner.v + 1 + (item / columns) * h + h / 2), SInt16(corner.h + 1 + (item % columns) * w + w / 2) };
    }
    // Holds the button down for half a second, moves to `to` and releases there.
    void hold_and_choose(SInt32 tool, SInt32 variant, Point to)
    {
        const Rect b = GetToolButtonRect(tool, variant);
        Rect content;
        GetWindowBounds(gToolPaletteWindow, kWindowContentRgn, &content);
        const Point where { SInt16(content.top + (b.top + b.bottom) / 2), SInt16(content.left + (b.left + b.right) / 2) };
        lv::input::mouse_down(where);
        lv::input::pause(0.5);
        lv::input::mouse_move(to);
        lv::input::pause(0.05);
        lv::input::mouse_up(to);
        run();
    }
    static inline Rect s_popupBounds {};
    static inline int s_popupDraws = 0;
    static void observe(VKPopupWindow& popup)
    {
        ++s_popupDraws;
        GetWindowBounds(popup.window(), kWindowContentRgn, &s_popupBounds);
        lv::test::snapshot_window(popup.window(), "tool-popup");
    }
};

TEST_F(ToolPaletteClicks, StartUpShowsThePaletteAndClicksChooseTools)
{
    ASSERT_TRUE(gToolPaletteWindow);
    EXPECT_TRUE(IsWindowVisible(gToolPaletteWindow));
    click(kShapeTool, kStarVariant);
    EXPECT_EQ(gCurrentTool, kShapeTool);
    EXPECT_EQ(gCurrentShapeVariant, kStarVariant);
    click(kLineTool, 0);
    EXPECT_EQ(gCurrentTool, kLineTool);
    click(kMoverTool, 0);
    EXPECT_EQ(gCurrentTool, kMoverTool);
}

// Choosing the glyph tool clears its font-menu choice (other tools leave it); the creation
// drag's bracket of the glyph tool's state keeps it.
TEST_F(ToolPaletteClicks, ChoosingTheGlyphToolClearsItsFontChoice)
{
    gToolPaletteAuxSetting = 12;
    click(kShapeTool, kStarVariant);
    EXPECT_EQ(gToolPaletteAuxSetting, 12u);
    click(kShapeTool, kGlyphVariant);
    EXPECT_EQ(gCurrentShapeVariant, kGlyphVariant);
    EXPECT_EQ(gToolPaletteAuxSetting, 0u);
    gToolPaletteAuxSetting = 3;
    SaveGlyphToolState();
    gToolPaletteAuxSetting = 0;
    RestoreGlyphToolState();
    EXPECT_EQ(gToolPaletteAuxSetting, 3u);
}

TEST_F(ToolPaletteClicks, HoldingAShapeButtonOpensItsPopupAndTheReleaseChoosesThePreset)
{
    s_popupDraws = 0;
    lv::set_tool_popup_observer(observe);
    // Item 5 of the star popup: 17 spikes.
    const Point corner = popup_corner(kShapeTool, kStarVariant);
    hold_and_choose(kShapeTool, kStarVariant, item_centre(corner, 5, 4, 58, 54));
    EXPECT_GT(s_popupDraws, 0) << "the popup opened";
    EXPECT_EQ(s_popupBounds.top, corner.v);
    EXPECT_EQ(s_popupBounds.left, corner.h);
    EXPECT_EQ(s_popupBounds.right - s_popupBounds.left, 233);
    EXPECT_EQ(gStarPresetIndex[0], 5);
    EXPECT_EQ(gCurrentStyleSettings.numOfSpikes, 17);
    EXPECT_EQ(gCurrentTool, kShapeTool);
    EXPECT_EQ(gCurrentShapeVariant, kStarVariant);

    // Item 12 of the polygon popup: an octagon turned by 22.5 degrees.
    const Point polygons = popup_corner(kShapeTool, kPolygonVariant);
    hold_and_choose(kShapeTool, kPolygonVariant, item_centre(polygons, 12, 4, 58, 54));
    EXPECT_EQ(gPolygonPresetIndex[0], 12);
    EXPECT_EQ(gCurrentStyleSettings.numOfSides, 8);
    EXPECT_EQ(gCurrentStyleSettings.polygonRotation, 23);
    EXPECT_EQ(gCurPanelShapeKind, 3);

    // Item 6 of the arc popup: half a pie from the top.
    const Point arcs = popup_corner(kShapeTool, kArcVariant);
    hold_and_choose(kShapeTool, kArcVariant, item_centre(arcs, 6, 4, 58, 54));
    EXPECT_EQ(gArcToolChoice, 6u);
    EXPECT_EQ(gArcExtent, 180);
    EXPECT_EQ(gArcStartAngle, 270);
    EXPECT_EQ(gCurPanelShapeKind, 2);
    lv::set_tool_popup_observer(nullptr);
}

TEST_F(ToolPaletteClicks, AQuickClickTakesTheFirstOptionWithoutAPopup)
{
    s_popupDraws = 0;
    lv::set_tool_popup_observer(observe);
    gArcToolChoice = 9;
    gArcExtent = 45;
    click(kShapeTool, kArcVariant);
    EXPECT_EQ(s_popupDraws, 0);
    EXPECT_EQ(gArcToolChoice, 0u);
    EXPECT_EQ(gArcExtent, 90);
    EXPECT_EQ(gArcStartAngle, 315);
    EXPECT_EQ(gArcThickness, 4000);
    gOvalChoice = 3;
    click(kShapeTool, kOvalVariant);
    EXPECT_EQ(gOvalChoice, 0u);
    EXPECT_EQ(gCurPanelShapeKind, 2);
    lv::set_tool_popup_observer(nullptr);
}

TEST_F(ToolPaletteClicks, ReleasedBesideThePopupKeepsTheItemItOpenedOn)
{
    // The pen's popup opens on the current path tool; the release far from it keeps it.
    gCurrentPathToolVariant = 2;
    hold_and_choose(kPenTool, 0, { 5, 5 });
    EXPECT_EQ(gCurrentPathToolVariant, 2u);
    // Item 3 of the path popup is the fourth path tool.
    const Point corner = popup_corner(kPenTool, 0);
    hold_and_choose(kPenTool, 0, item_centre(corner, 3, 5, 29, 25));
    EXPECT_EQ(gCurrentPathToolVariant, 3u);
    EXPECT_EQ(gCurrentTool, 44);
}

}
