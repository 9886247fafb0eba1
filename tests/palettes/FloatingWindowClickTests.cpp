// The floating windows' click dispatcher as the running program reaches it: start-up
// enters the slider and grid popup windows in the window table by their kinds, and a
// press in the open opacity-mask grid popup, carried through the event loop, is tracked
// by the popup, which chooses the cell it is let go over.
#include "shell/ShellTestSupport.h"

#include "palettes/ToolPalette.h"
#include "shell/events/MainEventLoop.h"
#include "shell/startup/StartupSequence.h"
#include "support/GridPopupHost.h"
#include "views/GridPopups.h"
#include "views/SliderPopups.h"

#include <gtest/gtest.h>

namespace {

constexpr Point kHost { 500, 700 };

struct FloatingWindowClicks : lv::test::ShellTest {
    lv::test::GridPopupHost host;
    void SetUp() override
    {
        ShellTest::SetUp();
        lv::test::GridPopupHost::begin();
        RunStartupSequence();
        run();
        // Clear of the tool palette and the document window start-up shows.
        host.open(kHost);
    }
    void TearDown() override
    {
        host.close();
        ShellTest::TearDown();
    }
    static void run()
    {
        for (int pass = 0; pass < 200 && (lv::input::pending() > 0 || pass < 2); ++pass)
            RunEventLoopPass(0);
    }
};

TEST_F(FloatingWindowClicks, StartUpEntersThePopupWindowsInTheWindowTableByKind)
{
    const struct {
        WindowRef window;
        SInt16 kind;
    } cases[] = { { gPrimarySliderPopupWindow, 40 }, { gSecondarySliderPopupWindow, 39 },
        { gOpacityMaskPopupWindow, 41 }, { gBumpMapPopupWindow, 42 } };
    for (const auto& c : cases) {
        ASSERT_NE(c.window, nullptr) << c.kind;
        const WindowControlBlock* block = FindWindowControlBlock(c.window);
        ASSERT_NE(block, nullptr) << c.kind;
        EXPECT_EQ(block->wWindowKind, c.kind);
        EXPECT_FALSE(IsWindowVisible(c.window)) << "made hidden: " << c.kind;
    }
}

TEST_F(FloatingWindowClicks, APressInTheOpenOpacityMaskPopupThroughTheEventLoopChoosesTheCellItIsLetGoOver)
{
    // The button's press opens the popup.
    const Point button { SInt16(kHost.v + 30), SInt16(kHost.h + 50) };
    lv::input::mouse_down(button);
    lv::input::mouse_move(Point { SInt16(button.v + 1), SInt16(button.h + 1) });
    lv::input::mouse_up(Point { SInt16(button.v + 1), SInt16(button.h + 1) });
    run();
    ASSERT_TRUE(IsWindowVisible(gOpacityMaskPopupWindow));
    Rect content {};
    GetWindowBounds(gOpacityMaskPopupWindow, kWindowContentRgn, &content);
    // A press in the open popup, dragged to cell 12 (column 2, row 2) and let go there.
    const Point press { SInt16(content.top + 5), SInt16(content.left + 5) };
    const Point release { SInt16(content.top + 80), SInt16(content.left + 80) };
    lv::input::mouse_down(press);
    lv::input::mouse_move(release);
    lv::input::mouse_up(release);
    run();
    EXPECT_EQ(lv::test::GridPopupHost::mask, 12);
}

}
