// Where the visualizer's window opens: below the bars, within the screen's free space (the
// view lowered when the whole window would not fit), and its controls out of use while no
// document is open.
#include "visualizer/ZQVisualizer.h"

#include "model/CurrentObject.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

struct VisualizerWindow : ::testing::Test {
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        ZQVisualizer::sharedZQVisualizer()->tearDown();
        lv::set_screens({}, {});
        lv::test::reset_program_state();
    }
};

}

TEST_F(VisualizerWindow, OpensBelowTheLoneMenuBarWithinTheFreeSpace)
{
    if (!lv::host_available())
        GTEST_SKIP() << "no Qt application";
    ASSERT_EQ(gCurDocControlBlock, nullptr);
    // The free space starts below a toolbar docked 57 pixels deep. On an 800-pixel screen
    // the whole window does not fit below the menu bar's own window: the view gives up the
    // rows missing; on a taller screen it keeps its height.
    struct Case {
        SInt16 screenHeight;
        bool lowered;
    };
    for (const Case& c : { Case { 800, true }, Case { 1024, false } }) {
        SCOPED_TRACE(c.screenHeight);
        lv::set_screens({ Rect { 0, 0, c.screenHeight, 1280 } }, { Rect { 57, 0, c.screenHeight, 1280 } });
        ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
        WindowRef window = v->makeWindow();
        ASSERT_TRUE(window);
        Rect structure {};
        ASSERT_EQ(GetWindowBounds(window, kWindowStructureRgn, &structure), noErr);
        EXPECT_GE(structure.top, 57 + 3 * GetMBarHeight()) << "the window covers the menu bar's own window";
        EXPECT_LE(structure.bottom, c.screenHeight) << "the window reaches past the screen";
        EXPECT_EQ(v->viewHeight() < ZQVisualizer::kViewHeight, c.lowered);
        // The panel below follows the view: its first row stands 10 below it, and every
        // control but the view is disabled while no document is open.
        ControlRef root = nullptr;
        ASSERT_EQ(GetRootControl(window, &root), noErr);
        SInt16 panelTop = 32767;
        int enabled = 0;
        for (HIViewRef view = HIViewGetFirstSubview(root); view; view = HIViewGetNextView(view)) {
            Rect r {};
            GetControlBounds(view, &r);
            if (r.top >= v->viewHeight() && r.right <= ZQVisualizer::kViewWidth)
                panelTop = std::min(panelTop, r.top);
            enabled += IsControlVisible(view) && IsControlEnabled(view) && r.top > 0;
        }
        EXPECT_EQ(panelTop, v->viewHeight() + 10);
        // Only the veil over the panel and the note on it stay live (the veil beside the
        // view starts at the top).
        EXPECT_EQ(enabled, 2) << "controls look live with no document to show";
        v->tearDown();
    }
}
