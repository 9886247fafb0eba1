/*
 * Checks helpers for the document's object list (finding, linking, grouping, rotating) and smaller
 * routines for edge curves, angles, shadows and style settings. Tests on the document fixture
 * build objects with make(), which puts the newest object at the head of the list, so they create
 * objects from back to front. Many helpers take their input from program globals such as
 * gCurDocTemplate, gCurObjectHandle and gCurrentStyleSettings; a test sets those first, calls the
 * helper, then reads the objects or globals back. The teardown overrides clear shared state before
 * the base fixture finishes. Point initialisers give v before h, and Rect initialisers run top,
 * left, bottom, right.
 */
#include "model/ObjectListUtilities.h"
#include "model/ObjectAccess.h"
#include "model/ObjectWebLinks.h"
#include "styles/CurrentStyleSettings.h"
#include "model/Undo.h"
#include "paths/PathNodeList.h"
#include "tools/state/ToolState.h"
#include "foundation/OutputState.h"
#include "foundation/SystemVersion.h"
#include "platform/core/MacRoman.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/TextEdit.h"

#include "support/DocumentFixture.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/MacWindows.h"

#include <cstring>

using lv::test::DocumentTest;

TEST(DoubleBezierEdges, SplitThenCollapseKeepsEndsAndControlsWithinRounding)
{
    // Several coordinates are odd on purpose: half of -41 is -20.5, which an integer Point cannot
    // hold, so splitting has to round and collapsing cannot restore the controls exactly.
    DistortionRec r {};
    r.topPt1 = { 0, 0 };
    r.topCtlPt1 = { -41, 33 };
    r.topCtlPt2 = { -41, 167 };
    r.topPt2 = { 3, 201 };
    r.botPt1 = { 100, 0 };
    r.botCtlPt1 = { 140, 60 };
    r.botCtlPt2 = { 141, 140 };
    r.botPt2 = { 99, 199 };
    const DistortionRec before = r;
    SplitEdgesIntoDoubleBeziers(&r);
    ASSERT_TRUE(r.doubleBeziers());
    // After the split the _B fields hold the second half, so the original end at h 201 moves
    // there. The first half ends at t = 1/2: (0 + 3*33 + 3*167 + 201) / 8 = 100.125, stored as
    // 100.
    EXPECT_EQ(r.topPt2_B.h, 201);
    EXPECT_EQ(r.topPt2.h, 100) << "the first half ends at the curve's middle";
    SplitEdgesIntoDoubleBeziers(&r); // already split: unchanged
    EXPECT_EQ(r.topPt2_B.h, 201);
    CollapseDoubleBeziers(&r);
    EXPECT_FALSE(r.doubleBeziers());
    // End points must come back exactly, because neighbouring edges share them. The controls may
    // be off by up to 2, the rounding lost in halving and then extending them again.
    EXPECT_EQ(r.topPt2.v, before.topPt2.v);
    EXPECT_EQ(r.topPt2.h, before.topPt2.h);
    EXPECT_EQ(r.botPt2.v, before.botPt2.v);
    EXPECT_EQ(r.botPt2.h, before.botPt2.h);
    for (auto [got, want] : { std::pair { r.topCtlPt1, before.topCtlPt1 }, { r.topCtlPt2, before.topCtlPt2 },
             { r.botCtlPt1, before.botCtlPt1 }, { r.botCtlPt2, before.botCtlPt2 } }) {
        EXPECT_NEAR(got.v, want.v, 2);
        EXPECT_NEAR(got.h, want.h, 2);
    }
}

TEST(SmallRoutines, ReverseAngleTable)
{
    struct Row {
        SInt16 in, out;
    };
    // The result is the negated angle brought into 0 to 359. For 450 that is -450, then -90, then
    // 270; for -400 it is 400, then 40. Both 0 and 360 must give 0, not 360.
    for (Row row : { Row { 90, 270 }, { -90, 90 }, { 0, 0 }, { 360, 0 }, { 450, 270 }, { -400, 40 } }) {
        SInt16 a = row.in;
        ReverseAngleDegrees(&a);
        EXPECT_EQ(a, row.out) << row.in;
    }
}

TEST(SmallRoutines, AspectConstraintLaysTheFittedSizeTowardTheDrag)
{
    Rect out = { 0, 0, 100, 100 };
    Rect ref = { 0, 0, 50, 100 }; // 2:1
    // The first point is the fixed corner and the second gives the direction of the drag, here up
    // and to the left. The drag spans 50 by 50; at 2:1 the height stays 50 and the width grows to
    // 100, so the result runs from 300 back to 200 and from 200 up to 150. The initial contents of
    // the output rectangle do not matter.
    ConstrainRectToAspect(&out, &ref, Point { 200, 300 }, Point { 150, 250 });
    EXPECT_EQ(out.right, 300);
    EXPECT_EQ(out.left, 200);
    EXPECT_EQ(out.bottom, 200);
    EXPECT_EQ(out.top, 150);
}

TEST(SmallRoutines, CircleShapesAndOldRecords)
{
    DistortionRec a {};
    a.IsCircleRec = 1;
    a.boundsR = { 0, 0, 10, 10 };
    a.topPt1 = { 30, 180 };
    a.topPt2 = { 2500, 0 };
    DistortionRec b = a;
    // A circle record is compared by its circle fields, so a difference in a Bezier control must
    // not make two circles unequal, while a change in topPt2 must.
    b.topCtlPt1 = { 4, 4 }; // not a circle field
    EXPECT_TRUE(EqualCircleShape(&a, &b));
    b.topPt2.v = 2600;
    EXPECT_FALSE(EqualCircleShape(&a, &b));

    // An old record is 48 bytes long. The source bytes run from 1 to 48, so a shifted or swapped
    // byte shows up in the comparison.
    UInt8 old[48];
    for (int i = 0; i < 48; ++i)
        old[i] = UInt8(i + 1);
    DistortionRec up;
    // Filling the target with 0xEE proves that the upgrade writes zeros past byte 48 itself and
    // does not rely on a cleared record.
    std::memset(&up, 0xEE, sizeof up);
    UpgradeOldDistortionRec(&up, old);
    EXPECT_EQ(std::memcmp(&up, old, 48), 0);
    const UInt8* bytes = reinterpret_cast<const UInt8*>(&up);
    for (size_t i = 48; i < sizeof up; ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    StyleRecord style {};
    ResetStyleTints(&style);
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_EQ(style.slotColorInfo(slot).tint(), 100u);
}

TEST(SmallRoutines, PrintingAndZoomHelpers)
{
    gPrintingInProgress = 1;
    // The version is binary-coded decimal, so 0x1049 reads as 10.4.9 and 0x1050 as 10.5.0. The two
    // values sit on either side of the boundary between old and new systems.
    gSystemVersionBCD = 0x1049;
    EXPECT_TRUE(IsPrintingOnOldSystem());
    gSystemVersionBCD = 0x1050;
    EXPECT_FALSE(IsPrintingOnOldSystem());
    gPrintingInProgress = 0;
    // The pair starts at 7/7 so that a write is visible. The later call with 33 must leave the
    // 1600 from the call with 25 in place, so callers have to pass in a usable ratio.
    SInt16 num = 7, den = 7;
    ZoomPercentToRatio(25, &num, &den);
    EXPECT_EQ(num, 1600);
    EXPECT_EQ(den, 100);
    ZoomPercentToRatio(33, &num, &den);
    EXPECT_EQ(num, 1600) << "other values leave the pair unchanged";
    EXPECT_EQ(HyphenationFactorToSetting(0.9f), 2);
    EXPECT_EQ(HyphenationFactorToSetting(0.4f), 0);
    EXPECT_EQ(MinOfFour(3, -2, 9, 0), -2);
    EXPECT_EQ(MaxOfFour(3, -2, 9, 0), 9);
}

class ObjectListUtilitiesTest : public DocumentTest {
protected:
    void TearDown() override
    {
        // The string list is created by setting a link and outlives the objects. It has to go
        // before the base teardown, which compares the live handle count with the one it recorded.
        if (gObjectURLList)
            DisposeStringList(gObjectURLList);
        gObjectURLList = nullptr;
        gCurDocTemplate = DocTemplate {};
        DocumentTest::TearDown();
    }
};

TEST_F(ObjectListUtilitiesTest, CirclePanelArcLimit)
{
    make(kCirclePanelObject);
    // Whether the argument narrows the limit depends on the current shape kind: 40 gives 5000
    // under kind 2 but 9000 under kind 0.
    gCurPanelShapeKind = 2;
    EXPECT_EQ(CirclePanelArcLimit(80), 9000);
    EXPECT_EQ(CirclePanelArcLimit(40), 5000);
    gCurPanelShapeKind = 0;
    EXPECT_EQ(CirclePanelArcLimit(40), 9000);
}

TEST_F(ObjectListUtilitiesTest, DocumentKindTests)
{
    // Kind 6 is a fold-up kind and kind 8 is not, yet both show the overlay. The hidden flag
    // overrides the kind for the overlay test.
    gCurDocTemplate.docSetupDocKind = 6;
    EXPECT_TRUE(DocShowsConstructionOverlay());
    EXPECT_TRUE(IsFoldUpDocKind());
    gCurDocTemplate.set_templateIsHidden(1);
    EXPECT_FALSE(DocShowsConstructionOverlay()) << "a hidden template shows nothing, even for a fold-up box";
    gCurDocTemplate.docSetupDocKind = 8;
    gCurDocTemplate.set_templateIsHidden(0);
    EXPECT_TRUE(DocShowsConstructionOverlay());
    EXPECT_FALSE(IsFoldUpDocKind());
    EXPECT_TRUE(IsDocumentControlBlock(m_block.get()));
    EXPECT_FALSE(IsDocumentControlBlock(nullptr));
}

TEST_F(ObjectListUtilitiesTest, ObjectURLReadsTheSharedListAndDropsAStaleLink)
{
    ObjectRecHandle a = make(kPanelObject);
    Str255 url;
    // With no link attached the lookup reports failure, before a shared list has been set up by
    // this test.
    EXPECT_FALSE(GetObjectURL(a, url));
    Str255 link;
    lv::set_pstring(link, "example.org/a");
    ASSERT_TRUE(SetObjectURL(a, link));
    ASSERT_TRUE(GetObjectURL(a, url));
    EXPECT_TRUE(EqualString(url, link, true, true));
    (*a)->URLKey = 9; // an item the list does not have
    // The lookup is not read-only: when the key has no entry in the list, it also clears the
    // object's attached flag, so the object stops claiming a link that cannot be resolved.
    EXPECT_FALSE(GetObjectURL(a, url));
    EXPECT_FALSE((*a)->urlIsAttached());
}

TEST_F(ObjectListUtilitiesTest, FindersWalkFromTheirEnd)
{
    ObjectRecHandle back = make(kTextObject);
    ObjectRecHandle mid = make(kPanelObject);
    ObjectRecHandle front = make(kTextObject);
    // Selection is cleared first so that just the middle and back objects are active. The front
    // one must then be passed over by the selection searches.
    SetAllObjectsSelected(false);
    (*mid)->set_active(1);
    (*back)->set_active(1);
    ObjectRecHandle found;
    EXPECT_TRUE(GetFirstTextObject(&found));
    EXPECT_TRUE(found == front);
    // The "First" searches start at the head and the "Last" ones at the tail. With text at both
    // ends, a walk in the wrong direction would return the other text object.
    EXPECT_TRUE(GetLastTextObject(&found));
    EXPECT_TRUE(found == back);
    EXPECT_TRUE(GetLastSelectedObject(&found));
    EXPECT_TRUE(found == back);
    EXPECT_TRUE(GetFirstSelectedObjectFrom(front, &found));
    EXPECT_TRUE(found == mid);
    // A failed search also sets the output to null, replacing the middle object left there by the
    // previous search.
    EXPECT_FALSE(GetFirstDeletedObject(&found));
    EXPECT_TRUE(found == nullptr);
    (*mid)->set_deleted(1);
    // A deleted object counts as not live even though it is still linked in the list; the flag
    // alone decides here.
    EXPECT_FALSE(IsLiveObjectInList(mid));
    EXPECT_TRUE(IsLiveObjectInList(front));
}

TEST_F(ObjectListUtilitiesTest, InsertingInFrontAndBehind)
{
    ObjectRecHandle back = make(kPanelObject);
    ObjectRecHandle front = make(kPanelObject);
    ObjectRecHandle loose = make(kTextObject);
    // An object has to be unlinked before it is inserted elsewhere, or its old neighbours would
    // still point at it. Each move below follows that order.
    UnlinkObject(loose);
    // "Behind" means toward the tail: the order becomes front, loose, back, and both the forward
    // and the backward links have to agree.
    InsertObjectBehind(loose, front);
    EXPECT_TRUE(lv::next_of(front) == loose);
    EXPECT_TRUE(lv::next_of(loose) == back);
    EXPECT_TRUE(lv::prev_of(back) == loose);
    UnlinkObject(loose);
    InsertObjectInFront(loose, nullptr); // at the tail
    EXPECT_TRUE(GetLastObject() == loose);
    UnlinkObject(loose);
    InsertObjectInFront(loose, front); // toward the head of the head: the new head
    EXPECT_TRUE(gTopObjectHandle == loose);
    EXPECT_TRUE(lv::prev_of(front) == loose);
    EXPECT_EQ(CountObjects(), 3);
    // The moves changed the head of the list held in globals, so the list is stored back in the
    // control block before the fixture takes the document down.
    StoreListInControlBlock();
}

TEST_F(ObjectListUtilitiesTest, GroupingLevelsAndStatePositions)
{
    // The end marker is made first and the begin marker last, so a walk from the head meets begin,
    // member, end.
    ObjectRecHandle end = make(kGroupEndMarker);
    ObjectRecHandle member = make(kPanelObject);
    ObjectRecHandle begin = make(kGroupBeginMarker);
    SetAllObjectsSelected(true);
    // Renumbering from base 0 gives the outermost group level 1, and its two markers carry the
    // same level as the member they enclose.
    RenumberSelectedGroupingLevels(0);
    EXPECT_EQ((*begin)->groupingLevel(), 1u);
    EXPECT_EQ((*member)->groupingLevel(), 1u);
    EXPECT_EQ((*end)->groupingLevel(), 1u);
    // Three slots with an empty one in the middle. Slot index 2 is therefore the second state that
    // exists, which the position check below relies on.
    make_series(member, 1, { true, false, true });
    SetAllObjectsSelected(true);
    // The shift adds to the present level, 1 + 2 = 3, and must reach the objects held in the
    // series slots, which are not in the main list.
    ShiftSelectedGroupingLevels(2);
    EXPECT_EQ((*member)->groupingLevel(), 3u);
    ObjectRecHandle state = (*(*member)->alternateStatesH)->states[2];
    EXPECT_EQ((*state)->groupingLevel(), 3u) << "the states follow";
    SInt32 position, count;
    ASSERT_TRUE(GetStatePositionInSeries(state, &position, &count));
    EXPECT_EQ(position, 2) << "the empty slot of a button series is skipped";
    EXPECT_EQ(count, 2);
    EXPECT_EQ(CountSeriesObjects(), 1);
    EXPECT_EQ(CountSelectedButtonSeries(), 1);
    // Both group markers are selected too, but they are neither counted nor reported as other
    // objects.
    Boolean others = false;
    EXPECT_EQ(CountSelectedStyledObjectsWithOthers(&others), 1);
    EXPECT_FALSE(others);
    EXPECT_TRUE(AllObjectsStyledOrMarkers());
}

TEST_F(ObjectListUtilitiesTest, TextFontReplacement)
{
    ObjectRecHandle a = make(kTextObject);
    ObjectRecHandle b = make(kTextObject);
    TEHandle ta(lv::text_data(a)->teHandle), tb(lv::text_data(b)->teHandle);
    (*ta)->txFont = 20;
    (*tb)->txFont = 99;
    (*a)->set_dirty(0);
    // Text in font 20 changes to font 21 with face 1, and its object is marked dirty. The flag was
    // cleared above so that the check proves this call set it. Text in font 99 must stay as it
    // was.
    ReplaceTextFont(20, 21, 1, true);
    EXPECT_EQ((*ta)->txFont, 21);
    EXPECT_EQ((*ta)->txFace, 1);
    EXPECT_TRUE((*a)->dirty());
    EXPECT_EQ((*tb)->txFont, 99);
    ObjectRecHandle found;
    EXPECT_TRUE(FindFirstTextUsingFont(99, &found));
    EXPECT_TRUE(found == b);
}

TEST_F(ObjectListUtilitiesTest, PointFinderSkipsLockedAndHiddenObjects)
{
    ObjectRecHandle under = make(kPanelObject, { 0, 0, 100, 100 });
    ObjectRecHandle over = make(kPanelObject, { 0, 0, 100, 100 });
    // Both objects cover the point and both are selected, so the one nearer the head wins until it
    // is locked. Hiding the other as well leaves nothing to find.
    SetAllObjectsSelected(true);
    ObjectRecHandle found;
    ASSERT_TRUE(FindUnlockedSelectedObjectAtPoint(Point { 10, 10 }, &found));
    EXPECT_TRUE(found == over);
    (*over)->set_locked(1);
    ASSERT_TRUE(FindUnlockedSelectedObjectAtPoint(Point { 10, 10 }, &found));
    EXPECT_TRUE(found == under);
    (*under)->set_hidden(1);
    EXPECT_FALSE(FindUnlockedSelectedObjectAtPoint(Point { 10, 10 }, &found));

    Str255 name;
    lv::set_pstring(name, "Box");
    (*under)->objectName.length = 3;
    (*under)->objectName.unicode[0] = 'B';
    (*under)->objectName.unicode[1] = 'o';
    (*under)->objectName.unicode[2] = 'x';
    // The object's name is held as Unicode with its own length, while the argument is a Pascal
    // string. Length counts as well as characters, so the prefix "Bo" does not match "Box".
    EXPECT_TRUE(ObjectNameEqualsString(under, name));
    lv::set_pstring(name, "Bo");
    EXPECT_FALSE(ObjectNameEqualsString(under, name));
}

TEST_F(ObjectListUtilitiesTest, ContainerRotationTurnsPairsAndRecordsUndo)
{
    ObjectRecHandle frame = make(kFrameObject);
    ObjectRecHandle panel = make(kPanelObject, { 10, 10, 110, 110 });
    ObjectRecHandle lone = make(kPanelObject, { 200, 200, 220, 220 });
    ObjectRecHandle text = make(kTextObject);
    (*panel)->containerPartner = text;
    (*text)->containerPartner = panel;
    (*panel)->set_groupingLevel(1);
    SetAllObjectsSelected(true);
    (*frame)->set_needsPictMade(0);
    Rect loneImage = (*lone)->totalImageRect;
    gRotationCenter = { 60, 60 };
    SetSelectedContainerRotation(30.0f);
    EXPECT_FLOAT_EQ((*panel)->rotateDegrees, 30.0f);
    EXPECT_FLOAT_EQ((*text)->rotateDegrees, 30.0f);
    EXPECT_FLOAT_EQ((*lone)->rotateDegrees, 0.0f);
    // The panel is centred on the rotation centre, so its image rectangle stays symmetric about
    // 60: 60 - 86 = -26 and 60 + 86 = 146. The bare frame turned by 30 degrees would reach just 50
    // * (0.866 + 0.5), about 68, so the rectangle also holds a margin around the frame.
    EXPECT_EQ((*panel)->totalImageRect.top, -26);
    EXPECT_EQ((*panel)->totalImageRect.right, 146);
    EXPECT_EQ((*lone)->totalImageRect.top, loneImage.top);
    EXPECT_TRUE((*frame)->needsPictMade());
    EXPECT_TRUE((*lone)->undoIsShape()) << "every selected styled object keeps its shape for undo";
    UndoRecord* undo = CurrentUndoRecord();
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->centerPt.h, 60);
    Float32 recorded = undo->degreesRotation;
    EXPECT_FLOAT_EQ(recorded, 30.0f);
    // The undo record is global state; it is cleared here so that nothing from the rotation
    // outlasts the test.
    ResetUndo();
}

TEST(OutlineLists, QuarteredCubicAndFlaggedNodes)
{
    AllocatePathNodeArrays(64);
    ResetPathNodeList();
    ResetQDOutlineList();
    AppendOutlinePoint(Point { 0, 0 }, kPathMove);
    // The controls are evenly spaced, so h = 96t and the four quarters end at 24, 48, 72 and 96.
    // One move plus four curves of three nodes makes 13 nodes.
    AddQuarteredCubic(Point { 0, 32 }, Point { 0, 64 }, Point { 0, 96 }); // uniform in t
    ASSERT_EQ(gQDOutlineCount, 13);
    std::vector<SInt16> kinds, ends;
    for (SInt32 i = 1; i < gQDOutlineCount; ++i) {
        const QDOutlineNode* n = GetQDOutlineNode(i);
        kinds.push_back(n->kind);
        if (n->kind == kPathCurveEnd)
            ends.push_back(n->h);
    }
    EXPECT_EQ(kinds, (std::vector<SInt16> { 4, 5, 3, 4, 5, 3, 4, 5, 3, 4, 5, 3 }));
    EXPECT_EQ(ends, (std::vector<SInt16> { 24, 48, 72, 96 }));

    // The outline list and the path node list are separate: 13 outline nodes exist here, but the
    // node array is still empty.
    EXPECT_EQ(CountNodesBeforeFlaggedNode(), 0) << "an empty node array";
    for (int i = 0; i < 5; ++i)
        AppendPathNode(Long2Fix(i), 0, i == 0 ? kPathMove : kPathLine, false);
    // With no flagged node the count covers the whole array. Once node 3, counted from zero,
    // carries the flag, the nodes 0 to 2 come before it.
    EXPECT_EQ(CountNodesBeforeFlaggedNode(), 5);
    GetPathNode(3)->flags |= 0x800;
    EXPECT_EQ(CountNodesBeforeFlaggedNode(), 3);
    ResetPathNodeList();
    ResetQDOutlineList();
}

class ShadowNudgeTest : public DocumentTest {
protected:
    void TearDown() override
    {
        // The nudges change the global style settings, which would otherwise carry over into later
        // tests.
        ResetCurrentStyleSettings();
        DocumentTest::TearDown();
    }
};

TEST_F(ShadowNudgeTest, NudgeMovesTheShadowAndStoresItInTheActiveStyle)
{
    ObjectRecHandle h = make(kPanelObject);
    ASSERT_EQ(gCurObjectHandle, h);
    (*h)->set_needsPictMade(0);
    gCurrentStyleSettings.shadowHorOffset = 3;
    gCurrentStyleSettings.shadowVertOffset = 4;
    gCurrentStyleSettings.shadowOffsetPercent = 200;
    // The offset goes from (3, 4) to (4, 3), whose length is the square root of 16 + 9, or 5. At
    // 200 percent the scaled offsets are 8 and 6. The result has to reach both the global settings
    // and the object's own style.
    NudgeActiveObjectShadow(1, -1);
    EXPECT_EQ(gCurrentStyleSettings.shadowHorOffset, 4);
    EXPECT_EQ(gCurrentStyleSettings.shadowVertOffset, 3);
    EXPECT_FLOAT_EQ(gCurrentStyleSettings.shadowOffsetDistance, 5.0f) << "angle and distance follow the offset";
    EXPECT_FLOAT_EQ(lv::panel_data(h)->style.shadowOffsetDistance, 5.0f) << "the style keeps the new shadow";
    EXPECT_EQ(gCurrentStyleSettings.scaledShadowHorOffset, 8) << "the widths are scaled again";
    EXPECT_EQ(gCurrentStyleSettings.scaledShadowVertOffset, 6);
    EXPECT_TRUE((*h)->needsPictMade());
    // An offset at the edge of its range stays there instead of wrapping.
    gCurrentStyleSettings.shadowHorOffset = 32767;
    // 32767 is the largest 16-bit value, so adding 5 without a limit would turn the offset
    // negative.
    NudgeActiveObjectShadow(5, 0);
    EXPECT_EQ(gCurrentStyleSettings.shadowHorOffset, 32767);
}

TEST_F(ShadowNudgeTest, NudgeWithoutAStyledActiveObjectChangesNothing)
{
    // Two ways of having nothing to nudge: no current object at all, and a current picture object,
    // which has no style.
    for (bool withImage : { false, true }) {
        if (withImage)
            make(kPictureObject);
        else
            gCurObjectHandle = nullptr;
        gCurrentStyleSettings.shadowHorOffset = 3;
        gCurrentStyleSettings.shadowVertOffset = 4;
        NudgeActiveObjectShadow(1, 1);
        EXPECT_EQ(gCurrentStyleSettings.shadowHorOffset, 3) << withImage;
        EXPECT_EQ(gCurrentStyleSettings.shadowVertOffset, 4) << withImage;
    }
}

TEST_F(ObjectListUtilitiesTest, ShadowSplitRectsAreMappedAndSqueezedByTheShadowOffset)
{
    ObjectRecHandle h = make(kPanelObject, { 10, 20, 60, 120 }, true);
    (*h)->totalImageRect = { 10, 20, 60, 120 };
    Rect first { 0, 0, 100, 200 }, second { 0, 0, 200, 400 };
    // Without a shape height the call returns false and leaves the rectangles as they were, so
    // callers can go on using them.
    EXPECT_FALSE(ClampShadowSplitRects(h, &first, &second, 0, 0, 100, 200)) << "no shape height";
    EXPECT_EQ(first.right, 200);
    lv::styled_prefix(h)->shape.set_shapeHeightChar(3);
    struct Case {
        SInt16 dh, dv;
        Rect first, second;
    } cases[] = {
        { 0, 0, { 10, 20, 60, 120 }, { 20, 40, 120, 240 } },
        { -5, 4, { 14, 25, 56, 115 }, { 24, 45, 116, 235 } },
        { 300, 0, { 10, 118, 60, 120 }, { 20, 238, 120, 240 } }, // no closer than 2 pixels
    };
    for (const Case& c : cases) {
        gCurrentStyleSettings.shadowHorOffset = c.dh;
        gCurrentStyleSettings.shadowVertOffset = c.dv;
        // The rectangles are both input and output, so each case starts from fresh copies.
        Rect a { 0, 0, 100, 200 }, b { 0, 0, 200, 400 };
        ASSERT_TRUE(ClampShadowSplitRects(h, &a, &b, 0, 0, 100, 200));
        EXPECT_TRUE(EqualRect(&a, &c.first)) << c.dh << ": " << a.top << "," << a.left << "," << a.bottom << ","
                                             << a.right;
        EXPECT_TRUE(EqualRect(&b, &c.second)) << c.dh << ": " << b.top << "," << b.left << "," << b.bottom << ","
                                              << b.right;
    }
}

TEST_F(ObjectListUtilitiesTest, StyledObjectsInThePendingUpdateAreInvalidatedWithTheirSurroundings)
{
    Rect bounds { 100, 100, 600, 800 };
    WindowRef window = nullptr;
    // The window system keeps a few blocks of its own after its first window.
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &bounds, &window), noErr);
    DisposeWindow(window);
    // The handle baseline is taken again after that first window, so that the blocks kept by the
    // window system do not look like a leak at teardown.
    m_handles = lv::live_handle_count();
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowStandardHandlerAttribute, &bounds, &window), noErr);
    gFrontDocumentWindow = Ref32<OpaqueWindowPtr>(lv::window_reference(window));
    ObjectRecHandle hit = make(kPanelObject, { 50, 50, 80, 90 }, true);
    ObjectRecHandle away = make(kPanelObject, { 300, 300, 320, 320 }, true);
    (*hit)->totalImageRect = { 50, 50, 80, 90 };
    (*away)->totalImageRect = { 300, 300, 320, 320 };
    ValidWindowRect(window, &bounds);
    // The dirty rectangle lies inside the near object and well away from the far one.
    Rect dirty { 60, 60, 70, 70 };
    InvalWindowRect(window, &dirty);
    ASSERT_EQ(lv::invalid_rect_count(window), 1);

    SInt32 mode = gObjectCacheMode;
    gObjectCacheMode = 0;
    InvalidateStyledObjectsInUpdateRegion();
    EXPECT_EQ(lv::invalid_rect_count(window), 1) << "without object caches nothing changes";
    gObjectCacheMode = 1;
    CGrafPtr before;
    GetGWorld(&before, nullptr);
    InvalidateStyledObjectsInUpdateRegion();
    CGrafPtr after;
    GetGWorld(&after, nullptr);
    EXPECT_EQ(before, after) << "the port is restored";
    gObjectCacheMode = mode;

    // The hit object grown by 10 now covers the small dirty rectangle; the far one stays
    // out.
    EXPECT_EQ(lv::invalid_rect_count(window), 1);
    RgnHandle update = NewRgn();
    GetWindowRegion(window, kWindowUpdateRgn, update);
    Rect pending;
    GetRegionBounds(update, &pending);
    DisposeRgn(update);
    // The window's update region comes back in global coordinates; subtracting the window's origin
    // makes it comparable with object rectangles.
    OffsetRect(&pending, -bounds.left, -bounds.top);
    // The near object's 50, 50, 80, 90 grown by 10 on each side.
    Rect expected { 40, 40, 90, 100 };
    EXPECT_TRUE(EqualRect(&pending, &expected)) << pending.top << "," << pending.left << "," << pending.bottom << ","
                                                << pending.right;
    // The global is cleared before the window is disposed of, so it does not refer to a window
    // that is gone.
    gFrontDocumentWindow = {};
    DisposeWindow(window);
}
