// The workshop's well buttons: registering once, the hit test's edges, the tracking of
// a press (released inside it sends the command, dragged out and released outside it
// does nothing) and the blue square of a pressed button.
#include "palettes/CustomButtonViews.h"

#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "support/CommandRecorder.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Exercises four button classes in a real floating window that the fixture builds afresh for each
// test. The tests create buttons through make(), then drive them in one of three ways: by asking
// FindControl about a point, by playing scripted mouse events through the event loop, or by
// highlighting them directly and reading the rendered pixels. Scripted events use global points
// and everything else uses points local to the window, so at() has to convert between the two.
constexpr Rect kContent { 100, 100, 200, 300 };

class CustomButtons : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    std::unique_ptr<lv::test::CommandRecorder> recorder;

    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        ASSERT_EQ(CreateNewWindow(kFloatingWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                      &kContent, &window),
            noErr);
        ShowWindow(window);
        recorder = std::make_unique<lv::test::CommandRecorder>();
    }
    void TearDown() override
    {
        // The recorder goes before the window, the reverse of their creation; flushing the queue
        // then keeps events left by one test from reaching the next.
        recorder.reset();
        DisposeWindow(window);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    // A button of the class at (x, y, width, height) in the window, sending `command`.
    HIViewRef make(CFStringRef classID, const HIRect& frame, UInt32 command = FOUR_CHAR_CODE("BTN1"))
    {
        HIObjectRef object = nullptr;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value; callers get null instead.
        EXPECT_EQ(HIObjectCreate(classID, nullptr, &object), noErr);
        if (!object)
            return nullptr;
        ControlRef root = nullptr;
        GetRootControl(window, &root);
        HIViewAddSubview(root, object);
        // The frame is in the parent's coordinates, so the button is placed after it has joined
        // the root.
        HIViewSetFrame(object, &frame);
        HIViewSetVisible(object, true);
        SetControlCommandID(object, command);
        return object;
    }
    // Point lists v before h, so y comes first: at(30, 20) gives v 120, h 130.
    static Point at(float x, float y) { return { SInt16(kContent.top + y), SInt16(kContent.left + x) }; }
};

TEST_F(CustomButtons, EachClassRegistersOnceAndMakesButtons)
{
    using Register = CFStringRef (*)();
    const std::pair<Register, const char*> classes[] = {
        { RegisterCustomPushButton3, "com.brellansoftware.lettrovane.HICustomPushButton_3" },
        { RegisterCustomControlButton3, "com.brellansoftware.lettrovane.HICustomControlButton_3" },
        { RegisterCustomPushButton2, "com.brellansoftware.lettrovane.HICustomPushButton_2" },
        { RegisterCustomControlButton2, "com.brellansoftware.lettrovane.HICustomControlButton_2" },
    };
    for (const auto& [registration, id] : classes) {
        SCOPED_TRACE(id);
        CFStringRef first = registration();
        // Registering again must be harmless and yield the same identifier.
        CFStringRef second = registration();
        EXPECT_EQ(lv::cfstring_utf8(first), id);
        EXPECT_EQ(lv::cfstring_utf8(second), id);
        HIViewRef button = make(first, HIRectMake(10, 10, 40, 30));
        ASSERT_TRUE(button);
        EXPECT_TRUE(HIObjectIsOfClass(button, first));
        DisposeControl(button);
    }
}

TEST_F(CustomButtons, HitsInsideAreTheButtonPartAndTheFarEdgesAreOutside)
{
    HIViewRef button = make(RegisterCustomPushButton3(), HIRectMake(20, 10, 40, 30));
    // The frame covers h 20 to 59 and v 10 to 39. Its far edges, h 60 and v 40, are already
    // outside, as usual for a rectangle.
    const std::pair<Point, ControlPartCode> cases[] = {
        { { 10, 20 }, kControlButtonPart },
        { { 39, 59 }, kControlButtonPart },
        { { 25, 40 }, kControlButtonPart },
        { { 40, 40 }, kControlNoPart },  // the bottom edge
        { { 25, 60 }, kControlNoPart },  // the right edge
        { { 9, 30 }, kControlNoPart },
    };
    for (const auto& [local, part] : cases) {
        ControlRef found = nullptr;
        EXPECT_EQ(FindControl(local, window, &found), part) << local.h << "," << local.v;
        if (part) {
            EXPECT_EQ(found, button);
        }
    }
}

TEST_F(CustomButtons, APressReleasedInsideSendsTheCommandAndOneDraggedOutDoesNothing)
{
    // The button covers x 20 to 60 and y 10 to 40, so (30, 20) and (35, 25) lie inside it and
    // (100, 80) outside.
    make(RegisterCustomControlButton2(), HIRectMake(20, 10, 40, 30), FOUR_CHAR_CODE("BTN2"));
    // Pressed, dragged out and released outside: nothing.
    lv::input::mouse_down(at(30, 20));
    lv::input::mouse_move(at(100, 80));
    lv::input::mouse_up(at(100, 80));
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_TRUE(recorder->commands().empty());
    // Dragged out and back in before the release: the command.
    lv::input::mouse_down(at(30, 20));
    lv::input::mouse_move(at(100, 80));
    lv::input::mouse_move(at(35, 25));
    lv::input::mouse_up(at(35, 25));
    RunCurrentEventLoop(kEventDurationNoWait);
    // Fatal, since the next line indexes the list. A count of one also shows that the second
    // gesture sent its command just once.
    ASSERT_EQ(recorder->commands().size(), 1u);
    EXPECT_EQ(recorder->commands()[0], FOUR_CHAR_CODE("BTN2"));
}

TEST_F(CustomButtons, APressedButtonShowsABlueSquareInItsWellAndASmallOneOnlyTheWell)
{
    ASSERT_TRUE(lv::host_available());
    HIViewRef button = make(RegisterCustomPushButton2(), HIRectMake(20, 10, 60, 40));
    HIViewRef small = make(RegisterCustomPushButton2(), HIRectMake(100, 10, 18, 40));
    auto render = [&] {
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(lv::render_window_pixels(window, pixels, width, height));
        return std::pair { pixels, width };
    };
    auto rgb = [](UInt32 p) { return std::array<int, 3> { int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF) }; };
    auto [normal, width] = render();
    // Pixels are stored row by row, so the index is y * width + x. The button's centre is x 20 +
    // 60 / 2 = 50, y 10 + 40 / 2 = 30.
    const auto centre = rgb(normal[std::size_t(30 * width + 50)]);
    // Translucent grey over the white well: an even mid-light grey.
    EXPECT_EQ(centre[0], centre[2]);
    EXPECT_GT(centre[0], 150);
    EXPECT_LT(centre[0], 220);
    const auto margin = rgb(normal[std::size_t(14 * width + 24)]);
    EXPECT_EQ(margin[0], 255) << "the well's white between its edge and the square";
    const auto smallCentre = rgb(normal[std::size_t(30 * width + 109)]);
    EXPECT_EQ(smallCentre[0], 255) << "a button under 20 points has no square";

    // Setting the highlight directly shows the pressed look without any mouse tracking.
    HiliteControl(button, kControlButtonPart);
    HiliteControl(small, kControlButtonPart);
    auto [pressed, w2] = render();
    const auto blue = rgb(pressed[std::size_t(30 * w2 + 50)]);
    // The unpressed grey has equal red and blue, so it could not pass this.
    EXPECT_GT(blue[2], blue[0] + 40) << "pressed, the square turns blue";
    EXPECT_EQ(rgb(pressed[std::size_t(30 * w2 + 109)])[0], 255);
    // render() returns no height, so it is recovered as the pixel count divided by the width.
    lv::test::write_png(lv::test::test_output_dir() + "/custom_buttons_pressed.png",
        lv::test::ImageView { pressed.data(), w2, int(pressed.size() / std::size_t(w2)), w2 });
}

}
