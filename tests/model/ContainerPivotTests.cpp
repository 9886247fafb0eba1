/*
 * A container panel and its partner text turn as one, about a pivot held for the panel. A pivot is
 * either set by hand with SetContainerPivot or made for the length of a drag by
 * SaveContainerPivots and FreeContainerPivots; RotateSelectedObjects then uses it to place both
 * objects. A pivot stays until it is taken away, so it has to go before its panel is disposed of.
 */
#include "support/DocumentFixture.h"
#include "cocoa/text/ContainerPivots.h"
#include "model/ObjectTransforms.h"
#include "foundation/geometry/GeometryHelpers.h"

namespace {

using lv::test::DocumentTest;

class ContainerPivotTest : public DocumentTest {
protected:
    // Links the two in both directions but selects only the panel, so any move of the text comes
    // through the partner link. Tests call this before they use panel or text.
    void pair()
    {
        panel = make(kPanelObject, { 0, 0, 100, 100 }, true);
        text = make(kTextObject, { 0, 0, 100, 100 }, false);
        (*panel)->set_groupingLevel(1);
        (*panel)->containerPartner = text;
        (*text)->containerPartner = panel;
    }
    void TearDown() override
    {
        // Removes the pivot while the panel still exists; the base teardown disposes of the panel
        // and then counts handles.
        if (panel)
            SetContainerPivot(panel, nullptr);
        DocumentTest::TearDown();
    }
    ObjectRecHandle panel = nullptr, text = nullptr;
};

TEST_F(ContainerPivotTest, APivotAtTheCentreTurnsInPlace)
{
    pair();
    ContainerPivot pivot { 50, 50, 0 };
    SetContainerPivot(panel, &pivot);
    RotateSelectedObjects(30.0f, false);
    // Turning by 30 subtracts from the angle: 0 - 30 wraps round to 330.
    EXPECT_FLOAT_EQ((*panel)->rotateDegrees, 330.0f);
    EXPECT_EQ((*panel)->rect.left, 0);
    EXPECT_EQ((*text)->rect.left, 0);
}

TEST_F(ContainerPivotTest, AnOffCentrePivotMovesThePairTogether)
{
    pair();
    // At the pivot's own angle the pivot is not turned: the pair moves by its offset.
    ContainerPivot pivot { 60, 50, 330 };
    SetContainerPivot(panel, &pivot);
    RotateSelectedObjects(30.0f, false);
    // The pivot lies at x 60 and the panel's centre at 50, so the pair moves 10 across; both have
    // y 50, so the top stays at 0.
    EXPECT_EQ((*panel)->rect.left, 10);
    EXPECT_EQ((*panel)->rect.top, 0);
    EXPECT_EQ((*text)->rect.left, 10);
}

TEST_F(ContainerPivotTest, PivotsAreKeptPerPanel)
{
    pair();
    EXPECT_EQ(GetContainerPivot(panel), nullptr);
    ContainerPivot pivot { 1, 2, 3 };
    SetContainerPivot(panel, &pivot);
    ASSERT_NE(GetContainerPivot(panel), nullptr);
    EXPECT_FLOAT_EQ(GetContainerPivot(panel)->baseAngle, 3);
    // The pivot belongs to the panel alone, even though the text turns with it.
    EXPECT_EQ(GetContainerPivot(text), nullptr);
    SetContainerPivot(panel, nullptr);
    EXPECT_EQ(GetContainerPivot(panel), nullptr);

    CGPoint p { 10, 0 };
    // A quarter turn takes (10, 0) to (10 cos 90°, 10 sin 90°) = (0, 10), within rounding.
    RotatePointAboutCenterCG(&p, { 0, 0 }, 3.14159265358979 / 2);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9);
}

// A rotation drag gives each selected container panel a pivot at its centre and its
// angle, the pair turns in place under it, and the drag's end takes every pivot away.
TEST_F(ContainerPivotTest, ADragsPivotsAreMadeAtTheCentreAndAllFreed)
{
    pair();
    ObjectRecHandle loose = make(kPanelObject, { 200, 200, 300, 260 }, true);
    (*panel)->rotateDegrees = 360.0f;
    EXPECT_EQ(SaveContainerPivots(), 1);
    ASSERT_NE(GetContainerPivot(panel), nullptr);
    EXPECT_FLOAT_EQ(GetContainerPivot(panel)->centerX, 50);
    EXPECT_FLOAT_EQ(GetContainerPivot(panel)->centerY, 50);
    // The angle is saved as it stands: 360 is not reduced to 0.
    EXPECT_FLOAT_EQ(GetContainerPivot(panel)->baseAngle, 360);
    EXPECT_EQ(GetContainerPivot(loose), nullptr) << "only container panels hold pivots";
    RotateSelectedObjects(30.0f, false);
    // A drag rotates many times on the same saved pivots, and the pair must not drift from one
    // step to the next.
    RotateSelectedObjects(15.0f, false);
    EXPECT_EQ((*panel)->rect.left, 0);
    EXPECT_EQ((*panel)->rect.top, 0);
    FreeContainerPivots();
    EXPECT_EQ(GetContainerPivot(panel), nullptr);
    EXPECT_FALSE((*panel)->tempData);
    EXPECT_EQ(ContainerPivotCount(), 0u);
}
}
