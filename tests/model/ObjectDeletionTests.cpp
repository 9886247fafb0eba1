/*
 * Checks how objects leave the document's object list and what has to stay consistent afterwards:
 * the head and active handles, alternate-state records, path engine and change count. A test
 * builds a small list with the fixture's make(), which puts the newest object at the head, so the
 * order of the make() calls decides the list order. It then deletes, purges or clears and reads
 * back the count, the globals and the document block. Direct deletion disposes at once, while
 * clearing only sets a deleted flag, which undo can take back and PurgeDeletedObjects acts on.
 */
#include "support/DocumentFixture.h"
#include "model/ObjectDeletion.h"
#include "model/Undo.h"
#include "views/HIObjectList.h"

#include <cstring>

namespace {

using lv::test::DocumentTest;
using ObjectDeletionTest = DocumentTest;

// Reads the slot afresh through the handle on each call, so a test sees a slot that a deletion has
// just cleared. The record must still be live and the index within its states.
ObjectRecHandle slot(TypedHandle<AlternateStateRec> s, int i) { return (*s)->states[i]; }

TEST_F(ObjectDeletionTest, DeletingTheOnlyObjectEmptiesTheList)
{
    ObjectRecHandle h = make(kPanelObject);
    EXPECT_EQ(DeleteObject(h), 1);
    EXPECT_TRUE(gTopObjectHandle == nullptr);
    EXPECT_TRUE(gCurObjectHandle == nullptr);
    EXPECT_EQ(DeleteObject(h), 0);
}

TEST_F(ObjectDeletionTest, DeletingAHiddenStateDeletesTheWholeSeries)
{
    ObjectRecHandle other = make(kPanelObject);
    // Made second, so obj is the head and other follows it. That is why other has to become the
    // head once the series is gone.
    ObjectRecHandle obj = make(kPanelObject);
    auto series = make_series(obj, 2, { true, true, true });
    std::size_t before = lv::live_handle_count();
    EXPECT_EQ(DeleteObject(slot(series, 2)), 1);
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_TRUE(gTopObjectHandle == other);
    // The shown object, both other states and the record are gone.
    EXPECT_LT(lv::live_handle_count(), before - 3);
    EXPECT_FALSE(lv::is_live_handle(series));
}

TEST_F(ObjectDeletionTest, DeletingStatesInsideTheBracketNeverLeavesADanglingSlot)
{
    ObjectRecHandle obj = make(kPanelObject);
    auto series = make_series(obj, 2, { true, true, true });
    // Fetched before the deletion, because deleting a state clears its slot and the handle could
    // not be read from the record afterwards.
    ObjectRecHandle s1 = slot(series, 1);
    FlattenAlternateStates();
    EXPECT_EQ(DeleteObject(s1), 1);
    EXPECT_TRUE(lv::is_live_handle(series)); // still held by the others
    EXPECT_TRUE(slot(series, 1) == nullptr);
    // With slot 1 already empty and obj in slot 0, slot 2 is the one state left. It must take over
    // the place in the list when the bracket closes.
    EXPECT_EQ(DeleteObject(obj), 1); // the shown one: another state takes its place
    RestoreAlternateStates();
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_TRUE(gTopObjectHandle == slot(series, 2));
    EXPECT_TRUE(slot(series, 0) == nullptr);
    EXPECT_EQ(SwitchToAlternateState(gTopObjectHandle, 0, false), 0); // empty slot: refused
    FlattenAlternateStates();
    EXPECT_EQ(DeleteObject(gTopObjectHandle), 1);
    RestoreAlternateStates();
    EXPECT_EQ(CountObjects(), 0);
    EXPECT_FALSE(lv::is_live_handle(series));
}

TEST_F(ObjectDeletionTest, PurgeKeepsAValidActiveObject)
{
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 5, 5 }, false);
    ObjectRecHandle b = make(kPanelObject, { 0, 0, 5, 5 }, true);
    ObjectRecHandle c = make(kTextObject, { 0, 0, 5, 5 }, false);
    (*c)->set_deleted(1);
    (*a)->set_deleted(1);
    // The list reads c, b, a from the head, with c and a flagged. Purging therefore removes the
    // head, the tail and the active object in one pass, and b must end up as both head and active
    // object.
    gCurObjectHandle = c;
    PurgeDeletedObjects();
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_TRUE(gCurObjectHandle == b);
    EXPECT_TRUE(m_block->wDocumentWindow.wDocumentState.wTopObjectHandle == b);
}

// When the active object is purged, the first selected object from the head takes its
// place, and the head only when nothing is selected.
TEST_F(ObjectDeletionTest, PurgedActiveObjectFallsBackToTheFirstSelectedThenTheHead)
{
    struct Case {
        bool selected;
        const char* expect;
    };
    for (Case c : { Case { true, "selected" }, Case { false, "head" } }) {
        // The list reads head, selected, gone. With the middle object selected, it must win
        // although the head comes before it, which tells the two fallbacks apart.
        ObjectRecHandle gone = make(kPanelObject, { 0, 0, 5, 5 }, false);
        ObjectRecHandle selected = make(kPanelObject, { 0, 0, 5, 5 }, c.selected);
        ObjectRecHandle head = make(kTextObject, { 0, 0, 5, 5 }, false);
        (*gone)->set_deleted(1);
        gCurObjectHandle = gone;
        PurgeDeletedObjects();
        ASSERT_EQ(CountObjects(), 2);
        EXPECT_TRUE(gCurObjectHandle == (c.selected ? selected : head)) << "expected the " << c.expect;
        EXPECT_TRUE(gCurDataHandle == (*gCurObjectHandle)->dataHandle);
        EXPECT_TRUE(m_block->wDocumentWindow.wDocumentState.wCurObjectHandle == gCurObjectHandle);
        // The next case asserts a count of 2, so the survivors of this one must go first.
        lv::test::dispose_current_list();
    }
}

// Clearing the object whose path the path engine holds empties the engine's list, so the
// path commands never compare a disposed object with live ones; clearing another object
// leaves the engine alone.
TEST_F(ObjectDeletionTest, ClearingThePathOwnerResetsThePathEngine)
{
    ObjectRecHandle other = make(kPanelObject, { 0, 0, 5, 5 }, false);
    ObjectRecHandle owner = make(kPanelObject, { 0, 0, 5, 5 }, false);
    auto load_path_of = [](ObjectRecHandle h) {
        ResetPathNodeList();
        AppendPathNode(0, 0, kPathMove, false);
        AppendPathNode(Long2Fix(5), Long2Fix(5), kPathLine, false);
        gPathNodeList.loadedObject = Handle(h);
        gPathNodeList.stateFlags |= 0x7000;
    };
    struct Case {
        ObjectRecHandle loaded;
        bool reset;
    };
    for (Case c : { Case { other, false }, Case { owner, true } }) {
        load_path_of(c.loaded);
        // ClearSelectedObjects works on the selection, so owner has to be the only selected
        // object. Otherwise clearing other as well would reset the path engine in the first case
        // too.
        SetAllObjectsSelected(false);
        (*owner)->set_active(1);
        ClearSelectedObjects(false);
        // The object is flagged, not disposed, so its handle can still be read here and
        // PerformUndo can bring it back.
        EXPECT_EQ((*owner)->deleted(), 1u);
        if (c.reset) {
            EXPECT_TRUE(gPathNodeList.loadedObject == nullptr);
            EXPECT_EQ(CountPathNodes(), 0);
            EXPECT_EQ(gPathNodeList.stateFlags & 0x7000, 0);
        } else {
            EXPECT_TRUE(gPathNodeList.loadedObject == Handle(other));
            EXPECT_EQ(CountPathNodes(), 2);
            EXPECT_EQ(gPathNodeList.stateFlags & 0x7000, 0x7000);
        }
        PerformUndo(); // the next case clears the owner again
    }
    ResetPathNodeList();
}

// Clear counts as a change of the document only for the object list window, which it
// also asks to rebuild; without that window the count stays.
TEST_F(ObjectDeletionTest, ClearBumpsTheChangeCountOnlyForTheObjectList)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 5, 5 }, true);
    const SInt32 before = m_block->wChangeCount;
    ClearSelectedObjects(false);
    EXPECT_EQ(m_block->wChangeCount, before);
    PerformUndo(); // a change of its own
    // The second clear needs a selected object to work on, so the test stops here if undo did not
    // restore the selection.
    ASSERT_EQ((*h)->active(), 1u);
    const SInt32 undone = m_block->wChangeCount;
    HIObjectList list;
    gObjectListView = &list;
    ClearSelectedObjects(false);
    // The view is a local variable, so the global pointer is taken back before it goes out of
    // scope.
    gObjectListView = nullptr;
    EXPECT_EQ(m_block->wChangeCount, undone + 1);
    EXPECT_TRUE(list.needsRebuild);
}

TEST_F(ObjectDeletionTest, DeleteByFlagFamily)
{
    ObjectRecHandle m = make(kPanelObject);
    make(kGroupEndMarker);
    ObjectRecHandle g = make(kPanelObject);
    make(kGroupBeginMarker);
    (*m)->set_marked(1);
    (*g)->set_groupingLevel(1);
    DeleteMarkedObjects();
    EXPECT_EQ(CountObjects(), 3);
    // Three objects are left: the begin marker, g and the end marker. Removing both markers leaves
    // g alone, and its level must drop from 1 to 0 because no group surrounds it any more.
    DeleteGroupMarkers();
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_EQ((*g)->groupingLevel(), 0u);
    (*g)->set_objectWasJustGrown(1);
    DeleteJustGrownObjects();
    EXPECT_EQ(CountObjects(), 0);
}

TEST_F(ObjectDeletionTest, PageSizeDummyObjectsNeedTheirFlagAndExactName)
{
    auto name = [](ObjectRecHandle h, const char* text) {
        (*h)->objectName.length = UInt16(std::strlen(text));
        // Copies at most 23 units, while length records the full text length. The two names used
        // here have 22 and 23 characters, so both fit whole.
        for (size_t i = 0; i < std::strlen(text) && i < 23; ++i)
            (*h)->objectName.unicode[i] = UInt8(text[i]);
    };
    ObjectRecHandle dummy = make(kPanelObject);
    ObjectRecHandle longer = make(kPanelObject);
    name(dummy, "Page Size Dummy Object");
    name(longer, "Page Size Dummy Objects");
    RemovePageSizeDummyObjects();
    // The name alone is not enough: while gPageSizeDummyExists is false, even the exact match
    // stays in the list.
    EXPECT_EQ(CountObjects(), 2);
    gPageSizeDummyExists = true;
    RemovePageSizeDummyObjects();
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_TRUE(gTopObjectHandle == longer);
    gPageSizeDummyExists = false;
}

TEST_F(ObjectDeletionTest, DeleteAllObjects)
{
    make(kPanelObject);
    ObjectRecHandle obj = make(kTextObject);
    make_series(obj, 1, { true, false, true, false });
    make(kPictureObject);
    DeleteAllObjects();
    EXPECT_EQ(CountObjects(), 0);
    EXPECT_TRUE(gCurObjectHandle == nullptr);
}

TEST_F(ObjectDeletionTest, TextWithItsContainerGroup)
{
    ObjectRecHandle end = make(kGroupEndMarker);
    ObjectRecHandle panel = make(kPanelObject);
    ObjectRecHandle text = make(kTextObject);
    ObjectRecHandle begin = make(kGroupBeginMarker);
    ObjectRecHandle other = make(kPanelObject);
    for (ObjectRecHandle h : { end, panel, text, begin })
        (*h)->set_groupingLevel(1);
    (*text)->containerPartner = panel;
    (*panel)->containerPartner = text;
    (*text)->set_canBeRenderedWithPureType(1);
    // Five objects become two: the text and both group markers go, while panel and the unrelated
    // object stay. The return value counts the one text, not the markers removed with it. The
    // panel must lose its level and its partner link, which would otherwise refer to a disposed
    // text.
    EXPECT_EQ(DeleteTextObjectWithContainer(text), 1);
    EXPECT_EQ(CountObjects(), 2);
    EXPECT_EQ((*panel)->groupingLevel(), 0u);
    EXPECT_TRUE((*panel)->containerPartner == nullptr);
    EXPECT_TRUE(gCurObjectHandle == panel);
    EXPECT_TRUE(gTopObjectHandle == other);
}

}
