#include "export/SeriesWorkingList.h"

#include "model/AlternateStateRec.h"
#include "model/AlternateStates.h"
#include "model/ObjectList.h"
#include "support/DocumentFixture.h"

#include <vector>

class SeriesWorkingListTest : public lv::test::DocumentTest {
protected:
    void TearDown() override
    {
        DisposeSeriesWorkingList(&m_list);
        lv::test::DocumentTest::TearDown();
    }

    // A panel with `count` animation states, told apart by their outline width 1, 2, ...
    ObjectRecHandle animated(int count)
    {
        ObjectRecHandle h = make(kPanelObject, { 10, 10, 60, 90 });
        std::vector<bool> filled(std::size_t(count), true);
        TypedHandle<AlternateStateRec> series = make_series(h, 2, filled);
        for (int i = 0; i < count; ++i)
            lv::styled_prefix((*series)->states[i])->style.mainOutlineThickness = SInt16(i + 1);
        return h;
    }
    static SInt16 mark(ObjectRecHandle h) { return lv::styled_prefix(h)->style.mainOutlineThickness; }

    SeriesWorkingList m_list;
};

TEST_F(SeriesWorkingListTest, AnObjectWithoutStatesOpensWithOneEntryAndAnEmptyStrip)
{
    ObjectRecHandle h = make(kPanelObject);
    (*h)->set_durationSliderVal(12);
    BuildSeriesWorkingList(&m_list, h, nullptr);
    ASSERT_EQ(m_list.entries.size(), 1u);
    EXPECT_EQ(m_list.selected, 0);
    EXPECT_EQ(m_list.entries[0].duration, 12);
    EXPECT_EQ(m_list.cells[0], 0);
    EXPECT_EQ(m_list.cells[1], -1);
    EXPECT_EQ(m_list.cells[3], -1);
    EXPECT_FALSE(DeleteTargetSeriesEntry(&m_list)) << "the only entry stays";
}

TEST_F(SeriesWorkingListTest, TheStripFollowsTheSelection)
{
    animated(8);
    BuildSeriesWorkingList(&m_list, gTopObjectHandle, nullptr);
    ASSERT_EQ(m_list.entries.size(), 8u);
    SelectSeriesEntry(&m_list, 5);
    EXPECT_EQ(m_list.first, 2);
    EXPECT_EQ(m_list.cells[3], 5);
    SelectSeriesEntry(&m_list, 1);
    EXPECT_EQ(m_list.first, 1);
    SelectSeriesEntry(&m_list, 7);
    EXPECT_EQ(m_list.first, 4);
    ScrollTargetSeriesStrip(&m_list, 8); // past the end: nothing
    EXPECT_EQ(m_list.first, 4);
}

TEST_F(SeriesWorkingListTest, CopiesLinkToTheirOwnerAndTakeOverADeletedOwner)
{
    animated(3);
    BuildSeriesWorkingList(&m_list, gTopObjectHandle, nullptr);
    SelectSeriesEntry(&m_list, 1);
    ASSERT_TRUE(AddSeriesStateCopy(&m_list)); // entry 3 copies entry 1
    ASSERT_TRUE(AddSeriesStateCopy(&m_list)); // a copy of the copy: entry 1 again
    ASSERT_EQ(m_list.entries.size(), 5u);
    EXPECT_EQ(m_list.selected, 4);
    EXPECT_EQ(m_list.entries[3].sourceIndex, 1);
    EXPECT_EQ(m_list.entries[4].sourceIndex, 1);
    EXPECT_EQ(m_list.entries[4].duration, kDefaultFrameDuration);
    EXPECT_EQ(m_list.entries[4].ownIndex, -1);

    // Deleting entry 1: its first copy (now entry 2) owns the state, the other names it.
    SelectSeriesEntry(&m_list, 1);
    const ObjectRecHandle state = m_list.entries[1].stateObject;
    ASSERT_TRUE(DeleteTargetSeriesEntry(&m_list));
    ASSERT_EQ(m_list.entries.size(), 4u);
    EXPECT_FALSE(m_list.entries[2].pendingCopy);
    EXPECT_EQ(m_list.entries[2].stateObject, state);
    EXPECT_EQ(m_list.entries[3].sourceIndex, 2);

    // Deleting the last entry selects the one before it.
    SelectSeriesEntry(&m_list, 3);
    ASSERT_TRUE(DeleteTargetSeriesEntry(&m_list));
    EXPECT_EQ(m_list.selected, 2);

    // At 50 entries Add does nothing.
    while (m_list.entries.size() < std::size_t(kMaxSeriesEntries))
        ASSERT_TRUE(AddSeriesStateCopy(&m_list));
    EXPECT_FALSE(AddSeriesStateCopy(&m_list));
    EXPECT_EQ(m_list.entries.size(), std::size_t(kMaxSeriesEntries));
}

// OK after the entry of the object standing in the document was deleted: the series is
// rebuilt in the list's order, the selected state stands in the document, and the deleted
// state is released (the fixture checks that no handle is left behind).
TEST_F(SeriesWorkingListTest, CommitRebuildsTheSeriesInTheListsOrder)
{
    animated(3);
    BuildSeriesWorkingList(&m_list, gTopObjectHandle, nullptr);
    SelectSeriesEntry(&m_list, 2);
    ASSERT_TRUE(AddSeriesStateCopy(&m_list)); // a copy of state 3
    SelectSeriesEntry(&m_list, 0);
    ASSERT_TRUE(DeleteTargetSeriesEntry(&m_list)); // the object in the document goes
    SelectSeriesEntry(&m_list, 1);
    ASSERT_EQ(CommitSeriesWorkingList(&m_list, 2), noErr);

    ASSERT_EQ(CountObjects(), 1);
    ObjectRecHandle shown = gTopObjectHandle;
    EXPECT_EQ(shown, m_list.target);
    EXPECT_EQ(mark(shown), 3) << "the selected entry, state 3, stands in the document";
    TypedHandle<AlternateStateRec> series = (*shown)->alternateStatesH;
    ASSERT_TRUE(series);
    ASSERT_EQ((*series)->stateCount(), 3);
    EXPECT_EQ((*series)->loopingSliderVal, 0) << "an existing series keeps its loop setting";
    const SInt16 marks[] = { 2, 3, 3 };
    for (int i = 0; i < 3; ++i) {
        ObjectRecHandle s = (*series)->states[i];
        ASSERT_TRUE(s && *s) << i;
        EXPECT_EQ(mark(s), marks[i]) << i;
        EXPECT_EQ((*s)->altStateIndex, UInt32(i));
        EXPECT_EQ((*s)->alternateStatesH, series);
    }
    EXPECT_NE((*series)->states[1], (*series)->states[2]) << "the copy is an object of its own";
}

TEST_F(SeriesWorkingListTest, ANewSeriesGetsTheDialogsKindAndTheDefaultLoop)
{
    ObjectRecHandle h = make(kPanelObject);
    BuildSeriesWorkingList(&m_list, h, nullptr);
    ASSERT_TRUE(AddSeriesStateCopy(&m_list));
    ASSERT_EQ(CommitSeriesWorkingList(&m_list, 3), noErr);
    TypedHandle<AlternateStateRec> series = (*gTopObjectHandle)->alternateStatesH;
    ASSERT_TRUE(series);
    EXPECT_EQ((*series)->imageSeriesType(), 3u);
    EXPECT_EQ((*series)->loopingSliderVal, kDefaultLoopPosition);
    EXPECT_GE((*series)->targetGroupID, 1);
    EXPECT_EQ((*series)->stateCount(), 2);
}
