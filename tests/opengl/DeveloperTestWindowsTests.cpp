// The Developer menu's test windows, one of each: chosen again, the open window comes to
// the front as it is (the browse test does not run again, the ATSUI test keeps its size);
// its close box and the reset between tests dispose of it and of what it made, and the
// next choice makes it again.
#include "opengl/OffscreenGLScenes.h"
#include "opengl/RendererDescriptions.h"
#include "opengl/demos/ATSUITest.h"
#include "opengl/demos/ServiceBrowseTest.h"
#include "platform/core/FixMath.h"
#include "support/ProgramState.h"
#include "views/framework/TCarbonEvent.h"

#include <gtest/gtest.h>

namespace {

struct TestWindow {
    const char* title;
    void (*open)();
    WindowRef (*window)();
    bool (*holdsParts)(); // what the window made is still kept
    void (*mark)(); // a change to the open test that another opening would undo
    bool (*marked)();
};

void open_browse_test()
{
    // Only "q" is typed: a daemon that answers does not keep the run waiting.
    gServiceBrowse.nextEvent = [](EventRecord* event, UInt32) {
        *event = EventRecord{};
        event->what = keyDown;
        event->message = 'q';
        return true;
    };
    OpenServiceBrowseTest();
}

const TestWindow kWindows[] = {
    { "Network Browse Test", open_browse_test, ServiceBrowseWindow, [] { return gServiceBrowse.pane != nullptr; },
      [] { gServiceBrowse.log.push_back("mark"); },
      [] { return !gServiceBrowse.log.empty() && gServiceBrowse.log.back() == "mark"; } },
    { "ATSUI Test", [] { (void)StartATSUITest(); }, ATSUITestWindow,
      [] { return gATSUITest.sizeMenu && gATSUITest.layout && gATSUITest.world; },
      [] { SetTestFontSize(Long2Fix(12)); }, [] { return gATSUITest.size == Long2Fix(12); } },
};

class DeveloperTestWindows : public ::testing::TestWithParam<TestWindow> {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
};

std::string title_of(WindowRef window)
{
    Str255 title{};
    GetWTitle(window, title);
    return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
}

// A click on the close box: the window is disposed of, not only hidden.
void close_with_close_box(WindowRef window)
{
    TCarbonEvent close(kEventClassWindow, kEventWindowClose);
    EXPECT_EQ(SendEventToEventTarget(close.GetEventRef(), GetWindowEventTarget(window)), noErr);
    EXPECT_FALSE(IsValidWindowPtr(window)) << "closed, not only hidden";
}

// A window made again after its close: shown with its title, and gone with the reset.
void expect_made_again(WindowRef again, const char* title)
{
    ASSERT_TRUE(again);
    EXPECT_TRUE(IsValidWindowPtr(again));
    EXPECT_TRUE(IsWindowVisible(again));
    EXPECT_EQ(title_of(again), title);
    lv::test::reset_program_state();
    EXPECT_FALSE(IsValidWindowPtr(again));
}

TEST_P(DeveloperTestWindows, OneWindowBroughtForwardAndClosedWithWhatItMade)
{
    const TestWindow& w = GetParam();
    w.open();
    const WindowRef window = w.window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(title_of(window), w.title);
    EXPECT_TRUE(w.holdsParts());

    // Another window in front; choosing the test again fronts the open one, unchanged.
    w.mark();
    WindowRef other = nullptr;
    const Rect bounds{ 60, 60, 160, 160 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &bounds, &other), noErr);
    ShowWindow(other);
    SelectWindow(other);
    w.open();
    EXPECT_EQ(w.window(), window);
    EXPECT_EQ(FrontWindow(), window);
    EXPECT_TRUE(w.marked()) << "the open test was not started again";
    DisposeWindow(other);

    // The close box disposes of the window, and what it made goes.
    close_with_close_box(window);
    EXPECT_FALSE(w.window());
    EXPECT_FALSE(w.holdsParts());

    // Opened again: a new test, which the reset closes.
    w.open();
    EXPECT_FALSE(w.marked()) << "a new window starts the test afresh";
    expect_made_again(w.window(), w.title);
    EXPECT_FALSE(w.window());
    EXPECT_FALSE(w.holdsParts());
}

TEST(RendererDescriptionsWindow, ClosedByItsCloseBoxItIsMadeAgainAtTheNextShowing)
{
    lv::test::reset_program_state();
    const WindowRef window = ShowRendererDescriptions();
    ASSERT_TRUE(window);
    EXPECT_EQ(ShowRendererDescriptions(), window);
    close_with_close_box(window);
    expect_made_again(ShowRendererDescriptions(), "Renderer Descriptions");
}

TEST(OffscreenCaptureWindow, ClosedWhileSpinningItEndsTheLoopAndTheNextCaptureShowsItAgain)
{
    lv::test::reset_program_state();
    if (!lv::gl_available())
        GTEST_SKIP() << "no OpenGL";
    ASSERT_EQ(RunSpinningQuadCaptureLoop(), 0);
    const WindowRef window = lv::offscreen_capture_window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(gOffscreenScenes.timer);
    close_with_close_box(window);
    EXPECT_EQ(gOffscreenScenes.timer, nullptr) << "no frame is drawn for a window that is gone";
    EXPECT_EQ(gOffscreenScenes.context, nullptr);
    EXPECT_EQ(gOffscreenScenes.pane, nullptr);
    const SInt32 frames = gOffscreenScenes.frames;
    lv::step_offscreen_capture();
    EXPECT_EQ(gOffscreenScenes.frames, frames);

    ASSERT_EQ(RunStillQuadCapture(), 0);
    expect_made_again(lv::offscreen_capture_window(), "OpenGL Capture Test");
}

INSTANTIATE_TEST_SUITE_P(Menu, DeveloperTestWindows, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<TestWindow>& info) {
                             return info.index == 0 ? "NetworkBrowseTest" : "ATSUITest";
                         });

}
