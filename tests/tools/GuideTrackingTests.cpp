// The ruler corner's crosshair drag sets the rulers' zero point where it is let go.
#include "ToolTestSupport.h"

#include "model/CurrentDocument.h"
#include "tools/GuideTracking.h"
#include "tools/OverlayWindow.h"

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

}
