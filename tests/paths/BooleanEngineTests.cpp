// The path boolean engine: combinations checked against an independent coverage
// computation, the exact rebuilding of input cubics, flattening, and random operands.
#include "BooleanTestShapes.h"

#include "paths/BooleanEngine.h"
#include "paths/BooleanInternals.h"
#include "paths/PathNodeList.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

using namespace lv::test;

namespace {

class BooleanEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lv::test::reset_program_state();
        AllocatePathNodeArrays();
    }
    void TearDown() override { lv::test::reset_program_state(); }
};

struct Case {
    const char* name;
    Shape a, b;
};

std::vector<Case> cases()
{
    const Shape square = rect_shape_pts(10, 10, 60, 60);
    const Shape ring = concat(rect_shape_pts(5, 5, 95, 95), rect_shape_pts(30, 30, 70, 70, false));
    const Shape figure8 = polygon_shape({ { 10, 10 }, { 90, 90 }, { 90, 10 }, { 10, 90 } });
    const Shape pentagram = polygon_shape({ { 50, 5 }, { 78, 90 }, { 5, 35 }, { 95, 35 }, { 22, 90 } });
    return {
        { "overlapping rectangles", square, rect_shape_pts(35, 30, 90, 85) },
        { "rectangles opposite turn", square, rect_shape_pts(35, 30, 90, 85, false) },
        { "ovals", oval_shape(40, 50, 32, 25), oval_shape(62, 45, 28, 36) },
        { "stars", star_shape(45, 50, 40, 15, 5), star_shape(55, 50, 38, 20, 7) },
        { "curve blobs", wavy_blob(45, 50, 30), wavy_blob(58, 45, 26) },
        { "figure eight and oval", figure8, oval_shape(50, 50, 30, 18) },
        { "pentagram and rectangle", pentagram, rect_shape_pts(40, 20, 80, 70) },
        { "ring and star", ring, star_shape(50, 50, 45, 22, 6) },
        { "square inside ring hole", ring, rect_shape_pts(40, 40, 60, 60) },
        { "touching squares", rect_shape_pts(10, 10, 50, 50), rect_shape_pts(50, 20, 90, 70) },
        { "corner touching", rect_shape_pts(10, 10, 50, 50), rect_shape_pts(50, 50, 90, 90) },
        { "identical ovals", oval_shape(50, 50, 35, 25), oval_shape(50, 50, 35, 25) },
        { "identical squares", square, square },
        { "disjoint", rect_shape_pts(5, 5, 30, 30), oval_shape(70, 70, 20, 20) },
        { "nested", rect_shape_pts(5, 5, 95, 95), oval_shape(50, 50, 20, 30) },
        { "square sharing half an edge", square, rect_shape_pts(60, 30, 90, 90) },
    };
}

}

TEST_F(BooleanEngineTest, CombinationsMatchTheCoverageOfTheirOperands)
{
    std::vector<Panel> panels;
    for (const Case& c : cases()) {
        for (BoolOp op : { BoolOp::Union, BoolOp::Intersection, BoolOp::Difference, BoolOp::Exclusion }) {
            SCOPED_TRACE(std::string(c.name) + ", " + op_name(op));
            Shape result;
            ASSERT_TRUE(combine_shapes(c.a, c.b, op, &result)) << "status " << gPathGeometryError;
            std::string why;
            EXPECT_TRUE(all_subpaths_closed(result, &why)) << why;
            CoverageReport r = compare_coverage(c.a, c.b, op, result, 0, 0, 100, 100, 160, 0.3);
            EXPECT_EQ(r.mismatched, 0) << r.firstMismatch << " of " << r.compared;
            // Holes run against their region: either fill rule fills the result.
            EXPECT_EQ(r.evenOddMismatched, 0);
            panels.push_back({ c.a, c.b, result, c.name });
        }
    }
    write_contact_sheet(test_output_dir() + "/boolean_cases.png", panels, 0, 0, 100, 100);
}

TEST_F(BooleanEngineTest, TextOutlinesCombineWithAStar)
{
    const Shape text = text_shape("DejaVu Sans", u"BOA", 0.05, 5, 70);
    ASSERT_FALSE(text.empty());
    const Shape star = star_shape(50, 50, 45, 20, 5);
    std::vector<Panel> panels;
    for (BoolOp op : { BoolOp::Union, BoolOp::Intersection, BoolOp::Difference, BoolOp::Exclusion }) {
        SCOPED_TRACE(op_name(op));
        Shape result;
        ASSERT_TRUE(combine_shapes(text, star, op, &result)) << "status " << gPathGeometryError;
        std::string why;
        EXPECT_TRUE(all_subpaths_closed(result, &why)) << why;
        CoverageReport r = compare_coverage(text, star, op, result, 0, 0, 100, 100, 160, 0.3);
        EXPECT_EQ(r.mismatched, 0) << r.firstMismatch << " of " << r.compared;
        panels.push_back({ text, star, result, op_name(op) });
    }
    write_contact_sheet(test_output_dir() + "/boolean_text.png", panels, 0, 0, 100, 100);
}

TEST_F(BooleanEngineTest, UnionOfOverlappingRectanglesIsOneLoopOfEightLines)
{
    Shape result;
    ASSERT_TRUE(combine_shapes(rect_shape_pts(0, 0, 40, 40), rect_shape_pts(20, 20, 60, 60), BoolOp::Union, &result));
    ASSERT_EQ(result.size(), 10u); // move, 8 lines, close
    EXPECT_EQ(result.front().kind, kPathMove);
    for (std::size_t i = 1; i < 9; ++i)
        EXPECT_EQ(result[i].kind, kPathLine);
    EXPECT_EQ(result.back().kind, kPathClose);
}

TEST_F(BooleanEngineTest, CurvesAreRebuiltFromTheInputCubics)
{
    // A loop following a whole input cubic writes its control points unchanged; the lens
    // of two circles is written as cubic pieces only, each ending on the other circle.
    const Shape a = oval_shape(40, 50, 30, 30), b = oval_shape(70, 50, 30, 30);
    Shape result;
    ASSERT_TRUE(combine_shapes(a, rect_shape_pts(0, 0, 100, 100), BoolOp::Intersection, &result));
    ASSERT_EQ(result.size(), 14u);
    int matched = 0;
    for (const ShapeNode& n : result)
        for (const ShapeNode& m : a)
            if ((n.kind == m.kind || (n.kind >= kPathControl1 && m.kind >= kPathControl1 && m.kind <= kPathControl2))
                && std::fabs(n.x - m.x) < 1e-4 && std::fabs(n.y - m.y) < 1e-4 && n.kind != kPathMove)
                ++matched;
    EXPECT_GE(matched, 12);

    ASSERT_TRUE(combine_shapes(a, b, BoolOp::Intersection, &result));
    int curves = 0, lines = 0;
    for (const ShapeNode& n : result) {
        curves += n.kind == kPathCurveEnd;
        lines += n.kind == kPathLine;
    }
    EXPECT_EQ(lines, 0);
    EXPECT_GE(curves, 2);
    for (const ShapeNode& n : result)
        if (n.kind == kPathCurveEnd) {
            const double da = std::hypot(n.x - 40, n.y - 50), db = std::hypot(n.x - 70, n.y - 50);
            EXPECT_TRUE(std::fabs(da - 30) < 0.2 || std::fabs(db - 30) < 0.2) << n.x << "," << n.y;
        }
}

TEST_F(BooleanEngineTest, DifferenceThatCutsAHoleWritesItAgainstTheRegion)
{
    Shape result;
    ASSERT_TRUE(combine_shapes(rect_shape_pts(0, 0, 90, 90), rect_shape_pts(30, 30, 60, 60), BoolOp::Difference,
        &result));
    int moves = 0;
    for (const ShapeNode& n : result)
        moves += n.kind == kPathMove;
    EXPECT_EQ(moves, 2);
    EXPECT_NEAR(shape_area(result, 0, 0, 90, 90, 180), 90 * 90 - 30 * 30, 1.0);
}

TEST_F(BooleanEngineTest, EmptyResultsLeaveTheListEmpty)
{
    Shape result;
    ASSERT_TRUE(combine_shapes(rect_shape_pts(0, 0, 10, 10), rect_shape_pts(20, 20, 30, 30), BoolOp::Intersection,
        &result));
    EXPECT_TRUE(result.empty());
    ASSERT_TRUE(combine_shapes(rect_shape_pts(20, 20, 30, 30), rect_shape_pts(0, 0, 90, 90), BoolOp::Difference,
        &result));
    EXPECT_TRUE(result.empty());
}

TEST_F(BooleanEngineTest, OperandBookkeeping)
{
    // Only moves add nothing; an empty list fails without a status; an operand number
    // reused in operand-set mode fails with status 8.
    BeginBooleanCombination(0, kBooleanOperandSetMode);
    EXPECT_DOUBLE_EQ(gBooleanEngine.epsilon, 0.01);
    EXPECT_DOUBLE_EQ(gBooleanEngine.probeOffsetBase, 0.0025);
    ResetPathNodeList();
    EXPECT_EQ(AddBooleanOperand(1, 0, 0), -1);
    EXPECT_EQ(gPathGeometryError, 0);
    load_shape({ { kPathMove, 1, 1 }, { kPathMove, 5, 5 } });
    EXPECT_EQ(AddBooleanOperand(4, 0, 0), 0);
    EXPECT_EQ(gBooleanEngine.operandCount, 0);
    load_shape(rect_shape_pts(0, 0, 10, 10));
    EXPECT_EQ(AddBooleanOperand(1, 0, 0), 0);
    EXPECT_EQ(AddBooleanOperand(1, 0, 0), -1);
    EXPECT_EQ(gPathGeometryError, kPathGeometryInconsistent);
    gPathGeometryError = 0;
    EXPECT_EQ(AddBooleanOperand(2, 0, 0), 0);
    EXPECT_EQ(gBooleanEngine.operandCount, 2);
    EndBooleanCombination();
}

TEST_F(BooleanEngineTest, FlatteningIsExactForLongCurves)
{
    // A 3000-point cubic: 32-bit forward differences overflow here; the flattened pieces
    // must stay on the curve.
    BeginBooleanCombination(0.004, kBooleanUnionMode);
    load_shape({ { kPathMove, 0, 0 }, { kPathControl1, 0, 3000 }, { kPathControl2, 3000, 3000 },
        { kPathCurveEnd, 3000, 0 }, { kPathClose, 0, 0 } });
    ASSERT_EQ(AddBooleanOperand(1, 0, 0), 0);
    gBooleanEngine.mergeLikeFaces = 1;
    BuildBooleanResult(2);
    const Shape result = working_shape();
    EndBooleanCombination();
    ASSERT_FALSE(result.empty());
    EXPECT_NEAR(shape_area(result, -10, -10, 3010, 3010, 400), 3000.0 * 3000 * 0.6, 3000.0 * 3000 * 0.01);
    // The curve comes back as cubic pieces whose ends lie on the input curve; only the
    // chord is straight.
    int lines = 0, curves = 0;
    for (const ShapeNode& n : result) {
        lines += n.kind == kPathLine;
        if (n.kind != kPathCurveEnd)
            continue;
        ++curves;
        double best = 1e9;
        for (int k = 0; k <= 30000; ++k) {
            const double t = k / 30000.0, u = 1 - t;
            const double x = 3 * u * t * t * 3000 + t * t * t * 3000, y = 3 * u * u * t * 3000 + 3 * u * t * t * 3000;
            best = std::min(best, std::hypot(x - n.x, y - n.y));
        }
        EXPECT_LT(best, 0.5) << n.x << "," << n.y;
    }
    EXPECT_LE(lines, 2);
    EXPECT_GE(curves, 1);
}

TEST_F(BooleanEngineTest, PseudoAngleIsMonotoneAroundTheCircle)
{
    double last = -1;
    for (int i = 0; i < 360; ++i) {
        const double a = i * M_PI / 180;
        const double p = PseudoAngle(std::sin(a), std::cos(a));
        EXPECT_GT(p, last);
        EXPECT_LT(p, 8);
        last = p;
    }
    EXPECT_EQ(PseudoAngle(0, 1), 0);
    EXPECT_EQ(PseudoAngle(1, 0), 2);
    EXPECT_EQ(PseudoAngle(0, -1), 4);
    EXPECT_EQ(PseudoAngle(-1, 0), 6);
}

namespace {

// Non-zero winding of (px, py) about a polygon, counted directly from its corners.
int polygon_winding(const std::vector<std::pair<double, double>>& p, double px, double py)
{
    int w = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto [ax, ay] = p[i];
        const auto [bx, by] = p[(i + 1) % p.size()];
        const double cross = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
        if (ay <= py && by > py && cross > 0)
            ++w;
        else if (by <= py && ay > py && cross < 0)
            --w;
    }
    return w;
}

} // namespace

// Snapping can close thin regions of one operand: at a corner of A that lies 0.0005 from
// an edge of B whose crossing with A's next edge is 0.006 away, the two edges of A become
// one edge that A runs along out and back; at a narrow wedge where A winds twice, two
// edges of A running the same way become one. That edge must not carry the closed
// region's inside to the faces around it.
struct SliverPair {
    const char* name;
    std::vector<std::pair<double, double>> a, b;
};

class SnappedSliverTest : public BooleanEngineTest, public ::testing::WithParamInterface<SliverPair> { };

INSTANTIATE_TEST_SUITE_P(Pairs, SnappedSliverTest,
    ::testing::Values(
        SliverPair { "spike",
            { { 37.1722, 21.858 }, { 80.0452, 53.7111 }, { 96.2365, 86.4238 }, { 88.9914, 71.5305 },
                { 92.8046, 26.2838 } },
            { { 80.766, 49.4629 }, { 67.6866, 48.0694 }, { 45.5054, 73.4475 }, { 7.49126, 94.0202 },
                { 38.8785, 64.4459 }, { 6.82316, 43.8982 }, { 98.6062, 60.6094 }, { 13.1168, 6.68505 } } },
        SliverPair { "wedge",
            { { 4.85484, 57.73047 }, { 60.13454, 77.37073 }, { 2.94726, 99.87867 }, { 77.31107, 49.12598 },
                { 99.44462, 41.41137 }, { 13.59873, 99.46388 }, { 77.87916, 20.34570 }, { 58.72234, 35.47156 } },
            { { 31.97274, 99.87741 }, { 97.17622, 49.33900 }, { 5.61041, 29.67456 }, { 2.83130, 45.01544 } } }),
    [](const ::testing::TestParamInfo<SliverPair>& info) { return std::string(info.param.name); });

namespace {

// The areas of A and B alone and in common, by sampling both polygons' winding on a fine
// grid over (0, 0, 100, 100).
struct SampledAreas {
    double common = 0, onlyA = 0, onlyB = 0;
};

SampledAreas sampled_areas(const std::vector<std::pair<double, double>>& pa,
    const std::vector<std::pair<double, double>>& pb)
{
    constexpr int kSamples = 1000;
    SampledAreas r;
    for (int row = 0; row < kSamples; ++row)
        for (int c = 0; c < kSamples; ++c) {
            const double x = (c + 0.5) * 100.0 / kSamples, y = (row + 0.5) * 100.0 / kSamples;
            const bool inA = polygon_winding(pa, x, y) != 0, inB = polygon_winding(pb, x, y) != 0;
            r.common += inA && inB;
            r.onlyA += inA && !inB;
            r.onlyB += inB && !inA;
        }
    const double cell = 100.0 * 100.0 / (double(kSamples) * kSamples);
    r.common *= cell, r.onlyA *= cell, r.onlyB *= cell;
    return r;
}

// Every operation on the pair, both ways round where the order matters, against the
// sampled areas and the coverage of the operands. A contact sheet of the results goes to
// the test output.
void check_pair_against_sampled_areas(const std::vector<std::pair<double, double>>& pa,
    const std::vector<std::pair<double, double>>& pb, const std::string& name)
{
    const SampledAreas areas = sampled_areas(pa, pb);
    const Shape a = polygon_shape(pa), b = polygon_shape(pb);
    struct Expect {
        const Shape *first, *second;
        BoolOp op;
        double area;
    };
    const Expect expects[] = {
        { &a, &b, BoolOp::Intersection, areas.common },
        { &b, &a, BoolOp::Intersection, areas.common },
        { &a, &b, BoolOp::Exclusion, areas.onlyA + areas.onlyB },
        { &a, &b, BoolOp::Difference, areas.onlyA },
        { &b, &a, BoolOp::Difference, areas.onlyB },
        { &a, &b, BoolOp::Union, areas.common + areas.onlyA + areas.onlyB },
    };
    std::vector<Panel> panels;
    for (const Expect& x : expects) {
        SCOPED_TRACE(std::string(op_name(x.op)) + (x.first == &a ? " A, B" : " B, A"));
        Shape result;
        ASSERT_TRUE(combine_shapes(*x.first, *x.second, x.op, &result)) << "status " << gPathGeometryError;
        std::string why;
        EXPECT_TRUE(all_subpaths_closed(result, &why)) << why;
        EXPECT_NEAR(shape_area(result, 0, 0, 100, 100, 1000), x.area, 0.5);
        CoverageReport rep = compare_coverage(*x.first, *x.second, x.op, result, 0, 0, 100, 100, 200, 0.3);
        EXPECT_EQ(rep.mismatched, 0) << rep.firstMismatch << " of " << rep.compared;
        panels.push_back({ *x.first, *x.second, result, op_name(x.op) });
    }
    write_contact_sheet(test_output_dir() + "/boolean_" + name + ".png", panels, 0, 0, 100, 100);
}

} // namespace

// Pairs the random sweep once got wrong, by seed and pair number: in each, splitting at a
// point within epsilon moved an edge of one operand farther from where its input segment
// ran than the classification probe lies from the edge (a corner almost on the next edge
// but one, two crossings that snap together), so counting the input contour put the probe
// on the wrong side and a whole connected group of edges took the wrong inside.
INSTANTIATE_TEST_SUITE_P(RandomPairs, SnappedSliverTest,
    ::testing::Values(
        SliverPair { "seed2026_pair3056",
            { { 73.5980835, 86.1054993 }, { 24.967514, 17.8139648 }, { 33.8122406, 11.7152557 } },
            { { 86.3811188, 59.8577423 }, { 62.5595551, 75.3640289 }, { 78.1720734, 65.1978149 },
                { 82.9965515, 48.3907013 }, { 58.216095, 98.7713623 }, { 62.64151, 23.5352631 } } },
        SliverPair { "seed2026_pair3592",
            { { 77.5465851, 72.2585449 }, { 56.125946, 44.6442261 }, { 25.4724579, 86.6357574 },
                { 86.2835846, 71.363205 }, { 15.8682098, 75.4468994 }, { 88.9139099, 70.1472168 },
                { 42.2509766, 48.7100983 }, { 22.5221863, 0.924942 } },
            { { 7.3406067, 90.1193542 }, { 26.3774109, 5.7944031 }, { 28.3720245, 10.5512848 } } },
        SliverPair { "seed2026_pair9194",
            { { 87.5690613, 91.2876892 }, { 24.9728851, 7.8094788 }, { 49.9404297, 39.1456146 },
                { 86.3529053, 56.942276 }, { 21.4881897, 23.7215118 }, { 91.3521423, 52.4124451 },
                { 35.3180542, 54.5150146 } },
            { { 20.9217682, 49.9314423 }, { 69.2419586, 22.269165 }, { 88.8400116, 45.0067291 },
                { 53.8271637, 89.6197815 }, { 47.473114, 34.7284851 } } },
        SliverPair { "seed2026_pair14113",
            { { 23.5646362, 32.1031189 }, { 7.5936432, 87.6039734 }, { 53.7789917, 95.4986572 },
                { 29.8500366, 19.5158997 }, { 15.4502716, 44.9711761 }, { 15.4680023, 40.6231384 },
                { 23.7806244, 63.0738678 } },
            { { 74.7919769, 48.5237274 }, { 63.0831604, 28.8713684 }, { 42.168808, 93.1329498 },
                { 26.0054016, 21.5147858 }, { 93.8889923, 27.8454895 }, { 94.9785309, 82.7098083 },
                { 85.1270905, 41.1251373 }, { 42.9670868, 71.1675262 }, { 58.4445953, 12.6022186 } } },
        SliverPair { "seed2026_pair30770",
            { { 43.4161682, 69.9956818 }, { 73.6569519, 85.3882294 }, { 5.6488953, 21.3074493 },
                { 3.613739, 81.7233734 }, { 50.6075897, 33.9436646 }, { 57.7490234, 15.4231873 },
                { 40.5032501, 55.5534668 }, { 21.3535004, 14.2758636 }, { 15.0150757, 12.1545105 } },
            { { 39.9959106, 87.0686798 }, { 10.1759491, 85.334198 }, { 79.0736237, 89.3362122 },
                { 50.9752502, 87.1433563 }, { 43.6909027, 31.0778656 }, { 79.5408478, 53.2259979 },
                { 49.2279968, 63.5610809 }, { 58.2720642, 70.3846741 } } },
        SliverPair { "seed99_pair257",
            { { 96.6274414, 29.3405304 }, { 83.6559448, 41.6459045 }, { 91.3338318, 5.5241547 },
                { 22.3868866, 97.4160156 }, { 23.7579498, 75.276001 }, { 87.3361206, 20.529068 },
                { 53.4300842, 70.3113403 } },
            { { 16.7865906, 96.4395447 }, { 49.2006836, 9.7195435 }, { 70.8531189, 7.3660278 },
                { 86.7145996, 99.3549347 }, { 46.0841522, 57.4156799 } } },
        SliverPair { "seed99_pair5687",
            { { 22.6657257, 3.3926849 }, { 84.1433868, 87.5242615 }, { 71.5697479, 52.852066 },
                { 93.5241241, 64.2433167 }, { 74.2800751, 14.2672577 }, { 69.0660248, 15.4378204 },
                { 75.8270111, 82.8159485 } },
            { { 67.5038452, 25.6121826 }, { 24.5164185, 71.7708282 }, { 58.2719727, 77.2172089 },
                { 46.1126404, 10.1486206 }, { 96.4872589, 46.602829 }, { 32.00354, 7.2428589 },
                { 29.3868103, 55.5810547 } } },
        SliverPair { "seed99_pair11942",
            { { 89.0340729, 93.2341003 }, { 90.8400574, 63.8220825 }, { 92.7717743, 34.5110779 },
                { 65.1249084, 41.8873596 }, { 24.474762, 23.8300629 }, { 84.3697968, 0.4804535 },
                { 18.1907196, 39.0912323 }, { 14.1660309, 8.9747772 }, { 94.1962585, 9.2760773 } },
            { { 37.0652161, 37.9996948 }, { 15.9990845, 13.6080627 }, { 7.64711, 15.9883728 },
                { 68.8198853, 60.0104218 }, { 85.3223114, 43.322113 }, { 28.5950623, 49.9684296 },
                { 32.2971344, 96.0840912 }, { 94.1846161, 49.3388519 }, { 79.4879913, 13.5091553 } } },
        SliverPair { "seed99_pair14963",
            { { 8.6104736, 44.0275574 }, { 56.9007568, 93.6437225 }, { 71.0770416, 46.2493591 },
                { 97.1282959, 71.633667 }, { 82.6649628, 80.2895508 }, { 20.3922729, 38.1786804 },
                { 27.4433441, 32.5640259 }, { 59.5280151, 39.2720184 }, { 24.3861847, 52.940979 } },
            { { 93.0392914, 60.260788 }, { 96.9782104, 32.7080841 }, { 87.7954865, 2.6774445 },
                { 40.0126801, 4.3014526 }, { 57.7880707, 81.8395233 }, { 94.6019897, 17.4188995 },
                { 92.006546, 88.6719818 }, { 14.8998413, 24.5007935 }, { 45.8583679, 62.2116547 } } },
        SliverPair { "seed99_pair16931",
            { { 19.0919342, 48.7754822 }, { 66.0385742, 37.6396637 }, { 97.2592468, 3.241684 },
                { 4.9364319, 5.3408051 }, { 56.3815155, 11.8974304 }, { 70.7944794, 61.1800385 },
                { 1.2246246, 43.6398468 }, { 94.1968231, 31.0527191 } },
            { { 1.6595154, 57.9004059 }, { 60.214386, 0.6665802 }, { 48.1376343, 69.1201782 },
                { 65.8768921, 95.6183777 }, { 47.0990143, 11.1886597 } } },
        SliverPair { "seed99_pair28207",
            { { 92.9355621, 43.3418732 }, { 37.5265198, 1.0948486 }, { 57.2647552, 69.549408 },
                { 14.6954956, 75.5934143 }, { 98.0345764, 4.0085754 } },
            { { 74.8730316, 46.5242462 }, { 73.2002106, 30.4961243 }, { 51.7083588, 24.724823 },
                { 93.1538239, 40.9043579 }, { 67.499176, 20.8510284 }, { 87.3447266, 89.9140167 } } },
        SliverPair { "seed99_pair30349",
            { { 99.4689026, 35.4994965 }, { 9.96315, 57.9783936 }, { 93.5298157, 60.1746979 },
                { 47.5574493, 39.9554291 }, { 18.9633942, 49.8793335 }, { 65.3623505, 44.0687408 },
                { 69.7361755, 47.8213959 } },
            { { 89.2868347, 91.9645844 }, { 21.0659332, 98.8438263 }, { 53.633606, 44.883606 },
                { 93.1640472, 80.3936768 } } },
        SliverPair { "seed99_pair33821",
            { { 36.0740051, 37.7505646 }, { 25.1921082, 64.3014679 }, { 78.0980835, 52.083847 },
                { 5.3942261, 29.8448334 }, { 26.08078, 77.8105469 }, { 36.4666138, 4.7862091 },
                { 71.2993317, 65.8787994 }, { 73.1814575, 8.8952637 }, { 69.2853546, 42.4457245 } },
            { { 91.3020477, 26.3625336 }, { 9.2037811, 8.5490112 }, { 94.7963257, 30.496521 },
                { 84.4281311, 24.872406 }, { 60.1324921, 74.6669312 }, { 15.1935272, 9.1088257 } } },
        SliverPair { "seed99_pair36605",
            { { 53.8790131, 78.0191345 }, { 94.3791046, 62.7471008 }, { 81.4339447, 34.5314941 },
                { 2.9345245, 37.8610535 }, { 54.2077637, 77.8914948 }, { 18.6417389, 35.6090088 },
                { 8.3408051, 11.8956604 } },
            { { 28.8177948, 63.3970642 }, { 61.0500488, 60.3751221 }, { 90.756897, 30.3428345 } } },
        SliverPair { "seed99_pair39758",
            { { 40.4325714, 37.453537 }, { 13.7871704, 89.4058838 }, { 19.9607849, 76.0256653 },
                { 61.7854919, 44.4972534 }, { 46.3117218, 64.3777161 }, { 32.6533508, 20.6363373 },
                { 62.4707489, 85.1247406 } },
            { { 13.4139557, 41.0354767 }, { 77.656189, 12.0860138 }, { 16.2461395, 49.1936188 },
                { 84.22052, 43.0812683 } } }),
    [](const ::testing::TestParamInfo<SliverPair>& info) { return std::string(info.param.name); });

TEST_P(SnappedSliverTest, KeepsTheOperandInsideItsFaces)
{
    check_pair_against_sampled_areas(GetParam().a, GetParam().b, std::string("sliver_") + GetParam().name);
}

// A triangle of three points a little more than epsilon apart, each within epsilon of the
// opposite side: merging one side onto another split a third at the far point and made
// the triangle again, so the merges went round it without end and each doubled the input
// segments its edges carry, until memory ran out. The triangle is now left as a tiny face.
TEST_F(BooleanEngineTest, TriangleSmallerThanTheSnapDistanceIsLeftAsItIs)
{
    const std::vector<std::pair<double, double>> a = { { 38.18596714155624, 16.337553692594689 },
        { 36.322913828739587, 27.039589780454449 }, { 78.420944834994174, 50.169336631021864 },
        { 34.86976497025595, 1.6009996818700651 }, { 2.6718387472331169, 77.621532086418156 } };
    const std::vector<std::pair<double, double>> b = { { 71.95840194577039, 34.943004844017835 },
        { 23.164271628061766, 32.053543413388866 }, { 62.327862860372719, 16.212668435695676 },
        { 39.646207623981326, 53.753170067525879 }, { 85.695810519798073, 37.82389700080342 },
        { 54.205152373810684, 28.641953587061721 }, { 66.073352484520811, 9.1088609524835231 },
        { 70.320058323920833, 83.525465775395773 } };
    check_pair_against_sampled_areas(a, b, "small_triangle");
}

TEST_F(BooleanEngineTest, GrowthLimitFailsAsOutOfMemory)
{
    // A step that starts with n edges may split and merge 4096 + 16 n + n^2 times.
    BeginBooleanCombination(0.004, kBooleanOperandSetMode);
    lv::boolean::begin_growth_budget(10);
    for (int i = 0; i < 4096 + 160 + 100; ++i)
        ASSERT_EQ(lv::boolean::spend_growth(), 0) << i;
    EXPECT_EQ(gPathGeometryError, 0);
    EXPECT_EQ(lv::boolean::spend_growth(), -1);
    EXPECT_EQ(gPathGeometryError, kPathGeometryNoMemory);
    EndBooleanCombination();
}

namespace {

using Points = std::vector<std::pair<double, double>>;

// The random pairs: 3 to 9 corners, every third pair on a coarse lattice so that edges
// overlap and points meet. Pair k of a seed is the same on every run.
struct RandomPairs {
    std::mt19937 rng;
    std::uniform_real_distribution<double> coord { 0, 100 };
    std::uniform_int_distribution<int> count { 3, 9 };

    explicit RandomPairs(unsigned seed) : rng(seed) { }
    Points polygon(int k)
    {
        Points p;
        const int n = count(rng);
        for (int i = 0; i < n; ++i) {
            // y is drawn before x (the order the pairs were first numbered with).
            const double y = coord(rng), x = coord(rng);
            if (k % 3 == 0)
                p.emplace_back(std::round(x / 10) * 10, std::round(y / 10) * 10);
            else
                p.emplace_back(x, y);
        }
        return p;
    }
};

std::string points_text(const Points& p)
{
    std::ostringstream s;
    s.precision(17);
    for (const auto& [x, y] : p)
        s << "{ " << x << ", " << y << " }, ";
    return s.str();
}

} // namespace

TEST_F(BooleanEngineTest, RandomPolygonPairsGiveClosedResults)
{
    RandomPairs pairs(2026);
    int failures = 0;
    for (int k = 0; k < 3000; ++k) {
        const Shape a = polygon_shape(pairs.polygon(k)), b = polygon_shape(pairs.polygon(k));
        const BoolOp op = BoolOp(k % 4);
        Shape result;
        if (!combine_shapes(a, b, op, &result)) {
            ++failures;
            continue;
        }
        std::string why;
        ASSERT_TRUE(all_subpaths_closed(result, &why)) << "pair " << k << ": " << why;
        CoverageReport r = compare_coverage(a, b, op, result, 0, 0, 100, 100, 60, 0.3);
        EXPECT_EQ(r.mismatched, 0) << "pair " << k << ", " << op_name(op) << ": " << r.firstMismatch;
    }
    // The engine may refuse degenerate geometry (and says so), but rarely.
    EXPECT_LE(failures, 30);
}

// A long sweep for hunting faults, run by hand under a memory cap:
//   LV_BOOLEAN_SEED=99 LV_BOOLEAN_PAIRS=40000 prlimit --as=4000000000
//       tests/test_paths --gtest_also_run_disabled_tests --gtest_filter='*RandomPairSweep*'
// Every pair is checked; each wrong or refused pair is printed with its polygons.
TEST_F(BooleanEngineTest, DISABLED_RandomPairSweep)
{
    auto env = [](const char* name, long fallback) {
        const char* v = std::getenv(name);
        return v ? std::atol(v) : fallback;
    };
    RandomPairs pairs(unsigned(env("LV_BOOLEAN_SEED", 2026)));
    const long first = env("LV_BOOLEAN_FIRST", 0), count = env("LV_BOOLEAN_PAIRS", 3000);
    int failures = 0, wrong = 0;
    for (long k = 0; k < first + count; ++k) {
        const Points pa = pairs.polygon(int(k)), pb = pairs.polygon(int(k));
        if (k < first)
            continue;
        const Shape a = polygon_shape(pa), b = polygon_shape(pb);
        const BoolOp op = BoolOp(k % 4);
        Shape result;
        const bool ok = combine_shapes(a, b, op, &result);
        std::string why;
        const bool closed = ok && all_subpaths_closed(result, &why);
        const CoverageReport r = ok ? compare_coverage(a, b, op, result, 0, 0, 100, 100, 60, 0.3) : CoverageReport {};
        if (!ok || !closed || r.mismatched) {
            failures += !ok;
            wrong += ok;
            std::printf("pair %ld %s: %s\n  A %s\n  B %s\n", k, op_name(op),
                !ok ? ("refused, status " + std::to_string(gPathGeometryError)).c_str()
                    : !closed ? why.c_str() : r.firstMismatch.c_str(),
                points_text(pa).c_str(), points_text(pb).c_str());
            std::fflush(stdout);
        }
    }
    std::printf("%d refused, %d wrong of %ld\n", failures, wrong, count);
    EXPECT_EQ(wrong, 0);
}
