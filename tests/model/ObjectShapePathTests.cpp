/*
 * Builds outline paths for a rectangular and a circular panel and checks both the path and the
 * object it came from. The build reports through globals such as gPathNodeCount and PathBounds, so
 * each check reads them right after the build it belongs to.
 */
#include "support/DocumentFixture.h"
#include "model/ObjectAccess.h"
#include "model/ObjectOutlines.h"
#include "model/ShapeConversions.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeOutlines.h"
#include "platform/core/FixMath.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using ObjectShapePathTest = lv::test::PathDocumentTest;

TEST_F(ObjectShapePathTest, PlainPanelOutlineCoversItsBoxAndIsStored)
{
    ObjectRecHandle panel = make(kPanelObject, { 10, 20, 60, 120 }, true);
    // The shape kind is a global that outlives this test, so its value is kept and put back at the
    // end.
    const SInt32 savedKind = gCurShapeKind;
    gCurShapeKind = kShapeEnvelope;
    ASSERT_TRUE(BuildObjectShapePath(panel, 0));
    EXPECT_GT(gPathNodeCount, 3);
    const DistortionRecF* f = lv::shape_f_of(panel);
    // The envelope outline spans the envelope's corners.
    EXPECT_EQ(PathBounds.boundsRect.top, f->topPt1.v);
    EXPECT_EQ(PathBounds.boundsRect.left, f->topPt1.h);
    // (the path bounds reach one unit past the bottom and right points)
    EXPECT_NEAR(PathBounds.boundsRect.bottom, f->botPt2.v, 65536);
    // The tolerance 65536 is 1.0 in 16.16 fixed point.
    EXPECT_NEAR(PathBounds.boundsRect.right, f->botPt2.h, 65536);
    EXPECT_EQ(gCurWarpRec, nullptr) << "no pointer to the build's own records is left behind";

    auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
    // The handle starts with size zero, so the builder has to size it before nodeCount can be
    // read.
    EXPECT_EQ(BuildObjectOutlineCustomPath(panel, record, 0), 1);
    EXPECT_EQ((*record)->nodeCount, gPathNodeCount);
    DisposeHandle(record);
    gCurShapeKind = savedKind;

    EXPECT_FALSE(BuildObjectShapePath(nullptr, 0));
}

TEST_F(ObjectShapePathTest, CirclePanelKeepsItsStoredShape)
{
    ObjectRecHandle circle = make(kCirclePanelObject, { 0, 0, 100, 100 }, true);
    const DistortionRec before = lv::styled_prefix(circle)->shape;
    // Both the integer and the Fixed record are copied by value, so a change made to either during
    // the build shows in the byte comparison.
    const DistortionRecF beforeF = *lv::shape_f_of(circle);
    ASSERT_TRUE(before.IsCircleRec);
    ASSERT_TRUE(BuildObjectShapePath(circle, 0));
    EXPECT_GT(gPathNodeCount, 0) << "the Bezier form was outlined";
    EXPECT_EQ(std::memcmp(&lv::styled_prefix(circle)->shape, &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(lv::shape_f_of(circle), &beforeF, sizeof beforeF), 0);
}

} // namespace
