/*
 * The object list, active object, selection rectangle, guides and zoom of the current document
 * live in globals. MakeDocumentCurrent saves them to the outgoing document and loads those of the
 * incoming one, and the tests change the globals on each side to show that nothing crosses over.
 * SetSingleObjectContext narrows the list to one object or none for a while, in nested begin and
 * end pairs. Blocks that are not document windows are left alone throughout.
 */
#include "support/DocumentFixture.h"
#include "model/ObjectAccess.h"
#include "shell/pageview/ScalingScroller.h"
#include "visualizer/VisualizerBridge.h"

#include <vector>

namespace {

using lv::test::DocumentTest;
using CurrentDocumentTest = DocumentTest;

// Reaches the state saved in the block, so a check can tell what was stored from what the globals
// hold.
DocumentState& state(WindowControlBlock* b) { return b->wDocumentWindow.wDocumentState; }

TEST_F(CurrentDocumentTest, SwitchingKeepsBothDocumentsObjects)
{
    ObjectRecHandle a1 = make(kPanelObject);
    ObjectRecHandle a2 = make(kTextObject);
    gSelectionRect = { 1, 2, 3, 4 };
    gHorGuides[5] = 77;
    // The fixture owns this block and disposes of its objects at teardown, so the test need not
    // clean up.
    WindowControlBlock* other = another_document();
    MakeDocumentCurrent(other, false);
    EXPECT_TRUE(gTopObjectHandle == nullptr);
    EXPECT_EQ(CountObjects(), 0);
    ObjectRecHandle b1 = make(kPanelObject);
    // Changed after the last save of this document: the switch keeps it anyway.
    (*b1)->set_active(0);
    // Values unlike the first document's, so finding 4 and 77 again after the switch proves that
    // they were loaded and not just left over.
    gSelectionRect = { 9, 9, 9, 9 };
    gHorGuides[5] = -1;
    MakeDocumentCurrent(m_block.get(), false);
    EXPECT_EQ(CountObjects(), 2);
    EXPECT_TRUE(gTopObjectHandle == a2);
    EXPECT_TRUE(GetLastObject() == a1);
    EXPECT_EQ(gSelectionRect.right, 4);
    EXPECT_EQ(gHorGuides[5], 77);
    MakeDocumentCurrent(other, false);
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_TRUE(gTopObjectHandle == b1);
    EXPECT_EQ(gSelectionRect.right, 9);
    EXPECT_TRUE(gCurrentWindow == other);
}

// The visualizer follows the document made current: the switch hands it the incoming
// document's block (the visualizer's own routine is the one installed in the program).
TEST_F(CurrentDocumentTest, SwitchingLoadsTheVisualizerFromTheIncomingDocument)
{
    EXPECT_EQ(lv::set_visualizer_from_document.routine(), &SetVisualizerFromDocWindowControlBlock);
    // The recording lambda captures nothing and so can reach only a static. The static outlives
    // the test, hence the clear before use.
    static std::vector<WindowControlBlock*> loaded;
    loaded.clear();
    const auto visualizer = lv::set_visualizer_from_document.install([](WindowControlBlock* b) { loaded.push_back(b); });
    WindowControlBlock* other = another_document();
    MakeDocumentCurrent(other, false);
    MakeDocumentCurrent(m_block.get(), false);
    // The program's routine goes back in before the assertions, because a failing ASSERT leaves
    // the test at once and would leave the recorder installed.
    lv::set_visualizer_from_document.install(visualizer);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], other);
    EXPECT_EQ(loaded[1], m_block.get());
}

TEST_F(CurrentDocumentTest, SwitchingToTheCurrentDocumentWithTheSameHeadDoesNothing)
{
    make(kPanelObject);
    gSelectionRect = { 5, 5, 6, 6 };
    MakeDocumentCurrent(m_block.get(), true);
    EXPECT_EQ(gSelectionRect.top, 5); // not reloaded from the block
}

TEST_F(CurrentDocumentTest, SavingWithoutAnActiveObjectMakesTheHeadActive)
{
    ObjectRecHandle h = make(kPanelObject);
    gCurObjectHandle = nullptr;
    SaveDocStateToControlBlock(m_block.get());
    EXPECT_TRUE(gCurObjectHandle == h);
    EXPECT_TRUE(state(m_block.get()).wCurObjectHandle == h);
}

TEST_F(CurrentDocumentTest, SingleObjectBracketsNestWithoutLosingTheList)
{
    ObjectRecHandle a = make(kPanelObject);
    ObjectRecHandle b = make(kTextObject);
    ObjectRecHandle c = make(kPanelObject);
    // The list is c, b, a from the front; now it holds a alone, in the globals and in the
    // document's block alike.
    SetSingleObjectContext(a, true, false);
    EXPECT_TRUE(gTopObjectHandle == a);
    EXPECT_TRUE(state(m_block.get()).wTopObjectHandle == a);
    EXPECT_EQ(gSingleObjectContextActive, 1);
    SetSingleObjectContext(b, true, false); // nested: once lost the real list head
    EXPECT_TRUE(gTopObjectHandle == b);
    // The inner end gives back the outer bracket's list, a alone, and the flag stays 1 until the
    // outer end restores c as head.
    SetSingleObjectContext(nullptr, false, false);
    EXPECT_TRUE(gTopObjectHandle == a);
    EXPECT_EQ(gSingleObjectContextActive, 1);
    SetSingleObjectContext(nullptr, false, false);
    EXPECT_TRUE(gTopObjectHandle == c);
    EXPECT_TRUE(gCurObjectHandle == c);
    EXPECT_TRUE(state(m_block.get()).wTopObjectHandle == c);
    EXPECT_EQ(gSingleObjectContextActive, 0);
    SetSingleObjectContext(nullptr, false, false); // an unmatched end changes nothing
    EXPECT_TRUE(gTopObjectHandle == c);

    // Beginning with no object gives an empty list; the end brings all three objects back.
    SetSingleObjectContext(nullptr, true, false);
    EXPECT_EQ(CountObjects(), 0);
    SetSingleObjectContext(nullptr, false, false);
    EXPECT_EQ(CountObjects(), 3);
}

TEST_F(CurrentDocumentTest, FallbackActivation)
{
    // Both are made unselected, so the first fallback finds no selection and takes the head, b.
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 5, 5 }, false);
    ObjectRecHandle b = make(kPanelObject, { 0, 0, 5, 5 }, false);
    (*a)->set_deleted(1);
    SetActiveObjectOrFallback(a);
    EXPECT_TRUE(gCurObjectHandle == b); // nothing selected: the head
    (*a)->set_active(1);
    SetActiveObjectOrFallback(a);
    EXPECT_TRUE(gCurObjectHandle == a); // deleted: the first selected
    EXPECT_TRUE(state(m_block.get()).wCurObjectHandle == a);
}

TEST_F(CurrentDocumentTest, ZoomTravelsWithTheScrollerRecord)
{
    ScalingScrollerData scroller {};
    WindowControlBlock* other = another_document();
    other->wDocumentWindow.wScalingScrollerData = lv::register_scaling_scroller(&scroller);
    scroller.wZoomPercent = 250;
    gZoomPercent = 100;
    MakeDocumentCurrent(other, false);
    EXPECT_EQ(gZoomPercent, 250);
    // The page is 612 wide, so at 250 percent the view is 1530 wide: the rectangles follow the
    // zoom just loaded.
    EXPECT_EQ(gPageViewRect.right, 612 * 250 / 100);
    gZoomPercent = 300;
    MakeDocumentCurrent(m_block.get(), false); // no scroller: the zoom stays
    EXPECT_EQ(gZoomPercent, 300);
    // The zoom set while this document was current goes into its own scroller record on leaving,
    // with the factor as 300 / 100 = 3.0.
    EXPECT_EQ(scroller.wZoomPercent, 300); // saved on the switch
    EXPECT_DOUBLE_EQ(scroller.wPageZoomFactor, 3.0);
    // The record is a local of this test, and teardown makes this document current again, so the
    // link must be gone before the test returns.
    lv::unregister_scaling_scroller(other->wDocumentWindow.wScalingScrollerData);
    other->wDocumentWindow.wScalingScrollerData = {};
}

TEST_F(CurrentDocumentTest, NonDocumentBlocksAreIgnored)
{
    auto block = lv::test::make_document_block();
    block->wWindowKind = 3;
    // Gives the current list a head, so the null found in the other block below shows that nothing
    // was saved there.
    make(kPanelObject);
    WindowControlBlock* before = gCurDocControlBlock;
    MakeDocumentCurrent(block.get(), false);
    EXPECT_TRUE(gCurDocControlBlock == before);
    SaveDocStateToControlBlock(block.get());
    EXPECT_TRUE(block->wDocumentWindow.wDocumentState.wTopObjectHandle == nullptr);
}

}
