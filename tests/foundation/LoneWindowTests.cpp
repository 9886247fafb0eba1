// A lone window is made once and brought to the front after; its close box and the reset
// between tests dispose of it and let its owner forget the parts it kept, once; a window
// that could not be made, or was disposed of elsewhere, leaves the next showing to make one.
#include "foundation/ui/LoneWindow.h"

#include "platform/cf/CFString.h"
#include "platform/toolbox/CarbonEvents.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

int g_builds = 0;
int g_forgets = 0;
bool g_refuse = false;

WindowRef build()
{
    ++g_builds;
    if (g_refuse)
        return nullptr;
    return lv::LoneWindow::make(kDocumentWindowClass, kWindowCloseBoxAttribute, Rect{ 100, 120, 300, 420 }, "Lone");
}

void forget() { ++g_forgets; }

constinit lv::LoneWindow g_lone{ forget };

struct LoneWindowTest : ::testing::Test {
    void SetUp() override
    {
        lv::test::reset_program_state();
        g_builds = g_forgets = 0;
        g_refuse = false;
    }
    void TearDown() override { lv::test::reset_program_state(); }
};

void click_close_box(WindowRef window)
{
    EventRef close = nullptr;
    ASSERT_EQ(CreateEvent(nullptr, kEventClassWindow, kEventWindowClose, GetCurrentEventTime(), 0, &close), noErr);
    SetEventParameter(close, kEventParamDirectObject, typeWindowRef, sizeof window, &window);
    EXPECT_EQ(SendEventToEventTarget(close, GetWindowEventTarget(window)), noErr) << "the close box is handled";
    ReleaseEvent(close);
}

TEST_F(LoneWindowTest, IsMadeOnceShownTitledAndBroughtToTheFrontAgain)
{
    WindowRef w = g_lone.show(build);
    ASSERT_TRUE(w);
    EXPECT_EQ(g_lone.window(), w);
    EXPECT_TRUE(IsWindowVisible(w));
    CFStringRef title = nullptr;
    ASSERT_EQ(CopyWindowTitleAsCFString(w, &title), noErr);
    EXPECT_EQ(lv::cfstring_utf8(title), "Lone");
    CFRelease(title);
    Rect content{};
    GetWindowBounds(w, kWindowContentRgn, &content);
    EXPECT_EQ(content.top, 100);
    EXPECT_EQ(content.right, 420);

    // Another window in front; the next showing brings this one back without a new one.
    WindowRef other = lv::LoneWindow::make(kDocumentWindowClass, 0, Rect{ 50, 50, 150, 150 }, "Other");
    ASSERT_TRUE(other);
    ShowWindow(other);
    SelectWindow(other);
    ASSERT_EQ(FrontWindow(), other);
    EXPECT_EQ(g_lone.show(build), w);
    EXPECT_EQ(FrontWindow(), w);
    EXPECT_EQ(g_builds, 1);
    EXPECT_EQ(g_forgets, 0);
    DisposeWindow(other);
}

TEST_F(LoneWindowTest, CloseBoxAndResetDisposeOfItAndItsOwnerForgetsOnce)
{
    WindowRef w = g_lone.show(build);
    ASSERT_TRUE(w);
    click_close_box(w);
    EXPECT_FALSE(g_lone.window());
    EXPECT_FALSE(IsValidWindowPtr(w)) << "closed, not only hidden";
    EXPECT_EQ(g_forgets, 1);

    // Shown again: a new window, which the reset closes.
    WindowRef again = g_lone.show(build);
    ASSERT_TRUE(again);
    EXPECT_EQ(g_builds, 2);
    lv::test::reset_program_state();
    EXPECT_FALSE(g_lone.window());
    EXPECT_FALSE(IsValidWindowPtr(again));
    EXPECT_EQ(g_forgets, 2);

    // Nothing open: closing again, or another reset, forgets nothing more.
    g_lone.close();
    lv::close_lone_windows();
    EXPECT_EQ(g_forgets, 2);
}

TEST_F(LoneWindowTest, AWindowNotMadeOrDisposedOfElsewhereIsMadeAtTheNextShowing)
{
    g_refuse = true;
    EXPECT_FALSE(g_lone.show(build));
    EXPECT_FALSE(g_lone.show(nullptr)) << "no way to make one";
    EXPECT_FALSE(g_lone.window());
    EXPECT_EQ(g_forgets, 0);

    g_refuse = false;
    WindowRef first = g_lone.show(build);
    ASSERT_TRUE(first);
    DisposeWindow(first);
    WindowRef second = g_lone.show(build);
    ASSERT_TRUE(second);
    EXPECT_TRUE(IsValidWindowPtr(second));
    EXPECT_EQ(g_lone.window(), second);
    EXPECT_EQ(g_forgets, 1) << "the owner let go of the parts of the window that went";
}

}
