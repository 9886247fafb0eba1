#include "model/EnvelopeConstraints.h"
#include "model/EnvelopeTopEdge.h"
#include "paths/DistortionRec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A straight-edged single envelope, its corners given clockwise from the top-left;
// controls on the edges at a third and two thirds.
DistortionRec quad(Point tl, Point tr, Point br, Point bl)
{
    DistortionRec d {};
    auto third = [](Point a, Point b, int n) {
        return Point { SInt16(a.v + (b.v - a.v) * n / 3), SInt16(a.h + (b.h - a.h) * n / 3) };
    };
    d.topPt1 = tl;
    d.topPt2 = tr;
    d.topCtlPt1 = third(tl, tr, 1);
    d.topCtlPt2 = third(tl, tr, 2);
    d.botPt1 = bl;
    d.botPt2 = br;
    d.botCtlPt1 = third(bl, br, 1);
    d.botCtlPt2 = third(bl, br, 2);
    d.distortChars = 1;
    return d;
}

// Cross product of the two sides' directions, over their lengths' product: 0 when
// parallel, 1 at right angles.
double sides_sine(const DistortionRec& d)
{
    const double lx = d.botPt1.h - d.topPt1.h, ly = d.botPt1.v - d.topPt1.v;
    const double rx = d.botPt2.h - d.topPt2.h, ry = d.botPt2.v - d.topPt2.v;
    return (lx * ry - ly * rx) / (std::hypot(lx, ly) * std::hypot(rx, ry));
}

// Cosine between a side and an edge: 0 when square.
double corner_cosine(Point sideA, Point sideB, Point edgeA, Point edgeB)
{
    const double sx = sideB.h - sideA.h, sy = sideB.v - sideA.v;
    const double ex = edgeB.h - edgeA.h, ey = edgeB.v - edgeA.v;
    return (sx * ex + sy * ey) / (std::hypot(sx, sy) * std::hypot(ex, ey));
}

bool same(Point a, Point b) { return a.h == b.h && a.v == b.v; }

// Top-left dragged out of a rectangle.
DistortionRec skewed() { return quad({ 0, 20 }, { 10, 200 }, { 100, 200 }, { 100, 0 }); }

TEST(EnvelopeConstraints, ParallelCharactersMakeOneSideFollowTheOtherAlongAnUntouchedEdge)
{
    struct Case {
        const char* name;
        void (*constraint)(DistortionRec*);
        bool leftMoves, alongBottom;
    };
    const Case cases[] = {
        { "P1", EnvelopeConstraintP1, true, true },
        { "P2", EnvelopeConstraintP2, false, true },
        { "P3", EnvelopeConstraintP3, true, false },
        { "P4", EnvelopeConstraintP4, false, false },
    };
    for (const Case& c : cases) {
        DistortionRec d = skewed();
        ASSERT_GT(std::abs(sides_sine(d)), 0.05);
        // Without the option nothing changes.
        DistortionRec off = d;
        c.constraint(&off);
        EXPECT_EQ(std::memcmp(&off, &d, sizeof d), 0) << c.name;

        d.set_parallelCharacters(1);
        const DistortionRec before = d;
        c.constraint(&d);
        EXPECT_LT(std::abs(sides_sine(d)), 0.02) << c.name;
        // Exactly one corner moved: the one on the named side and edge.
        Point* moved = c.leftMoves ? (c.alongBottom ? &d.botPt1 : &d.topPt1) : (c.alongBottom ? &d.botPt2 : &d.topPt2);
        const Point* corners[4] = { &d.topPt1, &d.topPt2, &d.botPt1, &d.botPt2 };
        const Point* old[4] = { &before.topPt1, &before.topPt2, &before.botPt1, &before.botPt2 };
        for (int i = 0; i < 4; ++i)
            if (corners[i] != moved) {
                EXPECT_TRUE(same(*corners[i], *old[i])) << c.name << " corner " << i;
            }
        // It slid along its own edge: still on the line of the edge it had.
        const Point other = c.alongBottom ? (c.leftMoves ? d.botPt2 : d.botPt1) : (c.leftMoves ? d.topPt2 : d.topPt1);
        const Point was = c.leftMoves ? (c.alongBottom ? before.botPt1 : before.topPt1)
                                      : (c.alongBottom ? before.botPt2 : before.topPt2);
        const double cross = double(was.h - other.h) * (moved->v - other.v) - double(was.v - other.v) * (moved->h - other.h);
        EXPECT_LT(std::abs(cross) / std::hypot(was.h - other.h, was.v - other.v), 1.5) << c.name;
    }
}

TEST(EnvelopeConstraints, SquareSidesKeepOneDiagonalAndSquareToTheStraightEdge)
{
    struct Case {
        const char* name;
        void (*constraint)(DistortionRec*);
        bool toTop;
        bool keepTopLeft; // the diagonal kept: top-left and bottom-right, else top-right and bottom-left
    };
    const Case cases[] = {
        { "C1", EnvelopeConstraintC1, true, true },
        { "C2", EnvelopeConstraintC2, true, false },
        { "C3", EnvelopeConstraintC3, false, false },
        { "C4", EnvelopeConstraintC4, false, true },
    };
    for (const Case& c : cases) {
        DistortionRec d = skewed();
        d.set_squareShapeSides(1);
        const DistortionRec before = d;
        c.constraint(&d);
        const Point edgeA = c.toTop ? d.topPt1 : d.botPt1, edgeB = c.toTop ? d.topPt2 : d.botPt2;
        EXPECT_LT(std::abs(corner_cosine(d.topPt1, d.botPt1, edgeA, edgeB)), 0.03) << c.name << " left side";
        EXPECT_LT(std::abs(corner_cosine(d.topPt2, d.botPt2, edgeA, edgeB)), 0.03) << c.name << " right side";
        if (c.keepTopLeft) {
            EXPECT_TRUE(same(d.topPt1, before.topPt1)) << c.name;
            EXPECT_TRUE(same(d.botPt2, before.botPt2)) << c.name;
        } else {
            EXPECT_TRUE(same(d.topPt2, before.topPt2)) << c.name;
            EXPECT_TRUE(same(d.botPt1, before.botPt1)) << c.name;
        }
    }
    // Whole-edge moves: the other edge follows so that the sides are square again.
    for (bool top : { true, false }) {
        DistortionRec d = quad({ 0, 30 }, { 0, 230 }, { 100, 200 }, { 100, 0 });
        d.set_squareShapeSides(1);
        if (top)
            EnvelopeConstraintC6(&d, true);
        else
            EnvelopeConstraintC5(&d, true);
        EXPECT_EQ(d.topPt1.h, d.botPt1.h) << (top ? "C6" : "C5");
        EXPECT_EQ(d.topPt2.h, d.botPt2.h);
        EXPECT_EQ(d.topPt1.h, top ? 30 : 0) << "the moved edge stays";
    }
}

TEST(EnvelopeConstraints, WithoutSquareSidesOnlyCurvedEdgesKeepTheirControlsBetweenTheSides)
{
    DistortionRec d = skewed();
    d.curveTop = 1;
    d.topCtlPt1 = { -20, -40 }; // beyond the left side
    const DistortionRec before = d;
    EnvelopeConstraintC3(&d);
    EXPECT_TRUE(same(d.topPt1, before.topPt1));
    EXPECT_TRUE(same(d.botPt2, before.botPt2));
    EXPECT_GE(d.topCtlPt1.h, 0) << "the control is brought back onto the left side";
    // A circle record is never reshaped.
    DistortionRec circle = before;
    circle.IsCircleRec = 1;
    circle.set_squareShapeSides(1);
    DistortionRec kept = circle;
    EnvelopeConstraintC1(&circle);
    EXPECT_EQ(std::memcmp(&circle, &kept, sizeof kept), 0);
}

}
