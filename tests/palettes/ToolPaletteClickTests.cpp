// The tool palette as the user meets it: made at start-up beside the document, and a
// click on a button through the event loop chooses its tool.
#include "shell/ShellTestSupport.h"

#include "palettes/ToolPalette.h"
#include "panels/GlyphToolState.h"
#include "shell/MainEventLoop.h"
#include "shell/MenuEnabling.h"
#include "shell/StartupSequence.h"
#include "tools/ToolState.h"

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

}
