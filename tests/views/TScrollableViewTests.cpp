// The scrollable test-pattern view inside a scroll view.
#include "views/framework/TScrollableView.h"

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Counts the notification and answers not handled, so that other handlers of the scroll view still
// get the event.
OSStatus count_info_changed(EventHandlerCallRef, EventRef, void* count)
{
    ++*static_cast<int*>(count);
    return eventNotHandledErr;
}

// Puts a scrollable view inside a scroll view in a compositing window, with a counter on the
// scroll view's change notifications. Setting up may already raise some, so a test that checks the
// counter clears it first.
class ScrollableView : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    HIViewRef scroll = nullptr;
    HIViewRef view = nullptr;
    int infoChanged = 0;

    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        // Rect runs top, left, bottom, right: the content is 180 high and 230 wide with its corner
        // at 100, 100 on the screen, which is the offset that at() adds.
        Rect r { 100, 100, 280, 330 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                      &r, &window),
            noErr);
        ShowWindow(window);
        ASSERT_EQ(HIScrollViewCreate(kHIScrollViewOptionsVertScroll | kHIScrollViewOptionsHorizScroll, &scroll), noErr);
        ControlRef root = nullptr;
        GetRootControl(window, &root);
        HIViewAddSubview(root, scroll);
        HIViewSetVisible(scroll, true);
        const EventTypeSpec changed { kEventClassScrollable, kEventScrollableInfoChanged };
        InstallControlEventHandler(scroll, count_info_changed, 1, &changed, &infoChanged, nullptr);
        ASSERT_EQ(TScrollableView::Create(&view), noErr);
        HIViewAddSubview(scroll, view);
        HIViewSetVisible(view, true);
        // The frame fills the window. The 15-point scroll bars take their share of 230 by 180,
        // which leaves the 215 by 165 that the tests count on.
        const HIRect frame = HIRectMake(0, 0, 230, 180);
        HIViewSetFrame(scroll, &frame);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        // Flushed after the window is gone, so that events queued up to then do not reach the next
        // test.
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    TScrollableView* object()
    {
        return static_cast<TScrollableView*>(HIObjectDynamicCast(view, CFSTR("com.brellansoftware.lettrovane.scrollableview")));
    }
    // Tells the two bars apart by shape, as both have the same control kind: taller than wide is
    // vertical. It therefore needs the scroll view to have laid them out, and returns null when no
    // bar fits.
    ControlRef bar(bool vertical)
    {
        for (HIViewRef v = HIViewGetFirstSubview(scroll); v; v = HIViewGetNextView(v)) {
            ControlKind kind {};
            GetControlKind(v, &kind);
            HIRect f {};
            HIViewGetFrame(v, &f);
            if (kind.kind == kControlKindScrollBar && (f.size.height > f.size.width) == vertical)
                return v;
        }
        return nullptr;
    }
    // Turns a window-local position into a screen point. Point stores v first, so at(222, 160)
    // becomes { 260, 322 }.
    static Point at(SInt16 h, SInt16 v) { return Point { SInt16(v + 100), SInt16(h + 100) }; }
};

TEST_F(ScrollableView, ScalesSnapToTheTenAllowedAndNotifyOnlyOnChange)
{
    ControlKind kind {};
    GetControlKind(view, &kind);
    EXPECT_EQ(kind.signature, FOUR_CHAR_CODE("Samp"));
    EXPECT_EQ(kind.kind, FOUR_CHAR_CODE("Sble"));
    // The scroll view's first question applied 1.0.
    EXPECT_EQ(object()->GetImageSize().width, 2400);
    struct Case {
        double asked;
        float size;
        int notices;
    };
    // The rows run in order and each starts from the scale the last one left. Asking 1.2 lands on
    // the current 1.0, so nothing is announced; 2.5 gives 2400 * 2.5 = 6000 and repeating it is
    // silent; -1 falls back to 1.0. A real change brings four notices.
    const Case cases[] = { { 1.2, 2400, 0 }, { 2.5, 6000, 4 }, { 2.5, 6000, 0 }, { 0.25, 600, 4 }, { -1, 2400, 4 } };
    for (const Case& c : cases) {
        infoChanged = 0;
        object()->SetScale(c.asked);
        EXPECT_EQ(object()->GetImageSize().width, c.size) << c.asked;
        EXPECT_EQ(object()->GetImageSize().height, c.size) << c.asked;
        EXPECT_EQ(infoChanged, c.notices) << c.asked;
    }
    // The bars show the new image: 2400 less the 215-point-wide content.
    EXPECT_EQ(GetControl32BitMaximum(bar(false)), 2400 - 215);
    HISize minimum {}, maximum {};
    ASSERT_EQ(HIViewGetSizeConstraints(view, &minimum, &maximum), noErr);
    EXPECT_EQ(maximum.width, 2400);
    EXPECT_EQ(minimum.width, 0);
}

TEST_F(ScrollableView, ScrollBarsMoveTheOriginAndHitsStopAtTheEdge)
{
    // The vertical bar's down arrow (window-local 222, 160) scrolls one 10-point line.
    lv::input::mouse_down(at(222, 160));
    lv::input::mouse_up(at(222, 160));
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(object()->GetOrigin().y, 10);
    HIPoint to { 100, 50 };
    object()->ScrollTo(to);
    EXPECT_EQ(object()->GetOrigin().x, 100);
    EXPECT_EQ(object()->GetOrigin().y, 50);

    // The edges are half open: 214.5 still lies in the 215-wide view, while 215 itself, 165 down
    // and anything negative answer part 0.
    const HIRect bounds = object()->Bounds();
    struct Case {
        HIPoint p;
        ControlPartCode part;
    };
    const Case cases[] = { { { 0, 0 }, 1 }, { { 214.5f, 164.5f }, 1 }, { { 215, 10 }, 0 }, { { 10, 165 }, 0 },
        { { -0.5f, 10 }, 0 } };
    EXPECT_EQ(bounds.size.width, 215);
    for (const Case& c : cases)
        EXPECT_EQ(object()->HitTest(c.p), c.part) << c.p.x << ", " << c.p.y;
}

TEST_F(ScrollableView, PatternFaceMatchesItsGolden)
{
    // Centre the image in the view, and let the bars know.
    object()->ScrollTo(HIPoint { 1200 - 107.5f, 1200 - 82.5f });
    // The origin is now 1092.5, 1117.5, half the image less half of the 215 by 165 view. The event
    // is sent by hand so that the bars are up to date before the window is rendered.
    EventRef changed = nullptr;
    CreateEvent(nullptr, kEventClassScrollable, kEventScrollableInfoChanged, GetCurrentEventTime(), 0, &changed);
    SendEventToEventTarget(changed, GetControlEventTarget(view));
    ReleaseEvent(changed);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    // Written before any comparison, so the picture is there to look at when a check fails.
    lv::test::write_png(lv::test::test_output_dir() + "/scrollable_face.png", shot);
    // The image centre sits in the middle of the view, under the innermost star: red 1,
    // green 19/30.
    const UInt32 centre = shot.at(107, 82);
    EXPECT_EQ((centre >> 16) & 0xFF, 0xFFu);
    // 19/30 of 255 is 161.5, so the tolerance of 1 allows for rounding either way.
    EXPECT_NEAR(int((centre >> 8) & 0xFF), 161, 1);
    EXPECT_EQ(centre & 0xFF, 0u);
    const std::string golden = lv::test::fixture_path("views/scrollable_face.png");
    lv::test::Image expected;
    ASSERT_TRUE(lv::test::read_png(golden, expected)) << golden;
    EXPECT_TRUE(lv::test::ImagesMatch("scrollable_face", shot, expected.view(), 2));
}

}
