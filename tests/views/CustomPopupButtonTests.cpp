// The workshop's swatch buttons: a press opens the fill-type popup or prepares the colour
// popup, a second press only closes it, holding follows the popup, a release over the
// button asks for the colour panel and one over the fill-type grid commits the fill kind.
#include "views/CustomPopupButton.h"

#include "foundation/ui/BusyCursor.h"
#include "palettes/popups/FillTypePopup.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/WorkshopPopupState.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"
#include "views/SliderPopups.h"
#include "views/framework/TWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::vector<UInt32> g_commands;

OSStatus record_command(EventHandlerCallRef, EventRef event, void*)
{
    HICommand command {};
    GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command);
    g_commands.push_back(command.commandID);
    return noErr;
}

class SwatchButtons : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    std::unique_ptr<TWindow> popup;
    HIViewRef fill = nullptr, fore = nullptr;
    EventHandlerRef handler = nullptr;

    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        g_commands.clear();
        Rect r { 100, 100, 300, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute | kWindowCompositingAttribute,
                      &r, &window),
            noErr);
        ShowWindow(window);
        const Rect pr { 0, 0, 150, 200 };
        popup = std::make_unique<TWindow>(kFloatingWindowClass, kWindowStandardHandlerAttribute, &pr);
        gFillTypePopup = popup.get();
        gFillTypePopupWindow = popup->GetWindowRef();
        gFillTypePopupGridRect = { 10, 10, 100, 190 };
        ControlRef root = nullptr;
        GetRootControl(window, &root);
        const Rect fb { 20, 20, 52, 72 }, cb { 20, 100, 44, 130 };
        fill = CreateCustomPopupButton(&fb, FOUR_CHAR_CODE("OBFK"), root);
        fore = CreateCustomPopupButton(&cb, FOUR_CHAR_CODE("OBFC"), root);
        SetCustomPopupButtonRole(fill, { kSwatchFillKind, 0, false });
        SetCustomPopupButtonRole(fore, { kSwatchForeColor, 0, false });
        const EventTypeSpec process { kEventClassCommand, kEventCommandProcess };
        InstallApplicationEventHandler(record_command, 1, &process, nullptr, &handler);
    }
    void TearDown() override
    {
        RemoveEventHandler(handler);
        gFillTypePopup = nullptr;
        popup.reset();
        DisposeWindow(window);
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    // A global point inside a button whose frame starts at (left, top) of the window.
    static Point in_button(SInt16 left, SInt16 top) { return { SInt16(100 + top + 5), SInt16(100 + left + 5) }; }
    static void click(Point at)
    {
        lv::input::mouse_down(at);
        lv::input::mouse_up(at);
        RunCurrentEventLoop(kEventDurationNoWait);
    }
};

TEST_F(SwatchButtons, APressOpensTheFillTypePopupAndASecondOneOnlyClosesIt)
{
    click(in_button(20, 20));
    EXPECT_TRUE(IsWindowVisible(gFillTypePopupWindow));
    EXPECT_EQ(gCurrentPopupButton, fill);
    EXPECT_EQ(gPopupMenuOwnerWindow, gFillTypePopupWindow);
    Rect content {};
    GetWindowBounds(gFillTypePopupWindow, kWindowContentRgn, &content);
    EXPECT_EQ(content.left, 200);
    EXPECT_EQ(content.top, 200);
    click(in_button(20, 20));
    EXPECT_FALSE(IsWindowVisible(gFillTypePopupWindow));
    // A quick click is over before the button tracks it: only the button's own command.
    EXPECT_EQ(std::count(g_commands.begin(), g_commands.end(), FOUR_CHAR_CODE("SHCP")), 0);
    // A press held and released over the button asks for the shared colour panel.
    lv::input::mouse_down(in_button(20, 20));
    lv::input::pause(0.05);
    lv::input::mouse_up(in_button(20, 20));
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(std::count(g_commands.begin(), g_commands.end(), FOUR_CHAR_CODE("SHCP")), 1);
    EXPECT_EQ(gBusyCursorEnabled, 1);
}

TEST_F(SwatchButtons, ButtonsOfAnotherPageAndButtonsWithoutARoleOpenNothing)
{
    gWorkshopPage = 1;
    click(in_button(20, 20));
    EXPECT_FALSE(IsWindowVisible(gFillTypePopupWindow));
    gWorkshopPage = 0;
    ControlRef root = nullptr;
    GetRootControl(window, &root);
    const Rect b { 60, 20, 80, 50 };
    CreateCustomPopupButton(&b, FOUR_CHAR_CODE("XXXX"), root);
    click(in_button(20, 60));
    EXPECT_FALSE(IsWindowVisible(gFillTypePopupWindow));
    EXPECT_EQ(std::count(g_commands.begin(), g_commands.end(), FOUR_CHAR_CODE("SHCP")), 0);
}

TEST_F(SwatchButtons, HoldingStillFollowsThePointerInTheOpenPopup)
{
    gFillTypeLayout[1] = gFillTypePopupGridRect = { 10, 10, 260, 306 };
    click(in_button(20, 20));
    ASSERT_TRUE(IsWindowVisible(gFillTypePopupWindow));
    HidePopupWindowsExcept(nullptr, nullptr, nullptr);
    const Point at = in_button(20, 20);
    lv::input::mouse_down(at);
    lv::input::pause(0.3);
    // Held still over the texture cell of row 1, column 3 of the popup at (200, 200): the
    // element's setting follows the pointer while the button is held.
    lv::input::mouse_move(Point { 260, 330 });
    lv::input::pause(0.3);
    lv::input::mouse_move(at);
    lv::input::mouse_up(at);
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_EQ(gFillTypePopupSelection, 256 + 8 + 3);
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].partValue, 256 + 8 + 3);
}

TEST_F(SwatchButtons, ReleasingOverTheGridCommitsTheHoveredFillKind)
{
    gFillTypeLayout[1] = gFillTypePopupGridRect = { 10, 10, 260, 306 };
    gWorkshopElement = 1;
    const Point at = in_button(20, 20);
    lv::input::mouse_down(at);
    lv::input::pause(0.2);
    lv::input::mouse_move(Point { 250, 260 });  // the popup's texture cell at row 1, column 1
    lv::input::mouse_up(Point { 250, 260 });
    RunCurrentEventLoop(kEventDurationNoWait);
    // The inline element (the pin stripe) takes the texture: a picture fill of texture 7.
    const CurrentStylePart& inl = gCurrentStyleSettings.parts[kPartMainPinStripe];
    EXPECT_EQ(inl.partValue, 256 + 8 + 1);
    EXPECT_EQ(inl.fillInfo.fillKind(), 2u);
    EXPECT_EQ(inl.imageID, 258 - (256 + 8 + 1));
    EXPECT_FALSE(IsWindowVisible(gFillTypePopupWindow));
    EXPECT_EQ(std::count(g_commands.begin(), g_commands.end(), FOUR_CHAR_CODE("SHCP")), 0);
    // Released outside the grid and the button: the popup stays open and nothing changes.
    lv::input::mouse_down(at);
    lv::input::pause(0.2);
    lv::input::mouse_move(Point { 480, 395 });
    lv::input::mouse_up(Point { 480, 395 });
    RunCurrentEventLoop(kEventDurationNoWait);
    EXPECT_TRUE(IsWindowVisible(gFillTypePopupWindow));
    EXPECT_EQ(inl.partValue, 256 + 8 + 1);
}

TEST_F(SwatchButtons, TheColourPopupStateFollowsTheTintOfTheEditedColour)
{
    struct Case {
        bool fore, hasTint;
        SInt16 index, tint;
    } cases[] = { { true, false, 3, 100 }, { true, true, -1, 40 }, { false, false, 3, 100 }, { false, true, -1, 40 } };
    for (const Case& c : cases) {
        gForeColorTint = gBackColorTint = 40;
        gForeColorHasTint = gBackColorHasTint = c.hasTint;
        EXPECT_EQ(PrepareColorPopupState(3, c.fore), c.index);
        EXPECT_EQ(gPopupColorIndex, c.index);
        EXPECT_EQ(gPopupColorIsFore, c.fore);
        EXPECT_EQ(c.fore ? gForeColorTint : gBackColorTint, c.tint);
    }
    click(in_button(100, 20));
    EXPECT_EQ(gCurrentPopupButton, fore);
    EXPECT_EQ(gPopupColorIsFore, 1);
}

TEST_F(SwatchButtons, TheFaceShowsTheFillPreviewInsideTheWell)
{
    // A button of no workshop pane shows the main fill's fore colour.
    gCurrentStyleSettings.parts[kPartMainFill].fore.rgb = { 0x8080, 0x8080, 0x8080 };
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(lv::render_window_pixels(window, pixels, width, height));
    lv::test::ImageView shot { pixels.data(), width, height, width };
    lv::test::write_png(lv::test::test_output_dir() + "/swatch_buttons.png", shot);
    // The colour button's preview fills its well (inset 4); the fill button shows no
    // preview for a plain fill.
    EXPECT_EQ(pixels[std::size_t((20 + 12) * width + 100 + 15)] & 0xFF, 0x80u);
    EXPECT_NE(pixels[std::size_t((20 + 16) * width + 20 + 26)] & 0xFF, 0x80u);
}

}
