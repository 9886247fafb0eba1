// The Fixed copy of the active object's shape kept beside its integer record.
#include "support/DocumentFixture.h"
#include "render/ActiveShape.h"

#include <cstring>

namespace {

using ActiveShapeTest = lv::test::DocumentTest;

TEST_F(ActiveShapeTest, ActiveShapeFFollowsTheIntegerRecord)
{
    ObjectRecHandle h = make(kPanelObject, { 10, 20, 60, 120 }, true);
    SetActiveObject(h);
    PanelObjectData* d = lv::styled_prefix(h);
    // The record changes only after activation, so the checks need the refresh to carry it over; 5
    // moves left and right, 7 top and bottom.
    OffsetRect(&d->shape.boundsR, 5, 7);
    // Point takes v first: v 17, h 25.
    d->shape.topPt1 = { 17, 25 };
    RefreshActiveShapeF();
    DistortionRecF* f = lv::shape_f_of(h);
    EXPECT_EQ(f->boundsF.top, Long2Fix(d->shape.boundsR.top));
    EXPECT_EQ(f->boundsF.left, Long2Fix(d->shape.boundsR.left));
    EXPECT_EQ(f->topPt1.v, Long2Fix(17));
    EXPECT_EQ(f->topPt1.h, Long2Fix(25));
    // Compares raw bytes, so fields not checked above must match too.
    EXPECT_EQ(std::memcmp(&gCurDistortionF, f, sizeof(DistortionRecF)), 0);
}

}
