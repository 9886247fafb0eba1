// The line join dialog from its resources under the offscreen platform, driven by
// scripted clicks and drags, and the miter dial's arithmetic.
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/InputScript.h"
#include "styles/CurrentStyleSettings.h"
#include "styles/ui/LineJoinDialog.h"
#include "foundation/geometry/AnchorAngle.h"
#include "tools/state/ToolState.h"

#include <gtest/gtest.h>

namespace {

class LineJoinDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::input::begin_script();
        ResetCurrentStyleSettings();
    }
    void TearDown() override
    {
        lv::input::end_script();
        ResetCurrentStyleSettings();
    }
    // The dialog's top-left lies at (100, 100) on the screen.
    static Point at(SInt16 h, SInt16 v) { return Point { SInt16(v + 100), SInt16(h + 100) }; }
    static void click(SInt16 h, SInt16 v)
    {
        lv::input::mouse_down(at(h, v));
        lv::input::mouse_up(at(h, v));
    }
    static void drag(SInt16 h0, SInt16 v0, SInt16 h1, SInt16 v1)
    {
        lv::input::mouse_down(at(h0, v0));
        lv::input::mouse_move(at(h1, v1));
        lv::input::mouse_up(at(h1, v1));
    }
};

} // namespace

TEST_F(LineJoinDialogTest, OKWritesTheSwitchesTheJoinAndTheDialsLimit)
{
    click(60, 65);   // "Scale with object" for line widths
    click(25, 199);  // the lower third of the join frame, beside the radios: bevel
    drag(265, 200, 265, 215); // straight below the dial's centre
    click(300, 270); // OK
    EXPECT_TRUE(RunLineJoinDialog());
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    EXPECT_EQ(s.scaleLinesWithObject, 1);
    EXPECT_EQ(s.scaleShadowWithObject, 0);
    EXPECT_EQ(s.lineJoinType, 2);
    EXPECT_EQ(s.miterLimit, 2865);
    EXPECT_EQ(lv::input::pending(), 0u);
}

TEST_F(LineJoinDialogTest, CancelKeepsTheSwitchesButTheDialHasWrittenItsLimit)
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    s.scaleLinesWithObject = 1;
    s.lineJoinType = 1;
    s.miterLimit = 1000;
    click(60, 45);            // "Keep as set"
    click(60, 131);           // mitred
    drag(265, 200, 330, 215); // far to the right of the downward vertical
    click(200, 270);          // Cancel
    EXPECT_FALSE(RunLineJoinDialog());
    EXPECT_EQ(s.scaleLinesWithObject, 1);
    EXPECT_EQ(s.lineJoinType, 1);
    EXPECT_EQ(s.miterLimit, 139);
}

TEST_F(LineJoinDialogTest, ReturnActsAsOK)
{
    gCurrentStyleSettings.lineJoinType = 1;
    lv::input::key_down(kVK_Return, 13);
    EXPECT_TRUE(RunLineJoinDialog());
    EXPECT_EQ(gCurrentStyleSettings.lineJoinType, 1);
}

TEST(MiterDialTest, AnglesAndLimits)
{
    gRotationCenter = Point { 100, 100 };
    struct Case {
        SInt16 dh, dv; // from the centre
        SInt32 angle;
        SInt16 limit;
    };
    const Case cases[] = {
        { 0, 40, 4, 2865 },     // straight below
        { 40, 40, 92, 139 },    // 45° to the right
        { -40, 40, 92, 139 },   // 45° to the left
        { 40, -10, 92, 139 },   // above: held at the widest
        { 10, 40, 32, 362 },    // between: even angles only
    };
    for (const Case& c : cases) {
        const SInt32 angle = lv::miter_dial_angle(Point { SInt16(100 + c.dv), SInt16(100 + c.dh) });
        EXPECT_EQ(angle, c.angle) << c.dh << "," << c.dv;
        EXPECT_EQ(lv::miter_limit_for_angle(angle), c.limit) << angle;
    }
    EXPECT_EQ(lv::miter_angle_for_limit(100), 179);
    EXPECT_EQ(lv::miter_angle_for_limit(141), 90);
}
