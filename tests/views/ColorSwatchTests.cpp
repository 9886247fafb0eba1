// The colour swatch: its regions and data, keyboard focus and the space bar, the colour
// picker on a click, a colour dragged from its well, and colours dropped on it.
#include "views/ColorSwatch.h"

#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Drag.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Command IDs in order of arrival. The handler is a plain function without user data, so the list
// lives outside the fixture, and SetUp empties it.
std::vector<UInt32> g_commands;

// Notes the command and returns noErr, which marks the event as handled and ends its propagation.
OSStatus record_command(EventHandlerCallRef, EventRef event, void*)
{
    HICommand command {};
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command);
    g_commands.push_back(command.commandID);
    return noErr;
}

// Each test gets a red swatch of 30 by 20 at (10, 10) in a compositing window, and an application
// handler that records the commands the swatch sends.
class ColorSwatches : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    HIViewRef view = nullptr;
    EventHandlerRef handler = nullptr;
    static constexpr RGBColor kRed { 0xFFFF, 0, 0 };

    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        g_commands.clear();
        Rect r { 100, 100, 200, 300 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                      &r, &window),
            noErr);
        ShowWindow(window);
        const HIRect frame = HIRectMake(10, 10, 30, 20);
        ASSERT_EQ(ColorSwatch::Create(window, &frame, kRed, &view), noErr);
        HIViewSetVisible(view, true);
        // The swatch announces a new colour with this command, so counting it tells the tests how
        // often a change was reported.
        SetControlCommandID(view, FOUR_CHAR_CODE("Swch"));
        const EventTypeSpec process { kEventClassCommand, kEventCommandProcess };
        InstallApplicationEventHandler(record_command, 1, &process, nullptr, &handler);
    }
    void TearDown() override
    {
        // The handler sits on the application and would outlive the window, so without this the
        // next test's commands would be recorded twice.
        RemoveEventHandler(handler);
        DisposeWindow(window);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    ColorSwatch* swatch()
    {
        // The cast goes by the class ID and gives null for a view of another class. It lets the
        // tests call the swatch's methods and read its fields directly.
        return static_cast<ColorSwatch*>(HIObjectDynamicCast(view, CFSTR("com.brellansoftware.lettrovane.ColorSwatch")));
    }
    // Puts all the flavors into item 1 of a new drag. The caller owns the drag and must dispose of
    // it.
    static DragRef drag_with(std::initializer_list<std::pair<FlavorType, std::vector<UInt8>>> flavors)
    {
        DragRef drag = nullptr;
        NewDrag(&drag);
        for (const auto& [type, data] : flavors)
            AddDragItemFlavor(drag, 1, type, data.data(), Size(data.size()), 0);
        return drag;
    }
};

TEST_F(ColorSwatches, RegionsAndTheColourDataAreChecked)
{
    RgnHandle rgn = NewRgn();
    Rect r {};
    EXPECT_EQ(GetControlRegion(view, 26, rgn), noErr);
    // The region is the 30 by 20 frame less 5 on each side, hence 20 by 10.
    GetRegionBounds(rgn, &r);
    EXPECT_EQ(r.right - r.left, 20);
    EXPECT_EQ(r.bottom - r.top, 10);
    EXPECT_EQ(GetControlRegion(view, 5, rgn), errInvalidPartCode);
    DisposeRgn(rgn);
    RGBColor c {};
    ASSERT_EQ(GetColorSwatchColor(view, &c), noErr);
    EXPECT_EQ(c.red, 0xFFFF);
    // Four bytes where an RGBColor takes six: the size is checked, and the data is refused instead
    // of being read in part.
    UInt32 wrong = 0;
    EXPECT_EQ(SetControlData(view, 0, FOUR_CHAR_CODE("colr"), sizeof wrong, &wrong), errDataSizeMismatch);
    EXPECT_EQ(SetColorSwatchColor(view, RGBColor { 0, 0xFFFF, 0 }), noErr);
    GetColorSwatchColor(view, &c);
    EXPECT_EQ(c.green, 0xFFFF);
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/color_swatch.png", shot);
    // Row 20, column 25 is the middle of the swatch: its origin (10, 10) plus half of its 30 by 20
    // frame.
    EXPECT_EQ(pixels[std::size_t((10 + 10) * width + 10 + 15)], 0xFF00FF00u) << "the well shows the colour";
}

TEST_F(ColorSwatches, FocusFollowsTheRulesAndTheSpaceBarOpensThePicker)
{
    ColorSwatch* s = swatch();
    ControlPartCode part = 0;
    // Part 10 is the one that takes the focus. Moving to the next part reaches it only when
    // everything may be focused, while asking for it by number works regardless. Moving on from it
    // in either direction gives 0, so the focus leaves the swatch.
    struct Case {
        ControlPartCode wanted;
        Boolean everything;
        ControlPartCode before, after;
    } cases[] = { { kControlFocusNextPart, false, 0, 0 }, { kControlFocusNextPart, true, 0, 10 },
        { kControlFocusNextPart, true, 10, 0 }, { 10, false, 0, 10 }, { kControlFocusPrevPart, true, 10, 0 } };
    for (const Case& c : cases) {
        // The starting part is set directly, so no case depends on the result of the one before.
        s->focusPart = c.before;
        EXPECT_EQ(s->SetFocusPart(c.wanted, nullptr, c.everything, &part), noErr);
        EXPECT_EQ(part, c.after);
    }
    // Scripts the picker's answer in advance: accepted, with blue. It has to be in place before
    // the space bar opens the picker.
    lv::set_color_picker_answer(true, RGBColor { 0, 0, 0xFFFF });
    EventRef key = nullptr;
    CreateEvent(nullptr, kEventClassTextInput, kEventTextInputUnicodeForKeyEvent, 0, 0, &key);
    const UniChar space = ' ';
    SetEventParameter(key, kEventParamTextInputSendText, typeUnicodeText, sizeof space, &space);
    TCarbonEvent event(key);
    EXPECT_EQ(s->TextInput(event), noErr);
    ReleaseEvent(key);
    EXPECT_EQ(s->color.blue, 0xFFFF);
    EXPECT_EQ(lv::last_color_picker_prompt(), "Choose a color.");
    EXPECT_EQ(std::count(g_commands.begin(), g_commands.end(), FOUR_CHAR_CODE("Swch")), 1);
    // Cancelling the picker changes nothing and tells no one.
    lv::set_color_picker_answer(false, RGBColor { 1, 2, 3 });
    // The command count runs on through the test, so a total still at 1 shows that the cancelled
    // picker sent nothing.
    EXPECT_EQ(s->ControlHit(10, 0), noErr);
    EXPECT_EQ(s->color.blue, 0xFFFF);
    EXPECT_EQ(std::count(g_commands.begin(), g_commands.end(), FOUR_CHAR_CODE("Swch")), 1);
}

TEST_F(ColorSwatches, ADragFromTheWellCarriesTheColourAndAClickWithoutMovingDoesNot)
{
    // Were a press to end up in the picker, the scripted cancel would leave the swatch red.
    lv::set_color_picker_answer(false, RGBColor {});
    // Window content at (100, 100); the well spans (15, 15)-(35, 25) in the window.
    lv::input::mouse_down(Point { 120, 125 });
    // Points are vertical first: the press at (120, 125) is the middle of the well, and this move
    // ends at (60, 40) in the window, well outside the swatch.
    lv::input::mouse_move(Point { 140, 160 });
    lv::input::mouse_up(Point { 140, 160 });
    RunCurrentEventLoop(kEventDurationNoWait);
    const std::vector<UInt8> carried = lv::last_tracked_flavor(FOUR_CHAR_CODE("colr"));
    ASSERT_EQ(carried.size(), sizeof(RGBColor));
    RGBColor c {};
    std::memcpy(&c, carried.data(), sizeof c);
    EXPECT_EQ(c.red, 0xFFFF);
    // The offset goes by the press at 125 and not by the release at 160, so 120 is expected.
    EXPECT_EQ(lv::last_tracked_image_offset().h, 125 - 5) << "the image is centred under the mouse";
    EXPECT_EQ(GetControlHilite(view), 0);
    // Without this the flavor of the first drag would still be found below, and the check on the
    // plain click would prove nothing.
    lv::forget_tracked_drag();
    lv::input::mouse_down(Point { 120, 125 });
    lv::input::mouse_up(Point { 120, 125 });
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_TRUE(lv::last_tracked_flavor(FOUR_CHAR_CODE("colr")).empty());
}

TEST_F(ColorSwatches, ADroppedColourIsTakenOverAndADragIsExaminedOnce)
{
    ColorSwatch* s = swatch();
    const RGBColor blue { 0, 0, 0xFFFF };
    std::vector<UInt8> six(sizeof blue);
    std::memcpy(six.data(), &blue, sizeof blue);
    DragRef drag = drag_with({ { FOUR_CHAR_CODE("colr"), { 1, 2, 3, 4 } }, { FOUR_CHAR_CODE("TEXT"), { 'a' } } });
    DisposeDrag(drag);
    drag = nullptr;
    NewDrag(&drag);
    AddDragItemFlavor(drag, 1, FOUR_CHAR_CODE("colr"), six.data(), Size(six.size()), 0);
    // A first item of 4 bytes in another drag is passed over for the 6-byte colour.
    DragRef mixed = nullptr;
    NewDrag(&mixed);
    const UInt8 four[4] = { 9, 9, 9, 9 };
    AddDragItemFlavor(mixed, 1, FOUR_CHAR_CODE("colr"), four, 4, 0);
    AddDragItemFlavor(mixed, 2, FOUR_CHAR_CODE("colr"), six.data(), Size(six.size()), 0);
    RGBColor found {};
    EXPECT_TRUE(ColorSwatch::GetDragColor(mixed, &found));
    EXPECT_EQ(found.blue, 0xFFFF);
    // Entering with a usable colour both accepts the drag and turns on the drop highlight. The
    // swatch's own colour changes later, in DragReceive.
    EXPECT_TRUE(s->DragEnter(drag));
    EXPECT_TRUE(s->dragHilite);
    // The same drag again is answered from the cache, even after its data changed.
    AddDragItemFlavor(drag, 1, FOUR_CHAR_CODE("TEXT"), "x", 1, 0);
    EXPECT_TRUE(ColorSwatch::GetDragColor(drag, &found));
    EXPECT_EQ(s->DragReceive(drag), noErr);
    EXPECT_EQ(s->color.blue, 0xFFFF);
    // One command for the one drop: neither examining the drags nor entering the swatch announces
    // a colour.
    EXPECT_EQ(std::count(g_commands.begin(), g_commands.end(), FOUR_CHAR_CODE("Swch")), 1);
    // A drag without a colour is turned down twice, on entering and again if it is dropped all the
    // same.
    DragRef text = drag_with({ { FOUR_CHAR_CODE("TEXT"), { 'a' } } });
    EXPECT_FALSE(s->DragEnter(text));
    EXPECT_EQ(s->DragReceive(text), dragNotAcceptedErr);
    DisposeDrag(text);
    DisposeDrag(mixed);
    DisposeDrag(drag);
}

}
