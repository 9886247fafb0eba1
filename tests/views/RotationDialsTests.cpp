// The rotation dials over a document window: the angle a drag gives each dial and what it
// stores, the live overlay their drags draw the page into, the cases that track nothing,
// the cast-shadow value text, and the dials' faces.
#include "views/RotationDials.h"

#include "foundation/ui/BusyCursor.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleAngleRotation.h"
#include "support/ImagePredicate.h"
#include "tools/OverlayWindow.h"
#include "tools/ToolTestSupport.h"
#include "views/CastShadowOverlay.h"
#include "views/LiveOverlay.h"
#include "views/TrackBallControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Puts one dial of each kind side by side in a floating palette, on top of the document the base
// fixture supplies. Tests send scripted mouse input to a dial's place on the screen through drag,
// then read the control's value and the globals the drag stored into.
class RotationDials : public lv::test::ToolTest {
protected:
    WindowRef palette = nullptr;
    HIViewRef tile = nullptr, shadow = nullptr, sphere = nullptr;
    static constexpr float kSide = 100;

    void SetUp() override
    {
        // A Rect lists top, left, bottom, right, so the palette's content is 350 by 120 and the
        // three dials fit in one row at x 10, 120 and 230 with gaps of 10.
        ToolTest::SetUp();
        Rect r { 400, 650, 520, 1000 };
        ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute, &r,
                      &palette),
            noErr);
        ShowWindow(palette);
        const HIRect a = HIRectMake(10, 10, kSide, kSide), b = HIRectMake(120, 10, kSide, kSide),
                     c = HIRectMake(230, 10, kSide, kSide);
        ASSERT_EQ(CreateTileRotationView(&tile, &a, palette), noErr);
        ASSERT_EQ(CreateShadowOffsetAngleView(&shadow, &b, palette), noErr);
        ASSERT_EQ(CreateSphereMapRotationView(&sphere, &c, palette), noErr);
        // HIViews start out hidden, and a hidden view neither draws nor takes a click, so the
        // dials must be shown before drag can reach them.
        for (HIViewRef v : { tile, shadow, sphere })
            HIViewSetVisible(v, true);
        gCastShadowDial = shadow;
    }
    void TearDown() override
    {
        // Disposing of the window takes its embedded dials along, so they need no release of their
        // own. The base fixture's teardown comes last, in the reverse order of SetUp.
        DisposeWindow(palette);
        ToolTest::TearDown();
    }

    // A global point at the angle (degrees clockwise from up) and distance from the dial's centre.
    Point global_at(HIViewRef dial, double degrees, double distance) const
    {
        HIRect frame {};
        HIViewGetFrame(dial, &frame);
        Rect content {};
        GetWindowBounds(palette, kWindowContentRgn, &content);
        // The frame counts from the corner of the palette's content, so the content's global
        // position is added. For the tile dial the centre is 650 + 10 + 50 = 710 across and 400 +
        // 10 + 50 = 460 down.
        const double cx = content.left + frame.origin.x + frame.size.width / 2;
        const double cy = content.top + frame.origin.y + frame.size.height / 2;
        const double a = degrees * M_PI / 180;
        // Zero degrees points up and y grows downwards, so the cosine is subtracted from y and the
        // sine added to x. A Point takes v before h: 90 degrees at distance 30 on the tile dial
        // gives v 460, h 740.
        return { SInt16(std::lround(cy - distance * std::cos(a))), SInt16(std::lround(cx + distance * std::sin(a))) };
    }
    // Presses near the centre, drags through the angles and releases at the last.
    void drag(HIViewRef dial, std::initializer_list<double> angles, double restSeconds = 0)
    {
        lv::input::mouse_down(global_at(dial, 0, 5));
        double last = 0;
        for (double a : angles) {
            // At a radius of 30, rounding to whole pixels turns the angle by less than a degree
            // and a half. A much smaller radius would make the tested angles too coarse.
            lv::input::mouse_move(global_at(dial, a, 30));
            last = a;
        }
        if (restSeconds > 0)
            lv::input::pause(restSeconds);
        // The release repeats the last angle, so it brings no new value of its own. Results may be
        // read only after the event loop has run.
        lv::input::mouse_up(global_at(dial, last, 30));
        RunCurrentEventLoop(kEventDurationNoWait);
    }
};

TEST_F(RotationDials, DragsSetSnappedAnglesAndStoreThemWhereEachDialBelongs)
{
    // 43, 357 and 136 lie 2, 3 and 1 degrees from a multiple of 45 and must land on it. 357 ends
    // at 0 and not at 360, so straight up has a single value.
    struct Case {
        double angle;
        SInt32 value;
    } cases[] = { { 90, 90 }, { 43, 45 }, { 180, 180 }, { 270, 270 }, { 357, 0 }, { 136, 135 } };
    gWorkshopPage = 0;
    gWorkshopElement = 0;
    for (const Case& c : cases) {
        drag(tile, { c.angle });
        EXPECT_EQ(GetControl32BitValue(tile), c.value) << c.angle;
        EXPECT_EQ(gTileEditingCopy.tileRotationAngle, float(c.value));
        drag(sphere, { c.angle });
        EXPECT_EQ(GetControl32BitValue(sphere), c.value) << c.angle;
        // The sphere angle is kept twice, in this global and in the current style's fill shader,
        // and both must agree with the control after a drag.
        EXPECT_EQ(gSphereMapRotationAngle, float(c.value));
        EXPECT_EQ(SInt32(gCurrentStyleSettings.shaderFillInfo.fillShaderRotation()), c.value);
        drag(shadow, { c.angle });
        EXPECT_EQ(GetControl32BitValue(shadow), c.value) << c.angle;
        EXPECT_EQ(gCurrentStyleSettings.shadowOffsetAngle, float(c.value));
    }
    EXPECT_EQ(gBusyCursorEnabled, 1);
    EXPECT_EQ(gOverlayTrackingActive, 0);
}

TEST_F(RotationDials, ShadowOffsetsFollowAngleAndDistance)
{
    // The expected offsets are distance times sine across and minus distance times cosine down,
    // since positive v points down. At 45 degrees 10 * 0.707 = 7.07 is stored as 7 and -7.
    struct Case {
        float angle;
        SInt16 h, v;
    } cases[] = { { 0, 0, -10 }, { 90, 10, 0 }, { 180, 0, 10 }, { 270, -10, 0 }, { 45, 7, -7 } };
    gCurrentStyleSettings.shadowOffsetDistance = 10;
    for (const Case& c : cases) {
        gCurrentStyleSettings.shadowOffsetAngle = c.angle;
        // The angle and distance are read from the current style and the two offsets written back
        // to it, so both inputs must be set before this call.
        MakeStyleAngleRotation();
        EXPECT_EQ(gCurrentStyleSettings.shadowHorOffset, c.h) << c.angle;
        EXPECT_EQ(gCurrentStyleSettings.shadowVertOffset, c.v) << c.angle;
    }
}

TEST_F(RotationDials, DragsDrawThePageLiveOnlyWhereTheyShouldAndCloseTheOverlay)
{
    // Two moves and one rest of 4.001 seconds, after the first drawing.
    drag(tile, { 90, 180 }, 5);
    // The rest of 5 seconds is longer than one interval of 4.001 and shorter than two, so it adds
    // one drawing: 1 at the opening + 2 moves + 1 rest = 4.
    EXPECT_EQ(lv::live_overlay_draw_count(), 4u);
    EXPECT_FALSE(LiveOverlayOpen());
    EXPECT_EQ(gTrackingOverlayContext, nullptr);
    HIViewRef content = nullptr;
    HIViewFindByID(HIViewGetRoot(window()), kHIViewWindowContentID, &content);
    // Drawing of the content view must be on again once the overlay has closed, or later changes
    // to the page would not show in the window.
    EXPECT_TRUE(HIViewIsDrawingEnabled(content));
    // The shadow dial draws live only with Hot Updates.
    drag(shadow, { 90 });
    // The count runs on from the tile drag, so an unchanged 4 means no live drawing. With the
    // option on, the next drag adds 2, one at the opening and one for its single move.
    EXPECT_EQ(lv::live_overlay_draw_count(), 4u);
    gCastShadowHotUpdates = true;
    drag(shadow, { 180 });
    EXPECT_EQ(lv::live_overlay_draw_count(), 6u);
}

TEST_F(RotationDials, APressWhileAnotherOverlayRunsOrWithoutADocumentChangesNothing)
{
    SetControl32BitValue(tile, 30);
    // Setting the flag by hand imitates an overlay already running. The value 30 differs from the
    // 90 this drag would give, so an accepted press would show.
    gOverlayTrackingActive = 1;
    drag(tile, { 90 });
    gOverlayTrackingActive = 0;
    EXPECT_EQ(GetControl32BitValue(tile), 30);
    WindowControlBlock* doc = gCurDocControlBlock;
    gCurDocControlBlock = nullptr;
    drag(tile, { 90 });
    // The pointer is put back right after the drag, so the global names the fixture's document
    // again before TearDown runs.
    gCurDocControlBlock = doc;
    EXPECT_EQ(GetControl32BitValue(tile), 30);
    EXPECT_EQ(lv::live_overlay_draw_count(), 0u);
    EXPECT_EQ(gBusyCursorEnabled, 1);
}

TEST_F(RotationDials, DrawingShowsTheValueWithoutStoringIt)
{
    // The stores hold 15 and the controls 200, so a drawing routine that wrote its control's value
    // back would change one of the three.
    gTileEditingCopy.tileRotationAngle = 15;
    gCurrentStyleSettings.shadowOffsetAngle = 15;
    gSphereMapRotationAngle = 15;
    for (HIViewRef v : { tile, shadow, sphere })
        SetControl32BitValue(v, 200);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(palette, pixels, width, height));
    EXPECT_EQ(gTileEditingCopy.tileRotationAngle, 15);
    EXPECT_EQ(gCurrentStyleSettings.shadowOffsetAngle, 15);
    EXPECT_EQ(gSphereMapRotationAngle, 15);
}

TEST_F(RotationDials, TheValueTextRoundsHalvesAwayFromZero)
{
    const Rect r { 10, 10, 30, 200 };
    ControlRef text = nullptr;
    ASSERT_EQ(CreateStaticTextControl(palette, &r, CFSTR(""), nullptr, &text), noErr);
    gCastShadowValueText = text;
    // Both numbers end in one half, which a float holds exactly. Rounding away from zero gives 13
    // and 45, while rounding halves to even would give 12 and 44.
    gCurrentStyleSettings.shadowOffsetDistance = 12.5f;
    gCurrentStyleSettings.shadowOffsetAngle = 44.5f;
    UpdateCastShadowValueText();
    CFStringRef shown = nullptr;
    GetControlData(text, 0, kControlStaticTextCFStringTag, sizeof shown, &shown, nullptr);
    ASSERT_TRUE(shown);
    char buffer[64] {};
    CFStringGetCString(shown, buffer, sizeof buffer, kCFStringEncodingUTF8);
    // GetControlData hands out the string with a reference the caller owns, hence the release. The
    // text is already in the buffer by then.
    CFRelease(shown);
    EXPECT_STREQ(buffer, "Offset 13 at 45 degrees");
}

TEST_F(RotationDials, FacesMatchTheirGoldenAndTheOverlayShowsThePage)
{
    make_panel({ 100, 100, 300, 250 }, true);
    for (HIViewRef v : { tile, shadow, sphere })
        SetControl32BitValue(v, 90);
    gCurrentStyleSettings.shadowOffsetDistance = 8;
    RenderTileRotationImage();
    RenderSphereMapRotationImage();
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(palette, pixels, width, height));
    lv::test::ImageView faces { pixels.data(), width, height, width };
    // Written before the golden is read or compared, so a failing run still leaves the picture to
    // look at.
    lv::test::write_png(lv::test::test_output_dir() + "/rotation_dials.png", faces);
    lv::test::Image expected;
    const std::string golden = lv::test::fixture_path("views/rotation_dials.png");
    ASSERT_TRUE(lv::test::read_png(golden, expected)) << golden;
    EXPECT_TRUE(lv::test::ImagesMatch("rotation_dials", faces, expected.view(), 8));
    // While a live overlay is open the window shows the page drawn into it. The plain
    // window is taken without the selection's standing handles, which the live overlay
    // hides while it is open.
    std::vector<UInt32> plain;
    gStandingOverlayDisabled = 1;
    const bool rendered = lv::render_window_pixels(window(), plain, width, height);
    // Cleared before the assertion, because ASSERT_TRUE leaves the test at once on failure and the
    // handles would stay disabled.
    gStandingOverlayDisabled = 0;
    ASSERT_TRUE(rendered);
    lv::test::write_png(lv::test::test_output_dir() + "/plain_window.png", { plain.data(), width, height, width });
    ASSERT_TRUE(BeginLiveOverlay());
    std::vector<UInt32> page;
    ASSERT_TRUE(lv::composed_window_pixels(window(), page, width, height));
    lv::test::ImageView live { page.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/live_overlay.png", live);
    EndLiveOverlay();
    // The page in the overlay lies where the window draws it.
    const Rect view = lv::test::scroller(m_doc)->pageViewBounds;
    // Both pictures are indexed with the width and height of the latest capture, which relies on
    // two captures of one window having the same size.
    const lv::test::ImageView plainView { plain.data(), width, height, width };
    int differing = 0;
    // Compares one pixel in nine, stepping 3 each way, and stops at the picture's edge in case the
    // page view reaches beyond it. The mask drops the top byte, so only colour counts.
    for (int y = view.top; y < view.bottom && y < height; y += 3)
        for (int x = view.left; x < view.right && x < width; x += 3)
            differing += (live.at(x, y) & 0xFFFFFF) != (plainView.at(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
}

TEST_F(RotationDials, TheCastShadowTrackballDrawsThePageLiveWithHotUpdates)
{
    ControlRef root = nullptr;
    GetRootControl(palette, &root);
    const HIRect frame = HIRectMake(230, 10, 67, 67);
    HIViewRef ball = nullptr;
    ASSERT_EQ(CreateTrackBallControl(palette, root, &frame, CFSTR("In"), CFSTR("Out"), false, &ball), noErr);
    // The ball stands where the sphere dial is, so the sphere is hidden to keep it from taking the
    // press. With a side of 67 the ball's edge is 33.5 from the centre, and the drag radius of 30
    // stays inside.
    HIViewSetVisible(sphere, false);
    HIViewSetVisible(ball, true);
    gCastShadowTrackBallView = ball;
    struct Case {
        bool hot;
        unsigned draws;
    } cases[] = { { false, 2 }, { true, 4 } };  // opening and release; with Hot Updates each move too
    for (const Case& c : cases) {
        gCastShadowHotUpdates = c.hot;
        // The count is not reset between the cases, so each is measured as a difference. The two
        // angles of the drag account for the step from 2 to 4.
        const unsigned before = lv::live_overlay_draw_count();
        drag(ball, { 90, 180 });
        EXPECT_EQ(lv::live_overlay_draw_count() - before, c.draws) << c.hot;
        EXPECT_FALSE(LiveOverlayOpen());
    }
}

}
