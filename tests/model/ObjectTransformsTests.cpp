#include "DocumentFixture.h"
#include "foundation/MessageStrings.h"
#include "model/ObjectTransforms.h"
#include "model/SizeLimits.h"
#include "model/Undo.h"
#include "tools/ToolState.h"
#include "support/ProgramState.h"

namespace {

using lv::test::DocumentTest;
class ObjectTransformsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        // The size alerts name the measurement unit from the message list, which stays
        // loaded once read.
        GetMessageString(85);
        DocumentTest::SetUp();
    }
};

TEST_F(ObjectTransformsTest, RotationUndoRedo)
{
    ObjectRecHandle p = make(kPanelObject, { 0, 0, 100, 200 }, true);
    ObjectRecHandle pic = make(kPictureObject, { 300, 300, 310, 310 }, true);
    (*pic)->set_needsPictMade(0);
    DistortionRec before = lv::panel_data(p)->docShape;
    gRotationCenter = { 50, 100 };
    RotateSelectedObjects(90.0f, false);
    EXPECT_EQ((*pic)->needsPictMade(), 1u);
    EXPECT_EQ((*pic)->rect.left, 300);
    DistortionRec turned = lv::panel_data(p)->docShape;
    EXPECT_NEAR(turned.topPt1.h, 150, 1); // the top-left corner turned clockwise
    EXPECT_NEAR(turned.topPt1.v, -50, 1);
    PerformUndo();
    DistortionRec back = lv::panel_data(p)->docShape;
    EXPECT_EQ(back.topPt1.h, before.topPt1.h);
    EXPECT_EQ(back.botPt2.v, before.botPt2.v);
    PerformUndo(); // redo
    EXPECT_NEAR(lv::panel_data(p)->docShape.topPt1.h, 150, 1);
}

TEST_F(ObjectTransformsTest, GroupedContainerPanelAccumulatesItsRotation)
{
    ObjectRecHandle panel = make(kPanelObject, { 0, 0, 100, 100 }, true);
    ObjectRecHandle text = make(kTextObject, { 0, 0, 100, 100 }, false);
    (*panel)->set_groupingLevel(1);
    (*panel)->containerPartner = text;
    (*text)->containerPartner = panel;
    DistortionRec shape = lv::panel_data(panel)->shape;
    RotateSelectedObjects(30.0f, false);
    EXPECT_FLOAT_EQ((*panel)->rotateDegrees, 330.0f);
    EXPECT_FLOAT_EQ((*text)->rotateDegrees, 330.0f);
    EXPECT_EQ(lv::panel_data(panel)->shape.topPt1.h, shape.topPt1.h); // the shape itself stays
}

TEST_F(ObjectTransformsTest, SizeLimitClampsAfterAsking)
{
    Rect r { 0, 0, 100, 20000 };
    lv::set_alert_answer(1);
    EXPECT_EQ(CheckRectMaximumSize(&r, 100, true), 1);
    EXPECT_EQ(lv::last_alert_shown(), 410);
    EXPECT_EQ(r.right, 16000);
    Rect ok { 0, 0, 16000, 16000 };
    EXPECT_EQ(CheckRectMaximumSize(&ok, 100, true), 1);
    EXPECT_EQ(ok.right, 16000);

    ObjectRecHandle t = make(kTextObject, { 0, 0, 100, 100 }, true);
    lv::set_alert_answer(2); // declined: nothing changes
    ResizeObjectWithUndo(t, Rect { 0, 0, 100, 100 }, Rect { 0, 0, 100, 20000 }, false);
    EXPECT_EQ((*t)->rect.right, 100);
    lv::set_alert_answer(1);
    ResizeObjectWithUndo(t, Rect { 0, 0, 100, 100 }, Rect { 0, 0, 100, 300 }, false);
    EXPECT_EQ((*t)->rect.right, 300);
    PerformUndo();
    // The Fixed ratio 100/300 is truncated before use, so the way back may fall one short.
    EXPECT_NEAR((*t)->rect.right, 100, 1);
}

TEST_F(ObjectTransformsTest, FlipAndTurnACircle)
{
    gCircleStartAngle = 270;
    gCircleSweep = 90;
    gCircleDepthPercent = 2000;
    gArcReversed = 0; // new circle records are built from the bottom
    ObjectRecHandle c = make(kCirclePanelObject, { 0, 0, 100, 100 }, true);
    EXPECT_EQ(lv::panel_data(c)->shape.topPt1.v, 270);
    FlipCircleObject(true, true, true);
    EXPECT_EQ(lv::panel_data(c)->shape.topPt1.v, 90);
    EXPECT_EQ(lv::panel_data(c)->shape.buildFromTop, 1);
    EXPECT_EQ(lv::panel_data(c)->shapeF.arcStartAngle, 90);
    PerformUndo();
    EXPECT_EQ(lv::panel_data(c)->docShape.topPt1.v, 270);
}

}
