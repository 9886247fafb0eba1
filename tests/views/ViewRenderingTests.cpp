/*
 * Builds small windows, renders them to pixel buffers and compares the result with a reference.
 * One test mixes a Quartz view and a QuickDraw pane and checks them against a picture typed as
 * characters, one per pixel. Another compares the rendering with a grab of the shown window, and
 * the last runs that test again in a child process on an Xvfb display. The two tests that open
 * windows do so between begin_script and end_script, and dispose of the window before ending the
 * script.
 */
#include "views/framework/TView.h"

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "support/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Fills the top-left 3 x 2 pixels of its bounds with red through Quartz.
class TSwatchTestView : public TView {
public:
    explicit TSwatchTestView(HIViewRef v)
        : TView(v)
    {
    }
    ControlKind GetKind() override { return { FOUR_CHAR_CODE("TswV"), FOUR_CHAR_CODE("TswV") }; }
    void Draw(RgnHandle, CGContextRef context) override
    {
        CGContextSetRGBFillColor(context, 1, 0, 0, 1);
        // The context's origin is the view's own top-left corner, so with the frame at (2, 1) the
        // red covers columns 2 to 4 of rows 1 and 2 in the window.
        CGContextFillRect(context, CGRectMake(0, 0, 3, 2));
    }
    static OSStatus Construct(HIViewRef v, TView** out)
    {
        *out = new TSwatchTestView(v);
        return noErr;
    }
};

// Frames its rectangle in blue with QuickDraw, in the window port's coordinates.
OSStatus frame_with_quickdraw(EventHandlerCallRef, EventRef, void* control)
{
    Rect r;
    // The control arrives as the handler's user data, which is why the pane is passed again when
    // the handler is installed.
    GetControlBounds(static_cast<ControlRef>(control), &r);
    RGBColor blue { 0, 0, 0xFFFF };
    RGBForeColor(&blue);
    // A pen size or mode left over from earlier drawing would change the one-pixel outline.
    PenNormal();
    // FrameRect draws inside the rectangle: { 2, 9, 7, 14 } gives rows 2 to 6 and columns 9 to 13.
    FrameRect(&r);
    return noErr;
}

TEST(ViewRendering, QuartzAndQuickDrawViewsComposeInTheWindow)
{
    ASSERT_TRUE(lv::host_available());
    lv::input::begin_script();
    // The registration outlives the test body, so the flag keeps a repeated run in one process
    // from registering the class twice.
    static bool registered = false;
    if (!registered) {
        TView::RegisterSubclass(CFSTR("com.brellansoftware.lettrovane.TSwatchTestView"), TSwatchTestView::Construct);
        registered = true;
    }
    WindowRef w = nullptr;
    // Rect runs top, left, bottom, right, so the content is 16 wide and 10 high, the size of the
    // character picture below.
    Rect bounds { 100, 100, 110, 116 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &bounds, &w), noErr);
    ControlRef root = nullptr;
    GetRootControl(w, &root);
    HIViewRef swatch = nullptr;
    ASSERT_EQ(HIObjectCreate(CFSTR("com.brellansoftware.lettrovane.TSwatchTestView"), nullptr, &swatch), noErr);
    HIViewAddSubview(root, swatch);
    // The frame is larger than the 3 x 2 fill, so the picture also shows that the rest of the view
    // stays background.
    HIRect frame = HIRectMake(2, 1, 6, 4);
    HIViewSetFrame(swatch, &frame);
    HIViewSetVisible(swatch, true);
    ControlRef pane = nullptr;
    Rect paneBounds { 2, 9, 7, 14 };
    CreateUserPaneControl(w, &paneBounds, 0, &pane);
    const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
    InstallControlEventHandler(pane, frame_with_quickdraw, 1, &draw, pane, nullptr);

    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(w, pixels, width, height));
    lv::test::ImageView actual { pixels.data(), width, height, width };
    auto expected = lv::test::image_from_art(
        {
            "................",
            "..rrr...........",
            "..rrr....bbbbb..",
            ".........b...b..",
            ".........b...b..",
            ".........b...b..",
            ".........bbbbb..",
            "................",
            "................",
            "................",
        },
        { { '.', 0xFFECECEC }, { 'r', 0xFFFF0000 }, { 'b', 0xFF0000FF } });
    EXPECT_TRUE(lv::test::ImagesMatch("view_composition", actual, expected.view()));
    lv::test::write_png(lv::test::test_output_dir() + "/view_composition.png", actual);

    // A hidden view leaves the background.
    HIViewSetVisible(swatch, false);
    ASSERT_TRUE(lv::render_window_pixels(w, pixels, width, height));
    // Column 2 of row 1 was the first red pixel while the swatch was visible.
    EXPECT_EQ(pixels[std::size_t(1 * width + 2)], 0xFFECECECu);
    DisposeWindow(w);
    lv::input::end_script();
}

}

namespace {

// The window on screen shows the pixels the layer renders: under the offscreen platform,
// and (re-run by the test below) under Xvfb through X11.
TEST(ViewRendering, ScreenshotOfTheShownWindowMatchesTheRendering)
{
    ASSERT_TRUE(lv::host_available());
    lv::input::begin_script();
    WindowRef w = nullptr;
    Rect bounds { 120, 140, 180, 260 };
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &bounds, &w), noErr);
    ControlRef button = nullptr, box = nullptr;
    Rect br { 10, 10, 40, 90 }, cr { 10, 95, 30, 118 };
    CreatePushButtonControl(w, &br, CFSTR("OK"), &button);
    CreateCheckBoxControl(w, &cr, nullptr, 1, false, &box);
    ShowWindow(w);
    std::vector<UInt32> rendered, shot;
    int rw = 0, rh = 0, sw = 0, sh = 0;
    ASSERT_TRUE(lv::render_window_pixels(w, rendered, rw, rh));
    ASSERT_TRUE(lv::grab_window_pixels(w, shot, sw, sh));
    // A size mismatch stops the test here, before the pixels are compared.
    ASSERT_EQ(sw, rw);
    ASSERT_EQ(sh, rh);
    lv::test::ImageView a { rendered.data(), rw, rh, rw }, b { shot.data(), sw, sh, sw };
    // The grabbed picture is the one under test and the rendering is the reference, in the same
    // argument order as the composition test.
    EXPECT_TRUE(lv::test::ImagesMatch("window_screenshot", b, a, 0, true));
    DisposeWindow(w);
    lv::input::end_script();
}

}

namespace {

// Runs the screenshot test again in a child process on a private Xvfb display, so the
// pixels are compared through a real X11 window as well.
TEST(ViewRendering, ScreenshotMatchesUnderXvfb)
{
    // A machine without Xvfb skips the test, but an installed Xvfb that brings up no display fails
    // it.
    if (!lv::test::XvfbDisplay::installed())
        GTEST_SKIP() << "Xvfb is not installed";
    lv::test::XvfbDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb reported no display";
    // The string is the suite and name of the screenshot test above and has to follow any rename;
    // 0 means the child run passed.
    EXPECT_EQ(display.run_tests("ViewRendering.ScreenshotOfTheShownWindowMatchesTheRendering"), 0)
        << "the screenshot test failed under Xvfb " << display.name();
}

}
