// Applying a style-library entry to the selected styled objects, and a library style to
// the creation tools.
#include "palettes/LibraryApply.h"

#include "model/CurrentDocument.h"
#include "model/Undo.h"
#include "palettes/StyleLibraryResources.h"
#include "shell/ShapePresets.h"
#include "palettes/StyleWorkshop.h"
#include "styles/StyleLibrary.h"
#include "styles/StyleRecordRepair.h"
#include "palettes/PaletteDocumentFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

StyleRecord library_style(SInt16 fill, SInt16 thickness)
{
    StyleRecord s {};
    s.styleVersion = kCurrentStyleVersion;
    s.mainFill = fill;
    s.mainFillThickness = thickness;
    s.numOfSpikes = 5;
    s.spikePerCent = 10;
    s.set_numOfSides(3);
    s.set_mainFillType(1);
    s.set_ShadowFillType(1);
    s.mainFillTileInfo.tileScale = 100;
    s.mainFillTileInfo.numHorTiles = s.mainFillTileInfo.numVertTiles = 1;
    return s;
}

struct LibraryApplyTest : lv::test::PaletteDocumentTest {
    void SetUp() override
    {
        PaletteDocumentTest::SetUp();
        Handle source = NewHandleClear(kStyleLibraryHeaderBytes + 2 * 812);
        const SInt16 n = 2;
        std::memcpy(*source + 2, &n, 2);
        const StyleRecord a = library_style(7, 3), b = library_style(9, 12);
        std::memcpy(*source + kStyleLibraryHeaderBytes, &a, 812);
        std::memcpy(*source + kStyleLibraryHeaderBytes + 812, &b, 812);
        ASSERT_EQ(EnsureStyleLibraryCapacity(2, 10, source, source), noErr);
        DisposeHandle(source);
    }
    static StyleRecord& style(ObjectRecHandle h) { return lv::styled_prefix(h)->style; }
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
TEST_F(LibraryApplyTest, DISABLED_AShapeEntryReshapesTheSelectedPanelAndChangesItsKind)
{
    LoadShapeDefaults();
    ObjectRecHandle panel = make(kPanelObject);
    const SInt32 changes = gCurDocControlBlock->wChangeCount;
    Boolean changed = false;
    // Shape menu items stand four items before the entries; entry 13 is the whole circle.
    ApplyLibraryShapeToSelection(17, 4, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ((*panel)->type(), unsigned(kCirclePanelObject));
    EXPECT_EQ(lv::styled_prefix(panel)->shapeIndex, 13);
    EXPECT_EQ(lv::styled_prefix(panel)->shape.IsCircleRec, 1);
    EXPECT_EQ(gCurShapeIndex, 13);
    EXPECT_GT(gCurDocControlBlock->wChangeCount, changes);
    // A plain entry makes it a plain panel again; undo gives the circle back.
    ApplyLibraryShapeToSelection(5, 4, nullptr);
    EXPECT_EQ((*panel)->type(), unsigned(kPanelObject));
    EXPECT_EQ(lv::styled_prefix(panel)->shapeIndex, 1);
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
