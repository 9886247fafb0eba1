// Geometry helpers of the path engine: the Bezier root finder against known roots, the
// straightness test by distance, projection onto a line in 32-bit coordinates, and the
// rectangle and envelope mappings of the working path.
#include "model/EnvelopeMapping.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Tests the geometry helpers with inputs whose answers are known beforehand. For the root finder,
// polynomials are built from chosen roots and converted to Bezier ordinates; the roots found are
// compared with the chosen ones and put back into the polynomial. Straightness and projection use
// tables of integer points. The mapping tests fill the global path list and its two handles, map
// them in place, and check both what moved and what had to stay.
double binomial(int n, int k)
{
    double r = 1;
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

// The Bezier control ordinates of p(t) = scale x (t - r1)(t - r2)..., with the control
// abscissas at i / degree, as the nearest-point search builds them.
void bezier_of_roots(const std::vector<double>& roots, int degree, double scale, double* x, double* y)
{
    // There must be no more roots than the degree, or the multiplication below would run past the
    // array. With fewer roots the high coefficients stay zero and the polynomial is simply written
    // at a higher degree.
    std::vector<double> a(std::size_t(degree) + 1, 0.0); // power basis
    a[0] = scale;
    int order = 0;
    for (double r : roots) {
        // Multiplies by (t - r) in place. Going down from the highest power keeps a[j - 1] at its
        // old value until it has been used. For the root 0.5 and scale 1, {1, 0} becomes {-0.5,
        // 1}, which is t - 0.5.
        for (int j = ++order; j >= 0; --j)
            a[std::size_t(j)] = (j > 0 ? a[std::size_t(j - 1)] : 0.0) - r * a[std::size_t(j)];
    }
    for (int i = 0; i <= degree; ++i) {
        // Evenly spaced abscissas make x equal to t along the curve, so a crossing's abscissa is
        // also its parameter.
        x[i] = double(i) / degree;
        y[i] = 0;
        // Converts powers to Bezier ordinates by adding C(i, j) / C(degree, j) times each
        // coefficient. For t - 0.5 at degree 1 this gives -0.5 and 0.5.
        for (int j = 0; j <= i; ++j)
            y[i] += binomial(i, j) / binomial(degree, j) * a[std::size_t(j)];
    }
}

double evaluate(const double* y, int degree, double t)
{
    // De Casteljau's method on a copy, so the caller's ordinates survive. Each level replaces
    // neighbours by their blend and leaves one value fewer; going upwards, w[i + 1] still belongs
    // to the previous level when it is read.
    std::vector<double> w(y, y + degree + 1);
    for (int level = 1; level <= degree; ++level)
        for (int i = 0; i <= degree - level; ++i)
            w[std::size_t(i)] = (1 - t) * w[std::size_t(i)] + t * w[std::size_t(i + 1)];
    return w[0];
}

}

TEST(BezierRoots, FindsEveryCrossingInsideTheUnitInterval)
{
    struct Case {
        std::vector<double> roots; // of the polynomial; only those in (0, 1) are crossings
        int degree;
        double scale;
    };
    const Case cases[] = {
        { { 0.5 }, 1, 1.0 },
        { { 0.25 }, 5, 3.0 },
        { { 0.1, 0.7 }, 5, -2.0 },
        { { 0.2, 0.45, 0.8 }, 3, 1.0 },
        { { 0.05, 0.3, 0.55, 0.9 }, 5, 10.0 },
        { { 0.15, 0.35, 0.5, 0.65, 0.95 }, 5, 50.0 },
        { { -0.5, 1.5 }, 5, 1.0 },       // both roots outside: no crossing
        { { 0.6, 1.8, -2.0 }, 5, 7.0 },  // one inside
    };
    for (const Case& c : cases) {
        // Sized for degree 5, the highest in the table: six control points and at most five roots.
        double x[6], y[6], found[5];
        bezier_of_roots(c.roots, c.degree, c.scale, x, y);
        SInt32 n = FindBezierRoots(x, y, c.degree, found, 0);
        // The table lists the roots inside the interval in ascending order, so this list needs no
        // sorting, unlike the finder's output.
        std::vector<double> inside;
        for (double r : c.roots)
            if (r > 0 && r < 1)
                inside.push_back(r);
        // Has to stop the test on a mismatch, because the code below uses n as a length and
        // indexes both lists together.
        ASSERT_EQ(n, SInt32(inside.size())) << c.roots.size() << " roots, degree " << c.degree;
        std::vector<double> sorted(found, found + n);
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            EXPECT_NEAR(sorted[i], inside[i], 1e-9);
            // The residual grows with the polynomial's scale, so the tolerance does too: 5e-8 at
            // scale 50.
            EXPECT_NEAR(evaluate(y, c.degree, sorted[i]), 0.0, 1e-9 * std::fabs(c.scale));
        }
    }
}

TEST(BezierRoots, RefusesDegreesWithoutWorkArrays)
{
    double x[7] = { 0, 1, 2, 3, 4, 5, 6 }, y[7] = { -1, 1, -1, 1, -1, 1, -1 }, roots[6];
    // A refusal is -1, which a caller can tell from 0, the valid answer when nothing crosses.
    EXPECT_EQ(FindBezierRoots(x, y, 6, roots, 0), -1);
    EXPECT_EQ(FindBezierRoots(x, y, 0, roots, 0), -1);
    // At the depth limit a crossing is reported at once, between the polygon's ends.
    double lx[2] = { 0, 1 }, ly[2] = { -1, 3 };
    // The line from -1 to 3 really crosses zero at 0.25. The expected 0.5 is the midpoint of the
    // end abscissas, which shows that the depth limit gives an approximate place.
    ASSERT_EQ(FindBezierRoots(lx, ly, 1, roots, 64), 1);
    EXPECT_DOUBLE_EQ(roots[0], 0.5);
}

TEST(CubicStraightness, ControlPointsWithinLessThanOneUnitOfTheChord)
{
    struct Case {
        Point p0, p1, p2, p3;
        bool straight;
        bool exact; // IsQDCubicStraight, the exact test
    };
    // A distance of exactly one unit already fails. On the slanted chord to (3, 10), the control
    // (1, 3) is off by 1 / sqrt(109), about 0.1, which passes the distance test but not the exact
    // one. With coincident ends there is no chord direction, and both tests accept controls five
    // units away.
    const Case cases[] = {
        { { 0, 0 }, { 0, 3 }, { 0, 7 }, { 0, 10 }, true, true },
        { { 0, 0 }, { 0, -5 }, { 0, 15 }, { 0, 10 }, true, true },   // beyond the ends: still on the line
        { { 0, 0 }, { 1, 3 }, { 0, 7 }, { 0, 10 }, false, false },   // one unit off
        { { 0, 0 }, { 1, 3 }, { 2, 6 }, { 3, 10 }, true, false },    // less than a unit off a slanted chord
        { { 0, 0 }, { 5, 5 }, { -5, 5 }, { 0, 0 }, true, true },      // coincident ends
        { { 0, 0 }, { 0, 3 }, { 4, 7 }, { 0, 10 }, false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCubicStraightPoints(c.p0, c.p1, c.p2, c.p3), c.straight) << c.p1.v << "," << c.p1.h;
        EXPECT_EQ(IsQDCubicStraight(c.p0, c.p1, c.p2, c.p3), c.exact);
    }
}

TEST(LongProjection, FootOfThePerpendicularIn32BitCoordinates)
{
    struct Case {
        MyFixedPoint p0, p1, c;
        bool found;
        MyFixedPoint foot;
    };
    // In the case ending at (300000, 400000), the dot product is 1.5e11 and the squared length
    // 2.5e11, so the foot lies at 0.6 of the line: (180000, 240000). Both products are far beyond
    // 32 bits.
    const Case cases[] = {
        { { 0, 0 }, { 0, 100 }, { 40, 30 }, true, { 0, 30 } },             // horizontal line
        { { 0, 0 }, { 100, 0 }, { 30, 40 }, true, { 30, 0 } },             // vertical line
        { { 0, 0 }, { 100, 100 }, { 0, 100 }, true, { 50, 50 } },          // diagonal
        { { 200000, -100000 }, { 200000, 300000 }, { -70000, 123456 }, true, { 200000, 123456 } },
        { { 0, 0 }, { 300000, 400000 }, { 500000, 0 }, true, { 180000, 240000 } },
        { { 5, 5 }, { 5, 5 }, { 1, 1 }, false, { 0, 0 } },                 // no line
    };
    for (const Case& c : cases) {
        // The -1 values show whether the output was written; when there is no line they must still
        // be there.
        MyFixedPoint out { -1, -1 };
        EXPECT_EQ(ProjectLongPointOntoLine(c.p0, c.p1, c.c, &out), c.found);
        // Values, not references: the packed points of the table need not be aligned.
        const SInt32 v = out.v, h = out.h, footV = c.foot.v, footH = c.foot.h;
        if (c.found) {
            EXPECT_EQ(v, footV);
            EXPECT_EQ(h, footH);
        } else {
            EXPECT_EQ(v, -1);
        }
    }
}

TEST(FixedRectMapping, MapsEveryNodeAndOnlyTheHandlesInUse)
{
    AllocatePathNodeArrays();
    ResetPathNodeList();
    AppendPathNode(Long2Fix(10), Long2Fix(20), kPathMove, false);
    AppendPathNode(Long2Fix(50), Long2Fix(100), kPathLine, false);
    // A node index of -1 marks the handle as unused. It still gets coordinates, so that a mapping
    // applied by mistake would show.
    gPathNodeList.inHandleNode = -1;
    gPathNodeList.inHandle = { Long2Fix(7), Long2Fix(7) };
    gPathNodeList.outHandleNode = 0;
    gPathNodeList.outHandle = { Long2Fix(100), Long2Fix(0) };
    MyFixedRect src { 0, 0, Long2Fix(100), Long2Fix(100) };
    MyFixedRect dst { Long2Fix(100), Long2Fix(50), Long2Fix(150), Long2Fix(250) }; // top, left, bottom, right
    // Here v becomes 100 + v / 2 and h becomes 50 + 2h. Node 0 was appended as h 10, v 20, and so
    // lands at v 110, h 70.
    MapPathNodeListRect(&src, &dst);
    EXPECT_EQ(GetPathNode(0)->v, Long2Fix(110));
    EXPECT_EQ(GetPathNode(0)->h, Long2Fix(70));
    EXPECT_EQ(GetPathNode(1)->v, Long2Fix(150));
    EXPECT_EQ(GetPathNode(1)->h, Long2Fix(150));
    EXPECT_EQ(gPathNodeList.outHandle.v, Long2Fix(150));
    EXPECT_EQ(gPathNodeList.outHandle.h, Long2Fix(50));
    EXPECT_EQ(gPathNodeList.inHandle.v, Long2Fix(7));
}

TEST(IntegerRectMapping, MapsNodesInListOrderAndOnlyTheHandlesInUse)
{
    AllocatePathNodeArrays();
    ResetPathNodeList();
    AppendPathNode(Long2Fix(10), Long2Fix(20), kPathMove, false);
    AppendPathNode(Long2Fix(50), Long2Fix(100), kPathLine, false);
    AppendPathNode(Long2Fix(10), Long2Fix(20), kPathClose, false);
    // The handles' roles are the reverse of the previous test: the incoming one is in use and the
    // outgoing one must stay put.
    gPathNodeList.inHandleNode = 1;
    gPathNodeList.inHandle = { Long2Fix(100), Long2Fix(0) };
    gPathNodeList.outHandleNode = -1;
    gPathNodeList.outHandle = { Long2Fix(7), Long2Fix(7) };
    Rect src { 0, 0, 100, 100 }, dst { 100, 50, 150, 250 }; // top, left, bottom, right
    // The same mapping as in the Fixed test, but given by integer rectangles while the nodes
    // remain Fixed.
    MapPathNodeListRectQD(&src, &dst);
    const PathNode* a = GetPathNode(0);
    const PathNode* b = GetPathNode(1);
    EXPECT_EQ(a->v, Long2Fix(110));
    EXPECT_EQ(a->h, Long2Fix(70));
    EXPECT_EQ(b->v, Long2Fix(150));
    EXPECT_EQ(b->h, Long2Fix(150));
    EXPECT_EQ(gPathNodeList.inHandle.v, Long2Fix(150));
    EXPECT_EQ(gPathNodeList.inHandle.h, Long2Fix(50));
    EXPECT_EQ(gPathNodeList.outHandle.v, Long2Fix(7));
}

TEST(EnvelopeRangeMapping, EntriesFirstToLastAndTheHandlesInUseFollowTheEnvelope)
{
    // The ends of the top edge, then those of the bottom edge, each as v, then h.
    struct Quad {
        double t1v, t1h, t2v, t2h, b1v, b1h, b2v, b2h;
    };
    const Quad quads[] = {
        { 0, 0, 0, 100, 100, 0, 100, 100 },        // the reference box itself
        { 50, 10, 50, 410, 250, 10, 250, 410 },    // moved and stretched
        { 10, 20, 0, 220, 110, 0, 130, 200 },      // a skewed quadrilateral
    };
    const MyFixedRect box { 0, 0, Long2Fix(100), Long2Fix(100) };
    const double points[5][2] = { { 0, 0 }, { 25, 50 }, { 100, 100 }, { 80, 10 }, { 50, 50 } }; // v, h
    for (const Quad& q : quads) {
        DistortionRecF env {};
        env.boundsF = box;
        env.topPt1 = { X2Fix(q.t1v), X2Fix(q.t1h) };
        env.topPt2 = { X2Fix(q.t2v), X2Fix(q.t2h) };
        env.botPt1 = { X2Fix(q.b1v), X2Fix(q.b1h) };
        env.botPt2 = { X2Fix(q.b2v), X2Fix(q.b2h) };
        AllocatePathNodeArrays();
        ResetPathNodeList();
        // The table holds v, then h, whereas AppendPathNode wants h first, hence the swapped
        // indices.
        for (const auto& p : points)
            AppendPathNode(X2Fix(p[1]), X2Fix(p[0]), kPathLine, false);
        RemovePathNode(2); // out of the list, but entries are mapped by index
        // Node 3 lies inside the mapped range, so its handle must move with it.
        gPathNodeList.inHandleNode = 3;
        gPathNodeList.inHandle = { X2Fix(50), X2Fix(50) };
        gPathNodeList.outHandleNode = -1;
        gPathNodeList.outHandle = { X2Fix(50), X2Fix(50) };
        // The range includes both ends: entries 1, 2 and 3 are mapped, 0 and 4 are not.
        MapPathNodeRangeIntoShape(box, &env, 1, 3);
        // Fractions are Fixed, truncated: a few 1/65536 steps of a 400-unit extent.
        constexpr double tolerance = 0.01;
        // Finds the points at fraction u along the top and bottom edges, then goes the fraction w
        // from one to the other. In the skewed quadrilateral, (50, 50) gives (5, 120) above and
        // (120, 100) below, hence v 62.5, h 110.
        auto expected = [&](double v, double h, double* ev, double* eh) {
            double u = h / 100, w = v / 100;
            double tv = q.t1v + u * (q.t2v - q.t1v), th = q.t1h + u * (q.t2h - q.t1h);
            double bv = q.b1v + u * (q.b2v - q.b1v), bh = q.b1h + u * (q.b2h - q.b1h);
            *ev = tv + w * (bv - tv);
            *eh = th + w * (bh - th);
        };
        for (SInt32 i = 0; i < 5; ++i) {
            // Entries outside the range are expected at their original coordinates.
            double ev = points[i][0], eh = points[i][1];
            if (i >= 1 && i <= 3)
                expected(points[i][0], points[i][1], &ev, &eh);
            EXPECT_NEAR(Fix2X(GetPathNode(i)->v), ev, tolerance) << i;
            EXPECT_NEAR(Fix2X(GetPathNode(i)->h), eh, tolerance) << i;
        }
        double hv, hh;
        expected(50, 50, &hv, &hh);
        EXPECT_NEAR(Fix2X(gPathNodeList.inHandle.v), hv, tolerance);
        EXPECT_NEAR(Fix2X(gPathNodeList.inHandle.h), hh, tolerance);
        EXPECT_EQ(gPathNodeList.outHandle.v, X2Fix(50));
    }
}
