/*
 * Checks two operations that turn panels into stored paths: rebuilding the polygon panels of a
 * whole document, and joining the selected objects into one path. The tests build a small document
 * of panels, run one operation on it, then read the object list, the shape kinds and the stored
 * path headers. Objects that do not qualify stand beside those that do, so a change that reaches
 * too far is noticed as well as one that does too little.
 */
#include "support/DocumentFixture.h"
#include "model/PathShapes.h"
#include "model/ShapeConversions.h"
#include "model/Undo.h"
#include "paths/PathEditing.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeOutlines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PathRebuildTest : public lv::test::PathDocumentTest {
protected:

    // The shape kind is written after the object is made, so kind and shapeKind can be combined
    // freely, as the circle panel with shape kind 3 below needs.
    ObjectRecHandle panel(unsigned kind, SInt16 shapeKind, Rect r)
    {
        ObjectRecHandle h = make(kind, r, false);
        lv::panel_data(h)->panelShapeKind = shapeKind;
        return h;
    }
};

TEST_F(PathRebuildTest, OnlyPolygonPanelsGetTheirPathsRebuilt)
{
    ObjectRecHandle polygonA = panel(kPanelObject, 3, { 10, 10, 110, 110 });
    ObjectRecHandle rectangle = panel(kPanelObject, 0, { 10, 200, 110, 300 });
    // This panel has the same shape kind as the polygons but another object type, so it shows that
    // the shape kind alone does not qualify an object.
    ObjectRecHandle circle = panel(kCirclePanelObject, 3, { 200, 10, 300, 110 });
    ObjectRecHandle polygonB = panel(kPanelObject, 3, { 200, 200, 300, 400 });
    ObjectRecHandle text = make(kTextObject, { 400, 10, 450, 200 }, false);

    RebuildPathsOfShapeKind3Panels();

    for (ObjectRecHandle h : { polygonA, polygonB }) {
        EXPECT_EQ((*h)->type(), unsigned(kPanelObject));
        EXPECT_EQ(lv::panel_data(h)->panelShapeKind, kShapePathObject);
        ASSERT_TRUE((*h)->customPathHandle);
        // The check asks only for more than three nodes and leaves the exact number open.
        EXPECT_GT((*(*h)->customPathHandle)->nodeCount, 3);
    }
    // The outlines follow each panel's own envelope.
    const Fixed rightOfA = (*(*polygonA)->customPathHandle)->bounds.right;
    // Polygon A ends near h = 110 and B starts near h = 200. Were both built from one shared
    // envelope, the bounds would overlap.
    const Fixed leftOfB = (*(*polygonB)->customPathHandle)->bounds.left;
    EXPECT_LT(rightOfA, leftOfB);
    for (ObjectRecHandle h : { rectangle, circle, text })
        EXPECT_FALSE((*h)->customPathHandle);
    EXPECT_EQ((*circle)->type(), unsigned(kCirclePanelObject));
    EXPECT_EQ(lv::panel_data(circle)->panelShapeKind, 3);
}

// Joining takes selected panels without a stored path by their outlines.
TEST_F(PathRebuildTest, JoiningConvertsPanelsWithoutAPathFirst)
{
    ObjectRecHandle plain = panel(kPanelObject, 0, { 10, 10, 110, 110 });
    ObjectRecHandle pathPanel = panel(kPanelObject, 0, { 10, 200, 110, 300 });
    ASSERT_EQ(RebuildObjectPathGeometry(pathPanel, false, 0), 1);
    // The count is read before the join, because this object is no longer in the list afterwards.
    const SInt32 pathNodes = (*(*pathPanel)->customPathHandle)->nodeCount;
    ObjectRecHandle unselected = panel(kPanelObject, 0, { 300, 10, 400, 110 });
    (*plain)->set_active(1);
    (*pathPanel)->set_active(1);

    JoinSelectedPathObjects();

    std::vector<ObjectRecHandle> left;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        left.push_back(h);
    // Three panels became two: the unselected one and the joined one.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left[0] == unselected);
    EXPECT_FALSE((*unselected)->customPathHandle);
    ObjectRecHandle joined = left[1];
    EXPECT_TRUE(joined == plain) << "the last selected object in list order holds the result";
    ASSERT_TRUE((*joined)->customPathHandle);
    EXPECT_GT((*(*joined)->customPathHandle)->nodeCount, pathNodes) << "both outlines are in the joined path";
    const MyFixedRect b = (*(*joined)->customPathHandle)->bounds;
    // The rectangles span h from 10 to 110 and from 200 to 300, so bounds from below 20 to above
    // 290 can only come from both outlines.
    EXPECT_LT(b.left, Long2Fix(20));
    EXPECT_GT(b.right, Long2Fix(290));
}

TEST_F(PathRebuildTest, AnEmptyDocumentIsFine)
{
    RebuildPathsOfShapeKind3Panels();
    EXPECT_FALSE(gTopObjectHandle);
}

} // namespace
