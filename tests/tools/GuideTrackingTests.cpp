// The ruler corner's crosshair drag sets the rulers' zero point where it is let go; guides
// dragged out of the rulers or moved on the page stay where they are let go on the page and
// go when let go off it, and a dragged object snaps to them.
#include "ToolTestSupport.h"

#include "model/CurrentDocument.h"
#include "model/Undo.h"
#include "model/PageViewState.h"
#include "shell/pageview/Rulers.h"
#include "tools/GuideTracking.h"
#include "tools/OverlayWindow.h"
#include "tools/SelectionTracking.h"

namespace {

using GuideTracking = lv::test::ToolTest;

TEST_F(GuideTracking, TheRulerCornerDragSetsTheZeroPointWhereTheCrosshairIsLetGo)
{
    const Point saved = gActualRulerOriginOffset;
    press_and_script({ 5, 5 }, { { 30, 40 }, { 50, 100 } });
    EXPECT_EQ(TrackRulerOriginDrag(window(), local({ 5, 5 })), eventNotHandledErr);
    EXPECT_EQ(gActualRulerOriginOffset.h, 100);
    EXPECT_EQ(gActualRulerOriginOffset.v, 50);
    EXPECT_FALSE(gTrackingLinesShown);
    // Let go at once: the zero point stays.
    lv::input::mouse_down(global({ 5, 5 }));
    lv::input::mouse_up(global({ 5, 5 }));
    EventRecord e {};
    while (GetNextEvent(lv::test::kInputMask, &e)) { }
    EXPECT_EQ(TrackRulerOriginDrag(window(), local({ 5, 5 })), eventNotHandledErr);
    EXPECT_EQ(gActualRulerOriginOffset.h, 100);
    gActualRulerOriginOffset = saved;
}

TEST_F(GuideTracking, GuidesStayOnThePageGoOffItAndObjectsSnapToThem)
{
    ClearAllGuides();
    struct Case {
        bool horizontal, isNew;
        Point from, to;
        SInt16 expected; // kNoGuide: removed
    } const cases[] = {
        { true, true, { 5, 200 }, { 150, 220 }, 150 },
        { true, true, { 5, 200 }, { -8, 220 }, kNoGuide },  // back over the ruler
        { false, true, { 200, 5 }, { 220, 240 }, 240 },
        { true, false, { 150, 100 }, { 180, 100 }, 180 },   // the first one moved
        { false, false, { 100, 240 }, { 100, SInt16(gPageSize.h + 20) }, kNoGuide }, // past the right edge
    };
    for (const Case& c : cases) {
        SInt16* zoomed = c.horizontal ? gHorGuidesZoomed : gVertGuidesZoomed;
        const SInt16 slot = c.isNew ? (c.horizontal ? FindFreeHorizGuide() : FindFreeVertGuide())
                                    : GuideNear(zoomed, c.horizontal ? c.from.v : c.from.h);
        ASSERT_GE(slot, 0);
        press_and_script(c.from, { c.to });
        if (c.horizontal)
            TrackHorizontalGuideDrag(window(), nullptr, c.from, slot, c.isNew);
        else
            TrackVerticalGuideDrag(window(), nullptr, c.from, slot, c.isNew);
        EXPECT_EQ(zoomed[slot], c.expected) << c.to.v << "," << c.to.h;
        EXPECT_FALSE(gHorizontalGuideDragActive || gVerticalGuideDragActive);
    }
    // An object let go with its top two points above the horizontal guide takes its place;
    // its left side, with the vertical guide gone, follows the mouse. Undo puts it back.
    gGuidesAreVisible = gSnapToGuides = 1;
    ObjectRecHandle h = make_panel({ 100, 100, 140, 160 });
    press_and_script({ 110, 110 }, { { 140, 130 }, { 188, 248 } });
    TrackObjectDragWithOverlay(window(), nullptr, local({ 110, 110 }).h, local({ 110, 110 }).v);
    EXPECT_EQ((*h)->rect.top, 180);
    EXPECT_EQ((*h)->rect.left, 238);
    PerformUndo();
    EXPECT_EQ((*h)->rect.top, 100);
    EXPECT_EQ((*h)->rect.left, 100);
    gGuidesAreVisible = gSnapToGuides = 0;
    ClearAllGuides();
}

}
