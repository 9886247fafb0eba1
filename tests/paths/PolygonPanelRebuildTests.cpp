/*
 * Runs the polygon panel rebuild on a small document and checks which objects it changes. The
 * fixture adds the path node arrays to the plain document setup, since the rebuild creates its
 * outlines there before they are stored with the objects.
 */
#include "model/DocumentFixture.h"
#include "model/ShapeConversions.h"
#include "model/Undo.h"
#include "paths/PathEditing.h"
#include "paths/PathNodeList.h"
#include "paths/ShapeOutlines.h"

#include <gtest/gtest.h>

namespace {

using lv::test::DocumentTest;

class PolygonPanelRebuildTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        AllocatePathNodeArrays();
        ResetPathNodeList();
        // The current envelope pointers are globals; clearing them keeps one test from starting
        // with an envelope left by another.
        gCurWarpRec = nullptr;
        gCurWarpRecF = nullptr;
    }
    void TearDown() override
    {
        // The node arrays were allocated after the base setup, so they are released before the
        // base is torn down.
        ReleasePathNodeArrays();
        DocumentTest::TearDown();
    }

    ObjectRecHandle panel(unsigned kind, SInt16 shapeKind, Rect r)
    {
        ObjectRecHandle h = make(kind, r, false);
        lv::panel_data(h)->panelShapeKind = shapeKind;
        return h;
    }
};

TEST_F(PolygonPanelRebuildTest, OnlyPolygonPanelsGetTheirPathsRebuilt)
{
    ObjectRecHandle polygonA = panel(kPanelObject, 3, { 10, 10, 110, 110 });
    ObjectRecHandle rectangle = panel(kPanelObject, 0, { 10, 200, 110, 300 });
    // Type and shape kind must both match: this one has shape kind 3 but the wrong type.
    ObjectRecHandle circle = panel(kCirclePanelObject, 3, { 200, 10, 300, 110 });
    ObjectRecHandle polygonB = panel(kPanelObject, 3, { 200, 200, 300, 400 });
    ObjectRecHandle text = make(kTextObject, { 400, 10, 450, 200 }, false);

    RebuildPathsOfShapeKind3Panels();

    for (ObjectRecHandle h : { polygonA, polygonB }) {
        EXPECT_EQ((*h)->type(), unsigned(kPanelObject));
        EXPECT_EQ(lv::panel_data(h)->panelShapeKind, kShapePathObject);
        ASSERT_TRUE((*h)->customPathHandle);
        EXPECT_GT((*(*h)->customPathHandle)->nodeCount, 3);
    }
    // The outlines follow each panel's own envelope.
    EXPECT_LT((*(*polygonA)->customPathHandle)->bounds.right, (*(*polygonB)->customPathHandle)->bounds.left);
    for (ObjectRecHandle h : { rectangle, circle, text })
        EXPECT_FALSE((*h)->customPathHandle);
    EXPECT_EQ((*circle)->type(), unsigned(kCirclePanelObject));
    EXPECT_EQ(lv::panel_data(circle)->panelShapeKind, 3);
}

TEST_F(PolygonPanelRebuildTest, AnEmptyDocumentIsFine)
{
    // With no objects the rebuild must simply return and create nothing.
    RebuildPathsOfShapeKind3Panels();
    EXPECT_FALSE(gTopObjectHandle);
}

} // namespace
