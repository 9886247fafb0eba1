// The two- and three-position switch: its zones, the positions a click chooses, the knob,
// and the labels it keeps beside it.
#include "views/framework/CustomTrackingControl.h"

#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/WindowHost.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Exercises the switch in a window of its own, with no real mouse. One test asks which part code
// lies under a point, then feeds such codes back as clicks and reads the control value. The other
// reaches into the control's data to inspect its two label views. Program state is reset and the
// input script begun before the window exists, and TearDown undoes this in reverse order.
class TrackingSwitch : public ::testing::Test {
protected:
    WindowRef window = nullptr;
    ControlRef root = nullptr;

    void SetUp() override
    {
        lv::test::reset_program_state();
        lv::input::begin_script();
        Rect r { 100, 100, 200, 400 };
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowCompositingAttribute, &r, &window), noErr);
        GetRootControl(window, &root);
    }
    void TearDown() override
    {
        DisposeWindow(window);
        lv::input::end_script();
        lv::test::reset_program_state();
    }
    // The view answers by adding the part to the event it was sent, so the part is read before the
    // release. The point is in the view's own coordinates. An unhandled event leaves 0, the same
    // answer as a point outside.
    static ControlPartCode part_at(HIViewRef view, HIPoint where)
    {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassControl, kEventControlHitTest, 0, 0, &e);
        SetEventParameter(e, kEventParamMouseLocation, typeHIPoint, sizeof where, &where);
        ControlPartCode part = 0;
        if (SendEventToEventTarget(e, GetControlEventTarget(view)) == noErr)
            GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr, &part);
        ReleaseEvent(e);
        return part;
    }
    static void click(HIViewRef view, ControlPartCode part)
    {
        ControlPartCode clicked = 0;
        HIViewSimulateClick(view, part, 0, &clicked);
    }
};

TEST_F(TrackingSwitch, ClicksChooseTheSidesAndTheMiddleStepsRound)
{
    const HIRect frame = HIRectMake(10, 10, 160, 20);  // sides of 50, the middle 60
    HIViewRef three = nullptr;
    ASSERT_EQ(CreateCustomTrackingControl(window, root, &frame, CFSTR("Off"), CFSTR("On"), true, &three), noErr);
    struct Zone {
        float x;
        ControlPartCode part;
    } zones[] = { { 0, 20 }, { 49, 20 }, { 50, 11 }, { 109, 11 }, { 110, 21 }, { 159, 21 }, { 160, 0 } };
    for (const Zone& z : zones)
        EXPECT_EQ(part_at(three, HIPoint { z.x, 5 }), z.part) << z.x;
    // The steps run on one control, so their order matters: part 11 goes 0, 1, 2 and back to 0,
    // while 20 and 21 set 0 and 1 whatever came before. The last 11 therefore steps from 1 to 2.
    struct Step {
        ControlPartCode part;
        SInt32 value;
    } steps[] = { { 11, 1 }, { 11, 2 }, { 11, 0 }, { 20, 0 }, { 21, 1 }, { 21, 1 }, { 11, 2 } };
    for (const Step& s : steps) {
        click(three, s.part);
        EXPECT_EQ(GetControlValue(three), s.value) << s.part;
    }
    HIViewRef two = nullptr;
    ASSERT_EQ(CreateCustomTrackingControl(window, root, &frame, nullptr, nullptr, false, &two), noErr);
    EXPECT_EQ(GetControl32BitMaximum(two), 1);
    click(two, 11);
    EXPECT_EQ(GetControlValue(two), 1);
    click(two, 11);
    EXPECT_EQ(GetControlValue(two), 0);
}

TEST_F(TrackingSwitch, TheLabelsStandBesideTheSwitchInItsSuperview)
{
    const HIRect frame = HIRectMake(20, 30, 200, 24);
    HIViewRef view = nullptr;
    ASSERT_EQ(CreateCustomTrackingControl(window, root, &frame, CFSTR("Left"), CFSTR("Right"), true, &view), noErr);
    auto* data = static_cast<CustomTrackingControlData*>(HIObjectDynamicCast(view, CFSTR("com.brellansoftware.CustomTrackingControl")));
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->leftLabel, nullptr);
    ASSERT_NE(data->rightLabel, nullptr);
    EXPECT_EQ(HIViewGetSuperview(data->leftLabel), root);
    HIRect left {}, right {};
    HIViewGetFrame(data->leftLabel, &left);
    HIViewGetFrame(data->rightLabel, &right);
    // Label frames are in the superview's coordinates, so the left one starts at the control's own
    // 20. It ends at 90 and the right one starts at 150, which leaves 60 for the switch between
    // them.
    EXPECT_EQ(left.origin.x, 20);
    EXPECT_EQ(left.size.width, 70);
    EXPECT_EQ(right.origin.x, 150);
    Size size = 0;
    CFStringRef stored = nullptr;
    GetControlData(data->rightLabel, 0, kControlStaticTextCFStringTag, sizeof stored, &stored, &size);
    ASSERT_NE(stored, nullptr);
    char buffer[16] {};
    CFStringGetCString(stored, buffer, sizeof buffer, kCFStringEncodingUTF8);
    EXPECT_STREQ(buffer, "Right");
    // The string handed back belongs to the caller, so it is released here.
    CFRelease(stored);
}

}
