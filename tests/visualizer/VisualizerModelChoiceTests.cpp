// What the visualizer's controls do to the document and the scene: a box or bag chosen
// makes the document that package (one undo step when its kind changes), the colour wells
// take the colour panel's colour only while it edits the visualizer, and the backdrops'
// projection kinds and trackballs turn their panoramas.
#include "cocoa/ColorPanelBridge.h"
#include "documents/records/DocTemplate.h"
#include "model/CurrentDocument.h"
#include "model/Undo.h"
#include "panels/TrackBall.h"
#include "platform/toolbox/ColorPanel.h"
#include "support/DocumentFixture.h"
#include "visualizer/VisualizerControls.h"
#include "visualizer/VisualizerSurroundings.h"
#include "visualizer/ZQVisualizer.h"

#include <gtest/gtest.h>

namespace {

constexpr Rect kLetterPage { 0, 0, 792, 612 };

class VisualizerModelChoiceTest : public lv::test::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        DocTemplate& t = gCurDocTemplate;
        t.docSetupDocKind = kDocKindOnePage;
        t.overallBounds = t.businessBounds = kLetterPage;
        t.foldUpDescription.foldUpWidth = 3;
        t.foldUpDescription.foldUpHeight = 5;
        t.foldUpDescription.foldUpDepth = 1;
        t.foldUpDescription.topFoldOverLengthRatioOfDepth = 0.5f;
        t.set_showCenterMarks(1);
        SaveDocStateToControlBlock(gCurDocControlBlock);
    }
    void TearDown() override
    {
        ResetUndo();
        DocumentTest::TearDown();
    }
    static bool page_is(const Rect& r) { return EqualRect(&gCurDocTemplate.overallBounds, &r); }
};

TEST_F(VisualizerModelChoiceTest, TheBoxMakesAFoldUpBoxAndOneUndoGivesThePageBack)
{
    DocTemplate& t = gCurDocTemplate;
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    ASSERT_TRUE(v->setUpDocumentForModel(2));
    EXPECT_EQ(t.docSetupDocKind, kDocKindFoldUpBox);
    EXPECT_FALSE(EmptyRect(&t.foldUpDescription.templateBounds));
    EXPECT_TRUE(page_is(t.foldUpDescription.templateBounds)) << "the page follows the template";
    EXPECT_FALSE(t.showCenterMarks());
    EXPECT_EQ(gCurDocControlBlock->wDocumentWindow.wDocTemplate.docSetupDocKind, kDocKindFoldUpBox);
    ASSERT_TRUE(CurrentUndoRecord());
    ASSERT_EQ(CurrentUndoRecord()->operation, kUndoSnapshot);
    const Rect box = t.overallBounds;

    PerformUndo();
    EXPECT_EQ(t.docSetupDocKind, kDocKindOnePage);
    EXPECT_TRUE(page_is(kLetterPage));
    EXPECT_TRUE(t.showCenterMarks());
    PerformUndo(); // the redo
    EXPECT_EQ(t.docSetupDocKind, kDocKindFoldUpBox);
    EXPECT_TRUE(page_is(box));

    // The box again changes no kind: no new step, and the undo still gives the page back.
    ASSERT_TRUE(v->setUpDocumentForModel(2));
    PerformUndo();
    EXPECT_EQ(t.docSetupDocKind, kDocKindOnePage);
    EXPECT_TRUE(page_is(kLetterPage));
}

TEST_F(VisualizerModelChoiceTest, TheBagKeepsItsConstructionAndOnlyPackagesChangeTheDocument)
{
    DocTemplate& t = gCurDocTemplate;
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    // Models that are no fold-up, and a bag without a size, leave the document.
    for (SInt16 model : { 0, 4, 9, 11 })
        EXPECT_FALSE(v->setUpDocumentForModel(model)) << model;
    t.docSetupDocKind = kDocKindGiftBag;
    t.foldUpDescription.foldUpDepth = 0;
    EXPECT_FALSE(v->setUpDocumentForModel(3));
    EXPECT_EQ(t.docSetupDocKind, kDocKindGiftBag);
    EXPECT_TRUE(page_is(kLetterPage));
    t.foldUpDescription.foldUpDepth = 1;

    // A winged bag stays winged: a bag chosen on a bag changes only the marks.
    t.foldUpDescription.templateType = 13;
    ASSERT_TRUE(v->setUpDocumentForModel(3));
    EXPECT_EQ(t.docSetupDocKind, kDocKindGiftBag);
    EXPECT_EQ(t.foldUpDescription.templateType, 13);
    EXPECT_FALSE(t.showCenterMarks());
    EXPECT_TRUE(page_is(t.foldUpDescription.templateBounds));
    EXPECT_NE(CurrentUndoRecord()->operation, kUndoSnapshot) << "no kind changed: no undo step";
}

TEST_F(VisualizerModelChoiceTest, APageThatNeverWasAPackageTakesTheShownPackagesSizes)
{
    DocTemplate& t = gCurDocTemplate;
    t.foldUpDescription.foldUpWidth = t.foldUpDescription.foldUpHeight = t.foldUpDescription.foldUpDepth = 0;
    ASSERT_TRUE(ZQVisualizer::sharedZQVisualizer()->setUpDocumentForModel(3));
    EXPECT_EQ(t.docSetupDocKind, kDocKindGiftBag);
    EXPECT_GT(t.foldUpDescription.foldUpDepth, 0);
    EXPECT_TRUE(page_is(t.foldUpDescription.templateBounds));
    PerformUndo();
    EXPECT_EQ(t.docSetupDocKind, kDocKindOnePage);
    EXPECT_EQ(t.foldUpDescription.foldUpDepth, 0);
}

TEST_F(VisualizerModelChoiceTest, ColourWellsTakeThePanelsColourOnlyWhileItEditsTheVisualizer)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    const RGBColor red { 0xF000, 0x1000, 0x2000 }, blue { 0x1000, 0x2000, 0xF000 };
    v->chooseColourWell(ZQVisualizer::kOrbColourWell);
    EXPECT_EQ(GetColorPanelTarget(), UInt32(kColorPanelTargetVisualizer));
    NSColorPanel::sharedColorPanel().userChoseColor(red);
    EXPECT_EQ(v->controls().orbColor.red, red.red);
    EXPECT_EQ(v->controls().orbColor.blue, red.blue);
    EXPECT_EQ(v->controls().modelColor.red, 65535) << "the model's well was not chosen";

    v->chooseColourWell(ZQVisualizer::kModelColourWell);
    NSColorPanel::sharedColorPanel().userChoseColor(blue);
    EXPECT_EQ(v->controls().modelColor.blue, blue.blue);
    // The panel now edits a document's style: its colours are not the model's.
    SetColorPanelTarget(kColorPanelTargetStyle);
    v->colourWellChanged(red);
    EXPECT_EQ(v->controls().modelColor.blue, blue.blue);
    EXPECT_EQ(v->controls().orbColor.red, red.red);
}

TEST(VisualizerBackdropProjection, KindsAndTrackballsTurnThePanoramas)
{
    VisualizerControls c;
    c.trackBallB[0] = 7, c.trackBallB[1] = 8, c.trackBallB[2] = 9;
    // The cylinder: the sources show, and the ball takes its turn about the vertical axis.
    ApplyVisualizerControl(&c, VisualizerControl::backdropBProjection, 2);
    EXPECT_EQ(c.projectionB, 1);
    EXPECT_FALSE(c.backdropUsesBaseColor);
    EXPECT_FLOAT_EQ(c.trackBallB[0], 0);
    EXPECT_FLOAT_EQ(c.trackBallB[1], -126.76f);
    EXPECT_FLOAT_EQ(c.trackBallB[2], 0);
    EXPECT_EQ(VisualizerControlValue(c, VisualizerControl::backdropBProjection), 2);
    // Other kinds keep the turn; the popup's range holds.
    c.trackBallA[1] = 33;
    ApplyVisualizerControl(&c, VisualizerControl::backdropAProjection, 3);
    EXPECT_EQ(c.projectionA, 2);
    EXPECT_FLOAT_EQ(c.trackBallA[1], 33);
    ApplyVisualizerControl(&c, VisualizerControl::backdropAProjection, 99);
    EXPECT_EQ(c.projectionA, 2);
    EXPECT_STREQ(VisualizerControlItemTitle(VisualizerControl::backdropAProjection, 2), "Cylinder");
    // A list's row with a panorama brings its kind and its turn.
    VisualizerControls d;
    ApplyVisualizerSurroundingChoice(&d, VisualizerSurrounding::backdropB, 3);
    EXPECT_EQ(d.projectionB, 1);
    EXPECT_FLOAT_EQ(d.trackBallB[1], -126.76f);
    EXPECT_TRUE(VisualizerControlsInRange(c) && VisualizerControlsInRange(d));
}

TEST(VisualizerBackdropProjection, ADragTurnsACylinderOnlyAboutTheVerticalAxis)
{
    struct Case {
        float ball[3];
        int projection;
        float expected[3]; // from (5, 6, 7) before
    };
    const Case cases[] = {
        { { 0, 40, 0 }, 1, { 5, 40, 7 } },
        { { 0, 233.24f, 0 }, 1, { 5, -126.76f, 7 } },
        { { 10, 20, 0 }, 2, { 10, 20, 0 } },
        { { 350, 20, 0 }, 0, { -10, 20, 0 } },
    };
    for (const Case& k : cases) {
        TrackBall ball;
        ball.setOrientation(k.ball[0], k.ball[1], k.ball[2]);
        float angles[3] = { 5, 6, 7 };
        TakeBackdropRotationFromBall(k.projection, ball, angles);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(angles[i], k.expected[i], 0.05f) << "kind " << k.projection << " angle " << i << " of "
                                                          << k.ball[0] << ", " << k.ball[1];
    }
}

}
