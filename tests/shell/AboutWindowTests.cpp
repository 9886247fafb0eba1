// The About window: what it shows, its stage with the credits animation, and its links,
// which open only when the press is released inside them; a click anywhere else closes
// the box.
#include "ShellTestSupport.h"

#include "foundation/AppleEventLaunching.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/window/AboutWindow.h"
#include "shell/events/InternetConfig.h"
#include "foundation/SplashWindow.h"
#include "shell/startup/StartupSequence.h"
#include "support/ImagePredicate.h"
#include "support/PortPixels.h"

#include <cstdlib>
#include <iostream>

namespace {

struct AboutWindow : lv::test::ShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        lv::reopen_application_resources();
        ::setenv("LV_NO_SPAWN", "1", 1);
    }
    void TearDown() override
    {
        ::unsetenv("LV_NO_SPAWN");
        ShellTest::TearDown();
    }
    // The global place of the first link, from the splash, which stands where the box will.
    Point first_link_centre()
    {
        EXPECT_EQ(ShowAboutWindow(true), 1);
        Rect content {};
        GetWindowBounds(gSplashWindow, kWindowContentRgn, &content);
        const Rect& r = gAboutLinkRect1;
        DisposeWindow(gSplashWindow);
        gSplashWindow = gAboutWindow = nullptr;
        return Point { SInt16(content.top + (r.top + r.bottom) / 2), SInt16(content.left + (r.left + r.right) / 2) };
    }
};

TEST_F(AboutWindow, ShowsTheProgramAndItsLinks)
{
    ASSERT_EQ(ShowAboutWindow(true), 1);
    EXPECT_EQ(gSplashWindow, gAboutWindow);
    EXPECT_GT(gAboutLinkRect1.right - gAboutLinkRect1.left, 20);
    EXPECT_GT(gAboutLinkRect2.left, gAboutLinkRect1.right) << "the second link stands to the right";
    EXPECT_EQ(lv::pstring_to_std(gWebLinks[1]), "www.example.com/lettrovane");
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    if (lv::render_window_pixels(gSplashWindow, pixels, width, height)) {
        const std::string shot = lv::test::test_output_dir() + "/about-window.png";
        lv::test::write_png(shot, lv::test::ImageView { pixels.data(), width, height, width });
        std::cout << "about window: " << shot << "\n";
    }
    DisposeWindow(gSplashWindow);
    gSplashWindow = gAboutWindow = nullptr;
}

// The picture as the window shows it, drawn into a world of the window's size.
struct WindowPicture {
    GWorldPtr world = nullptr;
    explicit WindowPicture(const Rect& bounds)
    {
        EXPECT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
        CGrafPtr port = nullptr;
        GDHandle device = nullptr;
        GetGWorld(&port, &device);
        SetGWorld(world, nullptr);
        DrawPicture(PicHandle(GetResource(FOUR_CHAR_CODE("DATD"), 152)), &bounds);
        SetGWorld(port, device);
    }
    ~WindowPicture() { DisposeGWorld(world); }
};

Rect window_bounds()
{
    PicHandle picture = PicHandle(GetResource(FOUR_CHAR_CODE("DATD"), 152));
    EXPECT_TRUE(picture) << "the About picture is a resource of the program";
    Rect frame {};
    if (picture)
        QDGetPictureBounds(picture, &frame);
    return frame;
}

lv::test::ImageView band_pixels(SInt16 band)
{
    const Rect r = lv::about_stage_band(band);
    return lv::test::port_pixels(lv::about_stage_world(), {}, &r);
}

// The mean of red, green and blue over a view, 0-255.
double brightness(const lv::test::ImageView& v)
{
    double sum = 0;
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            const std::uint32_t p = v.at(x, y);
            sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        }
    return sum / (3.0 * v.width * v.height);
}

// Start-up tells its progress in the splash's status line; the steps that draw into the
// splash's port draw whether or not it is shown yet, the others only while it is visible.
TEST_F(AboutWindow, TheSplashShowsTheStartUpStatusLineAndKeepsTheCurrentPort)
{
    lv::show_startup_status("Opening Libraries...", lv::StatusDrawing::splashPort); // no splash: nothing
    ASSERT_EQ(ShowAboutWindow(true), 1);
    const Rect line { 303, 14, 315, 214 };
    const auto ink_in_line = [&] {
        const lv::test::ImageView view = lv::test::port_pixels(GetWindowPort(gSplashWindow), {}, &line);
        int dark = 0;
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x)
                dark += lv::test::inked(view.at(x, y)) ? 1 : 0;
        return dark;
    };
    GrafPtr before = nullptr;
    GetPort(&before);

    HideWindow(gSplashWindow);
    lv::show_startup_status("Finishing Startup...", lv::StatusDrawing::splashVisible);
    EXPECT_EQ(ink_in_line(), 0) << "a hidden splash takes no visible-only line";
    lv::show_startup_status("Opening Libraries...", lv::StatusDrawing::splashPort);
    const int opening = ink_in_line();
    EXPECT_GT(opening, 40);

    ShowWindow(gSplashWindow);
    lv::show_startup_status("Starting Normal Operation...", lv::StatusDrawing::splashVisible);
    EXPECT_GT(ink_in_line(), opening) << "the longer line replaces the shorter one";
    const lv::test::ImageView face = lv::test::port_pixels(GetWindowPort(gSplashWindow), "splash-status-line.png");
    EXPECT_EQ(face.at(212, 309) & 0xFFFFFF, face.at(8, 309) & 0xFFFFFF) << "the line is erased to the splash's ground";
    GrafPtr after = nullptr;
    GetPort(&after);
    EXPECT_EQ(after, before);
    DisposeWindow(gSplashWindow);
    gSplashWindow = gAboutWindow = nullptr;
}

TEST_F(AboutWindow, TakesItsSizeAndFaceFromItsPicture)
{
    const Rect frame = window_bounds();
    ASSERT_EQ(ShowAboutWindow(true), 1);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(gSplashWindow, pixels, width, height));
    EXPECT_EQ(width, frame.right - frame.left);
    EXPECT_EQ(height, frame.bottom - frame.top);
    // The header's blue at the top left, the stage's sky under it, the paper below.
    EXPECT_EQ(pixels[std::size_t(4 * width + 4)] & 0xFFFFFF, 0x1C3A6Eu);
    const UInt32 sky = pixels[std::size_t(80 * width + 20)];
    EXPECT_LT((sky >> 16) & 0xFF, sky & 0xFF) << "blue sky";
    EXPECT_EQ(pixels[std::size_t(300 * width + 4)] & 0xFFFFFF, 0xF5F2EAu);
    DisposeWindow(gSplashWindow);
    gSplashWindow = gAboutWindow = nullptr;
}

TEST_F(AboutWindow, TheStagePaintsABandWithCyanOrWithTheSceneBehindIt)
{
    const Rect bounds = window_bounds();
    ASSERT_TRUE(lv::make_about_stage(bounds));
    const WindowPicture picture(bounds);
    const Rect stage = lv::about_stage_band(1);
    EXPECT_EQ(stage.left, 8);
    EXPECT_EQ(stage.top, 72);
    EXPECT_EQ(stage.right - stage.left, 483);
    EXPECT_EQ(stage.bottom - stage.top, 146);
    const lv::test::ImageView scene = lv::test::port_pixels(picture.world, {}, &stage);

    for (SInt16 band = 1; band <= 3; ++band) {
        SCOPED_TRACE(band);
        PaintAboutStageBackground(band, 1);
        const lv::test::ImageView cyan = band_pixels(band);
        EXPECT_EQ(cyan.at(0, 0) & 0xFFFFFF, 0x00FFFFu);
        EXPECT_EQ(cyan.at(cyan.width - 1, cyan.height - 1) & 0xFFFFFF, 0x00FFFFu);
        // The scene fills the band exactly and leaves the band above it as it was.
        PaintAboutStageBackground(band, 2);
        EXPECT_TRUE(lv::test::ImagesMatch("stage-band-" + std::to_string(band), band_pixels(band), scene, 0));
        if (band > 1) {
            PaintAboutStageBackground(SInt16(band - 1), 1);
            PaintAboutStageBackground(band, 2);
            const lv::test::ImageView above = band_pixels(SInt16(band - 1));
            EXPECT_EQ(above.at(above.width / 2, above.height - 1) & 0xFFFFFF, 0x00FFFFu) << "the band above is kept";
        }
    }
    PaintAboutStageBackground(4, 1); // no such band: nothing happens
    lv::dispose_about_stage();
    PaintAboutStageBackground(1, 1); // without a stage: nothing happens
}

TEST_F(AboutWindow, TheCreditsDarkenTheSceneScrollOverItAndTheSceneComesBack)
{
    const Rect bounds = window_bounds();
    ASSERT_TRUE(lv::make_about_stage(bounds));
    lv::start_about_stage_clock(1000);
    UInt32 now = 1000;
    EXPECT_FALSE(lv::step_about_stage(now + 199)) << "the scene stands still for 200 ticks";
    EXPECT_EQ(gAboutAnimPhase, 0);
    now += 200;
    EXPECT_FALSE(lv::step_about_stage(now));
    ASSERT_EQ(gAboutAnimPhase, 1);
    const double scene = brightness(band_pixels(1));

    // Darkening: 70 frames, each darker than the last, to 30 % of the scene.
    double last = 256;
    int frames = 0;
    while (lv::step_about_stage(++now)) {
        const double b = brightness(band_pixels(3));
        ASSERT_LT(b, last + 0.01) << "frame " << frames;
        last = b;
        ++frames;
    }
    EXPECT_EQ(frames, 70);
    EXPECT_NEAR(last, scene * 0.30, scene * 0.02);
    ASSERT_EQ(gAboutAnimPhase, 2);

    // Scrolling: one line of pixels a frame, as many frames as the credits are tall; the
    // credits' black text comes out white over the darkened scene.
    Rect credits {};
    GetPortBounds(lv::about_credits_world(), &credits);
    const int height = credits.bottom - credits.top;
    ASSERT_GT(height, 100);
    const auto white_pixels = [] {
        const lv::test::ImageView v = band_pixels(3);
        int n = 0;
        for (int y = 0; y < v.height; ++y)
            for (int x = 0; x < v.width; ++x)
                n += (v.at(x, y) & 0xFFFFFF) == 0xFFFFFF;
        return n;
    };
    frames = 0;
    int whiteAtHalf = 0;
    while (lv::step_about_stage(++now)) {
        if (++frames == height / 2)
            whiteAtHalf = white_pixels();
    }
    EXPECT_EQ(frames, height);
    EXPECT_GT(whiteAtHalf, 200) << "credits text shows in white";
    lv::test::port_pixels(lv::about_stage_world(), "about-stage-credits.png");
    ASSERT_EQ(gAboutAnimPhase, 3);

    // After another pause the scene lightens back in 70 frames, to the scene itself.
    EXPECT_FALSE(lv::step_about_stage(now + 100));
    now += 200;
    EXPECT_FALSE(lv::step_about_stage(now));
    ASSERT_EQ(gAboutAnimPhase, 4);
    frames = 0;
    while (lv::step_about_stage(++now))
        ++frames;
    EXPECT_EQ(frames, 70);
    EXPECT_TRUE(lv::test::ImagesMatch("stage-back", band_pixels(3), band_pixels(1), 1));
    EXPECT_EQ(gAboutAnimPhase, 0) << "and the cycle starts again";
    lv::dispose_about_stage();
    EXPECT_FALSE(lv::step_about_stage(now + 500)) << "nothing plays without a stage";
}

TEST_F(AboutWindow, ALinkOpensOnlyWhenReleasedInside)
{
    const Point link = first_link_centre();
    const std::vector<std::string> before = lv::last_spawned_program();

    // Released outside the link: nothing opens; the box waits for the next click, which
    // lands outside and closes it.
    lv::input::begin_script();
    lv::input::mouse_down(link);
    lv::input::mouse_up(Point { SInt16(link.v + 60), link.h });
    lv::input::mouse_down(Point { SInt16(link.v - 200), link.h });
    lv::input::mouse_up(Point { SInt16(link.v - 200), link.h });
    EXPECT_EQ(ShowAboutWindow(false), 1);
    EXPECT_EQ(lv::last_spawned_program(), before);
    EXPECT_EQ(gAboutWindow, nullptr) << "closed";
    lv::input::end_script();

    lv::input::begin_script();
    lv::input::mouse_down(link);
    lv::input::mouse_up(link);
    EXPECT_EQ(ShowAboutWindow(false), 1);
    EXPECT_EQ(lv::last_spawned_program(),
        (std::vector<std::string> { "xdg-open", "https://www.example.com/lettrovane/" }));
    EXPECT_EQ(gAboutWindow, nullptr);
}

}
