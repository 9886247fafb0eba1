// Presses in the content of a window that has no record in the window table (the
// visualizer, a developer's demonstration) reach that window's views through the event
// loop, with a document open or none.
#include "ShellTestSupport.h"

#include "platform/toolbox/MacWindows.h"
#include "shell/events/MainEventLoop.h"
#include "shell/window/EventLoopState.h"

#include <gtest/gtest.h>

namespace {

struct WindowPresses : lv::test::ShellTest { };

// The handler's user data is the address of the test's counter. Returning noErr marks the event as
// handled, so it is not passed on to further handlers.
OSStatus count_press(EventHandlerCallRef, EventRef, void* presses)
{
    ++*static_cast<int*>(presses);
    return noErr;
}

TEST_F(WindowPresses, AWindowWithoutARecordTakesItsPressesWithOrWithoutADocument)
{
    struct Case {
        WindowClass windowClass;
        bool document;
    } const cases[] = {
        { kFloatingWindowClass, false },
        { kFloatingWindowClass, true },
        { kDocumentWindowClass, false },
        { kDocumentWindowClass, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "class " << c.windowClass << (c.document ? ", a document open" : ", no document"));
        // The document is opened first, so that the window created below is the one shown and
        // selected last.
        if (c.document) {
            ASSERT_TRUE(lv::test::new_document());
        }
        Rect content { 300, 700, 400, 900 };
        WindowRef window = nullptr;
        ASSERT_EQ(CreateNewWindow(c.windowClass, kWindowStandardHandlerAttribute, &content, &window), noErr);
        ShowWindow(window);
        SelectWindow(window);
        // The precondition of the test: a window with a record would not exercise the case named
        // in the title.
        ASSERT_FALSE(FindWindowControlBlock(window));
        int presses = 0;
        const EventTypeSpec press { kEventClassMouse, kEventMouseDown };
        ASSERT_EQ(InstallEventHandler(GetWindowEventTarget(window), count_press, 1, &press, &presses, nullptr), noErr);

        gCurrentEvent = {};
        gCurrentEvent.what = mouseDown;
        // A Point is vertical, then horizontal, so this is the middle of the content: 350 between
        // 300 and 400, 800 between 700 and 900.
        gCurrentEvent.where = Point { 350, 800 };
        WindowRef hit = nullptr;
        ASSERT_EQ(FindWindow(gCurrentEvent.where, &hit), inContent);
        ASSERT_EQ(hit, window);
        HandleMouseDown();
        EXPECT_EQ(presses, 1) << "the press reaches the window's views";

        DisposeWindow(window);
        // The second case leaves a document open and the third needs none, so the state is cleared
        // after each round.
        lv::test::reset_program_state();
    }
}

}
