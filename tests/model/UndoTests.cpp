/*
 * Makes edits to the objects of a test document and checks what the window's undo record does with
 * them. PrepareUndo, called directly or by an edit such as MoveSelectedObjects, fills the record.
 * PerformUndo then takes the edit back and turns the stored operation into its redo code, so the
 * same call serves both directions. The tests read the record as well as the objects, because the
 * operation code decides what the next PerformUndo does. Where a test edits by hand, PrepareUndo
 * comes first, so that the state before the change is kept.
 */
#include "support/DocumentFixture.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectRegions.h"
#include "model/ObjectScaling.h"
#include "model/Undo.h"
#include "platform/files/Files.h"
#include "model/ObjectUndoHandles.h"

#include <cstring>
#include <vector>

namespace {

using lv::test::DocumentTest;

class UndoTest : public DocumentTest {
protected:
    // Returned by reference: several tests write fields of the live record, such as the rectangles
    // of a resize or the angle of a rotation.
    UndoRecord& record() { return m_block->wDocumentWindow.wUndoRecord; }
    void select_only(std::initializer_list<ObjectRecHandle> objects)
    {
        // Clearing first makes the selection exactly the given list, whatever make() or an earlier
        // step had selected.
        SetAllObjectsSelected(false);
        for (ObjectRecHandle h : objects)
            (*h)->set_active(1);
    }
};

TEST_F(UndoTest, MoveUndoRedoAppliesToTheMovedObjects)
{
    ObjectRecHandle a = make(kPanelObject, { 10, 10, 20, 20 }, false);
    ObjectRecHandle b = make(kPictureObject, { 30, 30, 40, 40 }, false);
    select_only({ a });
    // The last argument starts a new undoable move; with false, the next call adds to the same
    // one. 3 + 4 gives the offset 7, and the left edge goes from 10 to 17.
    MoveSelectedObjects(3, 0, false, true);
    MoveSelectedObjects(4, 0, false, false); // one drag: the offset adds up
    EXPECT_EQ(record().offset.h, 7);
    EXPECT_EQ((*a)->rect.left, 17);
    select_only({ b }); // the user selects something else before undoing
    // The undo has to find a by what was marked at the time of the move. Going by the selection
    // would shift b from 30 to 23.
    PerformUndo();
    EXPECT_EQ((*a)->rect.left, 10);
    EXPECT_EQ((*a)->actualRect.left, 10);
    EXPECT_EQ((*b)->rect.left, 30) << "undo must not move what is selected now";
    EXPECT_EQ((*b)->active(), 1u);
    EXPECT_EQ((*a)->active(), 0u);
    EXPECT_EQ(record().operation, kRedoMove);
    PerformUndo(); // redo
    EXPECT_EQ((*a)->rect.left, 17);
    EXPECT_EQ((*b)->rect.left, 30);
    PerformUndo();
    EXPECT_EQ((*a)->rect.left, 10);
}

TEST_F(UndoTest, ResizeRoundTrip)
{
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 100, 100 }, true);
    // A Rect lists top, left, bottom, right, so the end frame is 200 high and 50 wide: the height
    // doubles and the width halves.
    Rect start { 0, 0, 100, 100 }, end { 0, 0, 200, 50 };
    PrepareUndo(kUndoResize, 0, 0, 1);
    // PrepareUndo is called by hand here, so the test supplies the two frames that undo and redo
    // scale between.
    record().startRect = start;
    record().endRect = end;
    ScaleSelectedObjects(start, end, false);
    EXPECT_EQ((*a)->rect.bottom, 200);
    EXPECT_EQ((*a)->rect.right, 50);
    PerformUndo();
    EXPECT_EQ((*a)->rect.bottom, 100);
    EXPECT_EQ((*a)->rect.right, 100);
    PerformUndo();
    EXPECT_EQ((*a)->rect.bottom, 200);
}

TEST_F(UndoTest, ClearIsUndoneUntilTheNextOperationPurges)
{
    ObjectRecHandle keep = make(kPanelObject, { 0, 0, 5, 5 }, false);
    ObjectRecHandle gone = make(kPanelObject, { 0, 0, 5, 5 }, true);
    ClearSelectedObjects(true);
    // Clearing marks the object as deleted but leaves it in the list: one live object, two in all.
    // That is what lets undo bring it back.
    EXPECT_EQ(CountLiveObjects(), 1);
    EXPECT_EQ(CountObjects(), 2);
    EXPECT_EQ(record().operation, kUndoClear);
    PerformUndo();
    EXPECT_EQ(CountLiveObjects(), 2);
    EXPECT_EQ((*gone)->active(), 1u);
    PerformUndo(); // redo
    EXPECT_EQ(CountLiveObjects(), 1);
    select_only({ keep });
    // Once another operation takes over the record, the clear can no longer be undone, so the
    // deleted object really leaves the list and the total drops to 1.
    MoveSelectedObjects(1, 1, false, true); // the next undoable operation purges
    EXPECT_EQ(CountObjects(), 1);
}

TEST_F(UndoTest, ClearWithNothingSelectedStillRecords)
{
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 5, 5 }, false);
    (*a)->set_undoApplies(1);
    // With nothing selected the clear must still drop the old undoApplies mark; otherwise an undo
    // could act on an object that this operation did not touch.
    ClearSelectedObjects(false);
    EXPECT_EQ((*a)->deleted(), 0u);
    EXPECT_EQ((*a)->undoApplies(), 0u);
    EXPECT_EQ(record().operation, kUndoClear);
}

TEST_F(UndoTest, ShapeEditUndoBringsTheCircleKindBack)
{
    ObjectRecHandle t = make(kCircleTextObject, { 0, 0, 100, 100 }, true);
    // Has to run before the edit below, because it copies the current shape, with its circle flag,
    // into the record.
    PrepareUndo(kUndoShape, 0, 0, 0);
    EXPECT_EQ(record().undoShape.IsCircleRec, 1);
    // The shape edit turns the circle into an envelope text.
    (*t)->set_type(kTextObject);
    // The shape is held in three copies, and the flag is cleared in each so that none of them
    // still describes a circle.
    TextObjectData* d = lv::text_data(t);
    d->shape.IsCircleRec = 0;
    d->shapeF.IsCircleRec = 0;
    d->docShape.IsCircleRec = 0;
    ObjectRecHandle other = make(kPanelObject, { 0, 0, 5, 5 }, false);
    SetActiveObject(other); // another object active at the time of the undo
    PerformUndo();
    // Both the type and the shape come back on t, the object that was edited, and not on the one
    // active now.
    EXPECT_EQ((*t)->type(), unsigned(kCircleTextObject));
    EXPECT_EQ(lv::text_data(t)->docShape.IsCircleRec, 1);
    EXPECT_EQ(lv::panel_data(other)->docShape.IsCircleRec, 0);
    PerformUndo();
    EXPECT_EQ((*t)->type(), unsigned(kTextObject));
}

TEST_F(UndoTest, RotationUndoTurnsFillDirectionsBack)
{
    struct Case {
        SInt32 direction;
        float degrees;
        SInt32 expected;
    };
    // Undo subtracts the angle and wraps into one turn: 10 - 30 = -20 becomes 340, and 350 + 30 =
    // 380 becomes 20.
    for (Case c : { Case { 10, 30, 340 }, Case { 350, -30, 20 } }) {
        ObjectRecHandle p = make(kPanelObject, { 0, 0, 50, 50 }, true);
        PanelObjectData* d = lv::panel_data(p);
        d->style.mainFillDirection = c.direction;
        SaveObjectShapeForUndo(p);
        PrepareUndo(kUndoRotate, 0, 0, 0);
        // No rotation is carried out; the recorded angle alone tells the undo how far to turn the
        // direction set above.
        record().degreesRotation = c.degrees;
        PerformUndo();
        SInt32 direction = lv::panel_data(p)->style.mainFillDirection; // a packed field: read by value
        EXPECT_EQ(direction, c.expected) << c.direction << " " << c.degrees;
        EXPECT_EQ(record().operation, kRedoRotate);
        // The angle keeps its sign when the operation flips to redo.
        EXPECT_FLOAT_EQ(record().degreesRotation, c.degrees);
        // The record is emptied before its object goes, and the object is unlinked before it is
        // disposed, so neither the record nor the list is left with a dead handle.
        ResetUndo();
        UnlinkObject(p);
        DisposeObject(p);
    }
}

TEST_F(UndoTest, FailedSnapshotInvalidatesTheRecord)
{
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 5, 5 }, true);
    MoveSelectedObjects(2, 2, false, true);
    EXPECT_EQ(record().undoIsValid, 1);
    // The snapshot cannot be written: there is no temporary folder.
    lv::set_folder_override(kTemporaryFolderType, "/proc/lettrovane-no-temporary-folder");
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    lv::set_folder_override(kTemporaryFolderType, "");
    // If the flag stayed at 1, the next PerformUndo could act on leftovers of the move and take
    // the object from 2 back to 0.
    EXPECT_EQ(record().undoIsValid, 0);
    PerformUndo();
    EXPECT_EQ((*a)->rect.left, 2); // nothing restored from an older state
}

// Made on an empty page, the first object is taken away by Undo and given back by Redo,
// selected as it was when Undo was chosen; the page keeps no selection of its own.
TEST_F(UndoTest, SnapshotOfAnEmptyPageTakesTheFirstObjectAwayAndBack)
{
    // A snapshot is recorded even on an empty page, unlike the move in
    // EmptyDocumentAndResetRecordNothing.
    PrepareUndo(kUndoSnapshot, 0, 0, 0);
    ASSERT_EQ(record().undoIsValid, 1);
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 5, 5 }, true);
    (void)a;
    make(kPanelObject, { 10, 10, 15, 15 }, false);
    PerformUndo();
    EXPECT_TRUE(lv::list_is_empty());
    EXPECT_EQ(record().operation, kRedoSnapshot) << "the menu offers the redo next";
    PerformUndo();
    ASSERT_FALSE(lv::list_is_empty());
    EXPECT_EQ(record().operation, kUndoSnapshot);
    std::vector<bool> selected;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        selected.push_back((*h)->active());
    // The walk starts at the top object. The object made last lies on top, so the selected first
    // one comes second.
    EXPECT_EQ(selected, (std::vector<bool> { false, true }));
    ASSERT_NE(gCurObjectHandle, nullptr);
    EXPECT_TRUE((*gCurObjectHandle)->active());
}

// An undo or redo that changes the document leaves it changed, so that closing asks,
// whatever a save in between had cleared; an undo with nothing to take back does not.
TEST_F(UndoTest, AnUndoThatActsMarksTheDocumentChanged)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; they get
        // the object as an argument.
        void (*prepare)(ObjectRecHandle);
        bool changes;
    };
    const Case cases[] = {
        { "move", [](ObjectRecHandle) { MoveSelectedObjects(4, 0, false, true); }, true },
        { "clear", [](ObjectRecHandle) { ClearSelectedObjects(false); }, true },
        { "snapshot", [](ObjectRecHandle) { PrepareUndo(kUndoSnapshot, 0, 0, 0); }, true },
        { "creation, nothing to undo", [](ObjectRecHandle) { PrepareUndo(kUndoNone, 0, 0, 0); }, false },
        { "reset", [](ObjectRecHandle) {
             MoveSelectedObjects(4, 0, false, true);
             ResetUndo();
         }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the objects of the previous case, so that each case starts with a single
        // selected object.
        lv::test::dispose_current_list();
        ObjectRecHandle a = make(kPanelObject, { 0, 0, 5, 5 }, true);
        c.prepare(a);
        for (int pass = 0; pass < 2; ++pass) { // the undo, then the redo
            // Stands for a save between the edit and the undo: a flag found set afterwards can
            // then come from PerformUndo alone.
            gFileIsDirty = 0;
            // The count is compared with its value just before the call, since the preparation may
            // have raised it already.
            const SInt32 count = m_block->wChangeCount;
            PerformUndo();
            EXPECT_EQ(gFileIsDirty, c.changes ? 1 : 0) << pass;
            EXPECT_EQ(m_block->wDocumentWindow.wDocumentState.wFileIsDirty, c.changes ? 1 : 0) << pass;
            EXPECT_EQ(m_block->wChangeCount > count, c.changes) << pass;
        }
    }
}

TEST_F(UndoTest, EmptyDocumentAndResetRecordNothing)
{
    // The record is seeded with a redo code; finding it unchanged shows that PrepareUndo leaves
    // the record alone when the document has no objects.
    record().undoIsValid = 1;
    record().operation = kRedoMove;
    PrepareUndo(kUndoMove, 0, 0, 1);
    EXPECT_EQ(record().operation, kRedoMove);
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 5, 5 }, true);
    MoveSelectedObjects(2, 0, false, true);
    ResetUndo();
    EXPECT_EQ(record().operation, kUndoNone);
    PerformUndo();
    EXPECT_EQ((*a)->rect.left, 2);
}

}

namespace {

using lv::test::DocumentTest;
using PathUndoTest = DocumentTest;

TEST_F(PathUndoTest, PathEditsSwapThePathBackAndForth)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 50, 50 }, true);
    // The blocks' contents play no part: the checks compare the handles themselves, which shows
    // that undo exchanges them and copies nothing.
    Handle edited = NewHandleClear(82), previous = NewHandleClear(94);
    (*h)->customPathHandle = TypedHandle<CustomPathRecord>(edited);
    (*h)->undoHandle = previous;
    (*h)->set_undoIsPathEdit(1);
    (*h)->set_undoHandleIsValid(1);
    PrepareUndo(kUndoPathEdit, 0, 0, 0);
    PerformUndo();
    EXPECT_TRUE(Handle((*h)->customPathHandle) == previous);
    // The edited path moves into undoHandle, which is where the redo finds it.
    EXPECT_TRUE((*h)->undoHandle == edited);
    EXPECT_EQ(m_block->wDocumentWindow.wUndoRecord.operation, kRedoPathEdit);
    PerformUndo();
    EXPECT_TRUE(Handle((*h)->customPathHandle) == edited);
    // A creation records "nothing to undo": Undo changes nothing.
    PrepareUndo(kUndoNone, 0, 0, 0);
    PerformUndo();
    EXPECT_TRUE(Handle((*h)->customPathHandle) == edited);
    // The custom path was allocated by this test, which frees it and clears the field so that the
    // object keeps no pointer to released memory.
    DisposeHandle((*h)->customPathHandle);
    (*h)->customPathHandle = nullptr;
}

}
