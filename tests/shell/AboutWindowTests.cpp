// The About window: what it shows, and its links, which open only when the press is
// released inside them; a click anywhere else closes the box.
#include "ShellTestSupport.h"

#include "foundation/AppleEventLaunching.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/AboutWindow.h"
#include "shell/InternetConfig.h"
#include "shell/SplashWindow.h"
#include "support/ImagePredicate.h"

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
