/*
 * Exercises copying of alternate-state series and the commands that edit them, on a live document.
 * The tests make panel objects, attach states with AddAlternateState, run an operation and then
 * read the series record through alternateStatesH. An operation can put a different state of the
 * series into the object list, so the tests fetch the object again from gTopObjectHandle instead
 * of trusting the handle they passed in. Both fixtures share the group table behind
 * gImageSeriesGroupList, which is built before a test and thrown away after it. The second fixture
 * reaches the same editing code through menu commands, with a preset answer standing in for the
 * dialog.
 */
#include "support/DocumentFixture.h"
#include "foundation/AlertRequests.h"
#include "model/AlternateStates.h"
#include "model/ImageSeries.h"
#include "model/MemoryEstimates.h"
#include "model/StateSeriesEditing.h"
#include "support/ProgramState.h"
#include "export/ui/SeriesDialogs.h"
#include "shell/menus/MenuCommands.h"
#include "cocoa/DelayedAlerts.h"

#include <cstring>

namespace {

using lv::test::DocumentTest;

class SeriesFollowUpTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        gImageSeriesGroupList = NewHandleClear(kImageSeriesGroupListSize);
    }
    void TearDown() override
    {
        // The global is disposed of and nulled before the base class tears down, so no later test
        // can reach a freed block through it.
        DisposeHandle(gImageSeriesGroupList);
        gImageSeriesGroupList = nullptr;
        DocumentTest::TearDown();
    }
    // Entries are 8 bytes each and id 0 would sit at offset 16, so id 2 starts at byte 32. The
    // result points into a relocatable block, so the tests call this again for each access instead
    // of keeping the pointer.
    UInt8* entry(int id) { return reinterpret_cast<UInt8*>(*gImageSeriesGroupList) + 16 + 8 * id; }
    // Gives an empty handle when the object has no series, which the tests use as the check for a
    // dissolved or absent one.
    static TypedHandle<AlternateStateRec> series(ObjectRecHandle h) { return (*h)->alternateStatesH; }
    // The copy of h at the head of the list, with its own series.
    ObjectRecHandle duplicate(ObjectRecHandle h, SInt16 dh = 0, SInt16 dv = 0)
    {
        // Copying takes two steps: the object first, then its series. DuplicateObject returns only
        // a success code, so the copy is picked up from the head of the list before the second
        // step runs.
        EXPECT_EQ(DuplicateObject(h, dh, dv), 1);
        ObjectRecHandle copy = gTopObjectHandle;
        EXPECT_EQ(DuplicateAlternateStates(h, copy, dh, dv), 1);
        return copy;
    }
};

// A copied series must share nothing with its source: it gets its own record, its own state
// objects and its own group entry. The shift of 5 has to reach the states that are not shown as
// well as the shown one.
TEST_F(SeriesFollowUpTest, DuplicatedButtonSeriesGetsItsOwnRecordAndEntry)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 20, 20 });
    ASSERT_EQ(AddAlternateState(h, 1, 2), 1);
    SInt16 id = AllocateImageSeriesGroupID();
    // A marker in the entry's last byte, so that the copied entry can be told from a freshly
    // cleared one.
    entry(id)[7] = 0x5A;
    (*series(h))->targetGroupID = UInt8(id);

    ObjectRecHandle copy = duplicate(h, 5, 0);
    auto r = series(copy);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r == series(h));
    EXPECT_TRUE((*r)->states[0] == copy);
    EXPECT_TRUE((*r)->states[1] == nullptr);
    ObjectRecHandle state = (*r)->states[2];
    ASSERT_TRUE(state);
    EXPECT_FALSE(state == (*series(h))->states[2]);
    EXPECT_EQ((*state)->altStateIndex, 2u);
    // The copied state has to point back at the new record; a pointer to the source's record would
    // tie the two series together.
    EXPECT_TRUE((*state)->alternateStatesH == r);
    EXPECT_EQ((*state)->rect.left, (*(*series(h))->states[2])->rect.left + 5);
    EXPECT_FALSE(ObjectIsInList(state));
    EXPECT_EQ((*r)->targetGroupID, id + 1);
    EXPECT_EQ(entry(id + 1)[7], 0x5A) << "the source's entry is copied";
    EXPECT_TRUE(IsImageSeriesGroupInUse(id + 1));
    // Four objects now exist, two per series, but only the shown state of each is in the
    // document's list.
    EXPECT_EQ(CountObjects(), 2);
}

TEST_F(SeriesFollowUpTest, DuplicateWithEveryEntryInUseIsUnnumbered)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 20, 20 });
    ASSERT_EQ(AddAlternateState(h, 1, 1), 1);
    // Uses up the whole table, so that the duplicate finds no free entry. It then gets 0 instead
    // of sharing the source's number 4.
    for (int i = 1; i <= kImageSeriesGroupCount; ++i)
        AllocateImageSeriesGroupID();
    (*series(h))->targetGroupID = 4;
    ObjectRecHandle copy = duplicate(h);
    EXPECT_EQ((*series(copy))->targetGroupID, 0);
}

// For series of kind 3 the copy takes the lowest number that no such series holds: 1 and 2 are
// taken here, so it gets 3 and not the source's 1.
TEST_F(SeriesFollowUpTest, DuplicatedTargetSeriesTakesTheFirstFreeNumber)
{
    ObjectRecHandle one = make(kPanelObject, { 0, 0, 20, 20 });
    ASSERT_EQ(AddAlternateState(one, 3, 0), 1);
    (*series(one))->targetGroupID = 1;
    ObjectRecHandle two = make(kPanelObject, { 30, 0, 50, 20 });
    ASSERT_EQ(AddAlternateState(two, 3, 0), 1);
    (*series(two))->targetGroupID = 2;
    ObjectRecHandle copy = duplicate(one);
    EXPECT_EQ((*series(copy))->targetGroupID, 3);
    // The object itself counts as state 0, so one added state makes two.
    EXPECT_EQ((*series(copy))->stateCount(), 2);
}

TEST_F(SeriesFollowUpTest, CopyingStopsShortButAButtonSeriesKeepsFourSlots)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 20, 20 });
    ASSERT_EQ(AddAlternateState(h, 1, 1), 1);
    ASSERT_EQ(AddAlternateState(h, 1, 2), 1);
    // A state too large to render within the free memory stops the copying at its slot.
    ObjectRecHandle big = (*series(h))->states[2];
    (*big)->totalImageRect = { -32768, -32768, 32767, 32767 };
    // The active object is saved around the memory estimate, so that the copying below starts with
    // the same current object as before.
    ObjectRecHandle active = gCurObjectHandle;
    double need = double(lv::object_render_memory(big, true)); // loads the state's style
    SetActiveObject(active);
    // The outcome depends on the memory of the machine: if the state fits, copying does not stop
    // and the checks below would fail for no good reason. Summing in double keeps large
    // free-memory figures from overflowing.
    if (double(FreeMem()) + double(TempFreeMem()) - 4000000 > need)
        GTEST_SKIP() << "this machine has room for the large state";
    ObjectRecHandle copy = duplicate(h);
    auto r = series(copy);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)->stateCount(), 4) << "readers index slots 0-3";
    // The block must really hold four slots; with a shorter one, reading slot 3 would run past its
    // end.
    EXPECT_EQ(GetHandleSize(r), Size(AlternateStateRecSize(4)));
    // Slot 1 comes before the oversized state and is copied. Slot 2 fails and slot 3 was never
    // filled, so both are null.
    EXPECT_TRUE((*r)->states[1] != nullptr);
    EXPECT_TRUE((*r)->states[2] == nullptr);
    EXPECT_TRUE((*r)->states[3] == nullptr);
}

// Having no series to copy counts as success: the helper expects 1 from DuplicateAlternateStates
// here too, and the object's copy stays at the head of the list.
TEST_F(SeriesFollowUpTest, DuplicateWithoutSeriesKeepsTheList)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 20, 20 });
    ObjectRecHandle copy = duplicate(h);
    EXPECT_FALSE(series(copy));
    EXPECT_TRUE(gTopObjectHandle == copy);
    EXPECT_EQ(CountObjects(), 2);
}

TEST_F(SeriesFollowUpTest, ConfigureButtonStatesAddsShowsAndDissolves)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 20, 20 });
    unsigned before = lv::document_window_invalidation_count();
    // The second argument is the slot to show, the next three flags add slots 1 to 3 and the last
    // three remove them. This call adds slot 2 and shows it.
    EXPECT_EQ(ConfigureButtonStates(h, 2, false, true, false, false, false, false), 1);
    ObjectRecHandle shown = gTopObjectHandle;
    auto r = series(shown);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)->stateCount(), 4);
    // The original object stays in the record as state 0 although state 2 has taken its place in
    // the list.
    EXPECT_TRUE((*r)->states[0] == h);
    EXPECT_TRUE((*r)->states[2] == shown) << "the new state is shown";
    EXPECT_GT(lv::document_window_invalidation_count(), before);

    // Removing the only extra state dissolves the series; the add of slot 3 then starts a
    // new one.
    EXPECT_EQ(ConfigureButtonStates(shown, 0, false, false, true, false, true, false), 1);
    ObjectRecHandle now = gTopObjectHandle;
    ASSERT_TRUE(series(now));
    EXPECT_TRUE((*series(now))->states[2] == nullptr);
    EXPECT_TRUE((*series(now))->states[3] != nullptr);
    EXPECT_EQ(CountObjects(), 1);

    // Another kind of series is left alone.
    ObjectRecHandle frames = make(kPanelObject, { 40, 0, 60, 20 });
    ASSERT_EQ(AddAlternateState(frames, 2, 0), 1);
    // Asks for three additions on a series of kind 2. The call returns 1, yet the count stays at
    // 2.
    EXPECT_EQ(ConfigureButtonStates(frames, 0, true, true, true, false, false, false), 1);
    EXPECT_EQ((*series(frames))->stateCount(), 2);
}

TEST_F(SeriesFollowUpTest, SeriesChoicesShowAndNumber)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 20, 20 });
    ASSERT_EQ(AddAlternateState(h, 2, 0), 1);
    ASSERT_EQ(AddAlternateState(h, 2, 0), 1);
    // Two additions give slots 0 to 2, so choice 2 is the last state.
    EXPECT_EQ(ApplyAnimationSeriesChoice(h, 2), 1);
    ObjectRecHandle shown = gTopObjectHandle;
    EXPECT_EQ((*shown)->altStateIndex, 2u);
    EXPECT_EQ(ApplyTargetSeriesChoice(shown, 0), 1) << "wrong kind: nothing";
    EXPECT_TRUE(gTopObjectHandle == shown);

    ObjectRecHandle target = make(kPanelObject, { 40, 0, 60, 20 });
    // The number starts at 0, so the 1 checked below must have been assigned by the choice itself.
    ASSERT_EQ(AddAlternateState(target, 3, 0), 1);
    (*series(target))->targetGroupID = 0;
    EXPECT_EQ(ApplyTargetSeriesChoice(target, 1), 1);
    ObjectRecHandle t = gTopObjectHandle;
    ASSERT_TRUE(series(t));
    EXPECT_EQ((*series(t))->targetGroupID, 1);
    EXPECT_EQ((*t)->altStateIndex, 1u);
}

TEST_F(SeriesFollowUpTest, AChoiceOnAOneStateSeriesDissolvesIt)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 20, 20 });
    ASSERT_EQ(AddAlternateState(h, 2, 0), 1);
    ObjectRecHandle out;
    // Taking state 1 away leaves only state 0, and a series of one is not kept: the object handed
    // back in out has none.
    ASSERT_EQ(RemoveAlternateState(h, &out, 1, false), 1);
    EXPECT_FALSE(series(out)) << "removal already dissolved it";
    // Making a choice on an object without a series still returns 1 and does not create one.
    EXPECT_EQ(ApplyAnimationSeriesChoice(out, 0), 1);
    EXPECT_FALSE(series(gTopObjectHandle));
}

}

namespace {

class ObjectStatesMenuTest : public SeriesFollowUpTest {
protected:
    void TearDown() override
    {
        // The preset answer outlasts the test that set it, so it is cleared here; otherwise a
        // command in a later test could pick it up.
        lv::set_series_dialog_answer(nullptr);
        SeriesFollowUpTest::TearDown();
    }
    // Packs the menu ID into the high 16 bits and the item into the low 16. The item must not be
    // negative, since sign extension would overwrite the menu ID.
    void command(SInt16 item) { HandleMenuCommand((SInt32(kObjectStatesMenuID) << 16) | item); }
};

// The alert depends on both the command and what is in the document. Item 8, for example, gives
// 459 with no objects and 460 when there is an object but none is selected.
TEST_F(ObjectStatesMenuTest, RefusalsShowTheirAlertAndDoNothing)
{
    struct Case {
        SInt16 item, alert;
    } empty[] = { { 1, 467 }, { 8, 459 }, { 25, 463 }, { 44, 455 } };
    for (const Case& c : empty) {
        unsigned dialogs = lv::series_dialog_count();
        command(c.item);
        EXPECT_EQ(lv::last_alert_shown(), c.alert) << c.item;
        EXPECT_EQ(lv::take_pending_cocoa_alert(), c.alert) << "shown after the current event";
        // An unchanged count shows that the refusal comes before any dialog is opened.
        EXPECT_EQ(lv::series_dialog_count(), dialogs) << c.item;
    }
    make(kPanelObject, { 0, 0, 20, 20 }, false);
    SetAllObjectsSelected(false);
    command(8);
    EXPECT_EQ(lv::last_alert_shown(), 460);
    command(25);
    EXPECT_EQ(lv::last_alert_shown(), 464);
    make(kPanelObject, { 30, 0, 50, 20 }, true);
    // With two objects selected, item 1 is refused with a different alert from the 467 of an empty
    // document.
    make(kPanelObject, { 60, 0, 80, 20 }, true);
    command(1);
    EXPECT_EQ(lv::last_alert_shown(), 469);
}

TEST_F(ObjectStatesMenuTest, ButtonStatesCommandAppliesTheDialog)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 20, 20 }, true);
    SetAllObjectsSelected(false);
    (*h)->set_active(1);
    // Slots 1 and 3 are requested and slot 0 is to be shown, so h itself must still be the object
    // in the list afterwards.
    SeriesDialogChoice c;
    c.add[1] = true;
    c.add[3] = true;
    c.show = 0;
    lv::set_series_dialog_answer(&c);
    command(8);
    ObjectRecHandle shown = gTopObjectHandle;
    ASSERT_TRUE(series(shown));
    EXPECT_EQ((*series(shown))->imageSeriesType(), 1u);
    EXPECT_TRUE((*series(shown))->states[1] != nullptr);
    EXPECT_TRUE((*series(shown))->states[3] != nullptr);
    EXPECT_TRUE(shown == h) << "state 0 is shown";

    lv::set_series_dialog_answer(nullptr); // cancelled: nothing changes
    command(1);
    EXPECT_TRUE((*series(gTopObjectHandle))->states[1] != nullptr);
}

TEST_F(ObjectStatesMenuTest, NextAndPreviousStepEverySelectedObject)
{
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 20, 20 }, true);
    ASSERT_EQ(AddAlternateState(a, 2, 0), 1);
    ObjectRecHandle b = make(kPanelObject, { 30, 0, 50, 20 }, true);
    ASSERT_EQ(AddAlternateState(b, 2, 0), 1);
    (*a)->set_active(1);
    (*b)->set_active(1);
    // Both objects are active, so a single command steps both series from state 0 to state 1; item
    // 5 below steps them back.
    command(6);
    // The list is walked afresh because stepping swaps other state objects into it; a and b would
    // still be the objects for state 0.
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h))
        EXPECT_EQ((*h)->altStateIndex, 1u);
    command(5);
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h))
        EXPECT_EQ((*h)->altStateIndex, 0u);
}

}
