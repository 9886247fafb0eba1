// The Developer menu's test windows, one of each: chosen again, the open window comes to
// the front as it is (the browse test does not run again, the ATSUI test keeps its size);
// its close box and the reset between tests dispose of it and of what it made.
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

    // The close box disposes of the window, not only hides it, and what it made goes.
    TCarbonEvent close(kEventClassWindow, kEventWindowClose);
    EXPECT_EQ(SendEventToEventTarget(close.GetEventRef(), GetWindowEventTarget(window)), noErr);
    EXPECT_FALSE(w.window());
    EXPECT_FALSE(IsValidWindowPtr(window));
    EXPECT_FALSE(w.holdsParts());

    // Opened again: a new test, which the reset closes.
    w.open();
    ASSERT_TRUE(w.window());
    EXPECT_FALSE(w.marked()) << "a new window starts the test afresh";
    const WindowRef again = w.window();
    lv::test::reset_program_state();
    EXPECT_FALSE(w.window());
    EXPECT_FALSE(IsValidWindowPtr(again));
    EXPECT_FALSE(w.holdsParts());
}

INSTANTIATE_TEST_SUITE_P(Menu, DeveloperTestWindows, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<TestWindow>& info) {
                             return info.index == 0 ? "NetworkBrowseTest" : "ATSUITest";
                         });

}
