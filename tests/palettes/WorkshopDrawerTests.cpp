// The cast-shadow drawer as the style workshop binds it: it hangs on the workshop window
// with the workshop's own layout, its "Use Cast Shadow" box switches the shadow kind
// through the shadow page, and a drag of its distance slider draws the document's page
// into the live overlay, after every step with Hot Updates and only when opened and
// released without.
#include "palettes/workshop/StyleWorkshopWindow.h"

#include "../tools/ToolTestSupport.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "palettes/workshop/WorkshopPages.h"
#include "platform/files/Bundle.h"
#include "styles/CurrentStyleSettings.h"
#include "views/CastShadowDrawer.h"
#include "views/CastShadowOverlay.h"
#include "views/LiveOverlay.h"

#include <gtest/gtest.h>

namespace {

class WorkshopDrawer : public lv::test::ToolTest {
protected:
    void SetUp() override
    {
        ToolTest::SetUp();
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        LoadWorkshopLayouts();
        ASSERT_TRUE(CreateStyleWorkshopWindow());
        ShowWindow(GetStyleWorkshopWindowRef());
    }
    void TearDown() override
    {
        FlushEventQueue(GetMainEventQueue());
        lv::reset_style_workshop_window();
        ToolTest::TearDown();
        lv::set_bundle_directory("");
    }
    // A global point `dx` pixels right of the middle of the slider's thumb.
    static Point thumb(ControlRef slider, SInt16 dx = 0)
    {
        RgnHandle rgn = NewRgn();
        GetControlRegion(slider, kControlIndicatorPart, rgn);
        Rect r {};
        GetRegionBounds(rgn, &r);
        DisposeRgn(rgn);
        Rect content {};
        GetWindowBounds(GetControlOwner(slider), kWindowContentRgn, &content);
        return { SInt16(content.top + (r.top + r.bottom) / 2), SInt16(content.left + (r.left + r.right) / 2 + dx) };
    }
    // Presses on the thumb, moves it right in steps and lets go; the drag runs in the loop.
    static void drag_thumb(ControlRef slider, std::initializer_list<SInt16> steps)
    {
        const Point from = thumb(slider);
        lv::input::mouse_down(from);
        Point at = from;
        for (SInt16 dx : steps) {
            at = { from.v, SInt16(from.h + dx) };
            lv::input::mouse_move(at);
        }
        lv::input::mouse_up(at);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
};

TEST_F(WorkshopDrawer, TheDrawerHangsOnTheWorkshopAndSwitchesTheShadowKind)
{
    ASSERT_EQ(BuildCastShadowWindow(), noErr) << "the workshop gave the drawer its layout";
    ASSERT_TRUE(gCastShadowWindow);
    EXPECT_EQ(GetDrawerParent(gCastShadowWindow), GetStyleWorkshopWindowRef());
    gCurrentStyleSettings.castShadow = 0;
    ToggleUseCastShadow();
    EXPECT_EQ(gCurrentStyleSettings.castShadow, 1) << "the shadow page made it a cast shadow";
    ToggleUseCastShadow();
    EXPECT_EQ(gCurrentStyleSettings.castShadow, 0);
}

TEST_F(WorkshopDrawer, SliderDragsDrawThePageLiveWithHotUpdates)
{
    ASSERT_EQ(BuildCastShadowWindow(), noErr);
    ASSERT_TRUE(gShadowDistanceSlider);
    struct Case {
        bool hot;
    };
    unsigned draws[2] = {};
    for (const Case& c : { Case { false }, Case { true } }) {
        gCastShadowHotUpdates = c.hot;
        SetControl32BitValue(gShadowDistanceSlider, 10);
        gCurrentStyleSettings.shadowOffsetDistance = 10;
        const unsigned drawn = lv::live_overlay_draw_count();
        drag_thumb(gShadowDistanceSlider, { 10, 20, 30 });
        draws[c.hot] = lv::live_overlay_draw_count() - drawn;
        EXPECT_FALSE(LiveOverlayOpen()) << c.hot;
        EXPECT_GT(GetControl32BitValue(gShadowDistanceSlider), 10) << c.hot;
        EXPECT_GT(gCurrentStyleSettings.shadowOffsetDistance, 10) << c.hot;
    }
    EXPECT_GE(draws[false], 1u) << "the overlay is drawn when the drag opens it";
    EXPECT_GT(draws[true], draws[false]) << "Hot Updates draw the page after the steps as well";
}

}
