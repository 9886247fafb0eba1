// Aligning and distributing the selection, with undo, redo and taking an alignment back.
#include "support/DocumentFixture.h"
#include "model/Grouping.h"
#include "model/Undo.h"
#include "tools/state/AlignObjects.h"

namespace {

using lv::test::DocumentTest;

// Gives the alignment tests access to the undo record in the document window. AlignSelectedObjects
// moves the selected objects and fills that record; PerformUndo then takes the move back or
// repeats it, switching the operation between kUndoAlign and kRedoAlign each time. The tests
// follow this by comparing totalImageRect before and after, and by reading curLastAlign, the
// offset an object was last moved by. The reference is to the live record, so each call to
// record() shows its current state.
class AlignUndoTest : public DocumentTest {
protected:
    UndoRecord& record() { return m_block->wDocumentWindow.wUndoRecord; }
};

TEST_F(AlignUndoTest, AlignmentCodesMoveToTheSharedEdge)
{
    // Horizontal 1, 2 and 3 mean left, centre and right; vertical 9, 10 and 12 mean top, centre
    // and bottom; 0 and 8 leave their direction alone. Rectangles are top, left, bottom, right.
    // For the centres, the objects together span 10 to 50 across and 10 to 60 down, so both centre
    // on 30 and 35: a goes to left 20, b to left 25, and both to top 25.
    struct Case {
        SInt32 hor, vert;
        SInt16 aLeft, aTop, bLeft, bTop;
    } cases[] = {
        { 1, 8, 10, 10, 10, 40 },  // left edges
        { 3, 8, 30, 10, 40, 40 },  // right edges: a is 20 wide, b 10
        { 0, 9, 10, 10, 40, 10 },  // tops
        { 0, 12, 10, 40, 40, 40 }, // bottoms: a is 20 high, b 20
        { 2, 10, 20, 25, 25, 25 }, // centres
    };
    for (const Case& c : cases) {
        ObjectRecHandle a = make(kPanelObject, { 10, 10, 30, 30 }, true);
        ObjectRecHandle b = make(kPanelObject, { 40, 40, 60, 50 }, true);
        AlignSelectedObjects(false, c.hor, c.vert);
        EXPECT_EQ((*a)->totalImageRect.left, c.aLeft) << c.hor << "/" << c.vert;
        EXPECT_EQ((*a)->totalImageRect.top, c.aTop) << c.hor << "/" << c.vert;
        EXPECT_EQ((*b)->totalImageRect.left, c.bLeft) << c.hor << "/" << c.vert;
        EXPECT_EQ((*b)->totalImageRect.top, c.bTop) << c.hor << "/" << c.vert;
        EXPECT_EQ(record().operation, kUndoAlign);
        // Without this the next case would align the objects of this one as well, as they are
        // still selected.
        lv::test::dispose_current_list();
    }
}

TEST_F(AlignUndoTest, DistributeKeepsTheEndsAndSpacesTheInner)
{
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 10, 10 }, true);
    ObjectRecHandle b = make(kPanelObject, { 0, 12, 10, 22 }, true);
    ObjectRecHandle c = make(kPanelObject, { 0, 90, 10, 100 }, true);
    AlignSelectedObjects(false, 7, 8); // equal horizontal gaps
    EXPECT_EQ((*a)->totalImageRect.left, 0);
    EXPECT_EQ((*c)->totalImageRect.left, 90);
    // The span is 100 and the three widths take 30, leaving 70 for two gaps of 35: b starts at 10
    // + 35 = 45. It came from 12, hence the offset of 33 below.
    EXPECT_EQ((*b)->totalImageRect.left, 45);
    EXPECT_EQ((*b)->curLastAlign.h, 33);
}

TEST_F(AlignUndoTest, UndoAndRedoOfAnAlignmentApplyToTheAlignedObjects)
{
    ObjectRecHandle a = make(kPanelObject, { 10, 10, 30, 30 }, true);
    ObjectRecHandle b = make(kPanelObject, { 40, 40, 60, 50 }, true);
    ObjectRecHandle other = make(kPanelObject, { 100, 100, 120, 120 }, false);
    (*other)->set_active(0);
    AlignSelectedObjects(false, 1, 9);
    ASSERT_EQ((*b)->totalImageRect.left, 10);
    // Undo and redo must find the objects that were aligned by themselves, because the current
    // selection no longer contains them.
    SetAllObjectsSelected(false);
    (*other)->set_active(1); // the user selects something else before undoing
    PerformUndo();
    EXPECT_EQ((*b)->totalImageRect.left, 40);
    EXPECT_EQ((*b)->totalImageRect.top, 40);
    EXPECT_EQ(record().operation, kRedoAlign);
    // The codes survive the undo, since redo needs them to repeat the alignment.
    EXPECT_EQ(record().horAlignCode, 1);
    EXPECT_EQ(record().vertAlignCode, 9);
    PerformUndo(); // redo
    EXPECT_EQ((*b)->totalImageRect.left, 10);
    EXPECT_EQ((*b)->totalImageRect.top, 10);
    EXPECT_EQ((*a)->totalImageRect.left, 10);
    EXPECT_EQ((*other)->totalImageRect.left, 100) << "the unaligned object stays";
    EXPECT_EQ(record().operation, kUndoAlign);
    EXPECT_TRUE((*other)->active()) << "the selection is given back";
    PerformUndo();
    EXPECT_EQ((*b)->totalImageRect.left, 40);
}

TEST_F(AlignUndoTest, UndoOfAnAlignmentMovesGroupsWithTheirMembersAndOnlyTheLastMoves)
{
    ObjectRecHandle lone = make(kPanelObject, { 100, 10, 120, 30 }, true);
    ObjectRecHandle m1 = make(kPanelObject, { 10, 50, 30, 70 }, true);
    ObjectRecHandle m2 = make(kPanelObject, { 40, 60, 60, 80 }, true);
    SetAllObjectsSelected(false);
    (*m1)->set_active(1);
    (*m2)->set_active(1);
    // Only m1 and m2 are selected at this point, so lone stays outside the group and is aligned
    // against it as a separate object.
    GroupSelection();
    SetAllObjectsSelected(true);

    // The group's left edge is that of m1, 50, and lone is at 10. Both members shift by the same
    // 40, which keeps m2 10 to the right of m1.
    AlignSelectedObjects(false, 1, 8); // left edges: the group moves 40 to the left
    ASSERT_EQ((*m1)->totalImageRect.left, 10);
    ASSERT_EQ((*m2)->totalImageRect.left, 20);
    PerformUndo();
    EXPECT_EQ((*m1)->totalImageRect.left, 50) << "the members come back with their group";
    EXPECT_EQ((*m2)->totalImageRect.left, 60);
    EXPECT_EQ((*lone)->totalImageRect.left, 10);
    PerformUndo(); // redo
    EXPECT_EQ((*m1)->totalImageRect.left, 10);

    // A later alignment of other objects: taking it back leaves the earlier one alone.
    ObjectRecHandle x = make(kPanelObject, { 200, 0, 210, 10 }, false);
    ObjectRecHandle y = make(kPanelObject, { 220, 30, 230, 40 }, false);
    SetAllObjectsSelected(false);
    (*x)->set_active(1);
    (*y)->set_active(1);
    AlignSelectedObjects(false, 0, 9); // tops
    ASSERT_EQ((*x)->totalImageRect.top, 200);
    PerformUndo();
    EXPECT_EQ((*x)->totalImageRect.top, 200);
    EXPECT_EQ((*y)->totalImageRect.top, 220);
    // Had the undo reached back to the first alignment too, m1 would have gone from 10 to 50.
    EXPECT_EQ((*m1)->totalImageRect.left, 10) << "an older alignment is not taken back twice";
}

TEST_F(AlignUndoTest, RevertLastAlignmentTakesSelectedOrAllAndClearsTheOffset)
{
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 10, 10 }, false);
    ObjectRecHandle b = make(kPanelObject, { 0, 40, 10, 50 }, true);
    (*a)->curLastAlign = { 5, 7 };
    (*b)->curLastAlign = { 0, 10 };
    // Points are written vertical first, so b holds 10 across. Reverting subtracts the offset: 40
    // - 10 = 30.
    RevertLastAlignment(false, false);
    EXPECT_EQ((*b)->totalImageRect.left, 30);
    EXPECT_EQ((*a)->totalImageRect.left, 0) << "not selected";
    // Now unselected objects are included: a goes from 0, 0 to left -7 and top -5. Negative
    // positions are not clamped.
    RevertLastAlignment(true, true);
    EXPECT_EQ((*a)->totalImageRect.left, -7);
    EXPECT_EQ((*a)->totalImageRect.top, -5);
    EXPECT_EQ((*b)->totalImageRect.left, 30) << "its offset was used up";
}

}

namespace {

TEST_F(AlignUndoTest, UndoOfAnAlignmentMovesTheHiddenStatesBackToo)
{
    ObjectRecHandle a = make(kPanelObject, { 10, 10, 30, 30 }, true);
    auto series = make_series(a, 2, { true, true, true });
    ObjectRecHandle b = make(kPanelObject, { 40, 40, 60, 50 }, true);
    (*a)->set_active(1);
    (*b)->set_active(1);
    // The right edges are 30 and 50. The loops start at 1 to look at the object's other states,
    // which carry rectangles of their own and would be left at 10 if only the shown object moved.
    AlignSelectedObjects(false, 3, 8); // right edges: a moves 20 to the right
    for (UInt32 i = 1; i < 3; ++i)
        EXPECT_EQ((*(*series)->states[i])->totalImageRect.left, 30) << "state " << i << " moved with the object";
    PerformUndo();
    EXPECT_EQ((*a)->totalImageRect.left, 10);
    for (UInt32 i = 1; i < 3; ++i)
        EXPECT_EQ((*(*series)->states[i])->totalImageRect.left, 10) << "state " << i << " back with the object";
}

}
