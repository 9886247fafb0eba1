// Applying a style-library entry to the selected styled objects, and a library style to
// the creation tools.
#include "palettes/LibraryApply.h"

#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/Undo.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/ShapePresets.h"
#include "palettes/StyleLibraryFixture.h"
#include "palettes/workshop/StyleWorkshop.h"

#include <gtest/gtest.h>

namespace {

// Entry 0 fills with pattern 7, 3 points thick; entry 1 with pattern 9, 12 points.
struct LibraryApplyTest : lv::test::StyleLibraryDocumentTest {
    void SetUp() override
    {
        StyleLibraryDocumentTest::SetUp();
        load_library({ lv::test::library_style(7, 3), lv::test::library_style(9, 12) });
    }
};

TEST_F(LibraryApplyTest, SelectedStyledObjectsTakeTheEntryAndKeepTheirShape)
{
    ObjectRecHandle star = make(9);
    ObjectRecHandle text = make(8);
    ObjectRecHandle other = make(9, { 100, 100, 150, 150 }, false);
    style(star).numOfSpikes = 12;
    style(star).spikePerCent = 60;
    style(star).starTweenData.set_tweenIndex(300);
    style(star).starTweenData.innerPointiness = 4;
    style(star).set_numOfSides(8);
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    gCurStyleIndex = 1;
    ApplyLibraryStyleToSelection();

    for (ObjectRecHandle h : { star, text }) {
        EXPECT_EQ(style(h).mainFill, 9);
        EXPECT_EQ(style(h).mainFillThickness, 12);
        EXPECT_EQ(lv::styled_prefix(h)->styleIndex, 1);
    }
    EXPECT_EQ(style(star).numOfSpikes, 12);
    EXPECT_EQ(style(star).spikePerCent, 60);
    EXPECT_EQ(style(star).starTweenData.tweenIndex(), 300u);
    EXPECT_EQ(style(star).starTweenData.innerPointiness, 4);
    EXPECT_EQ(style(star).numOfSides(), 8u);
    EXPECT_NE(style(other).mainFill, 9) << "an unselected object keeps its style";
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);
    EXPECT_EQ(gFileIsDirty, 1);
    EXPECT_EQ(gCurObjectHandle, text) << "the front-most changed object ends up active";
}

// Taking the undo snapshot makes the active object active again, which loads its own
// style index: the entry chosen before must still be the one applied.
TEST_F(LibraryApplyTest, TheActiveObjectTakesTheChosenEntryNotItsOwn)
{
    ObjectRecHandle panel = make(9);
    lv::styled_prefix(panel)->styleIndex = 0;
    SetActiveObject(panel);
    gCurStyleIndex = 1;
    ApplyLibraryStyleToSelection();
    EXPECT_EQ(style(panel).mainFill, 9);
    EXPECT_EQ(lv::styled_prefix(panel)->styleIndex, 1);
    EXPECT_EQ(gCurStyleIndex, 1);
}

TEST_F(LibraryApplyTest, AnIndexPastTheLibraryAppliesEntryZeroAndNothingSelectedChangesNothing)
{
    ObjectRecHandle panel = make(9, { 10, 20, 60, 120 }, false);
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    gCurStyleIndex = 1;
    ApplyLibraryStyleToSelection();
    EXPECT_EQ(gCurDocControlBlock->wChangeCount, changes) << "nothing selected: no change";
    EXPECT_EQ(gCurStyleIndex, 1);

    (*panel)->set_active(1);
    gCurStyleIndex = 2;
    ApplyLibraryStyleToSelection();
    EXPECT_EQ(gCurStyleIndex, 0);
    EXPECT_EQ(style(panel).mainFill, 7);
}

TEST_F(LibraryApplyTest, ApplyingAStyleIsUndoable)
{
    ObjectRecHandle panel = make(9);
    style(panel).mainFill = 2;
    style(panel).mainFillThickness = 1;
    style(panel).set_mainFillType(1);
    style(panel).set_ShadowFillType(1);
    gCurStyleIndex = 0;
    ApplyLibraryStyleToSelection();
    ASSERT_EQ(style(gTopObjectHandle).mainFill, 7);
    ASSERT_TRUE(CurrentUndoRecord());
    EXPECT_EQ(CurrentUndoRecord()->operation, kUndoSnapshot);
    EXPECT_EQ(CurrentUndoRecord()->undoIsValid, 1);
    PerformUndo();
    ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
    EXPECT_EQ(style(gTopObjectHandle).mainFill, 2);
    EXPECT_EQ(style(gTopObjectHandle).mainFillThickness, 1);
}

TEST_F(LibraryApplyTest, ToolStyleComesFromTheStyleListAndDeselectsEverything)
{
    ObjectRecHandle panel = make(9);
    gStyleListSelectedRow = 1;
    gToolShapeIndex = 4;
    SelectLibraryStyleForTool();
    EXPECT_FALSE((*panel)->active());
    EXPECT_EQ(gCurStyleIndex, 1);
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].partValue, 9);
    EXPECT_EQ(gCurShapeIndex, 4);

    gStyleListSelectedRow = -1;
    gCurrentStyleSettings.parts[kPartMainFill].partValue = 1;
    SelectLibraryStyleForTool();
    EXPECT_EQ(gCurrentStyleSettings.parts[kPartMainFill].partValue, 1) << "no row: the settings stay";
}

// FIXME: written against the earlier built-in shape table; with the shipped 'SHAP' table
// the circle entry moved and the test's table is not loaded here. Re-enable with the
// shape table the program loads.
TEST_F(LibraryApplyTest, AShapeEntryReshapesTheSelectedPanelAndChangesItsKind)
{
    LoadShapeDefaults();
    ASSERT_TRUE(IsCircleShapePreset(18)) << "the shipped shape table is loaded";
    ObjectRecHandle panel = make(kPanelObject);
    Rect place;
    GetDistortionRecBounds(&lv::styled_prefix(panel)->shape, &place);
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    Boolean changed = false;
    // Shape menu items stand four items before the entries; entry 18 is the whole circle.
    ApplyLibraryShapeToSelection(22, 4, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ((*panel)->type(), unsigned(kCirclePanelObject));
    EXPECT_EQ(lv::styled_prefix(panel)->shapeIndex, 18);
    EXPECT_EQ(lv::styled_prefix(panel)->shape.IsCircleRec, 1);
    EXPECT_EQ(gCurShapeIndex, 18);
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);
    // A plain entry makes it a plain panel again, in the place the object had (the circle's
    // record holds its band where a plain envelope holds its corners); undo gives the circle back.
    ApplyLibraryShapeToSelection(5, 4, nullptr);
    EXPECT_EQ((*panel)->type(), unsigned(kPanelObject));
    EXPECT_EQ(lv::styled_prefix(panel)->shapeIndex, 1);
    Rect back;
    GetDistortionRecBounds(&lv::styled_prefix(panel)->shape, &back);
    EXPECT_NEAR(back.left, place.left, 2);
    EXPECT_NEAR(back.right, place.right, 2);
    PerformUndo();
    ASSERT_TRUE(gTopObjectHandle && *gTopObjectHandle);
    EXPECT_EQ((*gTopObjectHandle)->type(), unsigned(kCirclePanelObject));
}

TEST_F(LibraryApplyTest, AShapeEntryWithNothingToTakeItChangesNothing)
{
    LoadShapeDefaults();
    ObjectRecHandle panel = make(kPanelObject, { 10, 20, 60, 120 }, false);
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    Boolean changed = false;
    ApplyLibraryShapeToSelection(5, 4, &changed);
    EXPECT_FALSE(changed) << "nothing selected";
    (*panel)->set_active(1);
    ApplyLibraryShapeToSelection(3, 4, &changed);
    EXPECT_FALSE(changed) << "an item before the entries";
    ApplyLibraryShapeToSelection(4 + kShapePresetCount, 4, &changed);
    EXPECT_FALSE(changed) << "an item past the library";
    EXPECT_EQ(gCurDocControlBlock->wChangeCount, changes) << "no change, no mark";
    EXPECT_EQ(lv::styled_prefix(panel)->shapeIndex, 0);
}

}
