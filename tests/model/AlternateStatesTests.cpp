/*
 * An object can carry a series of alternate states, of which one at a time stands in the object
 * list. Flattening links the others in front of the shown one and restoring takes them out, with
 * gFlattenDepth counting nested pairs; switching and stepping replace the shown state in its
 * place. Syncing copies the shown object's flags to the other states and clears a group number
 * that is out of range or not allocated in gImageSeriesGroupList. The tests check both the list
 * links and the slots of the series record.
 */
#include "support/DocumentFixture.h"
#include "model/AlternateStates.h"
#include "model/ImageSeries.h"

namespace {

using lv::test::DocumentTest;
using AlternateStatesTest = DocumentTest;

// Goes through the handle on every call, so it gives the slot's present object.
ObjectRecHandle slot(TypedHandle<AlternateStateRec> s, int i) { return (*s)->states[i]; }

TEST_F(AlternateStatesTest, FlattenLinksStatesInFrontAndRestoreTakesThemOut)
{
    ObjectRecHandle back = make(kPanelObject);
    ObjectRecHandle front = make(kPanelObject);
    auto series = make_series(front, 2, { true, true, true, true });
    std::vector<ObjectRecHandle> before = { front, back };
    FlattenAlternateStates();
    // Two listed objects plus the three states not shown make 5, in the order slot 1, slot 2, slot
    // 3, front, back. Slot 0 is front itself.
    EXPECT_EQ(CountObjects(), 5);
    EXPECT_TRUE(gTopObjectHandle == slot(series, 1));
    EXPECT_TRUE((*gTopObjectHandle)->NextObjectRecH == slot(series, 2));
    EXPECT_TRUE((*slot(series, 3))->NextObjectRecH == front);
    EXPECT_EQ((*slot(series, 2))->isTempFlattenedObject(), 1u);
    FlattenAlternateStates(); // nested: nothing more
    // The depth is 2 here, so this call only lowers it; the states leave the list at the second
    // restore, when it reaches 0.
    RestoreAlternateStates();
    EXPECT_EQ(CountObjects(), 5);
    RestoreAlternateStates();
    EXPECT_EQ(CountObjects(), 2);
    EXPECT_TRUE(gTopObjectHandle == front);
    EXPECT_TRUE(GetLastObject() == back);
    EXPECT_EQ(gFlattenDepth, 0);
    RestoreAlternateStates(); // unpaired: the depth never goes below 0
    EXPECT_EQ(gFlattenDepth, 0);
}

TEST_F(AlternateStatesTest, RestoreMakesTheShownStateActiveForAnInsertedOne)
{
    ObjectRecHandle obj = make(kPanelObject);
    auto series = make_series(obj, 2, { true, true });
    FlattenAlternateStates();
    // Slot 1 is in the list only while flattened. Left active after the restore, it would be an
    // object the list no longer holds.
    gCurObjectHandle = slot(series, 1);
    RestoreAlternateStates();
    EXPECT_TRUE(gCurObjectHandle == obj);
}

TEST_F(AlternateStatesTest, SwitchingMirrorsFlagsAndLinks)
{
    ObjectRecHandle back = make(kPanelObject);
    ObjectRecHandle obj = make(kPanelObject);
    ObjectRecHandle front = make(kPanelObject);
    auto series = make_series(obj, 2, { true, true, true });
    (*obj)->set_locked(1);
    (*obj)->set_active(1);
    SyncAlternateStates(obj); // as the lock command leaves the series
    // The flags were set on the shown object alone; the sync carried them to the other states.
    EXPECT_EQ((*slot(series, 1))->locked(), 1u);
    // Three slots are numbered 0 to 2, so 3 is the first number out of range. A refused switch
    // returns 0.
    EXPECT_EQ(SwitchToAlternateState(obj, 3, false), 0); // at the slot count
    EXPECT_EQ(SwitchToAlternateState(obj, 0, false), 0); // itself
    EXPECT_EQ(SwitchToAlternateState(obj, 2, false), 1);
    ObjectRecHandle shown = slot(series, 2);
    EXPECT_TRUE((*front)->NextObjectRecH == shown);
    EXPECT_TRUE((*back)->PrevObjectRecH == shown);
    // The states not shown keep the same neighbours and flags as the shown one, though the
    // neighbours point only at the shown one and the list still counts 3.
    for (int i = 0; i < 3; ++i) {
        ObjectRecHandle s = slot(series, i);
        EXPECT_TRUE((*s)->NextObjectRecH == back);
        EXPECT_TRUE((*s)->PrevObjectRecH == front);
        EXPECT_EQ((*s)->locked(), 1u);
        EXPECT_EQ((*s)->active(), 1u);
    }
    EXPECT_EQ(CountObjects(), 3);
    // obj has left the list, so a handle held from before the switch must lead to the state now in
    // its place.
    EXPECT_TRUE(ResolveListObject(obj) == shown);
}

TEST_F(AlternateStatesTest, SteppingButtonAndAnimationSeries)
{
    ObjectRecHandle button = make(kPanelObject);
    // Slot 2 is empty and gets skipped: stepping forward goes 1, 3, 0, 1, and stepping back from 0
    // wraps to 3.
    auto bs = make_series(button, 1, { true, true, false, true });
    SwitchToAlternateState(button, 1, false);
    ObjectRecHandle shown = slot(bs, 1);
    StepAlternateState(shown, false, false);
    EXPECT_TRUE(gTopObjectHandle == slot(bs, 3));
    StepAlternateState(gTopObjectHandle, false, false);
    EXPECT_TRUE(gTopObjectHandle == slot(bs, 0));
    StepAlternateState(gTopObjectHandle, false, false);
    EXPECT_TRUE(gTopObjectHandle == slot(bs, 1));
    SwitchToAlternateState(gTopObjectHandle, 0, false);
    StepAlternateState(gTopObjectHandle, true, false);
    EXPECT_TRUE(gTopObjectHandle == slot(bs, 3));

    // The new object becomes the list head, so from here gTopObjectHandle names the shown state of
    // this series and not the button's.
    ObjectRecHandle anim = make(kTextObject);
    auto as = make_series(anim, 2, { true, true, true });
    SwitchToAlternateState(anim, 2, false);
    StepAlternateState(slot(as, 2), false, false);
    EXPECT_TRUE(gTopObjectHandle == slot(as, 0));
}

TEST_F(AlternateStatesTest, SyncResetsInvalidSeriesNumbers)
{
    ObjectRecHandle obj = make(kPanelObject);
    auto series = make_series(obj, 1, { true, true, false, false });
    (*series)->targetGroupID = 70;
    // 70 lies beyond the 63 group numbers, so it is reset even though no group list exists yet.
    SyncAlternateStates(obj);
    EXPECT_EQ((*series)->targetGroupID, 0);
    gImageSeriesGroupList = NewHandleClear(kImageSeriesGroupListSize);
    SInt16 id = AllocateImageSeriesGroupID();
    EXPECT_EQ(id, 1);
    (*series)->targetGroupID = 1;
    // Number 1 was allocated just above and is kept; 5 was never allocated, so the next sync
    // resets it to 0.
    SyncAlternateStates(obj);
    EXPECT_EQ((*series)->targetGroupID, 1);
    (*series)->targetGroupID = 5; // entry 5 free
    SyncAlternateStates(obj);
    EXPECT_EQ((*series)->targetGroupID, 0);
    // The test owns this list, and the teardown would count it as a leaked handle.
    DisposeHandle(gImageSeriesGroupList);
    gImageSeriesGroupList = nullptr;
}

TEST_F(AlternateStatesTest, GroupListAllocationAndButtonIndexes)
{
    gImageSeriesGroupList = NewHandleClear(kImageSeriesGroupListSize);
    for (int i = 1; i <= 63; ++i)
        EXPECT_EQ(AllocateImageSeriesGroupID(), i);
    // Numbers 1 to 63 are all taken; 0 means none was free, so it can never be a valid group
    // number.
    EXPECT_EQ(AllocateImageSeriesGroupID(), 0);
    EXPECT_EQ(GetNextFreeButtonIndex(), 0);
    ObjectRecHandle a = make(kPanelObject);
    ObjectRecHandle b = make(kPanelObject);
    auto sa = make_series(a, 1, { true, false, false, false });
    auto sb = make_series(b, 1, { true, false, false, false });
    (*a)->set_buttonIndex(0);
    (*b)->set_buttonIndex(3);
    // Indexes 0 and 3 are in use. The answer is one past the highest, 4, and the gap at 1 and 2 is
    // not filled.
    EXPECT_EQ(GetNextFreeButtonIndex(), 4);
    (*sa)->targetGroupID = 2;
    // All 63 numbers are allocated at this point. Number 2 stays because a series names it, while
    // 3 is freed.
    PurgeUnusedImageSeriesGroups();
    EXPECT_TRUE(IsImageSeriesGroupInUse(2));
    EXPECT_FALSE(IsImageSeriesGroupInUse(3));
    (void)sb;
    DisposeHandle(gImageSeriesGroupList);
    gImageSeriesGroupList = nullptr;
}

}
