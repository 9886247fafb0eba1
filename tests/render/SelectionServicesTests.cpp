// Selecting and deselecting every object of the document.
#include "foundation/AlertRequests.h"
#include "shell/window/ErrorAlerts.h"
#include "support/DocumentFixture.h"
#include "render/SelectionServices.h"
#include "render/feedback/DragRectangles.h"
#include "render/SelectionDuplication.h"
#include "render/ToolPredicates.h"
#include "model/WindowTable.h"
#include "platform/toolbox/InputScript.h"
#include "support/ProgramState.h"
#include "tools/state/ToolState.h"
#include "tools/PathPointSelection.h"
#include "model/SizeLimits.h"
#include "paths/PathNodeList.h"
#include "platform/core/FixMath.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using SelectAllTest = lv::test::DocumentTest;

TEST_F(SelectAllTest, SelectAllSkipsHiddenLockedAndDeletedAndDeselectAllReachesStates)
{
    // The last argument is whether the object starts selected, and rects read top, left, bottom,
    // right. The hidden and locked objects start selected, so finding them at 0 after the first
    // call shows that selecting all clears them, not merely that it passes them over.
    ObjectRecHandle plain = make(kPanelObject, { 0, 0, 10, 10 }, false);
    ObjectRecHandle hidden = make(kPanelObject, { 0, 20, 10, 30 }, true);
    ObjectRecHandle locked = make(kPanelObject, { 0, 40, 10, 50 }, true);
    ObjectRecHandle deleted = make(kPanelObject, { 0, 60, 10, 70 }, false);
    (*hidden)->set_hidden(1);
    (*locked)->set_locked(1);
    (*deleted)->set_deleted(1);
    auto series = make_series(plain, 1, { true, true });
    ObjectRecHandle state = (*series)->states[1];

    SelectAllObjects(true);
    EXPECT_EQ((*plain)->active(), 1);
    EXPECT_EQ((*state)->active(), 1) << "a series is selected with its states";
    EXPECT_EQ((*hidden)->active(), 0);
    EXPECT_EQ((*locked)->active(), 0);
    EXPECT_EQ((*deleted)->active(), 0);

    // The plain object and its state are the two still at 1 here, so they are the ones this call
    // must change; the other three must stay at 0.
    SelectAllObjects(false);
    for (ObjectRecHandle h : { plain, state, hidden, locked, deleted })
        EXPECT_EQ((*h)->active(), 0);
}

}


namespace {

using SelectionRoutinesTest = lv::test::DocumentTest;

// Order is read from the object list itself: gTopObjectHandle is its front and NextObjectRecH
// leads toward the back.
TEST_F(SelectionRoutinesTest, DuplicationCopiesAllButLinesAndLeavesOnlyTheCopiesSelected)
{
    ObjectRecHandle back = make(kPanelObject, { 0, 0, 10, 10 }, true);
    // Selected like the two panels but given no copy, it must still lose its selection with the
    // other originals.
    ObjectRecHandle line = make(kFrameObject, { 0, 20, 10, 30 }, true);
    ObjectRecHandle front = make(kPanelObject, { 0, 40, 10, 50 }, true);
    ObjectRecHandle unselected = make(kPanelObject, { 0, 60, 10, 70 }, false);
    EXPECT_TRUE(DuplicateSelectedObjects());
    // The two copies stand in front, in the originals' order, and alone selected.
    ObjectRecHandle first = gTopObjectHandle;
    ObjectRecHandle second = (*first)->NextObjectRecH;
    // The unselected panel was made last and so stood in front. Finding it right behind the second
    // copy shows that exactly two objects were put in.
    EXPECT_EQ((*second)->NextObjectRecH, unselected);
    // A copy keeps its original's rect with no offset. The four rects lie 20 apart, so an equal
    // rect can't come from the wrong object.
    EXPECT_TRUE(EqualRect(&(*first)->rect, &(*back)->rect) || EqualRect(&(*first)->rect, &(*front)->rect));
    EXPECT_EQ((*first)->type(), kPanelObject);
    EXPECT_EQ((*second)->type(), kPanelObject);
    for (ObjectRecHandle h : { back, line, front, unselected })
        EXPECT_EQ((*h)->active(), 0);
    EXPECT_EQ((*first)->active(), 1);
    EXPECT_EQ((*second)->active(), 1);
    EXPECT_EQ(gCurObjectHandle, first) << "the first copy is the active object";
}

// The three cases expect three different alert numbers, so a call that showed nothing would leave
// the previous number standing and fail.
TEST_F(SelectionRoutinesTest, TheSingleSelectionExplanationNamesWhatIsWrong)
{
    lv::set_alert_answer(1);
    ExplainSingleSelectionRequired();
    EXPECT_EQ(lv::last_alert_shown(), 433) << "an empty document";
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 10, 10 }, false);
    ObjectRecHandle b = make(kPanelObject, { 0, 20, 10, 30 }, false);
    ExplainSingleSelectionRequired();
    EXPECT_EQ(lv::last_alert_shown(), 431) << "nothing selected";
    (*a)->set_active(1);
    (*b)->set_active(1);
    ExplainSingleSelectionRequired();
    EXPECT_EQ(lv::last_alert_shown(), 432) << "two selected";
    // The answer is set back so that the 1 does not carry over into later tests.
    lv::set_alert_answer(0);
}

TEST(DragRectangles, BandsFromDragPointsAndFramesFittedByKind)
{
    const Rect limit { 0, 0, 200, 300 };
    struct Case {
        SInt16 kind;
        Point p1, p2;
        Rect want;
    };
    // Points read v, h. Kinds 7 and 6 take the limit's full height and the points' h range: 50 and
    // 20 give left 20, right 50. Kind 9 takes the full width and the v range, 90 and 10 giving 10
    // to 90. Kind 3 takes both ranges. Whichever way the drag ran, the edges come out in order.
    const Case cases[] = {
        { 7, { 10, 50 }, { 90, 20 }, { 0, 20, 200, 50 } },
        { 6, { 10, 20 }, { 90, 50 }, { 0, 20, 200, 50 } },
        { 9, { 90, 50 }, { 10, 20 }, { 10, 0, 90, 300 } },
        { 3, { 90, 50 }, { 10, 20 }, { 10, 20, 90, 50 } },
    };
    for (const Case& c : cases) {
        Rect out;
        RectFromDragPointsForKind(c.p1, c.p2, c.kind, &limit, &out);
        EXPECT_TRUE(EqualRect(&out, &c.want)) << c.kind;
    }
    // A narrower frame takes r fitted inside it; a wider one r grown to cover it.
    Rect frame { 0, 0, 100, 50 };
    // The frame is 50 wide and 100 high. Fitting the 100 by 100 square scales it by the smaller
    // ratio, 50/100, which gives 50 by 50.
    ConstrainDragRectForKind(7, { 0, 0, 100, 100 }, &frame);
    EXPECT_EQ(frame.right - frame.left, 50);
    EXPECT_EQ(frame.bottom - frame.top, 50);
    frame = { 0, 0, 100, 200 };
    // Now the frame is 200 wide and 100 high, so the square must double to cover its width, and
    // its height becomes at least 200 as well.
    ConstrainDragRectForKind(7, { 0, 0, 100, 100 }, &frame);
    EXPECT_GE(frame.right - frame.left, 200);
    EXPECT_GE(frame.bottom - frame.top, 200);
    frame = { 1, 2, 3, 4 };
    ConstrainDragRectForKind(5, { 0, 0, 100, 100 }, &frame);
    const Rect unchanged { 1, 2, 3, 4 };
    EXPECT_TRUE(EqualRect(&frame, &unchanged)) << "other kinds leave the frame alone";

    // Tool predicates: 30 edits no paths, 31 does.
    const SInt32 tool = gCurrentTool, effective = gEffectiveTool;
    gCurrentTool = gEffectiveTool = 30;
    EXPECT_FALSE(IsPathEditingTool());
    EXPECT_FALSE(IsEffectiveToolPathEditing());
    gCurrentTool = gEffectiveTool = 31;
    EXPECT_TRUE(IsPathEditingTool());
    EXPECT_TRUE(IsEffectiveToolPathEditing());
    // Both tools are program globals, so they are put back for later tests. The checks above are
    // EXPECTs, which don't leave the test, so a failure still reaches these lines.
    gCurrentTool = tool;
    gEffectiveTool = effective;
}

TEST(DragRectangles, TheCrossRegionIsTheRectangleLessFourTriangles)
{
    GWorldPtr world = nullptr;
    Rect bounds { 0, 0, 60, 60 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    RgnHandle region = NewRgn();
    SubtractCrossTriangles(region, { 10, 10, 50, 50 });
    // Points are v, h. With the centre at 30, 30, the point 20, 20 is 10 away both ways and so
    // lies on a diagonal; 14, 30 is 16 above the centre and 0 across, well inside the top
    // triangle.
    Point inDiagonal { 20, 20 }, inTopTriangle { 14, 30 }, centre { 30, 30 };
    EXPECT_TRUE(PtInRgn(inDiagonal, region)) << "the diagonal bands remain";
    EXPECT_TRUE(PtInRgn(centre, region));
    EXPECT_FALSE(PtInRgn(inTopTriangle, region)) << "the top triangle is cut out";
    // The same region is passed again and must be replaced, not added to: anything left from the
    // first call would push the bounds down to 50. This rectangle is only 8 high.
    SubtractCrossTriangles(region, { 10, 10, 18, 50 });
    Rect small;
    GetRegionBounds(region, &small);
    const Rect whole { 10, 10, 18, 50 };
    EXPECT_TRUE(EqualRect(&small, &whole)) << "too small for a cross: the whole rectangle";
    DisposeRgn(region);
    // The earlier port is made current again before the world is disposed, so the current port
    // never refers to a freed world.
    SetGWorld(port, device);
    DisposeGWorld(world);
}

}

namespace {

// The loupe follows the mouse until the button goes down, drawing a framed, screened
// square eight times its radius about the centre given; the button's release ends it.
TEST(DragRectangles, TheLoupeDrawsAFramedSquareUntilTheButtonGoesDown)
{
    lv::test::reset_program_state();
    GWorldPtr world = nullptr;
    Rect bounds { 0, 0, 100, 100 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr port;
    GDHandle device;
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    EraseRect(&bounds);
    // The whole script is queued first, because MagnifyUnderMouse runs its own loop and does not
    // return until it has seen the button go down and up.
    lv::input::begin_script();
    lv::input::mouse_move({ 5, 5 });
    lv::input::mouse_move({ 40, 60 });
    lv::input::mouse_down({ 40, 60 });
    lv::input::mouse_up({ 40, 60 });
    // Radius 4 gives a half side of 8 × 4 = 32, so the square about 50, 50 runs from 18 up to but
    // not including 82; its outer columns are 18 and 81.
    MagnifyUnderMouse(world, 4, 50, 50);
    lv::input::end_script();
    SetGWorld(port, device);
    PixMapHandle pm = GetGWorldPixMap(world);
    auto at = [&](int x, int y) {
        // Rows are stepped in bytes, since a row may be longer than its pixels, and then indexed
        // as 32-bit pixels. The mask drops the top byte, leaving the colour.
        return reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x] & 0xFFFFFF;
    };
    EXPECT_EQ(at(18, 50), 0x000000u) << "the square's frame, 32 pixels left of the centre";
    EXPECT_EQ(at(81, 50), 0x000000u);
    EXPECT_EQ(at(10, 50), 0xFFFFFFu) << "nothing outside the square";
    EXPECT_EQ(lv::input::pending(), 0u) << "the button went down and up";
    DisposeGWorld(world);
}

}

namespace {

class MarqueePathPoints : public lv::test::PathDocumentTest {
protected:
    void TearDown() override
    {
        // The tools and the path edit state are shared by the program, so they are cleared before
        // the base fixture takes the document down.
        gCurrentTool = gEffectiveTool = 0;
        lv::reset_path_edit_state();
        PathDocumentTest::TearDown();
    }
    // A three-point open path object, the active object.
    ObjectRecHandle make_path()
    {
        // Appending adds to one shared node list, so it must be empty first. NewPathObject then
        // builds the object from that list and leaves it in gCurObjectHandle.
        ResetPathNodeList();
        for (SInt16 h : { 100, 200, 300 })
            EXPECT_TRUE(AppendPathNodeWithFlags(X2Fix(h), X2Fix(100), h == 100 ? kPathMove : kPathLine, 0));
        EXPECT_TRUE(NewPathObject());
        ObjectRecHandle h = gCurObjectHandle;
        ResetPathNodeList();
        lv::reset_path_edit_state();
        return h;
    }
    // Loads the object's stored path into the shared node list, replacing what was there, and
    // leaves it loaded for the caller. A negative index ends the walk.
    std::vector<bool> selected_points(ObjectRecHandle h)
    {
        std::vector<bool> s;
        EXPECT_TRUE(LoadObjectPathForEditing(h, nullptr));
        for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i))
            s.push_back((GetPathNode(i)->flags & kPathNodeSelected) != 0);
        return s;
    }
};

TEST_F(MarqueePathPoints, AMarqueeSelectsTheActivePathsPointsOnlyWhilePointsAreEdited)
{
    ObjectRecHandle h = make_path();
    // Top 90, left 90, bottom 110, right 210: it holds the points at h 100 and 200, while 300 lies
    // outside.
    const Rect marquee { 90, 90, 110, 210 }; // the first two points
    gWorkRect = marquee;
    gCurrentTool = gEffectiveTool = 0;
    EXPECT_EQ(ApplyMarqueeSelection(), 0) << "the arrow tool selects the object alone";
    EXPECT_EQ((*h)->active(), 1);
    EXPECT_EQ(selected_points(h), (std::vector<bool> { false, false, false }));

    ResetPathNodeList();
    // gWorkRect carries the marquee in and may come back changed, so it is set afresh for the
    // second call.
    gWorkRect = marquee;
    gCurrentTool = gEffectiveTool = kDirectSelectionTool;
    EXPECT_EQ(ApplyMarqueeSelection(), 1);
    EXPECT_TRUE(EqualRect(&gWorkRect, &(*h)->totalImageRect)) << "the marquee gives way to the object's bounds";
    // Emptying the list makes the next read come from the object's stored path, not from nodes
    // left by the marquee call.
    ResetPathNodeList();
    EXPECT_EQ(selected_points(h), (std::vector<bool> { true, true, false })) << "kept with the stored path";
    // The stored path is the same path.
    EXPECT_EQ(CountPathNodes(), 3);
    // Reads the list that selected_points left loaded. The second node should still be at h 200,
    // within a rounding allowance.
    EXPECT_NEAR(Fix2X(GetPathNode(PathNodeNext(FirstPathNode()))->h), 200, 0.6);
}

}
