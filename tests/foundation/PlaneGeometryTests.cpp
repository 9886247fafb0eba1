/*
 * Checks rotation, bounds, line, distance and grid routines on integer, fixed-point and
 * floating-point coordinates. Most cases are small figures whose answers can be worked out by
 * hand, such as 3-4-5 triangles and quarter turns. Results that pass through sines and cosines are
 * mostly allowed an error of 1, while exact comparisons mark where rounding, truncation or
 * untouched output is part of the contract. Degenerate input, such as zero divisors, zero vectors
 * and coincident points, is covered because callers rely on it neither trapping nor producing
 * garbage.
 */
#include "foundation/geometry/PlaneGeometry.h"
#include "platform/core/FixMath.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The vertical coordinate comes first, as in the Point struct, so pt(0, 10) lies to the right of
// the origin.
Point pt(SInt16 v, SInt16 h) { return Point { v, h }; }
Rect rect(SInt16 t, SInt16 l, SInt16 b, SInt16 r) { return Rect { t, l, b, r }; }

TEST(PlaneGeometry, RotationByZeroDegreesMovesNothing)
{
    const Point centers[] = { pt(0, 0), pt(100, 100), pt(-37, 12) };
    const Point points[] = { pt(0, 5), pt(5, 0), pt(-5, -5), pt(7, -3), pt(1000, -999), pt(-1, 1) };
    for (Point c : centers) {
        for (Point p : points) {
            // The same offset is tried about each centre, so an error that depends on the centre's
            // position shows up.
            Point q = { SInt16(p.v + c.v), SInt16(p.h + c.h) };
            Point r = q;
            // Zero degrees must be exact, while the full turn below may be off by one from
            // rounding.
            RotatePointAboutCenter(&r, c, 0);
            EXPECT_EQ(r.v, q.v) << "offset " << p.v << "," << p.h;
            EXPECT_EQ(r.h, q.h) << "offset " << p.v << "," << p.h;
            RotatePointAboutCenter(&r, c, 360);
            EXPECT_NEAR(r.v, q.v, 1);
            EXPECT_NEAR(r.h, q.h, 1);
        }
    }
}

TEST(PlaneGeometry, PositiveAnglesTurnClockwiseOnScreen)
{
    struct Case {
        Point p;
        SInt32 degrees;
        Point expected;
    };
    // Centre (0, 0); v grows downward, so right of the centre turns to below it.
    const Case cases[] = {
        { pt(0, 10), 90, pt(10, 0) },
        { pt(0, 10), 180, pt(0, -10) },
        { pt(0, 10), -90, pt(-10, 0) },
        { pt(-10, 0), 90, pt(0, 10) },
    };
    for (const Case& c : cases) {
        Point r = c.p;
        RotatePointAboutCenter(&r, pt(0, 0), c.degrees);
        EXPECT_NEAR(r.v, c.expected.v, 1) << c.degrees;
        EXPECT_NEAR(r.h, c.expected.h, 1) << c.degrees;
    }
    // The fixed-point version takes its angle in fixed point as well. The point 10 to the right
    // ends up 10 below, as in the integer cases.
    MyFixedPoint f { 0, Long2Fix(10) };
    RotateFixedPointAboutCenter(&f, 0, 0, Long2Fix(90));
    EXPECT_NEAR(Fix2X(f.v), 10.0, 0.01);
    EXPECT_NEAR(Fix2X(f.h), 0.0, 0.01);
    // A point that coincides with the centre must come back bit for bit.
    MyFixedPoint g { Long2Fix(3), Long2Fix(-4) };
    RotateFixedPointAboutCenter(&g, Long2Fix(3), Long2Fix(-4), 0);
    EXPECT_EQ(g.v, Long2Fix(3));
    EXPECT_EQ(g.h, Long2Fix(-4));
}

TEST(PlaneGeometry, RotatedRectBoundsGrowByTwo)
{
    Rect r = rect(10, 20, 30, 60), out;
    // Even without rotation the bounds grow by 2 on each side: top 10 becomes 8 and bottom 30
    // becomes 32.
    RotatedRectBoundsAboutCenter(&r, 0.0f, &out);
    EXPECT_EQ(out.top, 8);
    EXPECT_EQ(out.left, 18);
    EXPECT_EQ(out.bottom, 32);
    EXPECT_EQ(out.right, 62);
    // A quarter turn about its own centre (40, 20) swaps the extents.
    RotatedRectBoundsAboutCenter(&r, 90.0f, &out);
    // The rect is 40 wide and 20 high, so after the turn its height is 40 plus the 2 added at each
    // end.
    EXPECT_NEAR(out.bottom - out.top, 40 + 4, 1);
    EXPECT_NEAR(out.right - out.left, 20 + 4, 1);
    // The negated angle: 450 degrees reduces to 90 either way.
    Rect a, b;
    // pt(20, 40) is the rect's own centre, (10 + 30) / 2 and (20 + 60) / 2, which makes the two
    // calls comparable.
    RotatedRectBounds(&r, 450.0f, &a, pt(20, 40));
    RotatedRectBoundsAboutCenter(&r, -90.0f, &b);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.left, b.left);
}

TEST(PlaneGeometry, SideOfLineNeverAnswersZero)
{
    // The point lies on the line. The two-way test still picks side 1, while the Tri variants
    // answer 0, so the two kinds are not interchangeable.
    EXPECT_EQ(PointSideOfLine(pt(5, 5), pt(0, 0), pt(10, 10)), 1);
    EXPECT_EQ(PointSideOfLineTri(pt(5, 5), pt(0, 0), pt(10, 10)), 0);
    EXPECT_EQ(PointSideOfLine(pt(0, 10), pt(0, 0), pt(10, 10)), -PointSideOfLine(pt(10, 0), pt(0, 0), pt(10, 10)));
    EXPECT_EQ(PointSideOfLineSign(5, 5, 0, 0, 10, 10), 1);
    EXPECT_EQ(PointSideOfLineTriFloat(5, 5, 0, 0, 10, 10), 0);
    EXPECT_EQ(PointToLineDistance(pt(3, 3), pt(1, 1), pt(1, 1)), 0); // coincident ends
    // The absolute value leaves open which side of the line counts as negative.
    EXPECT_EQ(std::abs(PointToLineDistance(pt(5, 0), pt(0, 0), pt(0, 10))), 5);
    // Both lines run 10 across with no change in v; in the next check the second one also drops by
    // 4.
    EXPECT_TRUE(AreLinesParallel(pt(0, 0), pt(0, 10), pt(5, 3), pt(5, 13)));
    EXPECT_FALSE(AreLinesParallel(pt(0, 0), pt(0, 10), pt(5, 3), pt(9, 13)));
}

TEST(PlaneGeometry, IntersectLinesCasesAndRounding)
{
    struct Case {
        Point p1, p2, p3, p4;
        SInt16 found;
        SInt32 h, v;
    };
    // The points are given v first but the results h first: a horizontal line at v 5 and a
    // vertical one at h 3 meet at h 3, v 5. Halves round away from zero, so 2.5 gives 3 and -2.5
    // gives -3.
    const Case cases[] = {
        { pt(5, 0), pt(5, 10), pt(0, 3), pt(10, 3), 1, 3, 5 },     // horizontal × vertical
        { pt(0, 3), pt(10, 3), pt(5, 0), pt(5, 10), 1, 3, 5 },     // vertical × horizontal
        { pt(0, 3), pt(10, 3), pt(0, 7), pt(10, 7), 0, 0, 0 },     // two verticals
        { pt(0, 0), pt(5, 5), pt(1, 0), pt(6, 5), 0, 0, 0 },       // equal slopes
        { pt(0, 0), pt(5, 5), pt(5, 0), pt(0, 5), 1, 3, 3 },       // crossing at 2.5
        { pt(0, 0), pt(-5, -5), pt(-5, 0), pt(0, -5), 1, -3, -3 }, // crossing at -2.5
    };
    for (const Case& c : cases) {
        SInt32 h = 0, v = 0;
        EXPECT_EQ(IntersectLines(&h, &v, c.p1, c.p2, c.p3, c.p4), c.found);
        // The coordinates count only when a crossing was found.
        if (c.found) {
            EXPECT_EQ(h, c.h);
            EXPECT_EQ(v, c.v);
        }
    }
    // Overflowing coordinates report no crossing rather than a garbage point.
    SInt32 w = 0, u = 0;
    EXPECT_EQ(IntersectLinesLong(&w, &u, 0, 0, 1, 1, 0, -2000000000, 2000000001, 0), 0);
    double dw = 0, du = 0;
    // The diagonal and the line joining 4 on either axis meet at 2, 2. The doubles hold whole
    // units, not raw fixed-point values.
    EXPECT_EQ(IntersectFixedLinesAsDoubles(&dw, &du, 0, 0, Long2Fix(5), Long2Fix(5), Long2Fix(4), 0, 0,
                  Long2Fix(4)),
        1);
    EXPECT_DOUBLE_EQ(dw, 2.0);
    EXPECT_DOUBLE_EQ(du, 2.0);
}

TEST(PlaneGeometry, DistancesAndAngles)
{
    // The arguments pair up by axis, start then end: 0 to 3 on one and 0 to 4 on the other give 5.
    // Read as two points they would give 1.
    EXPECT_EQ(PointDistance(0, 3, 0, 4), 5);
    EXPECT_EQ(FixedPointDistance(0, Long2Fix(3), 0, Long2Fix(4)), Long2Fix(5));
    // A negative argument returns the smallest SInt32 as its failure value. Other results
    // truncate, so 99 gives 9.
    EXPECT_EQ(IntegerSquareRoot(-1), SInt32(0x80000000));
    EXPECT_EQ(IntegerSquareRoot(99), 9);
    EXPECT_FLOAT_EQ(FloatPointDistance(0, 3, 0, 4), 5.0f);
    MyFixedPoint o { 0, 0 }, x { 0, Long2Fix(5) }, y { Long2Fix(5), 0 }, nx { 0, Long2Fix(-7) };
    // Each segment is a pair of points, and the angle comes back as fixed-point degrees.
    EXPECT_EQ(AngleBetweenFixedSegments(o, x, o, y), Long2Fix(90));
    EXPECT_EQ(AngleBetweenFixedSegments(o, x, o, x), 0); // parallel: no NaN
    EXPECT_EQ(AngleBetweenFixedSegments(o, x, o, nx), Long2Fix(180));
    // The factor 57.2957795 lies just below 180/π, so a right angle truncates to 89.
    EXPECT_EQ(AngleBetweenPointVectors(pt(0, 0), pt(0, 3), pt(0, 0), pt(3, 0)), 89);
}

TEST(PlaneGeometry, MovingAlongLinesWithDegenerateInput)
{
    Point r = pt(9, 9);
    // Multiplier 1 over divisor 2 goes halfway: v 5 and h 10.
    EXPECT_EQ(InterpolatePoint(pt(0, 0), pt(10, 20), &r, 1, 2), 5);
    EXPECT_EQ(r.h, 10);
    InterpolatePoint(pt(4, 6), pt(10, 20), &r, 3, 0); // zero divisor: no trap, stays at a
    EXPECT_EQ(r.v, 4);
    EXPECT_EQ(r.h, 6);
    Point q = pt(1, 1);
    // A vector of length zero has no direction, so the call returns 0 and writes nothing. Callers
    // can tell from the 0 that the point was not set.
    EXPECT_EQ(PointAlongVector(&q, pt(0, 0), 10, 0, 0), 0);
    EXPECT_EQ(q.v, 1); // untouched
    // The vector is given h first, and its length, 5, is returned. Moving 10 along it gives h = 10
    // * 3 / 5 = 6 and v = 10 * 4 / 5 = 8.
    EXPECT_EQ(PointAlongVector(&q, pt(0, 0), 10, 3, 4), 5);
    EXPECT_EQ(q.h, 6);
    EXPECT_EQ(q.v, 8);
    MyFixedPoint f { 7, 7 };
    EXPECT_EQ(OffsetFixedPointAlongVector(&f, 0, 0, Long2Fix(10), 0, 0), 0);
    EXPECT_EQ(f.v, 7);
    EXPECT_EQ(OffsetFixedPointAlongVector(&f, 0, 0, Long2Fix(10), Long2Fix(3), Long2Fix(4)), Long2Fix(5));
    EXPECT_NEAR(Fix2X(f.h), 6.0, 0.001);
    EXPECT_NEAR(Fix2X(f.v), 8.0, 0.001);
    double dx = -1, dy = -1;
    // The -1 set beforehand survives, which shows that the double version leaves its output alone
    // too.
    DoublePointAlongVector(&dx, &dy, 0, 0, 5.0, 0, 0);
    EXPECT_EQ(dx, -1);
}

TEST(PlaneGeometry, RectangleRoutines)
{
    Rect wide = rect(0, 0, 4, 10), tall = rect(0, 0, 10, 4);
    // The shorter side grows to match the longer one, whichever it is.
    SquareUpRect(&wide);
    EXPECT_EQ(wide.bottom, 10);
    EXPECT_EQ(wide.right, 10);
    SquareUpRect(&tall);
    EXPECT_EQ(tall.right, 10);
    EXPECT_EQ(tall.bottom, 10);

    // The rect is 55 on each side and cannot fit in 20, so it must end at the bottom and right
    // edges of the bounds.
    Rect big = rect(-5, -5, 50, 50), bounds = rect(0, 0, 20, 20);
    MoveRectInsideRect(&big, &bounds);
    EXPECT_EQ(big.bottom, 20);
    EXPECT_EQ(big.right, 20);

    // One side is of zero length and the other is inverted. Both end up one unit long, measured
    // from top and left.
    Rect e = rect(5, 5, 5, 3);
    EnsureRectNotEmpty(&e);
    EXPECT_EQ(e.bottom, 6);
    EXPECT_EQ(e.right, 6);

    Point c;
    // The middle of 0 and 5 is 2.5, truncated to 2.
    GetRectCenter(&c, rect(0, 0, 5, 5));
    EXPECT_EQ(c.v, 2);
    Rect r = rect(0, 0, 10, 10);
    CenterRectOnPoint(&r, pt(100, 50));
    GetRectCenter(&c, r);
    EXPECT_EQ(c.v, 100);
    EXPECT_EQ(c.h, 50);

    // The tolerance is exclusive: an offset of 1 is near, an offset of 2 is not.
    EXPECT_TRUE(PointsAreNear(pt(10, 11), pt(10, 10), 2));
    EXPECT_FALSE(PointsAreNear(pt(10, 12), pt(10, 10), 2));

    Rect grid = rect(0, 0, 100, 100), cell = rect(0, 0, 10, 20);
    SInt16 col = -1, row = -1;
    // Points on the bottom and then the right edge lie outside the grid.
    EXPECT_FALSE(FindGridCell(pt(100, 50), &cell, &grid, &col, &row));
    EXPECT_FALSE(FindGridCell(pt(50, 100), &cell, &grid, &col, &row));
    // The row is 35 / 10 = 3 and the column 45 / 20 = 2. The cell keeps its size and moves to left
    // 2 * 20 = 40 and top 3 * 10 = 30.
    EXPECT_TRUE(FindGridCell(pt(35, 45), &cell, &grid, &col, &row));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(cell.left, 40);
    EXPECT_EQ(cell.top, 30);
    EXPECT_EQ(cell.right, 60);

    Rect scaled;
    Rect src = rect(10, 20, 30, 40);
    ScaleRect(&scaled, &src, 1, 0); // zero divisor must not trap
    // Every edge is scaled from the origin, not from the rect's corner: top 10 * 3 / 2 = 15 and
    // right 40 * 3 / 2 = 60.
    ScaleRect(&scaled, &src, 3, 2);
    EXPECT_EQ(scaled.top, 15);
    EXPECT_EQ(scaled.right, 60);
}


TEST(PlaneGeometry, RectCornerRotationBothNames)
{
    // Corners are named after their place before the turn. At 180 degrees the top left one, (10,
    // 10), is therefore found at the lower right, (30, 50).
    struct Case {
        Rect r;
        Point center;
        SInt32 degrees;
        Point tl, bl, tr, br;
    } cases[] = {
        { rect(0, 0, 10, 20), pt(0, 0), 0, pt(0, 0), pt(10, 0), pt(0, 20), pt(10, 20) },
        // A positive angle turns clockwise on screen (v grows downward): h → v.
        { rect(0, 0, 10, 20), pt(0, 0), 90, pt(0, 0), pt(0, -10), pt(20, 0), pt(20, -10) },
        { rect(10, 10, 30, 50), pt(20, 30), 180, pt(30, 50), pt(10, 50), pt(30, 10), pt(10, 10) },
    };
    for (const Case& c : cases) {
        Point a[4], b[4];
        RotateRectCorners(c.r, c.center, &a[0], &a[1], &a[2], &a[3], c.degrees);
        RotateRectCornersCopy(c.r, c.center, &b[0], &b[1], &b[2], &b[3], c.degrees);
        const Point expected[4] = { c.tl, c.bl, c.tr, c.br };
        // The two functions must agree exactly with each other, while each may differ by 1 from
        // the ideal position.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(a[i].v, b[i].v) << c.degrees << " corner " << i;
            EXPECT_EQ(a[i].h, b[i].h) << c.degrees << " corner " << i;
            EXPECT_NEAR(a[i].v, expected[i].v, 1) << c.degrees << " corner " << i;
            EXPECT_NEAR(a[i].h, expected[i].h, 1) << c.degrees << " corner " << i;
        }
    }
}

}

namespace {

TEST(PlaneGeometry, FindGridCellCGTable)
{
    struct Case {
        CGFloat x, y;
        CGRect cell, grid;
        bool inside;
        SInt32 column, row;
        CGRect expected; // the cell afterwards
    };
    // The grid spans x 10 to 110 and y 20 to 80. For x 60.5 the column is 50.5 / 25 = 2.02,
    // truncated to 2, and the cell moves to 10 + 2 * 25 = 60.
    const CGRect grid = CGRectMake(10, 20, 100, 60);
    const CGRect cell = CGRectMake(0, 0, 25, 15);
    const Case cases[] = {
        // The grid's origin is in cell (0, 0).
        { 10, 20, cell, grid, true, 0, 0, CGRectMake(10, 20, 25, 15) },
        { 60.5, 50, cell, grid, true, 2, 2, CGRectMake(60, 50, 25, 15) },
        // Just short of a cell edge truncates toward the lower cell.
        { 34.999, 34.999, cell, grid, true, 0, 0, CGRectMake(10, 20, 25, 15) },
        { 35, 35, cell, grid, true, 1, 1, CGRectMake(35, 35, 25, 15) },
        // The right and bottom edges lie outside; the cell is left alone.
        { 110, 50, cell, grid, false, -7, -7, cell },
        { 50, 80, cell, grid, false, -7, -7, cell },
        { 9.99, 50, cell, grid, false, -7, -7, cell },
        // Fractional cells and a grid left of and above the origin.
        { -3.2, -1, CGRectMake(5, 5, 1.5, 0.5), CGRectMake(-6, -4, 12, 8), true, 1, 6,
            CGRectMake(-4.5, -1, 1.5, 0.5) },
        // A cell with no width puts every point in column 0 instead of dividing by zero.
        { 70, 30, CGRectMake(0, 0, 0, 15), grid, true, 0, 0, CGRectMake(10, 20, 0, 15) },
    };
    for (const Case& c : cases) {
        CGRect r = c.cell;
        // -7 is no result of these cases, so finding it afterwards proves that an outside point
        // leaves column and row unwritten.
        SInt32 column = -7, row = -7;
        EXPECT_EQ(bool(FindGridCellCG(c.x, c.y, &r, &c.grid, &column, &row)), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(r.origin.x, c.expected.origin.x) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(r.origin.y, c.expected.origin.y) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(r.size.width, c.expected.size.width);
        EXPECT_DOUBLE_EQ(r.size.height, c.expected.size.height);
    }
}

}
