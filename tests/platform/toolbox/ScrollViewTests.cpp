// Scroll bars, and the scroll view that drives a scrollable content view.
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A document window at (100, 100) with content 300 x 200, shown, and a scripted input.
struct ScrollFixture : ::testing::Test {
    WindowRef window = nullptr;

    void SetUp() override
    {
        lv::input::begin_script();
        Rect r { 100, 100, 300, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &window), noErr);
        ShowWindow(window);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
    }
    static Point at(SInt16 h, SInt16 v) { return Point { SInt16(v + 100), SInt16(h + 100) }; }
    void click(SInt16 h, SInt16 v)
    {
        lv::input::mouse_down(at(h, v));
        lv::input::mouse_up(at(h, v));
        run();
    }
    void run() { RunCurrentEventLoop(kEventDurationNoWait); }
};

struct Actions {
    std::vector<ControlPartCode> parts;
};
Actions* g_actions = nullptr;
void record_action(ControlRef, ControlPartCode part)
{
    if (g_actions)
        g_actions->parts.push_back(part);
}

using ScrollBar = ScrollFixture;

TEST_F(ScrollBar, PartsAndStepsByTable)
{
    // Vertical, 15 x 115: arrows 15 long at each end, a track of 85. Range 0..300 with a
    // view of 100: the thumb is 85 * 100 / 400 = 21.25 long.
    ControlRef bar = nullptr;
    const Rect r { 10, 10, 125, 25 };
    Actions actions;
    g_actions = &actions;
    ASSERT_EQ(CreateScrollBarControl(window, &r, 0, 0, 300, 100, true, record_action, &bar), noErr);
    ControlKind kind {};
    GetControlKind(bar, &kind);
    EXPECT_EQ(kind.kind, kControlKindScrollBar);
    struct Case {
        SInt32 before;
        SInt16 v;  // window-local, at h 17
        ControlPartCode part;
        SInt32 after;
    };
    const Case cases[] = {
        { 0, 12, kControlUpButtonPart, 0 },        // clamped at the minimum
        { 0, 120, kControlDownButtonPart, 16 },    // one line
        { 100, 12, kControlUpButtonPart, 84 },
        { 0, 100, kControlPageDownPart, 84 },      // a page: the view less one line
        { 300, 30, kControlPageUpPart, 216 },
        { 300, 120, kControlDownButtonPart, 300 },  // clamped at the maximum
    };
    for (const Case& c : cases) {
        SetControl32BitValue(bar, c.before);
        EXPECT_EQ(TestControl(bar, Point { c.v, 17 }), c.part) << "at v " << c.v << " from " << c.before;
        actions.parts.clear();
        click(17, c.v);
        EXPECT_EQ(GetControl32BitValue(bar), c.after) << "at v " << c.v << " from " << c.before;
        ASSERT_FALSE(actions.parts.empty());
        EXPECT_EQ(actions.parts.front(), c.part);
    }
    // Dragging the thumb from the top of the track to its far end reaches the maximum.
    SetControl32BitValue(bar, 0);
    EXPECT_EQ(TestControl(bar, Point { 30, 17 }), kControlIndicatorPart);
    actions.parts.clear();
    lv::input::mouse_down(at(17, 30));
    lv::input::mouse_move(at(17, 60));
    lv::input::mouse_move(at(17, 200));
    lv::input::mouse_up(at(17, 200));
    run();
    EXPECT_EQ(GetControl32BitValue(bar), 300);
    EXPECT_GE(actions.parts.size(), 2u) << "the action runs live while the thumb moves";
    g_actions = nullptr;
}

// A hand's click on an arrow lasts a little while: it steps once. Held on, the arrow
// repeats after a pause, a step every tenth of a second.
TEST_F(ScrollBar, HeldArrowRepeatsOnlyAfterAPause)
{
    ControlRef bar = nullptr;
    const Rect r { 10, 10, 125, 25 };
    Actions actions;
    g_actions = &actions;
    ASSERT_EQ(CreateScrollBarControl(window, &r, 0, 0, 3000, 100, true, record_action, &bar), noErr);
    struct Case {
        double held;
        std::size_t steps;
    };
    const Case cases[] = { { 0.0, 1 }, { 0.15, 1 }, { 0.35, 1 }, { 0.45, 2 }, { 0.95, 7 } };
    for (const Case& c : cases) {
        SetControl32BitValue(bar, 0);
        actions.parts.clear();
        lv::input::mouse_down(at(17, 120));
        lv::input::pause(c.held);
        lv::input::mouse_up(at(17, 120));
        run();
        EXPECT_EQ(actions.parts.size(), c.steps) << "held " << c.held << " s";
        EXPECT_EQ(GetControl32BitValue(bar), SInt32(16 * c.steps)) << "held " << c.held << " s";  // a line each
    }
    g_actions = nullptr;
}

TEST_F(ScrollBar, NothingToScrollHasNoThumbOrPages)
{
    ControlRef bar = nullptr;
    const Rect r { 10, 10, 25, 210 };  // horizontal
    ASSERT_EQ(CreateScrollBarControl(window, &r, 0, 0, 0, 200, true, nullptr, &bar), noErr);
    EXPECT_EQ(TestControl(bar, Point { 17, 100 }), kControlNoPart);
    EXPECT_EQ(TestControl(bar, Point { 17, 12 }), kControlUpButtonPart);
    EXPECT_EQ(TestControl(bar, Point { 17, 205 }), kControlDownButtonPart);
}

// A content view over a 1000 x 800 image, with a line size of 10.
struct Content {
    HIPoint origin { 0, 0 };
    int scrolls = 0;
    HISize image { 1000, 800 };
};

OSStatus content_events(EventHandlerCallRef, EventRef e, void* data)
{
    auto* c = static_cast<Content*>(data);
    ControlRef view = nullptr;
    GetEventParameter(e, kEventParamDirectObject, typeControlRef, nullptr, sizeof view, nullptr, &view);
    if (GetEventKind(e) == kEventScrollableGetInfo) {
        HIRect bounds {};
        HIViewGetBounds(view, &bounds);
        HISize line { 10, 10 };
        SetEventParameter(e, kEventParamImageSize, typeHISize, sizeof c->image, &c->image);
        SetEventParameter(e, kEventParamViewSize, typeHISize, sizeof bounds.size, &bounds.size);
        SetEventParameter(e, kEventParamOrigin, typeHIPoint, sizeof c->origin, &c->origin);
        SetEventParameter(e, kEventParamLineSize, typeHISize, sizeof line, &line);
        return noErr;
    }
    GetEventParameter(e, kEventParamOrigin, typeHIPoint, nullptr, sizeof c->origin, nullptr, &c->origin);
    ++c->scrolls;
    return noErr;
}

// A scroll view with both bars in the window, over a content pane that answers from
// `content`; the pane is the scroll view's one subview.
HIViewRef add_scroll_view(WindowRef window, Content& content, ControlRef* pane)
{
    HIViewRef scroll = nullptr;
    if (HIScrollViewCreate(kHIScrollViewOptionsVertScroll | kHIScrollViewOptionsHorizScroll, &scroll) != noErr)
        return nullptr;
    ControlRef root = nullptr;
    GetRootControl(window, &root);
    HIViewAddSubview(root, scroll);
    const Rect none { 0, 0, 0, 0 };
    CreateUserPaneControl(nullptr, &none, 0, pane);
    const EventTypeSpec types[] = { { kEventClassScrollable, kEventScrollableGetInfo },
        { kEventClassScrollable, kEventScrollableScrollTo } };
    InstallControlEventHandler(*pane, content_events, 2, types, &content, nullptr);
    HIViewAddSubview(scroll, *pane);
    return scroll;
}

using ScrollView = ScrollFixture;

TEST_F(ScrollView, BarsFollowTheContentAndScrollIt)
{
    Content content;
    ControlRef pane = nullptr;
    HIViewRef scroll = add_scroll_view(window, content, &pane);
    ASSERT_NE(scroll, nullptr);
    const HIRect frame = HIRectMake(0, 0, 215, 165);
    HIViewSetFrame(scroll, &frame);

    // The content fills the scroll view less the bars.
    HIRect contentFrame {};
    HIViewGetFrame(pane, &contentFrame);
    EXPECT_EQ(contentFrame.size.width, 200);
    EXPECT_EQ(contentFrame.size.height, 150);
    ControlRef vertical = nullptr, horizontal = nullptr;
    for (HIViewRef v = HIViewGetFirstSubview(scroll); v; v = HIViewGetNextView(v)) {
        ControlKind kind {};
        GetControlKind(v, &kind);
        HIRect f {};
        HIViewGetFrame(v, &f);
        if (kind.kind == kControlKindScrollBar)
            (f.size.height > f.size.width ? vertical : horizontal) = v;
    }
    ASSERT_TRUE(vertical && horizontal);
    EXPECT_EQ(GetControl32BitMaximum(horizontal), 800);
    EXPECT_EQ(GetControl32BitMaximum(vertical), 650);
    EXPECT_EQ(GetControlViewSize(vertical), 150);

    // The down arrow of the vertical bar (window-local 207, 140) scrolls one line.
    click(207, 140);
    EXPECT_EQ(content.origin.y, 10);
    EXPECT_EQ(content.origin.x, 0);
    // A page right on the horizontal bar: the view less one line.
    click(150, 157);
    EXPECT_EQ(content.origin.x, 190);
    EXPECT_EQ(content.origin.y, 10);

    // The content says its information changed: the bars take the new sizes.
    content.image = { 100, 100 };
    content.origin = { 0, 0 };
    EventRef changed = nullptr;
    CreateEvent(nullptr, kEventClassScrollable, kEventScrollableInfoChanged, GetCurrentEventTime(), 0, &changed);
    SendEventToEventTarget(changed, GetControlEventTarget(pane));
    ReleaseEvent(changed);
    EXPECT_EQ(GetControl32BitMaximum(vertical), 0);
    EXPECT_EQ(GetControl32BitValue(vertical), 0);
}

// The wheel over the content scrolls it three lines a notch along its axis, within the
// image, whether the program runs the Carbon loop or asks WaitNextEvent for records (the
// wheel is never a record); outside the scroll view it does nothing.
TEST_F(ScrollView, WheelScrollsTheViewUnderThePointer)
{
    Content content;
    ControlRef pane = nullptr;
    HIViewRef scroll = add_scroll_view(window, content, &pane);
    ASSERT_NE(scroll, nullptr);
    const HIRect frame = HIRectMake(0, 0, 215, 165);  // the image scrolls 800 across, 650 down
    HIViewSetFrame(scroll, &frame);

    struct Case {
        SInt16 h, v;  // window-local pointer
        UInt16 axis;
        SInt32 delta;
        HIPoint after;
    };
    const Case cases[] = {
        { 100, 70, kEventMouseWheelAxisY, -1, { 0, 30 } },    // a notch down: three lines
        { 100, 70, kEventMouseWheelAxisY, -2, { 0, 90 } },
        { 100, 70, kEventMouseWheelAxisY, 5, { 0, 0 } },       // up past the top stops there
        { 100, 70, kEventMouseWheelAxisX, -1, { 30, 0 } },     // the horizontal wheel
        { 100, 70, kEventMouseWheelAxisY, -100, { 30, 650 } },  // down past the end stops there
        { 207, 60, kEventMouseWheelAxisY, 1, { 30, 620 } },    // over the bar itself
        { 250, 70, kEventMouseWheelAxisY, 3, { 30, 620 } },    // outside the scroll view
    };
    for (bool records : { false, true }) {
        content.origin = { 0, 0 };
        for (const Case& c : cases) {
            lv::input::wheel(at(c.h, c.v), c.axis, c.delta);
            if (records) {
                // Activate and update records may come first; no record is the wheel's.
                for (int i = 0; i < 4; ++i) {
                    EventRecord record {};
                    if (WaitNextEvent(everyEvent, &record, 0, nullptr)) {
                        EXPECT_TRUE(record.what == activateEvt || record.what == updateEvt) << record.what;
                    }
                }
            } else {
                run();
            }
            EXPECT_EQ(content.origin.x, c.after.x) << c.delta << " at " << c.h << "," << c.v << " records " << records;
            EXPECT_EQ(content.origin.y, c.after.y) << c.delta << " at " << c.h << "," << c.v << " records " << records;
        }
    }
}

}
