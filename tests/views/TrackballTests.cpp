// The light trackball: its sphere mapping and rotations, the light angles it writes back
// (never below 30 degrees of elevation, no undefined azimuth), the lit sphere it draws and
// a scripted drag on the control that stores the light into the effect the workshop shows.
#include "views/TrackBallControl.h"
#include "views/TrackballDisplay.h"

#include "palettes/workshop/WorkshopLighting.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "styles/CurrentStyleSettings.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tests write process-wide state such as gLightAzimuth and gCurrentStyleSettings, so the reset
// runs both before and after each one. The drag test depends on it when it expects the default
// light.
class Trackball : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override { lv::test::reset_program_state(); }
    // The brightest pixel of the rendered picture, as (column, row) from its centre.
    static std::pair<int, int> bright_spot(const SphereShader& s)
    {
        const int side = 2 * s.radius + 1;
        // The comparison below is strict, so among equally bright pixels the first in row order
        // wins, and an all-black picture yields (-radius, -radius).
        UInt32 best = 0;
        int bx = 0, by = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if ((s.pixels[std::size_t(y * side + x)] & 0xFF) > best) {
                    best = s.pixels[std::size_t(y * side + x)] & 0xFF;
                    bx = x;
                    by = y;
                }
        return { bx - s.radius, by - s.radius };
    }
};

TEST_F(Trackball, PointsMapOntoTheSphereAndOutsidePointsOntoItsRim)
{
    const Point c { 50, 50 };
    // Point holds the vertical coordinate first, and rows grow downwards while the sphere's y
    // grows upwards. With radius 28, { 50, 78 } lies 28 to the right and gives x = 1, while { 22,
    // 50 } lies 28 up and gives y = 1. A point 100 pixels out is pulled back to the rim, where z
    // is 0.
    struct Case {
        Point p;
        double x, y, z;
    } cases[] = { { { 50, 50 }, 0, 0, 1 }, { { 50, 78 }, 1, 0, 0 }, { { 22, 50 }, 0, 1, 0 }, { { 50, 150 }, 1, 0, 0 },
        { { 150, 50 }, 0, -1, 0 } };
    for (const Case& k : cases) {
        double v[3];
        CVirtualTrackballDisplay::PointToSphere(k.p, c, 28, v);
        EXPECT_NEAR(v[0], k.x, 1e-9);
        EXPECT_NEAR(v[1], k.y, 1e-9);
        EXPECT_NEAR(v[2], k.z, 1e-9);
    }
    const double a[3] = { 1, 0, 0 }, b[3] = { 0, 0.6, 0.8 };
    Matrix4 m;
    RotationBetweenVectors(m, a, b);
    // Vectors are rows multiplied from the left, so a * m must equal b; the transposed matrix
    // would turn the other way.
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(a[0] * m[0][j] + a[1] * m[1][j] + a[2] * m[2][j], b[j], 1e-9);
}

TEST_F(Trackball, TheLightAnglesSurviveTheRoundTripThroughTheOrientation)
{
    const Rect r { 0, 0, 67, 67 };
    CShadingTrackballDisplay display(&r, 0, 90 << 16, 90 << 16);
    struct Case {
        double elevation, azimuth, tolerance;
    } cases[] = { { 60, 225, 2.5 }, { 45, 0, 2.5 }, { 30, 90, 2.5 }, { 80, 300, 6 } };  // near the top the light's
                                                                                      // spot is a few pixels off centre
    for (const Case& c : cases) {
        // The angles go into display.orientation, and ApplyRotation works them out again from that
        // matrix and writes them to the two globals, so both conversions have to agree.
        SetTrackballLightAngles(&display, 0, X2Fix(c.elevation), X2Fix(c.azimuth));
        display.ApplyRotation(display.orientation, false, nullptr);
        EXPECT_NEAR(Fix2X(gLightElevation), c.elevation, c.tolerance) << c.elevation << "/" << c.azimuth;
        // Adding 360 before the fmod brings a negative azimuth into the compared range: -135
        // becomes 225.
        EXPECT_NEAR(std::fmod(Fix2X(gLightAzimuth) + 360, 360), c.azimuth, c.tolerance) << c.elevation << "/" << c.azimuth;
    }
    // Below 30 degrees the light stops at 30; straight at the viewer it keeps its azimuth.
    SetTrackballLightAngles(&display, 0, X2Fix(10), X2Fix(120));
    display.ApplyRotation(display.orientation, false, nullptr);
    EXPECT_DOUBLE_EQ(Fix2X(gLightElevation), 30);
    EXPECT_NEAR(Fix2X(gLightAzimuth), 120, 2.5);
    // A light straight at the viewer has no azimuth of its own, so 77 is planted first to show
    // that ApplyRotation leaves the old value alone.
    gLightAzimuth = X2Fix(77);
    Matrix4 facing;
    const double x[3] = { 1, 0, 0 }, z[3] = { 0, 0, 1 };
    RotationBetweenVectors(facing, x, z);
    display.ApplyRotation(facing, false, nullptr);
    EXPECT_DOUBLE_EQ(Fix2X(gLightAzimuth), 77);
    EXPECT_NEAR(Fix2X(gLightElevation), 90, 1e-3);
}

TEST_F(Trackball, TheBrightSpotStandsUnderTheLight)
{
    SphereShader s;
    // Azimuth runs counterclockwise from the right: 90 puts the spot above the centre, which is a
    // negative row offset, and 270 puts it below.
    struct Case {
        double elevation, azimuth;
        int dx, dy;  // the expected sign of the spot's offset
    } cases[] = { { 90, 0, 0, 0 }, { 40, 0, 1, 0 }, { 40, 90, 0, -1 }, { 40, 180, -1, 0 }, { 40, 270, 0, 1 } };
    for (const Case& c : cases) {
        double light[3];
        LightVectorFromAngles(0, X2Fix(c.elevation), X2Fix(c.azimuth), light);
        SetSphereShaderLight(&s, light);
        RenderSphereShader(&s);
        const auto [x, y] = bright_spot(s);
        // Offsets of up to 3 pixels count as centred, so a slight sideways drift doesn't fail the
        // axis expected to stay at 0.
        auto sign = [](int v) { return v > 3 ? 1 : v < -3 ? -1 : 0; };
        EXPECT_EQ(sign(x), c.dx) << c.azimuth;
        EXPECT_EQ(sign(y), c.dy) << c.azimuth;
    }
}

TEST_F(Trackball, ADragTurnsTheLightAndTheReleaseStoresItInTheShownEffect)
{
    lv::input::begin_script();
    WindowRef window = nullptr;
    Rect r { 100, 100, 200, 200 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute, &r,
                  &window),
        noErr);
    ShowWindow(window);
    ControlRef root = nullptr;
    GetRootControl(window, &root);
    const HIRect frame = HIRectMake(10, 10, 67, 67);
    HIViewRef view = nullptr;
    ASSERT_EQ(CreateTrackBallControl(window, root, &frame, CFSTR("Vinn"), CFSTR("Vout"), false, &view), noErr);
    ASSERT_NE(gTrackBallDisplay, nullptr);
    HIViewSetVisible(view, true);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/trackball.png", shot);
    // The default light (225 degrees, 60 up) lights the lower left of the ball.
    const auto grey = [&](int x, int y) { return int(pixels[std::size_t(y * width + x)] & 0xFF); };
    EXPECT_GT(grey(10 + 33 - 8, 10 + 33 + 8), grey(10 + 33 + 8, 10 + 33 - 8));
    for (SInt32 kind : { 1, 4 }) {
        gWorkshopEffectKind = kind;
        // Both records are cleared in each pass, so the values checked below come from this drag
        // and an untouched emboss elevation reads 0.
        gCurrentStyleSettings.extraStyleInfo.embossRecord = {};
        gCurrentStyleSettings.extraStyleInfo.glossRecord = {};
        // Taken anew in each pass, because the first drag has already turned the light.
        const Fixed before = gLightAzimuth;
        // The press lands on the ball's centre: 100 for the window, 10 for the view and 33 for
        // half its size make 143. The moves end 15 pixels to the right and 3 up from there.
        lv::input::mouse_down(Point { 143, 143 });
        lv::input::mouse_move(Point { 143, 150 });
        lv::input::mouse_move(Point { 140, 158 });
        lv::input::mouse_up(Point { 140, 158 });
        RunCurrentEventLoop(kEventDurationNoWait);
        EXPECT_NE(gLightAzimuth, before);
        const ExtraStyleInfo& extra = gCurrentStyleSettings.extraStyleInfo;
        if (kind == 1) {
            EXPECT_EQ(+extra.embossRecord.azimuth, gLightAzimuth);
            EXPECT_EQ(+extra.embossRecord.elevation, 0) << "emboss lights take only the azimuth";
        } else {
            EXPECT_EQ(+extra.glossRecord.azimuth, gLightAzimuth);
            EXPECT_EQ(extra.glossRecord.elevation, gLightElevation);
        }
    }
    EXPECT_EQ(GetControlHilite(view), 0);
    DisposeWindow(window);
    // Events left in the main queue could otherwise reach a later test in the same process.
    FlushEventQueue(GetMainEventQueue());
    lv::input::end_script();
}

}
