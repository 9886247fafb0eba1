#include "support/DocumentFixture.h"
#include "foundation/AlertRequests.h"
#include "shell/window/ErrorAlerts.h"
#include "foundation/strings/MessageStrings.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectScaling.h"
#include "model/ObjectTransforms.h"
#include "model/SizeLimits.h"
#include "model/Undo.h"
#include "paths/ShapeOutlines.h"
#include "tools/state/ToolState.h"
#include "support/ProgramState.h"

#include <cmath>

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

// The rotate tools may move the centre between an undo and its redo: the redo still
// turns about the centre the rotation was made about, and leaves the moved centre alone.
TEST_F(ObjectTransformsTest, RotationRedoTurnsAboutTheRecordedCentre)
{
    ObjectRecHandle p = make(kPanelObject, { 0, 0, 100, 200 }, true);
    gRotationCenter = { 50, 100 };
    RotateSelectedObjects(90.0f, false);
    const DistortionRec turned = lv::panel_data(p)->docShape;
    PerformUndo();
    gRotationCenter = { 400, 600 }; // the user drags the centre far away
    PerformUndo(); // redo
    const DistortionRec redone = lv::panel_data(p)->docShape;
    for (auto [got, want] : { std::pair { redone.topPt1, turned.topPt1 }, std::pair { redone.botPt2, turned.botPt2 } }) {
        EXPECT_NEAR(got.h, want.h, 1);
        EXPECT_NEAR(got.v, want.v, 1);
    }
    EXPECT_EQ(gRotationCenter.v, 400);
    EXPECT_EQ(gRotationCenter.h, 600);
    EXPECT_EQ(m_block->wDocumentWindow.wUndoRecord.operation, kUndoRotate) << "undo follows the redo";
    EXPECT_EQ(m_block->wDocumentWindow.wUndoRecord.centerPt.h, 100);
    PerformUndo();
    EXPECT_NEAR(lv::panel_data(p)->docShape.topPt1.h, 0, 1);
}

// Undo keeps the page geometry, so a rotation made in a zoomed view comes back at the
// size and place it had, and undo after redo returns to the same state.
TEST_F(ObjectTransformsTest, RotationUndoRestoresTheShapeAtEveryZoom)
{
    for (SInt32 zoom : { 50, 100, 200, 400 }) {
        set_zoom(zoom);
        // View coordinates that map exactly to the page and back at every zoom.
        ObjectRecHandle p = make(kPanelObject, { 40, 80, 120, 240 }, true);
        const DistortionRec docBefore = lv::panel_data(p)->docShape;
        const Rect viewBefore = lv::panel_data(p)->shape.boundsR;
        gRotationCenter = { 80, 160 };
        RotateSelectedObjects(30.0f, false);
        const DistortionRec turned = lv::panel_data(p)->docShape;
        ASSERT_NE(turned.topPt1.v, docBefore.topPt1.v) << zoom;
        auto expect_shape_before = [&](const char* when) {
            const DistortionRec& doc = lv::panel_data(p)->docShape;
            for (auto [got, want] : { std::pair { doc.topPt1, docBefore.topPt1 }, std::pair { doc.topPt2, docBefore.topPt2 },
                     std::pair { doc.botPt1, docBefore.botPt1 }, std::pair { doc.botPt2, docBefore.botPt2 } }) {
                EXPECT_EQ(got.v, want.v) << when << " at " << zoom << " %";
                EXPECT_EQ(got.h, want.h) << when << " at " << zoom << " %";
            }
            const Rect view = lv::panel_data(p)->shape.boundsR;
            EXPECT_TRUE(EqualRect(&view, &viewBefore)) << when << " at " << zoom << " %: view "
                << view.left << "," << view.top << "," << view.right << "," << view.bottom;
        };
        PerformUndo();
        expect_shape_before("undo");
        const Rect rectAfterUndo = (*p)->rect;
        PerformUndo(); // redo
        EXPECT_NEAR(lv::panel_data(p)->docShape.topPt1.v, turned.topPt1.v, 1) << zoom;
        EXPECT_NEAR(lv::panel_data(p)->docShape.topPt1.h, turned.topPt1.h, 1) << zoom;
        PerformUndo();
        expect_shape_before("second undo");
        EXPECT_TRUE(EqualRect(&(*p)->rect, &rectAfterUndo)) << zoom;
        ResetUndo();
        DeleteObject(p);
    }
}

// Gives the object a trapezoid whose right side leans, and asks for parallel sides.
void make_leaning_with_parallel_sides(ObjectRecHandle h)
{
    PanelObjectData* d = lv::styled_prefix(h);
    DistortionRecF* f = lv::shape_f_of(h);
    f->topPt2.h = Long2Fix(150);
    f->topCtlPt2.h = Long2Fix(150);
    f->set_parallelCharacters(1);
    ConvertDistortionRecFToRec(f, &d->shape);
    d->shape.set_parallelCharacters(1);
}

// How far the right side is from parallel to the left side (sine of the angle between).
double right_side_lean(ObjectRecHandle h)
{
    const DistortionRec& s = lv::styled_prefix(h)->shape;
    double lv = s.botPt1.v - s.topPt1.v, lh = s.botPt1.h - s.topPt1.h;
    double rv = s.botPt2.v - s.topPt2.v, rh = s.botPt2.h - s.topPt2.h;
    return std::fabs(lv * rh - lh * rv) / (std::hypot(lv, lh) * std::hypot(rv, rh));
}

// Text and panels keep their parallel-sides constraint through a rotation; scaling keeps
// it for text only.
TEST_F(ObjectTransformsTest, RotationAndScalingKeepTheParallelSidesConstraint)
{
    struct Case {
        unsigned kind;
        bool rotate;
        bool parallelAfter;
    };
    for (Case c : { Case { kTextObject, true, true }, Case { kPanelObject, true, true }, Case { kTextObject, false, true },
             Case { kPanelObject, false, false } }) {
        ObjectRecHandle h = make(c.kind, { 0, 0, 100, 200 }, true);
        make_leaning_with_parallel_sides(h);
        ASSERT_GT(right_side_lean(h), 0.2);
        if (c.rotate) {
            gRotationCenter = { 50, 100 };
            RotateSelectedObjects(90.0f, false);
        } else {
            ScaleSelectedObjects({ 0, 0, 100, 200 }, { 0, 0, 150, 300 }, true);
        }
        if (c.parallelAfter)
            EXPECT_LT(right_side_lean(h), 0.02) << "kind " << c.kind << (c.rotate ? " rotated" : " scaled");
        else
            EXPECT_GT(right_side_lean(h), 0.2) << "kind " << c.kind << (c.rotate ? " rotated" : " scaled");
        ResetUndo();
        DeleteObject(h);
    }
}

// Rotating in container mode rebuilds each selected grouped container panel as a path;
// its contained pure-type text is not turned itself.
TEST_F(ObjectTransformsTest, ContainerModeRotationRebuildsTheContainerPanels)
{
    ObjectRecHandle panel = make(kPanelObject, { 0, 0, 100, 100 }, true);
    ObjectRecHandle text = make(kTextObject, { 0, 0, 100, 100 }, true);
    ObjectRecHandle loose = make(kPanelObject, { 200, 200, 300, 300 }, true);
    for (ObjectRecHandle h : { panel, text })
        (*h)->set_groupingLevel(1);
    (*panel)->containerPartner = text;
    (*text)->containerPartner = panel;
    (*text)->set_canBeRenderedWithPureType(1);
    const DistortionRec textShape = lv::text_data(text)->shape;
    gRotationCenter = { 50, 50 };
    RotateSelectedObjects(30.0f, true);
    EXPECT_TRUE((*panel)->customPathHandle) << "the container panel is rebuilt as a path";
    EXPECT_EQ(lv::panel_data(panel)->panelShapeKind, kShapePathObject);
    EXPECT_FALSE((*loose)->customPathHandle) << "a panel outside a container keeps its shape";
    EXPECT_EQ(lv::text_data(text)->shape.topPt2.h, textShape.topPt2.h);
    EXPECT_EQ(lv::text_data(text)->shape.topPt2.v, textShape.topPt2.v);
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
