/*
 * Checks the event wrapper against the Carbon calls beneath it: what size a typed setter stores,
 * what a getter leaves behind when the parameter is absent, and how the wrapper's retain pairs
 * with its release. The cases share no objects, but the last one posts to the main event queue and
 * has to empty it again.
 */
#include "views/framework/TCarbonEvent.h"

#include <gtest/gtest.h>

namespace {

TEST(TCarbonEvent, TypedParametersRoundTripWithTheirSizes)
{
    TCarbonEvent e(FOUR_CHAR_CODE("test"), 1);
    ASSERT_NE(e.GetEventRef(), nullptr);
    HICommand cmd {};
    cmd.commandID = FOUR_CHAR_CODE("SHCP");
    e.SetCommandParameter(kEventParamDirectObject, cmd);
    UInt32 size = 0;
    ASSERT_EQ(e.GetParameterSize(kEventParamDirectObject, &size), noErr);
    // Literal sizes pin the packed layout: 4 bytes of attributes, 4 of command ID, 4 for the menu
    // reference and 2 for the item index, with no padding.
    EXPECT_EQ(size, 14u);
    EventParamType type = 0;
    e.GetParameterType(kEventParamDirectObject, &type);
    EXPECT_EQ(type, typeHICommand);

    e.SetPartParameter(kEventParamControlPart, ControlPartCode(129));
    e.GetParameterSize(kEventParamControlPart, &size);
    EXPECT_EQ(size, 2u);
    e.SetRectParameter(FOUR_CHAR_CODE("rect"), Rect { 1, 2, 3, 4 });
    e.GetParameterSize(FOUR_CHAR_CODE("rect"), &size);
    EXPECT_EQ(size, 8u);
    e.SetHIRectParameter(FOUR_CHAR_CODE("hirc"), HIRectMake(1, 2, 3, 4));
    e.GetParameterSize(FOUR_CHAR_CODE("hirc"), &size);
    EXPECT_EQ(size, 16u);
    e.SetBooleanParameter(FOUR_CHAR_CODE("bool"), true);
    bool b = false;
    ASSERT_EQ(e.GetBooleanParameter(FOUR_CHAR_CODE("bool"), &b), noErr);
    EXPECT_TRUE(b);
    ControlPartCode part = 0;
    e.GetPartParameter(kEventParamControlPart, &part);
    EXPECT_EQ(part, 129);
}

TEST(TCarbonEvent, AbsentParameterKeepsTheCallersDefault)
{
    TCarbonEvent e(FOUR_CHAR_CODE("test"), 1);
    // Starts as true, so a getter that cleared its output on failure would be caught.
    Boolean flag = true;
    EXPECT_EQ(e.GetBooleanParameter(kEventParamControlFocusEverything, &flag), eventParameterNotFoundErr);
    EXPECT_TRUE(flag);
    RgnHandle region = nullptr;
    EXPECT_NE(e.GetRegionParameter(kEventParamRgnHandle, &region), noErr);
    EXPECT_EQ(region, nullptr);
}

TEST(TCarbonEvent, WrapperGivesBackItsRetainCount)
{
    EventRef raw = nullptr;
    CreateEvent(nullptr, FOUR_CHAR_CODE("test"), 1, 0, 0, &raw);
    EXPECT_EQ(GetEventRetainCount(raw), 1u);
    {
        TCarbonEvent wrapped(raw);
        EXPECT_EQ(GetEventRetainCount(raw), 2u);
    }
    EXPECT_EQ(GetEventRetainCount(raw), 1u);
    ReleaseEvent(raw);

    // A created event posted to the queue outlives its wrapper.
    EventRef posted = nullptr;
    {
        TCarbonEvent made(FOUR_CHAR_CODE("test"), 9);
        ASSERT_EQ(made.PostToQueue(GetMainEventQueue()), noErr);
        posted = made.GetEventRef();
    }
    // The wrapper has dropped its own retain, so the one left belongs to the queue; flushing
    // releases it, and posted must not be used afterwards.
    EXPECT_EQ(GetEventRetainCount(posted), 1u);
    EXPECT_TRUE(IsEventInQueue(GetMainEventQueue(), posted));
    FlushEventQueue(GetMainEventQueue());
}

}
