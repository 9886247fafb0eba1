// Selecting and deselecting every object of the document.
#include "support/DocumentFixture.h"
#include "render/SelectionServices.h"

namespace {

using SelectAllTest = lv::test::DocumentTest;

TEST_F(SelectAllTest, SelectAllSkipsHiddenLockedAndDeletedAndDeselectAllReachesStates)
{
    ObjectRecHandle plain = make(kPanelObject, { 0, 0, 10, 10 }, false);
    ObjectRecHandle hidden = make(kPanelObject, { 0, 20, 10, 30 }, true);
    ObjectRecHandle locked = make(kPanelObject, { 0, 40, 10, 50 }, true);
    ObjectRecHandle deleted = make(kPanelObject, { 0, 60, 10, 70 }, false);
    (*hidden)->set_hidden(1);
    (*locked)->set_locked(1);
    (*deleted)->set_deleted(1);
    auto series = make_series(plain, 1, { true, true });
    ObjectRecHandle state = (*series)->states[1];

    SelectAllObjects(true);
    EXPECT_EQ((*plain)->active(), 1);
    EXPECT_EQ((*state)->active(), 1) << "a series is selected with its states";
    EXPECT_EQ((*hidden)->active(), 0);
    EXPECT_EQ((*locked)->active(), 0);
    EXPECT_EQ((*deleted)->active(), 0);

    SelectAllObjects(false);
    for (ObjectRecHandle h : { plain, state, hidden, locked, deleted })
        EXPECT_EQ((*h)->active(), 0);
}

}
