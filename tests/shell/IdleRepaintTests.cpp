// An idle program paints nothing: once the windows are on the screen, passes of the event
// loop with no input and nothing changed leave every window as it was painted. The page's
// own drawing brings the selection's overlay up to date, which must not ask for another
// paint of the page (that loop kept a processor busy while the program sat still).
#include "PageClickFixture.h"

#include "palettes/workshop/StyleWorkshopWindow.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/menus/MenuBar.h"
#include "shell/menus/MenuCommands.h"
#include "shell/pageview/PageViewDrawing.h"

#include <gtest/gtest.h>

namespace {

struct IdleRepaint : lv::test::PageClickTest {
    void TearDown() override
    {
        lv::reset_style_workshop_window();
        PageClickTest::TearDown();
    }
    // Event loop passes with no input, as the program makes while the user does nothing:
    // the loop waits on the window system (the script of input is over).
    static void idle(int passes)
    {
        lv::input::end_script();
        for (int pass = 0; pass < passes; ++pass)
            RunEventLoopPass(1);
    }
};

TEST_F(IdleRepaint, ADocumentWithASelectionAndTheWorkshopOpenIsNotPaintedAgain)
{
    WindowRef window = WindowOfBlock(m_doc);
    if (!lv::host_widget_visible(window))
        GTEST_SKIP() << "no Qt application shows the window";
    // A rectangle drawn and selected: its handles live in the page's overlay.
    choose(kShapeTool);
    drag({ 100, 100 }, { { 150, 150 }, { 200, 200 } });
    ASSERT_EQ(live().size(), 1u);
    choose(kMoverTool);
    drag({ 150, 150 }, {});
    ASSERT_TRUE((*live()[0])->active());
    HandleMenuCommand(SInt32(kStyleLibraryMenuID) << 16 | 1);
    run();
    ASSERT_TRUE(GetStyleWorkshopWindowRef() && IsWindowVisible(GetStyleWorkshopWindowRef()));

    // What the commands left waiting is painted within the first passes.
    idle(10);
    ASSERT_GT(lv::host_window_paint_count(window), 0u) << "the document window was never painted";
    const unsigned long paints = lv::host_window_paint_count(window);
    const unsigned long workshopPaints = lv::host_window_paint_count(GetStyleWorkshopWindowRef());
    const unsigned pageDraws = lv::page_draw_count();
    idle(40);
    EXPECT_EQ(lv::host_window_paint_count(window), paints) << "the idle document window was painted again";
    EXPECT_EQ(lv::page_draw_count(), pageDraws) << "the idle page was drawn again";
    EXPECT_EQ(lv::host_window_paint_count(GetStyleWorkshopWindowRef()), workshopPaints);

    // A change is painted once, and the program is idle again after it.
    const Rect all { 0, 0, 2000, 2000 };
    InvalWindowRect(window, &all);
    idle(10);
    EXPECT_GT(lv::host_window_paint_count(window), paints);
    const unsigned long after = lv::host_window_paint_count(window);
    idle(20);
    EXPECT_EQ(lv::host_window_paint_count(window), after);
}

}
