// Point-grid pulls: strength on the axis, the inner radius and the fall-off band, points out
// of reach, and the degenerate cones and bands.
#include "opengl/utility/PointGridPull.h"

#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Grid {
    PullGridPoint points[3];
    PullGrid grid;
    Grid(std::initializer_list<std::array<float, 3>> at)
    {
        int i = 0;
        for (const auto& p : at) {
            points[i] = { p[0], p[1], p[2], p[0], p[1], p[2] };
            ++i;
        }
        grid.rows.push_back({ &points[0], &points[1], &points[2] });
    }
};

TEST(PointGridPull, PullsInsideTheConeOnly)
{
    // The cone opens from the target (origin) towards the anchor (+x), half-angle 60 degrees.
    Grid g({ { 1, 0, 0 }, { 0, 0, 0 }, { 20, 0, 0 } });
    const float anchor[3] = { 10, 0, 0 }, target[3] = { 0, 0, 0 };
    ApplyPull(g.grid, anchor, target, 5, 10, 60, 0.5f);
    // On the axis c = 1 and cosHalf = 0.5: strength -amount, inside the inner radius the point
    // moves towards the target by half its distance.
    EXPECT_NEAR(g.points[0].x, 0.5f, 1e-5);
    EXPECT_EQ(g.points[1].x, 0.0f) << "a point at the target stays";
    EXPECT_EQ(g.points[2].x, 20.0f) << "a point past the outer radius stays";
    ResetPullGrid(g.grid);
    EXPECT_EQ(g.points[0].x, 1.0f);

    // In the band the pull falls off by the cosine of the way through it.
    Grid band({ { 7.5f, 0, 0 }, { 0, 5, 0 }, { 10, 0, 0 } });
    ApplyPull(band.grid, anchor, target, 5, 10, 60, 0.5f);
    EXPECT_NEAR(band.points[0].x, 7.5f - std::cos(3.14159265f / 4) * 0.5f * 7.5f, 1e-4);
    EXPECT_EQ(band.points[1].y, 5.0f) << "outside the cone (90 degrees off the axis)";
    EXPECT_NEAR(band.points[2].x, 10.0f, 1e-4) << "the outer edge of the band has no pull left";
}

TEST(PointGridPull, DegenerateConesAndBandsMoveNothingWild)
{
    const float anchor[3] = { 10, 0, 0 }, target[3] = { 0, 0, 0 };
    Grid wide({ { 1, 0, 0 }, { 0, 1, 0 }, { -1, 0, 0 } });
    ApplyPull(wide.grid, anchor, target, 5, 10, 90, 1);
    ApplyPull(wide.grid, anchor, target, 5, 10, 135, 1);
    for (const PullGridPoint& p : wide.points)
        EXPECT_EQ(p.x, p.restX);
    // Inner and outer radius equal: inside pulls, beyond pulls nothing, no division by zero.
    Grid flat({ { 2, 0, 0 }, { 5, 0, 0 }, { 6, 0, 0 } });
    ApplyPull(flat.grid, anchor, target, 5, 5, 60, 0.5f);
    EXPECT_NEAR(flat.points[0].x, 1.0f, 1e-5);
    EXPECT_TRUE(std::isfinite(flat.points[1].x));
    EXPECT_EQ(flat.points[2].x, 6.0f);
    // The same anchor and target: no direction, nothing moves.
    ApplyPull(flat.grid, target, target, 5, 10, 60, 0.5f);
    EXPECT_NEAR(flat.points[0].x, 1.0f, 1e-5);
}

TEST(PointGridPull, EnabledPullsApplyInOrder)
{
    Grid g({ { 1, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } });
    PullSpec on { 1, { 10, 0, 0 }, { 0, 0, 0 }, 60, 5, 10, 0.5f };
    PullSpec off = on;
    off.enabled = 0;
    g.grid.pulls = { &on, &off, &on };
    ApplyPulls(g.grid);
    EXPECT_NEAR(g.points[0].x, 0.25f, 1e-5);
    EXPECT_EQ(on.enabled, 1);
    const float a[3] = { 1, 0, 0 }, b[3] = { 1, 1, 0 }, zero[3] = { 0, 0, 0 };
    EXPECT_NEAR(VectorCosine(a, b), std::sqrt(0.5f), 1e-6);
    EXPECT_EQ(VectorCosine(a, zero), 0.0f);
}

}
