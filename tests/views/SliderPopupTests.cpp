// Slider popup buttons and their popup windows: the popups built from their dialog items,
// the pointer-to-value mapping, placement beside the button, bindings that store the value
// live and on release, and a scripted press, drag and release on a button.
#include "views/SliderPopups.h"

#include "foundation/ui/BusyCursor.h"
#include "palettes/popups/PopupWindows.h"
#include "platform/files/Resources.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/HostWindow.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"
#include "support/SliderThumb.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One entry for each call of store_setting, so tests can tell live stores from the one on release
// and count them.
struct Stored {
    HIViewRef button;
    SInt16 value;
    SliderPopupStore when;
};
// Plays the part of the setting behind the button. read_setting returns it and store_setting
// overwrites it, so a value stored by one step is what the next configuration reads.
SInt32 g_setting = 40;
std::vector<Stored> g_stored;
HIViewRef g_linked = nullptr;

SInt32 read_setting(HIViewRef) { return g_setting; }
void store_setting(HIViewRef button, SInt16 v, SliderPopupStore when, SliderPopupButtonData*)
{
    g_setting = v;
    g_stored.push_back({ button, v, when });
}
// Returns null until a test sets g_linked, so the button has no partner by default.
HIViewRef linked_button(HIViewRef) { return g_linked; }

class SliderPopups : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    HIViewRef button = nullptr;

    void SetUp() override
    {
        lv::test::reset_program_state();
        // The popups are built from dialog items in the application's resources, so these must be
        // open before the two windows are created.
        lv::reopen_application_resources();
        lv::input::begin_script();
        g_setting = 40;
        g_stored.clear();
        g_linked = nullptr;
        CreatePrimarySliderPopupWindow();
        CreateSecondarySliderPopupWindow();
        ControlRef root = nullptr;
        ASSERT_TRUE(lv::test::open_host_window({ 100, 100, 300, 400 }, &window, &root));
        // The Rect gives a button 50 wide and 20 high. On the screen it covers 120 to 170 across
        // and 120 to 140 down.
        const Rect bounds { 20, 20, 40, 70 };
        button = CreateSliderPopupButton(&bounds, FOUR_CHAR_CODE("OFBL"), root, true);
        ASSERT_NE(button, nullptr);
        SliderPopupBinding binding;
        binding.read = read_setting;
        binding.store = store_setting;
        binding.linked = linked_button;
        SetSliderPopupBinding(button, binding);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    // The centre of the thumb, in the popup's port, with the slider at `value`.
    static Point thumb_centre(ControlRef slider, SInt32 value) { return lv::test::slider_thumb_centre(slider, value); }
};

TEST_F(SliderPopups, ThePopupsAreBuiltFromTheirDialogItems)
{
    EXPECT_EQ(gPrimarySliderPopupRect.bottom, 128);
    EXPECT_EQ(gPrimarySliderPopupRect.right, 26);
    EXPECT_EQ(gSecondarySliderPopupRect.right, 128);
    ASSERT_NE(gPrimarySlider, nullptr);
    ASSERT_NE(gSecondarySlider, nullptr);
    EXPECT_FALSE(IsWindowVisible(gPrimarySliderPopupWindow));
    EXPECT_EQ(GetWindowGroup(gPrimarySliderPopupWindow), gPopupWindowGroup);
}

TEST_F(SliderPopups, ABoundButtonConfiguresTheSliderAndAnUnboundOneShows55)
{
    // The slider takes its value from the binding's read function, here 40, and its limit of 100
    // from the binding's defaults.
    ConfigureSliderForButton(button);
    EXPECT_EQ(gCurrentPopupButton, button);
    EXPECT_EQ(GetControl32BitValue(gPrimarySlider), 40);
    EXPECT_EQ(GetControl32BitMaximum(gPrimarySlider), 100);
    ControlRef root = nullptr;
    GetRootControl(window, &root);
    const Rect bounds { 50, 20, 70, 70 };
    HIViewRef loose = CreateSliderPopupButton(&bounds, FOUR_CHAR_CODE("XXXX"), root, true);
    ConfigureSliderForButton(loose);
    EXPECT_EQ(GetControl32BitValue(gPrimarySlider), 55);
}

TEST_F(SliderPopups, ThePointerMapsToValuesAlongTheThumbsTravel)
{
    SliderPopupButtonData* record = GetSliderPopupButtonData(button);
    ASSERT_NE(record, nullptr);
    ConfigureSliderForButton(button);
    for (SInt32 target : { 0, 100, 50, 25 }) {
        // With tracking off, a point counts only if the popup itself accepts it, so each target is
        // tested as the first touch of a new drag.
        gSliderPopupTracking = 0;
        ApplySliderPopupValue(thumb_centre(gPrimarySlider, target), record);
        // The thumb travels in whole pixels along a popup 128 high, so a value can be missed by a
        // little. The tolerance of 3 allows for that.
        EXPECT_NEAR(record->value, target, 3) << target;
        EXPECT_EQ(g_stored.back().when, kSliderStoreLive);
        EXPECT_EQ(g_setting, record->value);
    }
    // Far outside the popup, with no drag under way, nothing is taken.
    gSliderPopupTracking = 0;
    const size_t stores = g_stored.size();
    ApplySliderPopupValue(Point { 500, 500 }, record);
    EXPECT_EQ(g_stored.size(), stores);
    // Once a drag is under way the pointer drives the value from anywhere (clamped).
    gSliderPopupTracking = 1;
    ApplySliderPopupValue(Point { 500, 500 }, record);
    EXPECT_EQ(g_stored.size(), stores + 1);
}

TEST_F(SliderPopups, ARangeLargerThanTheTravelMovesInStepsOfFive)
{
    // The range of 550 is spread over fewer than 128 pixels, so one pixel is worth more than 4
    // units. Both limits are multiples of 5, so steps of five can reach them.
    SliderPopupBinding scale;
    scale.minimum = 10;
    scale.maximum = 560;
    scale.read = read_setting;
    scale.store = store_setting;
    SetSliderPopupBinding(button, scale);
    g_setting = 100;
    ConfigureSliderForButton(button);
    SliderPopupButtonData* record = GetSliderPopupButtonData(button);
    // Walks down the popup in steps of 7, with h 13 in the middle of its width of 26. Positions
    // near the ends also check that the value stays within 10 and 560.
    for (SInt16 v = 0; v < 128; v += 7) {
        gSliderPopupTracking = 1;
        ApplySliderPopupValue(Point { v, 13 }, record);
        EXPECT_EQ(record->value % 5, 0) << v;
        EXPECT_GE(record->value, 10);
        EXPECT_LE(record->value, 560);
    }
}

TEST_F(SliderPopups, EmptyRangesAndAPopupWithoutItemsDivideByNothing)
{
    SliderPopupBinding fixed;
    // Equal limits make the range zero, so a value worked out as a share of the range must not
    // divide by it. The only possible answer is 7.
    fixed.minimum = fixed.maximum = 7;
    fixed.read = read_setting;
    fixed.store = store_setting;
    SetSliderPopupBinding(button, fixed);
    Point anchor { 200, 200 };
    ShowPrimarySliderPopupWindow(&anchor, button);
    gSliderPopupTracking = 1;
    ApplySliderPopupValue(Point { 10, 10 }, GetSliderPopupButtonData(button));
    EXPECT_EQ(GetSliderPopupButtonData(button)->value, 7);
    // A slider without travel (a popup made without its dialog items) keeps its minimum.
    Rect empty { 4, 4, 4, 4 };
    ASSERT_EQ(CreateSliderControl(gPrimarySliderPopupWindow, &empty, 0, 0, 100, 1, 0, true, gPrimarySliderActionUPP,
                  &gPrimarySlider),
        noErr);
    SliderPopupBinding plain;
    plain.read = read_setting;
    plain.store = store_setting;
    SetSliderPopupBinding(button, plain);
    ConfigureSliderForButton(button);
    gSliderPopupTracking = 1;
    ApplySliderPopupValue(Point { 3, 3 }, GetSliderPopupButtonData(button));
    // The setting is not 0 at this point, being 40 or the 7 from the step above, so the 0 has to
    // come from applying the pointer to the slider without travel.
    EXPECT_EQ(GetSliderPopupButtonData(button)->value, 0);
}

TEST_F(SliderPopups, ThePopupStandsBesideTheButtonWithTheThumbAtTheButton)
{
    ConfigureSliderForButton(button);
    // ShowPrimarySliderPopupWindow takes the anchor by address and moves it to where the popup
    // ends up, so the changed copy is what the checks need.
    auto anchor_for = [&](SInt32 value) {
        g_setting = value;
        Point anchor { 300, 200 };
        ShowPrimarySliderPopupWindow(&anchor, button);
        return anchor;
    };
    // The order matters: the popup stays where the last call put it, so atHalf must come last for
    // the window check further down.
    const Point atMax = anchor_for(100), atMin = anchor_for(0), atHalf = anchor_for(50);
    EXPECT_EQ(atMax.v, 300);
    EXPECT_NE(atMin.v, 300);
    // The shift grows evenly with the distance from the maximum. If value 0 moved the anchor by
    // 100, value 50 would move it by 50.
    EXPECT_EQ(atHalf.v, 300 + (atMin.v - 300) / 2);
    EXPECT_TRUE(IsWindowVisible(gPrimarySliderPopupWindow));
    Rect content {};
    GetWindowBounds(gPrimarySliderPopupWindow, kWindowContentRgn, &content);
    EXPECT_EQ(content.top, atHalf.v);
    EXPECT_EQ(content.left, 200);
}

TEST_F(SliderPopups, PressingAndDraggingOnTheButtonDrivesThePopupAndStoresOnRelease)
{
    // The button is at (20, 20)-(70, 40) in a window whose content starts at (100, 100).
    const Point press { 130, 150 };
    lv::input::mouse_down(press);
    lv::input::mouse_move(Point { 132, 152 });
    lv::input::mouse_up(Point { 250, 350 });
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_FALSE(g_stored.empty());
    EXPECT_EQ(g_stored.back().when, kSliderStoreOnRelease);
    EXPECT_FALSE(IsWindowVisible(gPrimarySliderPopupWindow)) << "a drag-opened popup closes on release";
    // The tracking flag, the busy cursor and the button's highlight must all be back at rest, or
    // the next press would start in the middle of a drag.
    EXPECT_EQ(gSliderPopupTracking, 0);
    EXPECT_EQ(gBusyCursorEnabled, 1);
    EXPECT_EQ(GetControlHilite(button), 0);
}

TEST_F(SliderPopups, TheButtonShowsTheBoundNumberAndItsLinkedButtonRedraws)
{
    // The setting changes without a new configuration, so the button's face must read it through
    // the binding when it draws.
    g_setting = 73;
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/slider_popup_button.png", shot);
    int ink = 0;
    for (int y = 24; y < 40; ++y)
        for (int x = 34; x < 60; ++x)
            ink += (pixels[std::size_t(y * width + x)] & 0xFF) < 100;
    EXPECT_GT(ink, 8) << "digits drawn in the face";
    ControlRef root = nullptr;
    GetRootControl(window, &root);
    const Rect bounds { 50, 20, 70, 70 };
    g_linked = CreateSliderPopupButton(&bounds, FOUR_CHAR_CODE("OOOO"), root, true);
    ConfigureSliderForButton(button);
    EXPECT_EQ(gLinkedSliderButton, g_linked);
    // Drawing the linked button now clears its pending redraw. If it needs display after the next
    // step, applying the value must have caused it.
    HIViewRender(g_linked);
    gSliderPopupTracking = 1;
    ApplySliderPopupValue(thumb_centre(gPrimarySlider, 20), GetSliderPopupButtonData(button));
    EXPECT_TRUE(HIViewGetNeedsDisplay(g_linked));
}

}
