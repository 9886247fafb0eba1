// The cast-shadow drawer: opened and closed by the workshop's button with its controls in
// step with the settings, the sliders writing the settings, the toggles, and its fixed size.
#include "views/CastShadowDrawer.h"

#include "views/CastShadowOverlay.h"
#include "views/TrackBallControl.h"
#include "styles/CurrentStyleSettings.h"
#include "platform/files/Bundle.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Item list 616's rectangles in the drawer's coordinates (item 1 the content).
const Rect kLayout[13] = {
    { 0, 0, 330, 210 },     // content
    { 8, 45, 128, 165 },    // dial
    { 132, 20, 150, 190 },  // shadow distance slider
    { 152, 10, 168, 200 },  // value text
    { 170, 10, 184, 200 },  // "Click & Drag On Shadow To Position"
    { 188, 70, 258, 140 },  // trackball
    { 262, 10, 278, 200 },  // "Use Cast Shadow"
    { 280, 10, 292, 100 },  // "Light Distance"
    { 280, 100, 296, 200 }, // light distance slider
    { 296, 10, 308, 100 },  // "Tilt"
    { 296, 100, 312, 200 }, // tilt slider
    { 312, 10, 326, 100 },  // "Flip Contour"
    { 312, 100, 326, 200 }, // "Hot Updates"
};

// The client's callbacks capture nothing and reach the window and the button through these
// variables. Both are made in SetUp, so neither may be used before it.
WindowRef g_workshop;
ControlRef g_button;
// The shadow types the drawer asked for, in call order. SetUp empties the list, so a test sees its
// own requests alone.
std::vector<SInt32> g_types;

// SetUp makes the workshop window, its button, the client and known settings, but not the drawer
// itself. A test that wants one calls BuildCastShadowWindow, which reads both the client and the
// settings, so changes to either must come before that call.
class CastShadowDrawer : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        lv::input::begin_script();
        // A Rect lists top, left, bottom, right, so this is a content area of 400 by 400 whose
        // origin is at (100, 100).
        const Rect r { 100, 100, 500, 500 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &r, &g_workshop), noErr);
        ShowWindow(g_workshop);
        const Rect b { 10, 10, 30, 150 };
        CreatePushButtonControl(g_workshop, &b, CFSTR("Shadow Position..."), &g_button);
        g_types.clear();
        CastShadowDrawerClient client;
        client.layout = kLayout;
        client.workshopWindow = [] { return g_workshop; };
        client.shadowPositionButton = [] { return g_button; };
        // Stands in for the workshop's choice of shadow type. Besides logging the type it has to
        // update castShadow, because a second toggle can only ask for the opposite type if the
        // first one has changed the setting.
        client.selectShadowType = [](SInt32 type) {
            g_types.push_back(type);
            gCurrentStyleSettings.castShadow = type == 2;
        };
        SetCastShadowDrawerClient(client);
        // Both values lie exactly on a half above an even number, so rounding away from zero (13
        // and 45) differs from truncation and from rounding to even (12 and 44).
        gCurrentStyleSettings.shadowOffsetDistance = 12.5f;
        gCurrentStyleSettings.shadowOffsetAngle = 44.5f;
        gCurrentStyleSettings.perspectiveBalance = 100;
        // Lies between the slider's limits of 90112 and 786432, so the control can show it
        // unclamped.
        gCurrentStyleSettings.lightDistance = 196608;
    }
    void TearDown() override
    {
        // The drawer is attached to the workshop window, so it is taken down while that window
        // still exists.
        lv::reset_cast_shadow_drawer();
        // GoogleTest runs TearDown even when an assertion in SetUp has failed, so there may be no
        // window here. Clearing the variable afterwards keeps the next test from disposing of the
        // same window twice.
        if (g_workshop)
            DisposeWindow(g_workshop);
        g_workshop = nullptr;
        // Events still queued for the disposed windows would otherwise be delivered during the
        // next test.
        FlushEventQueue(GetMainEventQueue());
        lv::input::end_script();
        lv::test::reset_program_state();
        lv::set_bundle_directory("");
    }
    // Reads the text as the control holds it. The string that GetControlData hands over belongs to
    // the caller, so it is converted first and then released. No string gives an empty result.
    static std::string value_text()
    {
        CFStringRef s = nullptr;
        GetControlData(gCastShadowValueText, 0, kControlStaticTextCFStringTag, sizeof s, &s, nullptr);
        const std::string out = s ? lv::cfstring_utf8(s) : std::string();
        if (s)
            CFRelease(s);
        return out;
    }
};

TEST_F(CastShadowDrawer, WithoutTheWorkshopsLayoutThereIsNoDrawer)
{
    // The reset also drops the client that SetUp installed, and with it the layout. Building must
    // then fail with paramErr and leave no half-made window behind.
    lv::reset_cast_shadow_drawer();
    EXPECT_EQ(BuildCastShadowWindow(), paramErr);
    EXPECT_EQ(gCastShadowWindow, nullptr);
}

// BuildCastShadowWindow acts as the button's press: the first call builds and opens the drawer,
// the second closes it and the third opens it again. The button stays highlighted for as long as
// the drawer is open.
TEST_F(CastShadowDrawer, TheButtonOpensAndClosesTheDrawerResynchronisingItsControls)
{
    ASSERT_EQ(BuildCastShadowWindow(), noErr);
    ASSERT_NE(gCastShadowWindow, nullptr);
    EXPECT_EQ(GetDrawerState(gCastShadowWindow), kWindowDrawerOpen);
    EXPECT_TRUE(IsWindowVisible(gCastShadowWindow));
    EXPECT_EQ(GetControlHilite(g_button), kControlButtonPart);
    Rect drawer {}, parent {};
    GetWindowBounds(gCastShadowWindow, kWindowContentRgn, &drawer);
    GetWindowBounds(g_workshop, kWindowStructureRgn, &parent);
    // The drawer's content is measured against the parent's structure region, frame included,
    // since the drawer begins where the whole window ends.
    EXPECT_EQ(drawer.left, parent.right) << "on the workshop's right edge";
    // The content rectangle in kLayout is 330 high, and 330 + 10 = 340.
    EXPECT_EQ(drawer.bottom - drawer.top, 340) << "item 1 made 10 pixels taller";
    EXPECT_NE(gCastShadowDial, nullptr);
    EXPECT_NE(gCastShadowTrackBallView, nullptr);
    // The slider holds whole numbers, so the distance of 12.5 arrives as 13, the same figure that
    // the value text shows.
    EXPECT_EQ(GetControl32BitValue(gShadowDistanceSlider), 13);
    EXPECT_EQ(GetControl32BitValue(gLightDistanceSlider), 196608);
    EXPECT_EQ(GetControl32BitMinimum(gLightDistanceSlider), 90112);
    EXPECT_EQ(GetControl32BitMaximum(gLightDistanceSlider), 786432);
    EXPECT_EQ(GetControl32BitValue(gTiltSlider), 100);
    EXPECT_EQ(value_text(), "Offset 13 at 45 degrees") << "halves round away from zero";
    UInt32 command = 0;
    GetControlCommandID(gCastShadowDial, &command);
    EXPECT_EQ(command, FOUR_CHAR_CODE("SHOF"));
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    // The picture is for looking at. Nothing is compared with it, and the test carries on if the
    // window cannot be rendered.
    if (lv::render_window_pixels(gCastShadowWindow, pixels, width, height))
        lv::test::write_png(lv::test::test_output_dir() + "/drawer.png", { pixels.data(), width, height, width });

    // The settings change while the drawer is open, without the controls being told. The next
    // press closes the drawer and still has to bring the tilt slider to 150 and the box to 1.
    gCurrentStyleSettings.perspectiveBalance = 150;
    gCurrentStyleSettings.flipContour = 1;
    ASSERT_EQ(BuildCastShadowWindow(), noErr);
    EXPECT_EQ(GetDrawerState(gCastShadowWindow), kWindowDrawerClosed);
    EXPECT_FALSE(IsWindowVisible(gCastShadowWindow));
    EXPECT_EQ(GetControlHilite(g_button), kControlNoPart);
    EXPECT_EQ(GetControl32BitValue(gTiltSlider), 150) << "the closing press resynchronised too";
    EXPECT_EQ(GetControl32BitValue(gFlipContourCheckBox), 1);
    ASSERT_EQ(BuildCastShadowWindow(), noErr);
    EXPECT_EQ(GetDrawerState(gCastShadowWindow), kWindowDrawerOpen);
}

TEST_F(CastShadowDrawer, SlidersWriteTheirSettingsOnlyWhenTheirValueChanges)
{
    ASSERT_EQ(BuildCastShadowWindow(), noErr);
    SetControl32BitValue(gShadowDistanceSlider, 20);
    // Setting a control's value does not run its action, so the test calls the action itself, as
    // tracking the indicator would.
    CastShadowSliderAction(gShadowDistanceSlider, kControlIndicatorPart);
    EXPECT_FLOAT_EQ(gCurrentStyleSettings.shadowOffsetDistance, 20);
    // 20 cos 44.5° is about 14.27 and 20 sin 44.5° about 14.02, so both offsets come to 14, the
    // vertical one negative.
    EXPECT_EQ(gCurrentStyleSettings.shadowHorOffset, 14) << "offsets follow at 44.5 degrees";
    EXPECT_EQ(gCurrentStyleSettings.shadowVertOffset, -14);
    EXPECT_EQ(value_text(), "Offset 20 at 45 degrees");
    SetControl32BitValue(gTiltSlider, 40);
    // The slider already stands at 40, but a page part must leave the setting at 100. The same
    // value is taken over once the indicator part is reported.
    CastShadowSliderAction(gTiltSlider, kControlPageUpPart);
    EXPECT_EQ(gCurrentStyleSettings.perspectiveBalance, 100) << "only the indicator part counts";
    CastShadowSliderAction(gTiltSlider, kControlIndicatorPart);
    EXPECT_EQ(gCurrentStyleSettings.perspectiveBalance, 40);
    SetControl32BitValue(gLightDistanceSlider, 500000);
    CastShadowSliderAction(gLightDistanceSlider, kControlIndicatorPart);
    EXPECT_EQ(gCurrentStyleSettings.lightDistance, 500000);
}

TEST_F(CastShadowDrawer, TheBoxesToggleTheirSettings)
{
    ASSERT_EQ(BuildCastShadowWindow(), noErr);
    // The first toggle asks for type 2, which sets castShadow through the client. The second finds
    // it set and asks for type 1, which leaves the box at 0.
    ToggleUseCastShadow();
    ToggleUseCastShadow();
    EXPECT_EQ(g_types, (std::vector<SInt32> { 2, 1 }));
    EXPECT_EQ(GetControl32BitValue(gUseCastShadowCheckBox), 0);
    ToggleFlipContour();
    EXPECT_EQ(gCurrentStyleSettings.flipContour, 1);
    EXPECT_EQ(GetControl32BitValue(gFlipContourCheckBox), 1);
    // The starting state is not assumed: the test compares against the value before the toggle and
    // then checks that the box agrees with the new one.
    const Boolean before = gCastShadowHotUpdates;
    ToggleCastShadowHotUpdates();
    EXPECT_NE(gCastShadowHotUpdates, before);
    EXPECT_EQ(GetControl32BitValue(gHotUpdatesCheckBox), gCastShadowHotUpdates ? 1 : 0);
}

TEST_F(CastShadowDrawer, TheDrawerHasOneSizeAndItsClosingUnhighlightsTheButton)
{
    ASSERT_EQ(BuildCastShadowWindow(), noErr);
    // The drawer gets its fixed size by giving the same answer to both questions. That answer is
    // the layout's 330 by 210, without the 10 pixels added to the open drawer's height.
    for (UInt32 kind : { kEventWindowGetMinimumSize, kEventWindowGetMaximumSize }) {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassWindow, kind, 0, 0, &e);
        EXPECT_EQ(SendEventToEventTarget(e, GetWindowEventTarget(gCastShadowWindow)), noErr);
        Point size {};
        // The handler writes its answer into the event itself, so the size has to be read before
        // the event is released.
        GetEventParameter(e, kEventParamDimensions, typeQDPoint, nullptr, sizeof size, nullptr, &size);
        ReleaseEvent(e);
        EXPECT_EQ(size.v, 330);
        EXPECT_EQ(size.h, 210);
    }
    // Closes the drawer directly instead of through the button's press, so the highlight has to
    // follow the drawer's own closing. Passing false makes the closing synchronous, and the button
    // can be checked at once.
    CloseDrawer(gCastShadowWindow, false);
    EXPECT_EQ(GetControlHilite(g_button), kControlNoPart);
}

}
