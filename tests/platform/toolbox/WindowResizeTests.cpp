// A resized window's next update composes the whole window, whatever its port held before:
// a window resized before it was first composed may therefore drop its old pixels (start-up
// sizes and fits its windows several times before showing them) and still shows right.
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Toolbox_p.h"
#include "platform/toolbox/WindowHost.h"

#include "platform/quartz/CGContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UInt32 kGreen = 0xFF00FF00u;
constexpr UInt32 kRed = 0xFFFF0000u;

// Content: the whole pane green.
OSStatus draw_green(EventHandlerCallRef, EventRef e, void*)
{
    CGContextRef context = nullptr;
    GetEventParameter(e, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context);
    ControlRef c = nullptr;
    GetEventParameter(e, kEventParamDirectObject, typeControlRef, nullptr, sizeof c, nullptr, &c);
    HIRect bounds;
    HIViewGetBounds(c, &bounds);
    CGContextSetRGBFillColor(context, 0, 1, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, bounds.size.width, bounds.size.height));
    return noErr;
}

// A mark written straight into the port, as a QuickDraw drawing leaves it.
void mark_port(WindowRef w, int x, int y)
{
    UInt32* base = nullptr;
    long rowBytes = 0;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::window_port_pixels(w, &base, &rowBytes, &width, &height));
    ASSERT_LT(x, width);
    ASSERT_LT(y, height);
    reinterpret_cast<UInt32*>(reinterpret_cast<UInt8*>(base) + std::ptrdiff_t(y) * rowBytes)[x] = kRed;
}

struct ResizeCase {
    const char* name;
    bool composedBeforeResize;
};

struct WindowResize : ::testing::TestWithParam<ResizeCase> {
    WindowRef w = nullptr;
    void SetUp() override
    {
        lv::input::begin_script();
        if (!lv::host_available())
            GTEST_SKIP() << "no Qt application";
        Rect r { 100, 100, 160, 200 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &w), noErr);
        ControlRef pane = nullptr;
        Rect pr { 0, 0, 60, 100 };
        CreateUserPaneControl(w, &pr, 0, &pane);
        const EventTypeSpec draw { kEventClassControl, kEventControlDraw };
        InstallControlEventHandler(pane, draw_green, 1, &draw, nullptr, nullptr);
    }
    void TearDown() override
    {
        if (w)
            DisposeWindow(w);
        lv::input::end_script();
    }
};

TEST_P(WindowResize, TheNextUpdateComposesTheWholeWindow)
{
    const ResizeCase& c = GetParam();
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    if (c.composedBeforeResize) {
        ASSERT_TRUE(lv::render_window_pixels(w, pixels, width, height));
        ASSERT_EQ(pixels[std::size_t(10 * width + 10)], kGreen);
    }
    mark_port(w, 10, 10);
    SizeWindow(w, 140, 90, false);
    // Even when only the new strip on the right is marked out of date.
    const Rect strip { 0, 100, 90, 140 };
    InvalWindowRect(w, &strip);
    ASSERT_TRUE(lv::render_window_update_pixels(w, pixels, width, height));
    ASSERT_EQ(width, 140);
    ASSERT_EQ(height, 90);
    // The mark left in the port is drawn over, and the pane fills its place.
    EXPECT_EQ(pixels[std::size_t(10 * width + 10)], kGreen);
    EXPECT_EQ(pixels[std::size_t(50 * width + 50)], kGreen);
    // Outside the pane, the window's own ground.
    EXPECT_EQ(pixels[std::size_t(50 * width + 120)], 0xFFECECECu);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowResize,
    ::testing::Values(ResizeCase { "AlreadyComposed", true }, ResizeCase { "NotYetComposed", false }),
    [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

}
