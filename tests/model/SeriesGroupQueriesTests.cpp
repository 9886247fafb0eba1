/*
 * Checks the compaction of group numbers, the queries that look for series members inside object
 * groups, and the match between a panel and the visible shape popup. The tests build an object
 * list by hand with add(), where call order and nesting level matter: a group is the run between a
 * begin marker and its end marker. Group numbers live in two places, the series record of an
 * object and the table behind gImageSeriesGroupList, and compaction has to keep them in step. The
 * fixture resets the table pointer, the animation flag and the popups after each test.
 */
#include "support/ModelFixture.h"
#include "model/ImageSeries.h"
#include "model/SelectionQueries.h"
#include "palettes/shapes/ShapePopups.h"
#include "support/ProgramState.h"

#include <cstring>

namespace {

using lv::test::ModelTest;

class SeriesGroupTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        gImageSeriesGroupList = NewHandleClear(kImageSeriesGroupListSize);
        // The block is handed to the fixture with own(), which is why TearDown only clears the
        // global pointer.
        own(gImageSeriesGroupList);
    }
    void TearDown() override
    {
        gImageSeriesGroupList = nullptr;
        gAnimationEnabled = false;
        for (SInt16 p = 0; p < kShapePopupCount; ++p)
            SetShapePopupVisible(p, false);
        ModelTest::TearDown();
    }
    UInt8* entry(int id) { return reinterpret_cast<UInt8*>(*gImageSeriesGroupList) + 16 + 8 * id; }
    // Marks an entry as used through the top bit of its first 16-bit word and puts a tag in byte
    // 7. The tag lets a test follow the entry's contents when compaction moves them to another
    // number.
    void use_entry(int id, UInt8 tag)
    {
        *reinterpret_cast<UInt16*>(entry(id)) |= 0x8000;
        entry(id)[7] = tag;
    }
    ObjectRecHandle button_series(unsigned level, UInt8 id)
    {
        ObjectRecHandle h = add(kPanelObject, { 0, 0, 10, 10 }, level);
        // A series of kind 1 with four slots, of which only 0 and 1 are filled. The null slots are
        // needed by the query tests below.
        give_states(h, { h, state_object(kPanelObject), nullptr, nullptr }, 1);
        (*(*h)->alternateStatesH)->targetGroupID = id;
        return h;
    }
    UInt8 id_of(ObjectRecHandle h) { return (*(*h)->alternateStatesH)->targetGroupID; }
};

// Used entries slide down in order, so 3 becomes 1 and 5 becomes 2. Each series that refers to a
// moved entry must be renumbered, including two that share one, or it would point at the wrong
// entry.
TEST_F(SeriesGroupTest, CompactMovesEntriesDownAndRenumbers)
{
    use_entry(3, 0x33);
    use_entry(5, 0x55);
    ObjectRecHandle a = button_series(0, 3);
    ObjectRecHandle b = button_series(0, 5);
    ObjectRecHandle c = button_series(0, 3); // shares a's entry
    CompactImageSeriesGroups();
    EXPECT_EQ(id_of(a), 1);
    EXPECT_EQ(id_of(c), 1);
    EXPECT_EQ(id_of(b), 2);
    EXPECT_EQ(entry(1)[7], 0x33);
    EXPECT_EQ(entry(2)[7], 0x55);
    for (int id : { 3, 4, 5 })
        EXPECT_FALSE(IsImageSeriesGroupInUse(id)) << id;
    EXPECT_TRUE(IsImageSeriesGroupInUse(1));
    EXPECT_TRUE(IsImageSeriesGroupInUse(2));
}

TEST_F(SeriesGroupTest, CompactLeavesADenseListAlone)
{
    use_entry(1, 0x11);
    ObjectRecHandle a = button_series(0, 1);
    CompactImageSeriesGroups();
    EXPECT_EQ(id_of(a), 1);
    EXPECT_TRUE(IsImageSeriesGroupInUse(1));
    EXPECT_FALSE(IsImageSeriesGroupInUse(2)) << "the probe entry is given back";
}

TEST_F(SeriesGroupTest, GroupQueriesFindTheFirstSeriesMember)
{
    ObjectRecHandle begin = add(kGroupBeginMarker, {}, 1);
    ObjectRecHandle plain = add(kTextObject, {}, 1);
    ObjectRecHandle member = button_series(1, 9);
    (*member)->altStateIndex = 0;
    ObjectRecHandle end = add(kGroupEndMarker, {}, 1);
    ObjectRecHandle outside = button_series(0, 4);
    (void)outside;

    ObjectRecHandle found;
    SInt16 index = -1;
    SInt32 count = 0;
    EXPECT_TRUE(GetGroupAlternateStates(begin, &found, &index, &count));
    EXPECT_TRUE(found == member);
    // The count covers all four slots, the two null ones included.
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(GetGroupAlternateStates(plain, &found, &index, &count)) << "not a begin marker";

    UInt8 id = 0;
    EXPECT_TRUE(GetGroupImageSeriesInfo(begin, &index, &id));
    EXPECT_EQ(id, 9);

    EXPECT_TRUE(FindGroupButtonStateObject(begin, 1, &found));
    EXPECT_TRUE(found == (*(*member)->alternateStatesH)->states[1]);
    EXPECT_FALSE(FindGroupButtonStateObject(begin, 2, &found)) << "an empty slot";
    // The slot number is checked against the count, so 9 in a series of four reports failure
    // instead of reading past the record.
    EXPECT_FALSE(FindGroupButtonStateObject(begin, 9, &found)) << "no such slot";

    ObjectRecHandle endFound;
    // Gives the group's series the number 12, keeps the old 9 in savedTargetGroupID and flags the
    // member so that the change can be undone. The end marker is returned and flagged as well.
    RetargetGroupButtonSeries(begin, &endFound, 12);
    EXPECT_TRUE(endFound == end);
    EXPECT_EQ(id_of(member), 12);
    EXPECT_EQ((*(*member)->alternateStatesH)->savedTargetGroupID, 9);
    EXPECT_TRUE((*member)->tempSavedFlag());
    EXPECT_TRUE((*end)->tempSavedFlag());
    EXPECT_EQ(id_of(outside), 4) << "objects after the group keep their number";
    EXPECT_FALSE((*plain)->tempSavedFlag());
}

TEST_F(SeriesGroupTest, GroupFirstMemberAndTweening)
{
    ObjectRecHandle begin = add(kGroupBeginMarker, {}, 1);
    ObjectRecHandle first = add(kTextObject, {}, 1);
    ObjectRecHandle inner = add(kGroupBeginMarker, {}, 2);
    ObjectRecHandle innerFirst = add(kPanelObject, {}, 2);
    ObjectRecHandle deep = add(kPanelObject, {}, 2);
    add(kGroupEndMarker, {}, 2);
    ObjectRecHandle later = add(kPanelObject, {}, 1);
    add(kGroupEndMarker, {}, 1);
    ObjectRecHandle loose = add(kPanelObject, {}, 0);
    (void)begin;
    (void)inner;
    ObjectRecHandle found;
    // The innermost group around the object decides. For deep that is the nested group; for later,
    // which follows the nested group at level 1, it is the outer one, whose first member is the
    // text object.
    EXPECT_TRUE(FindGroupFirstMember(&found, deep));
    EXPECT_TRUE(found == innerFirst);
    EXPECT_TRUE(FindGroupFirstMember(&found, later));
    EXPECT_TRUE(found == first);
    EXPECT_FALSE(FindGroupFirstMember(&found, loose));
    (*later)->set_deleted(1);
    EXPECT_FALSE(FindGroupFirstMember(&found, later)) << "a deleted object is not live";

    // The conditions are switched one at a time: the tween flag alone is not enough, animation
    // must also be enabled, and changing the series kind from 2 to 3 turns the answer back to
    // false.
    give_states(loose, { loose, state_object(kPanelObject) }, 2);
    (*loose)->set_tweenObjectIfNeeded(1);
    EXPECT_FALSE(IsTweenedAnimationObject(loose));
    gAnimationEnabled = true;
    EXPECT_TRUE(IsTweenedAnimationObject(loose));
    (*loose)->set_imageSeriesType(3);
    EXPECT_FALSE(IsTweenedAnimationObject(loose));
    EXPECT_FALSE(IsTweenedAnimationObject(nullptr));
}

TEST_F(SeriesGroupTest, VisibleShapePopupDecides)
{
    ObjectRecHandle star = add(kPanelObject, {}, 0, true);
    lv::panel_data(star)->panelShapeKind = 12;
    ObjectRecHandle circle = add(kCirclePanelObject, {}, 0, true);
    lv::panel_data(circle)->shapeF.IsCircleRec = 1;
    ObjectRecHandle unselected = add(kPanelObject, {}, 0, false);
    lv::panel_data(unselected)->panelShapeKind = 12;

    EXPECT_FALSE(PanelMatchesVisibleShapePopup(star)) << "no popup visible";
    SetShapePopupVisible(kShapePopupCircle, true);
    EXPECT_FALSE(PanelMatchesVisibleShapePopup(star));
    EXPECT_TRUE(PanelMatchesVisibleShapePopup(circle));
    SetShapePopupVisible(kShapePopupPolygonal, true); // tried before the circle popup
    EXPECT_TRUE(PanelMatchesVisibleShapePopup(star));
    // The circle popup is still visible, but the polygonal one is tried first and settles the
    // answer, so the circle no longer matches.
    EXPECT_FALSE(PanelMatchesVisibleShapePopup(circle));
    // Has the same shape kind as star, so only the missing selection makes it fail.
    EXPECT_FALSE(PanelMatchesVisibleShapePopup(unselected));
}

}
