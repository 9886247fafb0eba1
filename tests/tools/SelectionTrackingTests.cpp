// The mover's loops driven by scripted mouse drags in a real document window: the
// marquee's rectangle, the live move of the selection and the resize from each handle,
// each compared with the expected geometry and taken back by undo.
#include "ToolTestSupport.h"

#include "model/ObjectScaling.h"
#include "model/Undo.h"
#include "platform/toolbox/WindowHost.h"
#include "render/SelectionServices.h"
#include "shell/pageview/PageViewClicks.h"
#include "tools/OverlayWindow.h"
#include "tools/SelectionTracking.h"
#include "tools/TrackingSupport.h"

namespace {

using lv::test::equal_rect;

struct SelectionTracking : lv::test::ToolTest {
    // Resizes a new square 100..200 by dragging `handle` from `grab` to `to` (the opposite
    // point `anchor`): the loop's rectangle is `expected`, the object is scaled as a
    // direct scaling to it would scale it, and undo scales it back.
    void expect_resize(SInt16 handle, Point grab, Point anchor, Point to, std::initializer_list<UInt16> keys,
        Rect expected)
    {
        const Rect start { 100, 100, 200, 200 };
        SelectAllObjects(false);
        ObjectRecHandle reference = make_panel(start, false);
        ObjectRecHandle h = make_panel(start);
        gFeedbackRect = start;
        press_and_script(grab, { { SInt16((grab.v + to.v) / 2), SInt16((grab.h + to.h) / 2) }, to }, keys);
        TrackSelectionResizeWithOverlay(window(), handle, nullptr, local(grab), local(anchor));
        release_keys();
        EXPECT_TRUE(equal_rect(gFeedbackRect, expected)) << gFeedbackRect << " expected " << expected;
        ScaleObjectBetweenRects(reference, expected, start);
        EXPECT_TRUE(equal_rect((*h)->rect, (*reference)->rect)) << (*h)->rect << " scaled directly " << (*reference)->rect;
        PerformUndo();
        ScaleObjectBetweenRects(reference, start, expected);
        EXPECT_TRUE(equal_rect((*h)->rect, (*reference)->rect)) << "undo: " << (*h)->rect << " vs " << (*reference)->rect;
        (*h)->set_active(0);
    }
};

TEST_F(SelectionTracking, MarqueeLeavesTheDraggedRectangleOnTheEvent)
{
    struct Case {
        Point from, to;
        Rect expected;
    } cases[] = {
        { { 20, 30 }, { 120, 200 }, { 20, 30, 120, 200 } },
        { { 120, 200 }, { 20, 30 }, { 20, 30, 120, 200 } }, // dragged up and left
        { { 50, 50 }, { 50, 50 }, { 50, 50, 50, 50 } },     // a click: empty at the click
    };
    for (const Case& c : cases) {
        if (c.to.h == c.from.h && c.to.v == c.from.v)
            press_and_script(c.from, {});
        else
            press_and_script(c.from, { { SInt16((c.from.v + c.to.v) / 2), SInt16((c.from.h + c.to.h) / 2) }, c.to });
        EventRef event = nullptr;
        CreateEvent(nullptr, kEventClassMouse, kEventMouseDown, 0, 0, &event);
        const Point click = local(c.from);
        EXPECT_EQ(TrackMarqueeWithOverlay(window(), event, &click, nullptr), eventNotHandledErr);
        EXPECT_TRUE(equal_rect(gFeedbackRect, c.expected)) << gFeedbackRect << " expected " << c.expected;
        Rect onEvent {};
        EXPECT_EQ(GetEventParameter(event, kZoomRectParam, typeQDRectangle, nullptr, sizeof onEvent, nullptr, &onEvent),
            noErr);
        EXPECT_TRUE(equal_rect(onEvent, c.expected));
        ReleaseEvent(event);
        EXPECT_EQ(DocumentOverlayContext(m_doc), nullptr) << "the overlay made for the marquee is gone again";
    }
}

TEST_F(SelectionTracking, ObjectDragMovesTheSelectionLiveAndUndoPutsItBack)
{
    ObjectRecHandle moved = make_panel({ 100, 100, 150, 200 });
    ObjectRecHandle still = make_panel({ 300, 300, 340, 340 }, false);
    const Rect before = (*moved)->rect;
    press_and_script({ 120, 120 }, { { 125, 130 }, { 140, 150 }, { 150, 170 } });
    EXPECT_EQ(TrackObjectDragWithOverlay(window(), nullptr, local({ 120, 120 }).h, local({ 120, 120 }).v), noErr);
    EXPECT_TRUE(equal_rect((*moved)->rect, { 130, 150, 180, 250 })) << (*moved)->rect;
    EXPECT_TRUE(equal_rect((*still)->rect, { 300, 300, 340, 340 }));
    EXPECT_EQ(gObjectDragActive, 0);
    EXPECT_EQ(gOverlayTrackingActive, 0);
    EXPECT_EQ(gFileIsDirty, 1);
    PerformUndo();
    EXPECT_TRUE(equal_rect((*moved)->rect, before)) << "the whole drag is one undo step: " << (*moved)->rect;
}

TEST_F(SelectionTracking, ObjectDragFollowsTheMouseAtEveryZoom)
{
    // At 200 % a page point is half a document unit; the object keeps under the mouse.
    lv::test::send_window_command(m_doc, ZoomCommandForPercent(200));
    LayoutDocumentWindowViews(m_doc, true);
    // The drag stays inside the page view, where it does not scroll.
    const Rect inner = lv::auto_scroll_rect(window());
    const Point at = lv::window_to_page(m_doc, { SInt16(inner.top + 40), SInt16(inner.left + 40) });
    auto page = [&](SInt32 v, SInt32 h) { return Point { SInt16(at.v + v), SInt16(at.h + h) }; };
    ObjectRecHandle h = make_panel({ page(-10, -10).v, page(-10, -10).h, page(40, 90).v, page(40, 90).h });
    press_and_script(at, { page(1, 3), page(3, 7) });
    ASSERT_EQ(TrackObjectDragWithOverlay(window(), nullptr, local(at).h, local(at).v), noErr);
    const Rect expected { page(-7, -3).v, page(-7, -3).h, page(43, 97).v, page(43, 97).h };
    EXPECT_TRUE(equal_rect((*h)->rect, expected)) << (*h)->rect << " expected " << expected;
}

TEST_F(SelectionTracking, OptionDragMovesACopyAndLeavesTheOriginal)
{
    ObjectRecHandle original = make_panel({ 100, 100, 150, 200 });
    press_and_script({ 120, 120 }, { { 160, 140 } }, { kVK_Option });
    ASSERT_EQ(TrackObjectDragWithOverlay(window(), nullptr, local({ 120, 120 }).h, local({ 120, 120 }).v), noErr);
    release_keys();
    EXPECT_TRUE(equal_rect((*original)->rect, { 100, 100, 150, 200 }));
    ASSERT_NE(gTopObjectHandle, original);
    EXPECT_TRUE(equal_rect((*gTopObjectHandle)->rect, { 140, 120, 190, 220 })) << (*gTopObjectHandle)->rect;
}

TEST_F(SelectionTracking, ResizeFromEachHandle)
{
    // The selection 100..200 square; each handle is dragged 20 out to the right and 10
    // down from where it sits, the opposite point staying.
    struct Case {
        SInt16 handle;
        Point grab, anchor;
        Rect expected;
    } cases[] = {
        { 2, { 100, 100 }, { 200, 200 }, { 110, 120, 200, 200 } }, // top-left
        { 3, { 100, 200 }, { 200, 100 }, { 110, 100, 200, 220 } }, // top-right
        { 4, { 200, 100 }, { 100, 200 }, { 100, 120, 210, 200 } }, // bottom-left
        { 5, { 200, 200 }, { 100, 100 }, { 100, 100, 210, 220 } }, // bottom-right
        { 6, { 150, 100 }, { 150, 200 }, { 100, 120, 200, 200 } }, // left edge: only h
        { 7, { 150, 200 }, { 150, 100 }, { 100, 100, 200, 220 } }, // right edge
        { 8, { 100, 150 }, { 200, 150 }, { 110, 100, 200, 200 } }, // top edge: only v
        { 9, { 200, 150 }, { 100, 150 }, { 100, 100, 210, 200 } }, // bottom edge
    };
    for (const Case& c : cases) {
        expect_resize(c.handle, c.grab, c.anchor, { SInt16(c.grab.v + 10), SInt16(c.grab.h + 20) }, {}, c.expected);
        EXPECT_FALSE(HasFailure()) << "handle " << c.handle;
    }
}

TEST_F(SelectionTracking, ShiftKeepsTheProportionsAndOptionTheCentre)
{
    // The corner dragged from 200,200 to 210,240: 110 high, 140 wide unconstrained.
    struct Case {
        std::initializer_list<UInt16> keys;
        Rect expected;
    } cases[] = {
        { {}, { 100, 100, 210, 240 } },
        { { kVK_Shift }, { 100, 100, 210, 210 } },
        { { kVK_Shift, kVK_Option }, { 100, 115, 210, 225 } }, // centred on the unconstrained one
        { { kVK_Option }, { 100, 100, 210, 240 } },            // Option alone changes nothing
    };
    for (const Case& c : cases)
        expect_resize(5, { 200, 200 }, { 100, 100 }, { 210, 240 }, c.keys, c.expected);
}

}

namespace {

// Held past the page view's inner rectangle, a drag scrolls the page by up to 16 pixels a
// step on each axis, and the marquee follows the page as it scrolls.
TEST_F(SelectionTracking, AMarqueeHeldPastTheEdgeScrollsThePage)
{
    SInt32 h0 = 0, v0 = 0;
    ReadScrollerControlValues(lv::test::scroller(m_doc), &h0, &v0);
    const Rect inner = lv::auto_scroll_rect(window());
    Rect content {};
    GetWindowBounds(window(), kWindowContentRgn, &content);
    const Point from { SInt16(inner.top + 40), SInt16(inner.left + 40) };
    // 3 pixels below the inner rectangle and 40 to its right: steps of (16, 3).
    const Point outside { SInt16(inner.bottom + 3), SInt16(inner.right + 40) };
    auto global_of = [&](Point local) { return Point { SInt16(local.v + content.top), SInt16(local.h + content.left) }; };
    lv::input::mouse_down(global_of(from));
    EventRecord e {};
    while (GetNextEvent(lv::test::kInputMask, &e) && e.what != mouseDown) { }
    lv::input::mouse_move(global_of(outside));
    lv::input::pause(0.02);
    lv::input::mouse_up(global_of(outside));
    const Point anchorPage = lv::window_to_page(m_doc, from);
    TrackMarqueeWithOverlay(window(), nullptr, &from, nullptr);
    SInt32 h1 = 0, v1 = 0;
    ReadScrollerControlValues(lv::test::scroller(m_doc), &h1, &v1);
    // The page moved up and left under the window (its offset in the window shrank).
    EXPECT_LT(h1, h0);
    EXPECT_LT(v1, v0);
    EXPECT_LE(v0 - v1, h0 - h1) << "the vertical steps are the smaller";
    // The marquee spans from where the drag started on the page to where the mouse is now.
    EXPECT_EQ(gFeedbackRect.left, anchorPage.h);
    EXPECT_EQ(gFeedbackRect.right, lv::window_to_page(m_doc, outside).h);
    EXPECT_EQ(gAutoScrollDeltaH, 0);
}

}

namespace {

// A tap (a touchpad's tap-to-click) brings the press and the release together: the mover
// takes the press while the release already waits, and the window paints before the event
// loop reads that release. It must leave what a click at a hand's pace leaves: the same
// selection, the page not moved, and the selection's handles in the overlay.
TEST_F(SelectionTracking, ATapEndsAsASlowClickDoes)
{
    gCurrentTool = gEffectiveTool = gSelectedPaletteTool = kMoverTool;
    ObjectRecHandle left = make_panel({ 100, 100, 150, 200 }, false);
    ObjectRecHandle right = make_panel({ 100, 300, 150, 400 }, false);
    lv::test::paint_for_look(left);
    lv::test::paint_for_look(right);
    struct Case {
        const char* name;
        bool leftBefore;
        Point at;
        bool shift;
        bool leftAfter, rightAfter;
    } cases[] = {
        { "a click on an object selects it", false, { 120, 150 }, false, true, false },
        { "Shift adds an object to the selection", true, { 120, 350 }, true, true, true },
        { "a click on the empty page lets go of the selection", true, { 300, 250 }, false, false, false },
    };
    for (const Case& c : cases) {
        struct Result {
            bool left, right;
            Rect rect[2];
            Rect ink;
        } results[2] {};
        for (int tap = 0; tap < 2; ++tap) {
            SelectAllObjects(false);
            (*left)->rect = { 100, 100, 150, 200 };
            (*right)->rect = { 100, 300, 150, 400 };
            if (c.leftBefore)
                (*left)->set_active(1);
            // The window shows the selection before the click.
            std::vector<UInt32> pixels;
            int w = 0, h = 0;
            ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
            if (c.shift)
                lv::input::key_down(kVK_Shift);
            lv::input::mouse_down(global(c.at));
            if (!tap)
                lv::input::pause(0.3);
            lv::input::mouse_up(global(c.at));
            EventRecord e {};
            while (GetNextEvent(lv::test::kInputMask, &e) && e.what != mouseDown) { }
            HandlePageViewContentClick(local(c.at), nullptr, m_doc);
            ASSERT_TRUE(lv::render_window_pixels(window(), pixels, w, h));
            if (c.shift)
                lv::input::key_up(kVK_Shift);
            while (GetNextEvent(lv::test::kInputMask, &e)) { }
            results[tap] = { bool((*left)->active()), bool((*right)->active()), { (*left)->rect, (*right)->rect },
                lv::scan_overlay_ink(window()) };
        }
        const Result& slow = results[0];
        const Result& tapped = results[1];
        EXPECT_EQ(slow.left, c.leftAfter) << c.name;
        EXPECT_EQ(slow.right, c.rightAfter) << c.name;
        EXPECT_EQ(tapped.left, slow.left) << c.name << ": the tap selects what the slow click selects";
        EXPECT_EQ(tapped.right, slow.right) << c.name << ": the tap selects what the slow click selects";
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(equal_rect(tapped.rect[i], slow.rect[i])) << c.name << ": the tap moved nothing";
        EXPECT_EQ(EmptyRect(&slow.ink), !c.leftAfter && !c.rightAfter) << c.name << ": handles " << slow.ink;
        EXPECT_TRUE(equal_rect(tapped.ink, slow.ink))
            << c.name << ": the tap's handles " << tapped.ink << ", the slow click's " << slow.ink;
    }
}

}
