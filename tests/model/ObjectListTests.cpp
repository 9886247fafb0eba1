/*
 * Checks the queries over the linked object list, together with the functions that unlink objects,
 * repair links or set flags in bulk. Tests build the list with add(), which appends at the tail,
 * so objects stand in the order they were added. A group is not a container but a run of objects
 * between a begin and an end marker with a shared grouping level, and much of the counting depends
 * on that. Alternate states hang on an owner instead of standing in the list, so the tests also
 * pin down which functions reach them.
 */
#include "support/ModelFixture.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/StableObjectList.h"

namespace {

using lv::test::ModelTest;
using ObjectListTest = ModelTest;

// Takes the sides in Rect's own order: top, left, bottom, right.
Rect rc(SInt16 t, SInt16 l, SInt16 b, SInt16 r) { return Rect { t, l, b, r }; }

TEST_F(ObjectListTest, EmptyListAnswersNothing)
{
    // Starts as a non-null dummy, so the null check below proves that a failed search clears the
    // result instead of leaving it alone.
    ObjectRecHandle out = ObjectRecHandle(Handle::from_ref(1));
    EXPECT_EQ(CountObjects(), 0);
    EXPECT_EQ(CountSelectedObjects(), 0);
    EXPECT_FALSE(GetFirstSelectedObject(&out));
    EXPECT_TRUE(out == nullptr);
    EXPECT_FALSE(GetFirstPanelObject(&out));
    EXPECT_TRUE(GetLastObject() == nullptr);
    SetAllObjectsSelected(true);
    SetAllMarks(true);
    // Left unset on purpose: when nothing is selected, the call must still fill in an empty
    // rectangle besides answering false.
    Rect r;
    EXPECT_FALSE(GetSelectedObjectsBounds(&r));
    EXPECT_EQ(r.bottom, 0);
    // A head whose block is gone counts as empty too.
    Handle dead = NewHandle(0);
    // Frees the block but keeps the handle, so the handle itself is not null while what it points
    // to is.
    EmptyHandle(dead);
    gTopObjectHandle = ObjectRecHandle(dead);
    EXPECT_EQ(CountObjects(), 0);
    // Detached before the handle is disposed, so the global never refers to a dead handle.
    gTopObjectHandle = nullptr;
    DisposeHandle(dead);
}

TEST_F(ObjectListTest, UnlinkKeepsHeadAndActiveObjectInStep)
{
    ObjectRecHandle a = add(kPanelObject), b = add(kPanelObject), c = add(kPanelObject);
    EXPECT_TRUE(GetLastObject() == c);
    EXPECT_TRUE(ObjectIsInList(b));

    gCurObjectHandle = a;
    UnlinkObject(a); // the active head: the next object becomes both
    EXPECT_TRUE(gTopObjectHandle == b);
    EXPECT_TRUE(gCurObjectHandle == b);
    EXPECT_FALSE(ObjectIsInList(a));
    expect_links_consistent();

    gCurObjectHandle = c;
    UnlinkObject(c); // the tail: the active object stays for the caller to replace
    // UnlinkObject moves the active handle only to a following object, and the tail has none. A
    // caller that unlinks the active tail must choose a new active object itself.
    EXPECT_TRUE(gCurObjectHandle == c);
    EXPECT_TRUE(GetLastObject() == b);

    UnlinkObject(b); // the only object
    EXPECT_TRUE(gTopObjectHandle == nullptr);
    // The active handle still named c, which had left the list earlier. Emptying the list clears
    // it all the same.
    EXPECT_TRUE(gCurObjectHandle == nullptr);
}

TEST_F(ObjectListTest, AStableListScopeAnswersMembershipAsTheWalkDoes)
{
    ObjectRecHandle a = add(kPanelObject), b = add(kPanelObject), c = add(kPanelObject);
    ObjectRecHandle outside = add(kPanelObject);
    // Gives a live object that is not a member, a stricter probe than a null handle.
    UnlinkObject(outside);
    {
        lv::StableObjectListScope stable;
        for (ObjectRecHandle h : { a, b, c })
            EXPECT_TRUE(ObjectIsInList(h));
        EXPECT_FALSE(ObjectIsInList(outside));
        EXPECT_FALSE(ObjectIsInList(nullptr));
        // An object taken out while the scope lives is out at once, the tail as the head.
        UnlinkObject(c);
        EXPECT_FALSE(ObjectIsInList(c));
        EXPECT_TRUE(ObjectIsInList(b));
        UnlinkObject(a);
        EXPECT_FALSE(ObjectIsInList(a));
        EXPECT_TRUE(ObjectIsInList(b));
    }
    EXPECT_FALSE(ObjectIsInList(a));
    EXPECT_TRUE(ObjectIsInList(b));
}

TEST_F(ObjectListTest, GroupsCountOnce)
{
    add(kGroupBeginMarker, rc(0, 0, 50, 50), 1, true);
    add(kPanelObject, rc(0, 0, 10, 10), 1, true);
    add(kTextObject, rc(0, 0, 10, 10), 1, true);
    add(kPanelObject, rc(0, 0, 10, 10), 1, true);
    add(kGroupEndMarker, rc(0, 0, 50, 50), 1, true);
    // A selected group counts as one unit, so five selected entries give 1 here and 5 in the plain
    // count.
    EXPECT_EQ(CountSelectedObjects(), 1);
    EXPECT_EQ(CountSelectedObjectsPlain(), 5);
    EXPECT_EQ(CountSelectedGroups(), 1);
    add(kPanelObject, rc(0, 0, 10, 10), 0, true);
    EXPECT_EQ(CountSelectedObjects(), 2);
    // This group has the same level as the first, so only the markers can keep the two apart.
    add(kGroupBeginMarker, rc(0, 0, 50, 50), 1, true);
    add(kPanelObject, rc(0, 0, 10, 10), 1, true);
    add(kGroupEndMarker, rc(0, 0, 50, 50), 1, true);
    EXPECT_EQ(CountSelectedObjects(), 3);
    EXPECT_TRUE(AnySelectedGroupedObject());

    SInt32 w = 0, h = 0;
    EXPECT_EQ(SumSelectedObjectSizes(&w, &h, false, true), 3); // two groups by their begin markers + one
    // Each group adds the width of its begin marker, 50, and not those of its members. The lone
    // panel adds 10, which makes 110.
    EXPECT_EQ(w, 50 + 10 + 50);
}

TEST_F(ObjectListTest, GroupFindersAndNestedLevels)
{
    ObjectRecHandle outer = add(kGroupBeginMarker, rc(0, 0, 9, 9), 1);
    ObjectRecHandle a = add(kPanelObject, rc(0, 0, 9, 9), 1);
    ObjectRecHandle inner = add(kGroupBeginMarker, rc(0, 0, 9, 9), 2);
    ObjectRecHandle b = add(kCirclePanelObject, rc(0, 0, 9, 9), 2);
    ObjectRecHandle innerEnd = add(kGroupEndMarker, rc(0, 0, 9, 9), 2);
    ObjectRecHandle outerEnd = add(kGroupEndMarker, rc(0, 0, 9, 9), 1);
    ObjectRecHandle found;
    EXPECT_TRUE(FindGroupBeginMarker(b, &found));
    EXPECT_TRUE(found == inner);
    EXPECT_TRUE(FindGroupBeginMarker(a, &found));
    EXPECT_TRUE(found == outer);
    EXPECT_TRUE(FindGroupEndMarker(b, &found));
    EXPECT_TRUE(found == innerEnd);
    // Going forward from a, the first end marker is innerEnd at level 2. The search has to pass it
    // and stop at outerEnd, whose level 1 matches a.
    EXPECT_TRUE(FindGroupEndMarker(a, &found));
    EXPECT_TRUE(found == outerEnd);

    // A query must not change the selection.
    EXPECT_TRUE(GroupHasCircleObject(a));
    EXPECT_EQ((*outer)->active(), 0u);
    EXPECT_EQ(CountSelectedObjectsPlain(), 0);
}

TEST_F(ObjectListTest, ContainedPureTypeTextResolvesToItsPanel)
{
    ObjectRecHandle text = add(kTextObject, rc(0, 0, 9, 9), 0, true);
    ObjectRecHandle panel = add(kPanelObject);
    (*text)->set_canBeRenderedWithPureType(1);
    (*text)->containerPartner = panel;
    ObjectRecHandle found;
    // Only the text is selected, yet the answer is the panel, which is found through the text's
    // containerPartner.
    EXPECT_TRUE(GetFirstSelectedStyledObject(&found));
    EXPECT_TRUE(found == panel);
    EXPECT_TRUE(IsContainedPureTypeText(text));
    (*panel)->containerPartner = nullptr;
    // The text still points to its panel, and the missing link back is rebuilt from that side.
    RelinkContainerPartners();
    EXPECT_TRUE((*panel)->containerPartner == text);
    (*panel)->rect = rc(5, 5, 50, 60);
    AdoptContainerRect(text);
    EXPECT_EQ((*text)->totalImageRect.right, 60);
}

TEST_F(ObjectListTest, AgreementQueries)
{
    EXPECT_FALSE(SelectedTextsAgreeOnCaps()); // nothing selected
    add(kPanelObject, rc(0, 0, 9, 9), 0, true);
    EXPECT_TRUE(SelectedTextsAgreeOnCaps()); // selection without text
    ObjectRecHandle t1 = add(kTextObject, rc(0, 0, 9, 9), 0, true);
    ObjectRecHandle t2 = add(kTextObject, rc(0, 0, 9, 9), 0, true);
    EXPECT_TRUE(SelectedTextsAgreeOnCaps());
    (*t2)->set_allCaps(1);
    EXPECT_FALSE(SelectedTextsAgreeOnCaps());
    (*t1)->set_allCaps(1);
    EXPECT_TRUE(SelectedTextsAgreeOnCaps());
    EXPECT_FALSE(IsTextOnlySelectionWithPlainText());
}

TEST_F(ObjectListTest, BulkSettersReachStateObjects)
{
    ObjectRecHandle owner = add(kPanelObject);
    ObjectRecHandle s1 = state_object(kPanelObject), s2 = state_object(kPanelObject);
    // The owner fills slot 0 of its own series and slot 2 is empty, so the setters must get past a
    // null entry to reach s2.
    give_states(owner, { owner, s1, nullptr, s2 });
    SetAllObjectsSelected(true);
    EXPECT_TRUE((*s1)->active());
    EXPECT_TRUE((*s2)->active());
    SaveSelectionInMarked(); // not a states-too setter
    // s1 is active at this point, so it would have been marked if the function had reached the
    // states.
    EXPECT_FALSE((*s1)->marked());
    SetAllMarks(true);
    EXPECT_TRUE((*s2)->marked());
    EXPECT_TRUE(ResolveListObject(s2) == owner);
    EXPECT_TRUE(ResolveListObject(owner) == owner);
    (*s2)->set_needsCacheReMade(1);
    EXPECT_TRUE(AnyObjectNeedsCacheRebuild());
    EXPECT_TRUE(IsButtonStateSeries(owner));
}

TEST_F(ObjectListTest, SpecialObjectsNeedTheirFlagAndName)
{
    ObjectRecHandle h = add(kPanelObject);
    const char* name = "Alignment Test";
    (*h)->objectName.length = 14;
    for (int i = 0; i < 14; ++i)
        (*h)->objectName.unicode[i] = UInt8(name[i]);
    EXPECT_FALSE(IsAlignmentTestObject(h));
    gAlignmentTestObjectExists = true;
    EXPECT_TRUE(IsAlignmentTestObject(h));
    (*h)->objectName.length = 13;
    // With the length cut from 14 to 13 the stored characters still agree, but the name no longer
    // matches.
    EXPECT_FALSE(IsAlignmentTestObject(h));
}

TEST_F(ObjectListTest, SelectionBounds)
{
    add(kGroupBeginMarker, rc(0, 0, 100, 100), 1, true);
    add(kPanelObject, rc(10, 10, 20, 20), 1, true);
    add(kPanelObject, rc(30, 30, 90, 90), 1, true);
    add(kGroupEndMarker, rc(0, 0, 100, 100), 1, true);
    ObjectRecHandle lone = add(kPictureObject, rc(200, 200, 210, 250), 0, false);
    ObjectRecHandle frame = add(kFrameObject, rc(-50, -50, 0, 0), 0, true);
    Rect r;
    // Panels reach from 10 to 90 and the frame from -50 to 0, which gives -50 to 90. Counting the
    // markers would have made the bottom 100.
    EXPECT_TRUE(GetSelectedObjectsBounds(&r)); // markers left out, the frame counted
    EXPECT_EQ(r.top, -50);
    EXPECT_EQ(r.bottom, 90);
    Rect u = rc(1, 2, 3, 4);
    // The unselected picture supplies the right side of 250. The frame is left out while the last
    // argument is false, and only the second call brings in its -50.
    UnionObjectBounds(&u, true, false);
    EXPECT_EQ(u.top, 0);
    EXPECT_EQ(u.right, 250);
    UnionObjectBounds(&u, true, true);
    EXPECT_EQ(u.left, -50);
    (void)lone;
    (void)frame;
    Rect b;
    // Points are v first: the v values 5, -2, 3, 9 give top and bottom, the h values 1, 7, 3, 0
    // give left and right.
    BoundsOfFourPoints(&b, Point { 5, 1 }, Point { -2, 7 }, Point { 3, 3 }, Point { 9, 0 });
    EXPECT_EQ(b.top, -2);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.bottom, 9);
    EXPECT_EQ(b.right, 7);
}

}
