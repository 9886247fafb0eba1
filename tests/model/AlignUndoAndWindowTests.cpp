/*
 * Aligning moves the selected objects and leaves a kUndoAlign record in the document's block;
 * PerformUndo turns that into kRedoAlign and back, so the same call both undoes and redoes. The
 * remaining tests cover invalidating and laying out the document window, and turning a panel into
 * the document background. That last step depends on a copy result the tests set for the whole
 * process, which is why the fixture sets it again after each test.
 */
#include "DocumentFixture.h"
#include "documents/DocTemplate.h"
#include "model/ObjectDeletion.h"
#include "model/Undo.h"
#include "render/WindowPort.h"
#include "shell/DocumentWindowViews.h"
#include "tools/AlignObjects.h"
#include "views/PackageBackground.h"

namespace {

using lv::test::DocumentTest;

class AlignUndoTest : public DocumentTest {
protected:
    // Returns a reference into the fixture's block, so each call sees the operation the last
    // command left there.
    UndoRecord& record() { return m_block->wDocumentWindow.wUndoRecord; }
    void TearDown() override
    {
        // The copy result outlives the test, so it is set back to the failing value, and a success
        // set in one test does not carry into the next.
        lv::set_package_background_copy_result(-4960);
        DocumentTest::TearDown();
    }
};

TEST_F(AlignUndoTest, AlignmentCodesMoveToTheSharedEdge)
{
    // As the expected positions show, horizontal code 0 and vertical code 8 leave that direction
    // alone. For centres, the pair spans 10 to 50 across, centre 30, so a (20 wide) goes to 20 and
    // b (10 wide) to 25; down, it spans 10 to 60, centre 35, and both tops become 25.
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
        // A Rect lists top, left, bottom, right, so b is 20 high and 10 wide.
        ObjectRecHandle a = make(kPanelObject, { 10, 10, 30, 30 }, true);
        ObjectRecHandle b = make(kPanelObject, { 40, 40, 60, 50 }, true);
        AlignSelectedObjects(false, c.hor, c.vert);
        EXPECT_EQ((*a)->totalImageRect.left, c.aLeft) << c.hor << "/" << c.vert;
        EXPECT_EQ((*a)->totalImageRect.top, c.aTop) << c.hor << "/" << c.vert;
        EXPECT_EQ((*b)->totalImageRect.left, c.bLeft) << c.hor << "/" << c.vert;
        EXPECT_EQ((*b)->totalImageRect.top, c.bTop) << c.hor << "/" << c.vert;
        EXPECT_EQ(record().operation, kUndoAlign);
        // Both objects are still selected; left in the list, they would take part in the next
        // case's alignment.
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
    // The span is 100 wide and the three objects take 30, which leaves 70 for two gaps of 35. b
    // therefore starts at 10 + 35 = 45, a move of 33 from 12, and that move is kept in
    // curLastAlign.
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
    SetAllObjectsSelected(false);
    (*other)->set_active(1); // the user selects something else before undoing
    // Only the other object is selected now, so the undo must find the aligned objects without
    // relying on the selection.
    PerformUndo();
    EXPECT_EQ((*b)->totalImageRect.left, 40);
    EXPECT_EQ((*b)->totalImageRect.top, 40);
    EXPECT_EQ(record().operation, kRedoAlign);
    // The codes survive the undo, so the redo below can repeat the same alignment.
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

TEST_F(AlignUndoTest, DocumentWindowInvalidationAndLayout)
{
    m_block->wWindow.ref = 77;
    // Counters are compared with their earlier value, so whatever other tests added to them does
    // not matter.
    unsigned before = lv::document_window_invalidation_count();
    InvalidateDocumentWindow(0);
    EXPECT_EQ(lv::document_window_invalidation_count(), before + 1);
    EXPECT_EQ(gFrontDocumentWindow.ref, 77u);
    EXPECT_EQ(lv::last_port_window().ref, 77u);

    unsigned layouts = lv::document_layout_count();
    gCurrentWindow = m_block.get();
    RelayoutFrontDocumentWindow();
    EXPECT_EQ(lv::document_layout_count(), layouts + 1);
    m_block->wWindowKind = 0;
    RelayoutFrontDocumentWindow();
    EXPECT_EQ(lv::document_layout_count(), layouts + 1) << "not a document window";
    // Put back before teardown, because MakeDocumentCurrent ignores a block that is not a document
    // window.
    m_block->wWindowKind = kDocumentWindowKind;
}

TEST_F(AlignUndoTest, PanelBecomesTheBackgroundOnlyWhenItsImageIsCopied)
{
    ObjectRecHandle text = make(kTextObject, { 0, 0, 10, 10 }, false);
    ObjectRecHandle panel = make(kPanelObject, { 0, 0, 50, 50 }, false);
    lv::panel_data(panel)->style.mainFillImage = 42;
    // The call returns 1 both for an object that is no panel and for a failed copy, so the result
    // does not tell whether the panel was adopted; the tests look at the object instead.
    EXPECT_EQ(AdoptPanelAsDocumentBackground(text), 1);
    EXPECT_FALSE((*text)->deleted());

    lv::set_package_background_copy_result(-4960);
    EXPECT_EQ(AdoptPanelAsDocumentBackground(panel), 1);
    EXPECT_FALSE((*panel)->deleted()) << "a failed copy keeps the panel";

    lv::panel_data(panel)->style.shadowFillImage = 42; // two uses: not a plain background
    // The copy would now succeed, so the second use of the image is what keeps the panel.
    lv::set_package_background_copy_result(noErr);
    AdoptPanelAsDocumentBackground(panel);
    EXPECT_FALSE((*panel)->deleted());

    lv::panel_data(panel)->style.shadowFillImage = 0;
    AdoptPanelAsDocumentBackground(panel);
    // Asks by handle without reading the panel's record, which may no longer exist after the
    // adoption.
    EXPECT_FALSE(ObjectIsInList(panel));
    EXPECT_TRUE(ObjectIsInList(text));
    EXPECT_EQ(gCurDocTemplate.docSetupDocKind, 8);
    EXPECT_TRUE(gCurDocTemplate.useTemplateFile());
    EXPECT_EQ(m_block->wDocumentWindow.wDocTemplate.docSetupDocKind, 8);
}

}
