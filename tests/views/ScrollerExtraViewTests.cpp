// The ruler views beside a document window's scroll bars.
#include "views/ScrollerExtraView.h"

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/Sound.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Gives each test an empty document window with scripted input switched on. The content starts at
// global (100, 100), which the click test has to add to view positions.
class ScrollerExtraViews : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        Rect r { 100, 100, 300, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                      &r, &window),
            noErr);
        ShowWindow(window);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        // Events a test left unread are dropped before the script ends, so they cannot reach the
        // next test's window.
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
    }
};

TEST_F(ScrollerExtraViews, KindsDataAndRegions)
{
    HIViewRef views[3] {};
    for (SInt16 kind = 0; kind < 3; ++kind) {
        ASSERT_EQ(CreateScrollerExtraView(window, HIRectMake(10 + 40 * kind, 10, 30, 20), &views[kind], kind), noErr);
        EXPECT_EQ(GetScrollerExtraViewKind(views[kind]), kind);
        UInt32 command = 0;
        GetControlCommandID(views[kind], &command);
        EXPECT_EQ(command, FOUR_CHAR_CODE("BEEP"));
        ControlKind k {};
        GetControlKind(views[kind], &k);
        EXPECT_EQ(k.kind, FOUR_CHAR_CODE("cSwh"));
    }
    // Data of the wrong size changes nothing.
    const UInt16 small = 2;
    // The kind is a four-byte value, so two bytes must be refused, and the view keeps the kind 1
    // it was created with.
    EXPECT_EQ(SetControlData(views[1], 0, FOUR_CHAR_CODE("rKnd"), sizeof small, &small), errDataSizeMismatch);
    EXPECT_EQ(GetScrollerExtraViewKind(views[1]), 1);
    const UInt32 two = 2;
    EXPECT_EQ(SetControlData(views[1], 0, FOUR_CHAR_CODE("rKnd"), sizeof two, &two), noErr);
    EXPECT_EQ(GetScrollerExtraViewKind(views[1]), 2);

    RgnHandle rgn = NewRgn();
    struct Case {
        ControlPartCode part;
        OSStatus status;
        SInt16 width, height;
    };
    // Part 26 is an inner area 10 smaller than the 30 by 20 view in both directions. Part 10 and
    // the structure part cover the whole view.
    const Case cases[] = { { 26, noErr, 20, 10 }, { 10, noErr, 30, 20 }, { kControlStructureMetaPart, noErr, 30, 20 },
        { 5, errInvalidPartCode, 0, 0 } };
    for (const Case& c : cases) {
        EXPECT_EQ(GetControlRegion(views[0], c.part, rgn), c.status) << c.part;
        // A refused part is not measured, because the region is shared by the cases and may still
        // hold an earlier shape.
        if (c.status != noErr)
            continue;
        Rect b;
        GetRegionBounds(rgn, &b);
        EXPECT_EQ(b.right - b.left, c.width) << c.part;
        EXPECT_EQ(b.bottom - b.top, c.height) << c.part;
    }
    DisposeRgn(rgn);
}

TEST_F(ScrollerExtraViews, ClicksAreSilent)
{
    HIViewRef view = nullptr;
    ASSERT_EQ(CreateScrollerExtraView(window, HIRectMake(10, 10, 60, 40), &view, 1), noErr);
    lv::reset_beep_count();
    // Outside the inner well, then inside it without moving.
    for (Point p : { Point { 112, 112 }, Point { 130, 140 } }) {
        // A Point lists v first. The view covers 110 to 170 across and 110 to 150 down, so (112,
        // 112) is 2 inside its corner and v 130, h 140 is its exact centre.
        lv::input::mouse_down(p);
        lv::input::mouse_up(p);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
    // The view carries the command BEEP, yet a click must not sound it, and the press highlight
    // must be gone after the release.
    EXPECT_EQ(lv::beep_count(), 0);
    EXPECT_EQ(GetControlHilite(view), kControlNoPart);
}

}
