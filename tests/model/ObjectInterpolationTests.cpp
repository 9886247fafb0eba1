/*
 * Checks blending between two objects on three levels: bare shape records, bare style records and
 * whole objects in a document. The record functions take the fraction as a numerator and a
 * denominator, the object functions as one 16.16 value, where 0x8000 is half and 0x10000 is the
 * whole way. Bezier shapes and circles share one record type, and IsCircleRec decides how its
 * point fields are read. Shapes of different structure are first brought to one form by
 * MakeDistortionsCompatible. The object tests also check what has to follow the blended record,
 * such as the bounds, the fixed-point shape and the selection rectangle.
 */
#include "model/ObjectInterpolation.h"
#include "model/ObjectListUtilities.h"
#include "paths/SampledEdges.h"
#include "model/WindowRefresh.h"

#include "support/DocumentFixture.h"

#include <cstring>

using lv::test::DocumentTest;

namespace {

// Builds a straight-edged shape 100 high and 200 wide, moved by dv and dh. Points are written v
// first, then h. The casts are needed because the sums are int and braces do not allow narrowing
// to SInt16.
DistortionRec quad(SInt16 dv, SInt16 dh)
{
    DistortionRec r {};
    r.boundsR = { SInt16(0 + dv), SInt16(0 + dh), SInt16(100 + dv), SInt16(200 + dh) };
    r.topPt1 = { SInt16(dv), SInt16(dh) };
    r.topPt2 = { SInt16(dv), SInt16(200 + dh) };
    r.topCtlPt1 = { SInt16(dv), SInt16(50 + dh) };
    r.topCtlPt2 = { SInt16(dv), SInt16(150 + dh) };
    r.botPt1 = { SInt16(100 + dv), SInt16(dh) };
    r.botPt2 = { SInt16(100 + dv), SInt16(200 + dh) };
    r.botCtlPt1 = { SInt16(100 + dv), SInt16(50 + dh) };
    r.botCtlPt2 = { SInt16(100 + dv), SInt16(150 + dh) };
    return r;
}

// In a circle record the point fields hold no coordinates: topPt1 carries the start angle in v and
// the sweep in h, and topPt2.v carries the band.
DistortionRec circle(SInt16 start, SInt16 sweep, SInt16 band, Rect bounds)
{
    DistortionRec r {};
    r.IsCircleRec = 1;
    r.boundsR = bounds;
    r.topPt1 = { start, sweep };
    r.topPt2 = { band, 0 };
    return r;
}

}

TEST(ShapeInterpolation, EdgePointsMoveByTheFractionAndBoundsStay)
{
    DistortionRec a = quad(0, 0);
    DistortionRec b = quad(40, 80);
    DistortionRec r = b;
    r.boundsR = { 1, 2, 3, 4 };
    // One quarter of the way: the shift of 40 and 80 gives 10 and 20, so botPt2 goes from (100,
    // 200) to (110, 220). The odd bounds set above show whether the call writes to them.
    InterpolateDistortionRecs(&a, &b, &r, 1, 4);
    EXPECT_EQ(r.topPt1.v, 10);
    EXPECT_EQ(r.topPt1.h, 20);
    EXPECT_EQ(r.botPt2.v, 110);
    EXPECT_EQ(r.botPt2.h, 220);
    EXPECT_EQ(r.boundsR.top, 1) << "bounds of a non-circle record are left to the caller";
    EXPECT_EQ(r.boundsR.right, 4);

    DistortionRec copy {};
    InterpolateDistortionRecs(&a, &b, &copy, 3, 0);
    EXPECT_EQ(std::memcmp(&copy, &b, sizeof b), 0) << "den 0 copies the second record";
}

TEST(ShapeInterpolation, CircleStartAngleGoesForwardThroughZero)
{
    DistortionRec a = circle(350, 90, 2000, { 0, 0, 100, 100 });
    DistortionRec b = circle(10, 270, 4000, { 0, 0, 200, 200 });
    DistortionRec r = b;
    // From 350 to 10 the short way forward is 20 degrees, so half of it gives 360, which is not
    // wrapped to 0. A plain average would give 180. Unlike Bezier shapes, circles have their
    // bounds blended as well: 100 and 200 give 150.
    InterpolateDistortionRecs(&a, &b, &r, 0x8000, 0x10000);
    EXPECT_EQ(r.topPt1.v, 360);
    EXPECT_EQ(r.topPt1.h, 180);
    EXPECT_EQ(r.topPt2.v, 3000);
    EXPECT_EQ(r.boundsR.bottom, 150);
    EXPECT_EQ(r.boundsR.right, 150);
}

TEST(StyleInterpolation, BlendedFieldsAndCopies)
{
    StyleRecord a {};
    StyleRecord b {};
    a.mainFillThickness = 10;
    b.mainFillThickness = 20;
    a.ShadowPinStripeFuzziness = -4;
    b.ShadowPinStripeFuzziness = 4;
    a.mainFillOpacityInfo.set_startValue(100);
    b.mainFillOpacityInfo.set_startValue(0);
    a.mainFillOpacityInfo.set_direction(0);
    b.mainFillOpacityInfo.set_direction(300);
    a.mainFillOpacityInfo.set_useTransparency(1);
    a.shadowOffsetAngle = 10.0f;
    b.shadowOffsetAngle = 11.0f;
    a.shadowOffsetDistance = 1.5f;
    b.shadowOffsetDistance = 4.0f;
    a.mainFill = 7;
    b.mainFill = 9;
    StyleRecord r {};
    InterpolateStyleRecords(&a, &b, &r, 0x8000, 0x10000);
    EXPECT_EQ(r.mainFillThickness, 15);
    EXPECT_EQ(r.ShadowPinStripeFuzziness, 0);
    EXPECT_EQ(r.mainFillOpacityInfo.startValue(), 50u);
    EXPECT_EQ(r.mainFillOpacityInfo.direction(), 150u);
    EXPECT_EQ(r.mainFillOpacityInfo.useTransparency(), 1u) << "other bits of the opacity record stay A's";
    EXPECT_EQ(r.mainFill, 7) << "unblended fields are A's";
    // The floats blend by their whole difference, scaled with integer division.
    EXPECT_FLOAT_EQ(r.shadowOffsetDistance, 2.5f);
    // The difference of 1 times one half is 0 in integers, so the angle stays at 10. For the
    // distance, 2.5 is cut to 2, halved to 1 and added to 1.5.
    EXPECT_FLOAT_EQ(r.shadowOffsetAngle, 10.0f);

    StyleRecord copy {};
    // A zero denominator copies the first record here, whereas InterpolateDistortionRecs copies
    // the second.
    InterpolateStyleRecords(&a, &b, &copy, 5, 0);
    EXPECT_EQ(std::memcmp(&copy, &a, sizeof a), 0);
}

TEST(ShapeInterpolation, CompatibilityBringsBothToOneStructure)
{
    DistortionRec a = quad(0, 0);
    DistortionRec b = quad(0, 0);
    a.curveTop = 1;
    a.topCtlPt1 = { -30, 50 };
    b.topCtlPt1 = { -10, 40 };
    b.set_doubleBeziers(0);
    a.set_doubleBeziers(0);
    // Only A is split and curved, so the call below has to raise B to the same structure instead
    // of simplifying A.
    SplitEdgesIntoDoubleBeziers(&a);
    a.set_parallelCharacters(1);
    a.set_squareShapeSides(1);
    b.set_parallelCharacters(1);
    MakeDistortionsCompatible(&a, &b, false);
    EXPECT_EQ(b.curveTop, 1);
    EXPECT_TRUE(b.doubleBeziers());
    EXPECT_EQ(b.topPt2_B.h, 200) << "the split keeps the edge's end";
    EXPECT_TRUE(a.parallelCharacters());
    EXPECT_FALSE(a.squareShapeSides()) << "A square and B not: A loses square";

    DistortionRec c = quad(0, 0);
    DistortionRec d = circle(0, 360, 2000, { 0, 0, 100, 100 });
    c.set_parallelCharacters(1);
    MakeDistortionsCompatible(&c, &d, true);
    EXPECT_EQ(d.IsCircleRec, 0) << "the circle became Bezier edges";
    EXPECT_FALSE(c.parallelCharacters());
}

TEST(ShapeInterpolation, FixedRectAndReflection)
{
    Rect a = { 0, 0, 10, 20 };
    Rect b = { 10, 20, 30, 60 };
    Rect r;
    InterpolateRectFixed(&a, &b, 0x8000, &r);
    EXPECT_EQ(r.top, 5);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 20);
    EXPECT_EQ(r.right, 40);

    MyFixedPoint p { 0x10000, 0x20000 }, q { 0, 0 }, c1 { 0x30000, 0x30000 }, c2 { 0x10000, -0x10000 };
    MyFixedPoint op, oq, rp, rq;
    // Each control point is mirrored through its partner: twice c1 minus p gives v = 2*3-1 = 5 and
    // h = 2*3-2 = 4, in 16.16. The unary plus hands the macro a plain value instead of the field
    // itself.
    ReflectFixedPoints(p, q, c1, c2, &op, &oq, &rp, &rq);
    EXPECT_EQ(op.v, p.v);
    EXPECT_EQ(+rp.v, 0x50000);
    EXPECT_EQ(+rp.h, 0x40000);
    EXPECT_EQ(+rq.v, 0x20000);
    EXPECT_EQ(+rq.h, -0x20000);
}

class ObjectInterpolationTest : public DocumentTest { };

TEST_F(ObjectInterpolationTest, FullFractionCopiesShapeAndStyleOfB)
{
    ObjectRecHandle a = make(kPanelObject, { 10, 10, 60, 110 });
    ObjectRecHandle b = make(kCirclePanelObject, { 100, 100, 200, 200 });
    ObjectRecHandle r = make(kPanelObject, { 300, 300, 310, 310 });
    lv::styled_prefix(b)->style.mainFillThickness = 33;
    // At the full fraction even the kind of record changes: r starts as a panel and ends with B's
    // circle record, byte for byte.
    InterpolateObjects(a, b, 0x10000, r);
    EXPECT_EQ(std::memcmp(&lv::styled_prefix(r)->shape, &lv::styled_prefix(b)->shape, sizeof(DistortionRec)), 0);
    EXPECT_EQ(lv::styled_prefix(r)->shape.IsCircleRec, 1);
    EXPECT_EQ(lv::styled_prefix(r)->style.mainFillThickness, 33);
    InterpolateObjects(nullptr, b, 0, r);
    EXPECT_EQ(lv::styled_prefix(r)->shape.IsCircleRec, 1) << "a null first object changes nothing";
}

TEST_F(ObjectInterpolationTest, HalfwayPanelLiesBetweenAndIsRebounded)
{
    ObjectRecHandle a = make(kPanelObject, { 0, 0, 100, 100 });
    ObjectRecHandle b = make(kPanelObject, { 100, 200, 200, 300 });
    // Placed far from A and B, so that bounds left over from before the blend could not pass for
    // the expected 50, 100, 150, 200.
    ObjectRecHandle r = make(kPanelObject, { 400, 400, 410, 410 });
    lv::styled_prefix(a)->style.mainOutlineThickness = 10;
    lv::styled_prefix(b)->style.mainOutlineThickness = 20;
    InterpolateObjects(a, b, 0x8000, r);
    const DistortionRec& s = lv::styled_prefix(r)->shape;
    EXPECT_EQ(s.topPt1.v, 50);
    EXPECT_EQ(s.topPt1.h, 100);
    EXPECT_EQ(s.customized, 1);
    EXPECT_EQ((*r)->rect.top, 50);
    EXPECT_EQ((*r)->rect.left, 100);
    EXPECT_EQ((*r)->rect.bottom, 150);
    EXPECT_EQ((*r)->rect.right, 200);
    // The fixed-point copy of the shape must match the integer record: 100 becomes 100 << 16.
    EXPECT_EQ(+lv::shape_f_of(r)->topPt1.h, 100 << 16);
    EXPECT_EQ(lv::styled_prefix(r)->style.mainOutlineThickness, 15);
    EXPECT_EQ(gSelectionRect.top, (*r)->totalImageRect.top);
}

TEST_F(ObjectInterpolationTest, StyleAnimationEndsOnTheSecondStyle)
{
    ObjectRecHandle r = make(kPanelObject);
    ObjectRecHandle b = make(kPanelObject);
    // Made last, so the list reads a, b, r from the head. AnimateStyleBlend takes no arguments, so
    // this order sets the roles: styles one and two, then the object that receives the blend.
    ObjectRecHandle a = make(kTextObject);
    lv::styled_prefix(a)->style.mainFillThickness = 0;
    lv::styled_prefix(b)->style.mainFillThickness = 90;
    lv::styled_prefix(r)->style.mainFillThickness = 7;
    unsigned before = lv::front_window_invalidation_count();
    AnimateStyleBlend();
    EXPECT_EQ(lv::styled_prefix(r)->style.mainFillThickness, 90);
    // The counter keeps running between tests, so only the difference counts: ten redraws for one
    // animation.
    EXPECT_EQ(lv::front_window_invalidation_count() - before, 10u);
    EXPECT_TRUE((*r)->needsCacheReMade());

    make(kPanelObject); // a fourth object: nothing happens
    lv::styled_prefix(r)->style.mainFillThickness = 7;
    AnimateStyleBlend();
    EXPECT_EQ(lv::styled_prefix(r)->style.mainFillThickness, 7);
}

TEST(EdgeCrossing, FractionComesBackOver1024)
{
    // A straight top edge from (0, 0) to (100, 100): half its width is half its height.
    for (int i = 0; i <= gEdgeSampleCount; ++i) {
        // The product is formed in 64 bits because 100 << 16 times i would overflow 32 bits from i
        // = 328 on. The loop includes the end index, so the last sample is exactly (100, 100).
        Fixed at = Fixed(SInt64(100 << 16) * i / gEdgeSampleCount);
        gTopEdgePoints[i] = MyFixedPoint { at, at };
    }
    SInt16 a[2] = { 0, 1 };
    SInt16 b[2] = { 0, 2 };
    // Both arguments are rewritten in place: 1 over 2 comes back as about 512 over 1024. The
    // tolerance of 1 allows for rounding between samples.
    EdgeCrossingFraction(a, b);
    EXPECT_NEAR(a[1], 512, 1);
    EXPECT_EQ(b[1], 1024);
}
