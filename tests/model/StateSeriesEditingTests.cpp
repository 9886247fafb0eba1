/*
 * Exercises the series of alternate states an object can own, either button states in fixed slots
 * or animation frames that grow and shrink. The owner is state 0, and states not being shown stay
 * out of the object list, which is why the object count is checked next to the state count.
 * Adding, copying and removing must keep list and series in step, also when memory runs out
 * midway.
 */
#include "support/DocumentFixture.h"
#include "model/AlternateStates.h"
#include "model/StateSeriesEditing.h"
#include "model/MemoryEstimates.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"

namespace {

using lv::test::DocumentTest;
using StateSeriesTest = DocumentTest;

TEST_F(StateSeriesTest, ButtonStatesFillTheirFourSlots)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 20, 20 }, true);
    EXPECT_EQ(AddAlternateState(h, 1, 1), 1);
    EXPECT_EQ(AddAlternateState(h, 1, 3), 1);
    auto r = (*h)->alternateStatesH;
    ASSERT_TRUE(r);
    // The count is the number of slots, not of filled ones: only 0, 1 and 3 are in use, and slot 2
    // stays null. Code that walks the states has to allow for such gaps.
    EXPECT_EQ((*r)->stateCount(), 4);
    EXPECT_TRUE((*r)->states[0] == h);
    EXPECT_TRUE((*r)->states[2] == nullptr);
    EXPECT_EQ((*(*r)->states[3])->altStateIndex, 3u);
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_EQ(AddAlternateState(h, 1, 3), 0) << "a full slot adds nothing";
    // Index 7 lies outside slots 0 to 3 and is refused.
    EXPECT_EQ(AddAlternateState(h, 1, 7), 0);
    EXPECT_EQ(AddAlternateState(h, 2, 0), 0) << "a series of another kind";
}

TEST_F(StateSeriesTest, MemoryCheckUsesTheFullRenderEstimate)
{
    // A picture object costs nothing to render up front, however large it is.
    ObjectRecHandle picture = make(kPictureObject, { 0, 0, 20, 20 }, true);
    (*picture)->totalImageRect = { -32000, -32000, 32000, 32000 };
    // A measured amount cannot be negative, so -1 marks both values as not yet taken.
    gFreeMemAtLastCheck = gTempFreeMemAtLastCheck = -1;
    EXPECT_EQ(AddAlternateState(picture, 2, 0), 1);
    EXPECT_GE(gFreeMemAtLastCheck, 0) << "the check measures the free memory";
    EXPECT_GE(gTempFreeMemAtLastCheck, 0);

    // A series is copied state by state under the same check; the estimate loads each
    // state's style, and no state outside the list is left active.
    ObjectRecHandle panel = make(kPanelObject, { 0, 0, 20, 20 }, false);
    ObjectRecHandle states = make(kPanelObject, { 30, 30, 50, 50 }, false);
    ASSERT_EQ(AddAlternateState(states, 2, 0), 1);
    SetActiveObject(panel);
    // This copies the object alone and puts the copy at the head of the list; its series follows
    // in the next call.
    ASSERT_EQ(DuplicateObject(states, 0, 0), 1);
    ObjectRecHandle copy = gTopObjectHandle;
    ASSERT_EQ(DuplicateAlternateStates(states, copy, 0, 0), 1);
    ASSERT_TRUE((*copy)->alternateStatesH);
    EXPECT_EQ((*(*copy)->alternateStatesH)->stateCount(), 2);
    EXPECT_TRUE(ObjectIsInList(gCurObjectHandle));
}

TEST_F(StateSeriesTest, FailedAddReportsFailureAndChangesNothing)
{
    ObjectRecHandle h = make(kPanelObject, { 0, 0, 20, 20 }, true);
    ASSERT_EQ(AddAlternateState(h, 2, 0), 1);
    auto r = (*h)->alternateStatesH;
    std::size_t before = lv::live_handle_count();
    // Each round lets one more allocation succeed before the failure, so every step of the add
    // gets its turn to fail. The first success ends the loop, since it changes the series.
    for (int succeed = 0; succeed < 6; ++succeed) {
        SInt16 result;
        {
            // The scope closes before the checks, which then run with allocation working again.
            lv::FailAllocationsScope fail(succeed);
            result = AddAlternateState(h, 2, 0);
        }
        if (result)
            break;
        EXPECT_EQ((*r)->stateCount(), 2) << succeed;
        EXPECT_EQ(lv::live_handle_count(), before) << succeed;
        EXPECT_EQ(CountObjects(), 1);
    }
}

TEST_F(StateSeriesTest, AnimationFramesGrowAndShrink)
{
    ObjectRecHandle h = make(kTextObject, { 0, 0, 20, 20 }, true);
    ASSERT_EQ(AddAlternateState(h, 2, 0), 1);
    ASSERT_EQ(AddAlternateState(h, 2, 0), 1);
    auto r = (*h)->alternateStatesH;
    EXPECT_EQ((*r)->stateCount(), 3);
    // Frame 2 takes the owner's place in the list, so the next removal hits the very frame on show
    // and must hand back the one that replaces it.
    SwitchToAlternateState(h, 2, false);
    ObjectRecHandle shown = gTopObjectHandle;
    ObjectRecHandle out;
    EXPECT_EQ(RemoveAlternateState(shown, &out, 2, false), 1); // the shown frame steps away first
    EXPECT_EQ((*r)->stateCount(), 2);
    EXPECT_EQ(CountObjects(), 1);
    EXPECT_TRUE(ObjectIsInList(out));
    EXPECT_EQ(RemoveAlternateState(out, &out, 1, false), 1);
    EXPECT_TRUE((*out)->alternateStatesH == nullptr) << "one frame left dissolves the series";
    EXPECT_TRUE(out == h);
}

TEST_F(StateSeriesTest, AnObjectOfTheListBecomesAState)
{
    ObjectRecHandle owner = make(kPanelObject, { 0, 0, 20, 20 }, false);
    ObjectRecHandle frame = make(kPanelObject, { 0, 0, 20, 20 }, false);
    EXPECT_EQ(AddObjectAsAlternateState(frame, owner, 2, 0), 1);
    EXPECT_EQ(CountObjects(), 1);
    // The object itself moves from the list into the series: the same handle, not a copy.
    EXPECT_TRUE((*(*owner)->alternateStatesH)->states[1] == frame);
    EXPECT_EQ(AddObjectAsAlternateState(frame, owner, 2, 0), 0) << "already a state";
}

}
