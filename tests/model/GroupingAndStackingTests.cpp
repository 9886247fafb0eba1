/*
 * Checks the commands that restack, group, lock and hide objects, mostly by reading the object
 * list as a short string. Panels are named by letters, and order() walks the list from the front,
 * giving text such as "(AC)BD" in which brackets stand for group markers. The commands work on the
 * current selection, so a test selects, runs a command and compares the string.
 */
#include "support/DocumentFixture.h"
#include "model/Grouping.h"
#include "model/StackingOrder.h"

#include <map>
#include <string>

#include "platform/quickdraw/Quickdraw.h"

namespace {

using lv::test::DocumentTest;

// Builds the lettered panels and reads their order back. A letter is stored as the panel's left
// coordinate, so a test must not change rect.left if it still wants to call order().
class ListOrderTest : public DocumentTest {
protected:
    // Objects A, B, C, D from the front, named by their rect's left side.
    void build(const std::string& names)
    {
        // Made from last to first, because a new object goes in front of the older ones. 'A' gets
        // left 65 and right 70.
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            m_named[*it] = make(kPanelObject, Rect { 0, SInt16(*it), 10, SInt16(*it + 5) }, false);
    }
    // An unknown letter would add a null handle to the map, so use only names given to build().
    ObjectRecHandle operator[](char c) { return m_named[c]; }
    void select(const std::string& names)
    {
        SetAllObjectsSelected(false);
        for (char c : names)
            (*m_named[c])->set_active(1);
    }
    std::string order()
    {
        std::string s;
        for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH) {
            unsigned k = (*h)->type();
            s += k == kGroupBeginMarker ? '(' : k == kGroupEndMarker ? ')' : char((*h)->rect.left);
        }
        expect_links_consistent();
        return s;
    }
    void expect_links_consistent()
    {
        // The first object must have no predecessor and each later one must point back to the
        // object before it, which catches an edit that repairs only the forward links.
        ObjectRecHandle prev = nullptr;
        for (ObjectRecHandle h = gTopObjectHandle; h; h = (*h)->NextObjectRecH) {
            EXPECT_TRUE((*h)->PrevObjectRecH == prev);
            prev = h;
        }
    }
    std::map<char, ObjectRecHandle> m_named;
};

TEST_F(ListOrderTest, StackingCommands)
{
    build("ABCD");
    select("AC");
    BringSelectionToFront();
    EXPECT_EQ(order(), "ACBD");
    select("AC");
    SendSelectionToBack();
    EXPECT_EQ(order(), "BDAC");
}

TEST_F(ListOrderTest, ForwardAndBackwardOnePlace)
{
    build("ABCD");
    select("C");
    BringSelectionForward();
    EXPECT_EQ(order(), "ACBD");
    select("C");
    SendSelectionBackward();
    EXPECT_EQ(order(), "ABCD");
    // Neighbours selected together step over A as a block and keep their own order.
    select("BC");
    BringSelectionForward();
    EXPECT_EQ(order(), "BCAD");
}

TEST_F(ListOrderTest, GroupingGathersTheSelectionAndUngroupingDissolvesIt)
{
    build("ABCD");
    select("AC");
    GroupSelection();
    EXPECT_EQ(order(), "(AC)BD");
    EXPECT_EQ((*(*this)['A'])->groupingLevel(), 1u);
    EXPECT_EQ((*gTopObjectHandle)->groupingLevel(), 1u);
    // The group counts as one object here, while the plain count further down gives 6: two members
    // and four markers.
    EXPECT_EQ(CountSelectedObjects(), 1);
    Rect markerRect = (*gTopObjectHandle)->rect;
    EXPECT_EQ(markerRect.left, 'A');
    EXPECT_EQ(markerRect.right, 'C' + 5);

    // A selected group wraps into a new outer group.
    GroupSelection();
    EXPECT_EQ(order(), "((AC))BD");
    EXPECT_EQ((*(*this)['A'])->groupingLevel(), 2u);

    // Selecting a member of the inner group selects the whole outermost group.
    SetAllObjectsSelected(false);
    SelectGroupMembers((*this)['C'], true);
    EXPECT_EQ(CountSelectedObjectsPlain(), 6);

    // Only the outer pair of markers goes, so the inner group survives and its level drops from 2
    // to 1.
    UngroupSelection();
    EXPECT_EQ(order(), "(AC)BD");
    EXPECT_EQ((*gTopObjectHandle)->groupingLevel(), 1u);
    EXPECT_EQ((*(*this)['A'])->groupingLevel(), 1u);

    // Forward over a group jumps the whole group.
    select("B");
    BringSelectionForward();
    EXPECT_EQ(order(), "B(AC)D");
    // Backward moves a selected group as a whole.
    SetAllObjectsSelected(false);
    SelectGroupMembers((*this)['A'], true);
    SendSelectionBackward();
    EXPECT_EQ(order(), "BD(AC)");
}

TEST_F(ListOrderTest, GroupBoundsFollowTheirMembers)
{
    build("AB");
    select("AB");
    GroupSelection();
    // Only B's image rectangle moves, so the group's right side becomes 'B' + 5 + 100 once the
    // bounds are updated.
    OffsetRect(&(*(*this)['B'])->totalImageRect, 100, 0);
    UpdateGroupBounds();
    EXPECT_EQ((*gTopObjectHandle)->totalImageRect.right, 'B' + 105);
    EXPECT_EQ(GetLastObject() == nullptr, false);
}

TEST_F(ListOrderTest, LockUnlockAndHideShow)
{
    build("ABC");
    select("AC");
    LockOrUnlockSelection(true);
    EXPECT_EQ(CountLockedObjects(), 2);
    EXPECT_EQ(CountSelectedObjectsPlain(), 0);
    select("B");
    // Unlocking ignores the selection: A and C are freed and become the new selection, while B
    // loses it.
    LockOrUnlockSelection(false);
    EXPECT_EQ(CountLockedObjects(), 0);
    EXPECT_TRUE((*(*this)['A'])->active() && (*(*this)['C'])->active() && !(*(*this)['B'])->active());
    select("B");
    HideOrShowSelection(true);
    EXPECT_EQ(CountHiddenObjects(), 1);
    HideOrShowSelection(false);
    EXPECT_EQ(CountHiddenObjects(), 0);
    EXPECT_TRUE((*(*this)['B'])->active());
}

}
