// Path editing: deleting points, closing subpaths, and committing a path to its object
// without ever losing operands when the store fails.
#include "paths/PathEditing.h"
#include "model/ObjectAccess.h"
#include "model/ShapeConversions.h"
#include "paths/PathNodeList.h"
#include "model/FixedGeometry.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/StoredPaths.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

Fixed F(double x) { return X2Fix(x); }

// Writes each node as kind(v,h), vertical first, keeping only the whole part of the fixed-point
// values. In the expected strings 1 is a move, 2 a line, 3 a curve end, 4 and 5 the control points
// and 6 a close.
std::string listing()
{
    std::string s;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        s += std::to_string(n->kind) + "(" + std::to_string(n->v >> 16) + "," + std::to_string(n->h >> 16) + ") ";
    }
    return s;
}

// Takes v before h, the order used in listing, while AppendPathNode wants h first. The returned
// index is that of the node just added.
SInt32 add(UInt16 kind, double v, double h)
{
    AppendPathNode(F(h), F(v), kind, false);
    return gPathNodeCount - 1;
}

class PathEditingTest : public lv::test::PathDocumentTest {
protected:
    void SetUp() override
    {
        PathDocumentTest::SetUp();
        // Keeps added lines as single nodes, so the listings show just what the tests put in.
        gSubdivideStraightSegments = false;
    }
    // A panel (kind 9), not selected.
    ObjectRecHandle new_panel() { return make(9, { 10, 20, 60, 120 }, false); }
    // Counts every linked object, including those marked deleted, so a drop in the count means
    // objects really left the list.
    SInt32 object_count()
    {
        SInt32 n = 0;
        for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH)
            ++n;
        return n;
    }
};

}

TEST_F(PathEditingTest, DeletingTheMiddleAnchorOfAnOpenPolyline)
{
    add(kPathMove, 0, 0);
    SInt32 middle = add(kPathLine, 0, 10);
    add(kPathLine, 10, 10);
    DeletePathNodeAt(middle);
    // The neighbours are joined directly: the line to (10,10) now starts at the move.
    EXPECT_EQ(listing(), "1(0,0) 2(10,10) ");
}

TEST_F(PathEditingTest, DeletingTheCurveEndBetweenTwoCurvesMergesThem)
{
    add(kPathMove, 0, 0);
    add(kPathControl1, 1, 1);
    add(kPathControl2, 2, 2);
    SInt32 join = add(kPathCurveEnd, 3, 3);
    add(kPathControl1, 4, 4);
    add(kPathControl2, 5, 5);
    add(kPathCurveEnd, 6, 6);
    DeletePathNodeAt(join);
    // The merged curve keeps the outer handles, the first control point of the first curve and the
    // second of the last. The join and the two handles next to it disappear.
    EXPECT_EQ(listing(), "1(0,0) 4(1,1) 5(5,5) 3(6,6) ");
}

TEST_F(PathEditingTest, DeletingEitherControlPointRemovesTheWholeCurve)
{
    for (int which = 0; which < 2; ++which) {
        ResetPathNodeList();
        add(kPathMove, 0, 0);
        SInt32 c1 = add(kPathControl1, 1, 1);
        SInt32 c2 = add(kPathControl2, 2, 2);
        add(kPathCurveEnd, 3, 3);
        add(kPathLine, 9, 9);
        DeletePathNodeAt(which == 0 ? c1 : c2);
        // The line after the curve survives and now runs from the curve's old start.
        EXPECT_EQ(listing(), "1(0,0) 2(9,9) ") << which;
    }
}

TEST_F(PathEditingTest, DeletingTheStartOfAClosedPolygonMovesTheStart)
{
    SInt32 m = add(kPathMove, 0, 0);
    add(kPathLine, 0, 10);
    add(kPathLine, 10, 10);
    add(kPathLine, 10, 0);
    add(kPathClose, 0, 0);
    DeletePathNodeAt(m);
    // The last corner, (10,0), becomes the new start. Its line node turns into the move and the
    // close follows it there, so five nodes become four.
    EXPECT_EQ(listing(), "1(10,0) 2(0,10) 2(10,10) 6(10,0) ");
}

TEST_F(PathEditingTest, ClosingOpenSubpaths)
{
    add(kPathMove, 0, 0);
    add(kPathLine, 0, 10);
    add(kPathLine, 0, 0); // ends on its start: only a close is added
    add(kPathMove, 20, 20);
    add(kPathLine, 20, 30);
    add(kPathLine, 30, 30); // ends elsewhere: a line back and a close
    add(kPathMove, 50, 50);
    add(kPathLine, 50, 60); // a single segment stays open
    EXPECT_TRUE(CloseOpenSubpathsInList());
    // Eight nodes become eleven: one added to the first subpath, two to the second and none to the
    // third.
    EXPECT_EQ(listing(), "1(0,0) 2(0,10) 2(0,0) 6(0,0) 1(20,20) 2(20,30) 2(30,30) 2(20,20) 6(20,20) 1(50,50) 2(50,60) ");
    // A second pass finds nothing left to close and reports so.
    EXPECT_FALSE(CloseOpenSubpathsInList());
}

// The temporary flag marks the operands. The result object carries it too, yet must survive its
// own commit.
TEST_F(PathEditingTest, CommitStoresTheListAndDeletesTheOperands)
{
    ObjectRecHandle a = new_panel(), b = new_panel(), result = new_panel();
    (*a)->set_tempFlag(1);
    (*b)->set_tempFlag(1);
    (*result)->set_tempFlag(1);
    (*result)->set_active(1);
    add(kPathMove, 0, 0);
    add(kPathLine, 0, 10);
    add(kPathLine, 10, 10);
    add(kPathClose, 0, 0);
    EXPECT_EQ(CommitPathNodeListToObject(result, true), 1);
    EXPECT_EQ(object_count(), 1);
    EXPECT_EQ(gTopObjectHandle, result);
    ASSERT_TRUE((*result)->customPathHandle);
    EXPECT_EQ((*(*result)->customPathHandle)->nodeCount, 4);
}

TEST_F(PathEditingTest, AFailedStoreNeverDeletesTheOperands)
{
    ObjectRecHandle a = new_panel(), result = new_panel();
    (*a)->set_tempFlag(1);
    (*result)->set_tempFlag(1);
    add(kPathMove, 0, 0);
    add(kPathLine, 0, 10);
    add(kPathClose, 0, 0);
    {
        // Allocations fail only inside this block; the nodes are appended before it, so just the
        // commit is affected.
        lv::FailAllocationsScope fail(0);
        EXPECT_EQ(CommitPathNodeListToObject(result, true), 0);
    }
    EXPECT_EQ(object_count(), 2);
    EXPECT_FALSE((*result)->customPathHandle);
    // A list too long for the stored format is refused the same way.
    ResetPathNodeList();
    add(kPathMove, 0, 0);
    // Makes 32769 nodes with the move, above the signed 16-bit maximum of 32767. The coordinates
    // stay small so that only the length can be the reason for refusal.
    for (int i = 0; i < 32768; ++i)
        add(kPathLine, i % 50, 0);
    EXPECT_EQ(CommitPathNodeListToObject(result, true), 0);
    EXPECT_EQ(object_count(), 2);
}

TEST_F(PathEditingTest, DeletingAllButOnePointDeletesTheObject)
{
    ObjectRecHandle o = new_panel();
    (*o)->set_active(1);
    add(kPathMove, 0, 0);
    add(kPathLine, 0, 10);
    add(kPathLine, 10, 10);
    auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
    ASSERT_EQ(StoreNodeListInCustomPath(record), 1);
    (*o)->customPathHandle = record;
    // Selects two of the three points in the working list, so that deleting them would leave a
    // single point.
    SetPathNodeSelected(1, true);
    SetPathNodeSelected(2, true);
    DeleteSelectedPathNodes();
    // Deleted the undoable way: marked deleted, not yet purged.
    EXPECT_TRUE((*o)->deleted());
}

TEST_F(PathEditingTest, JoiningThreePathObjectsLeavesTheLastWithAllSubpaths)
{
    for (int k = 0; k < 3; ++k) {
        ObjectRecHandle o = new_panel();
        (*o)->set_active(1);
        // Emptied for each object, or the later ones would also store the subpaths of the earlier
        // ones.
        ResetPathNodeList();
        add(kPathMove, 10 * k, 0);
        add(kPathLine, 10 * k, 10);
        add(kPathLine, 10 * k + 5, 10);
        add(kPathClose, 10 * k, 0);
        ASSERT_EQ(CommitPathNodeListToObject(o, false), 1);
    }
    // Finds the end of the list before joining, since that object is the one expected to remain.
    ObjectRecHandle lastObject = gTopObjectHandle;
    while ((*lastObject)->NextObjectRecH)
        lastObject = (*lastObject)->NextObjectRecH;
    JoinSelectedPathObjects();
    EXPECT_EQ(object_count(), 1);
    EXPECT_EQ(gTopObjectHandle, lastObject);
    // Three subpaths of four nodes each.
    EXPECT_EQ((*(*lastObject)->customPathHandle)->nodeCount, 12);
}

TEST_F(PathEditingTest, SmoothingTheMiddleOfAPolylineKeepsItsShape)
{
    add(kPathMove, 0, 0);
    SInt32 middle = add(kPathLine, 0, 10);
    add(kPathLine, 10, 10);
    MakePathPointSmoothInList(middle);
    // Both neighbouring lines become curves whose control points sit on their own ends, so they
    // still trace straight lines. Three nodes become seven.
    EXPECT_EQ(listing(), "1(0,0) 4(0,0) 5(0,10) 3(0,10) 4(0,10) 5(10,10) 3(10,10) ");
}

namespace {

// A circle panel's path is loaded through the Bezier form of its arc: the envelope comes
// back as a Bezier envelope, the panel's record is stored in that form with the circle
// kept in its arc fields, and the conversion is recorded.
TEST_F(PathEditingTest, ACirclePanelsEnvelopeIsItsBezierForm)
{
    ObjectRecHandle panel = new_panel();
    // A reference into the panel's own record, so the checks on shape after the call see what was
    // changed in the object itself.
    DistortionRec& shape = lv::styled_prefix(panel)->shape;
    shape = {};
    shape.boundsR = { 10, 20, 110, 120 };
    shape.IsCircleRec = 1;
    shape.topPt1 = { 0, 180 }; // from 0 degrees, half a turn
    shape.topPt2 = { 2000, 0 }; // a band a tenth of the width
    DistortionRecF& stored = *lv::shape_f_of(panel);
    // Fills the second stored form of the shape from the first, so both describe the same circle
    // before the envelope is derived.
    ConvertDistortionRecToF(&shape, &stored, nullptr);
    ASSERT_TRUE(stored.IsCircleRec);
    // Cleared so that the 1 checked below must come from this conversion.
    gCirclePanelConverted = 0;

    DistortionRecF envelope {};
    ASSERT_TRUE(DeriveObjectEnvelope(panel, &envelope));
    EXPECT_FALSE(envelope.IsCircleRec);
    EXPECT_FALSE(shape.IsCircleRec);
    EXPECT_TRUE(shape.wasCirclePanel());
    EXPECT_EQ(envelope.arcExtent, 180) << "the circle stays as template";
    // Compares every byte, so the returned envelope has to match the panel's stored record in
    // full.
    EXPECT_EQ(std::memcmp(&envelope, lv::shape_f_of(panel), sizeof envelope), 0);
    EXPECT_EQ(gCirclePanelConverted, 1);

    // Objects without a shape give none.
    EXPECT_FALSE(DeriveObjectEnvelope(make(kPictureObject), &envelope));
    EXPECT_FALSE(DeriveObjectEnvelope(nullptr, &envelope));
}

}
