// The geometry of cast shadows: where the top corners of an upright object fall.
#include "render/composite/CastShadow.h"
#include "model/EnvelopeTopEdge.h"
#include "model/ObjectAccess.h"
#include "paths/DistortionRec.h"
#include "render/DrawObject.h"
#include "render/ObjectRendering.h"
#include "render/OutlineLists.h"
#include "platform/core/FixMath.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 100 x 100 square: top-left, top-right, bottom-left, bottom-right.
void square(Point c[4])
{
    c[0] = { 0, 0 };
    c[1] = { 0, 100 };
    c[2] = { 100, 0 };
    c[3] = { 100, 100 };
}

TEST(CastShadow, PerspectiveBalanceShortensOneSide)
{
    struct Case {
        UInt16 balance;
        bool leftAtBase, rightAtBase;
    } cases[] = { { 100, false, false }, { 0, true, false }, { 200, false, true } };
    for (const Case& c : cases) {
        Point p[4];
        square(p);
        ASSERT_TRUE(ProjectCastShadowCorners(p, 45 << 16, 60 << 16, 3 << 16, c.balance));
        EXPECT_EQ(p[0].h == 0 && p[0].v == 100, c.leftAtBase) << c.balance;
        EXPECT_EQ(p[1].h == 100 && p[1].v == 100, c.rightAtBase) << c.balance;
    }
}

TEST(CastShadow, ALightStraightAboveGivesAShadowWithoutHeight)
{
    Point p[4];
    square(p);
    ASSERT_TRUE(ProjectCastShadowCorners(p, 90 << 16, 0, 3 << 16, 100));
    // Both corners on the line of the bottom edge, moved away from its midpoint.
    EXPECT_NEAR(p[0].v, 100, 1);
    EXPECT_NEAR(p[1].v, 100, 1);
    EXPECT_LT(p[0].h, 0);
    EXPECT_GT(p[1].h, 100);
}

TEST(CastShadow, ABottomEdgeWithoutLengthLeavesTheCornersAlone)
{
    Point p[4] = { { 0, 0 }, { 0, 100 }, { 100, 50 }, { 100, 50 } };
    EXPECT_FALSE(ProjectCastShadowCorners(p, 45 << 16, 60 << 16, 3 << 16, 100));
    EXPECT_EQ(p[0].h, 0);
    EXPECT_EQ(p[1].h, 100);
}

TEST(CastShadow, ALightNearlyLevelWithTheTopThrowsAFiniteShadow)
{
    // The light just above the lifted corners: the shadow is long, but its corners stay
    // within 8 times the object's size (111 here) of the base's midpoint (50, 100).
    for (Fixed distance : { Fixed(59000), Fixed(59040), Fixed(59100), Fixed(1 << 16) / 16 }) {
        Point p[4];
        square(p);
        ASSERT_TRUE(ProjectCastShadowCorners(p, 90 << 16, 90 << 16, distance, 100));
        for (int i = 0; i < 2; ++i)
            EXPECT_LE(std::hypot(p[i].h - 50.0, p[i].v - 100.0), 8 * 111 + 1) << distance;
    }
}

} // namespace


namespace {

using namespace lv::test;

TEST(EnvelopeTopEdge, ControlPointsKeepTheirPlaceAlongAndAcrossTheMovedEdge)
{
    // The edge (0,0)→(0,100) becomes (50,0)→(50,200): twice as long, same direction; a
    // control point a quarter along and 10 above lands half-way along the quarter, 20 above.
    Point p1 { 0, 0 }, p2 { 0, 100 }, c1 { -10, 25 }, c2 { 10, 75 };
    MoveEnvelopeTopEdge(&p1, &p2, &c1, &c2, { 50, 0 }, { 50, 200 }, true, false);
    EXPECT_EQ(p1.h, 0);
    EXPECT_EQ(p1.v, 50);
    EXPECT_EQ(p2.h, 200);
    EXPECT_EQ(c1.h, 50);
    EXPECT_EQ(c1.v, 30);
    EXPECT_EQ(c2.h, 150);
    EXPECT_EQ(c2.v, 70);
    // Flipped, the controls cross to the other side of the edge.
    Point q1 { 0, 0 }, q2 { 0, 100 }, d1 { -10, 25 }, d2 { 10, 75 };
    MoveEnvelopeTopEdge(&q1, &q2, &d1, &d2, { 0, 0 }, { 0, 100 }, true, true);
    EXPECT_EQ(d1.v, 10);
    EXPECT_EQ(d2.v, -10);
}

class CastShadowRendering : public RenderTest { };

TEST_F(CastShadowRendering, TheShadowIsTheObjectLaidIntoItsProjectedEnvelope)
{
    PageWorld page({ 0, 0, 200, 300 });
    StyleSpec s;
    s.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    s.shadow = { 1, { 0x5000, 0x5000, 0x5000 }, {}, 0 };
    s.castShadow = true;
    s.castElevation = 45;
    s.castAzimuth = 30;
    ObjectRecHandle h = panel({ 40, 150, 100, 250 }, s);
    const DistortionRec before = lv::styled_prefix(h)->shape;
    const DistortionRecF beforeF = *lv::shape_f_of(h);
    draw_all(page.world);
    write_png(test_output_dir() + "/cast.png", page.image().view());

    // Where the envelope's top corners fall.
    DistortionRec projected = before;
    ProjectCastShadowEnvelope(&projected, 0, 45 << 16, 30 << 16, gCurrentStyleSettings.lightDistance);
    CShadowObject* shadow = GetObjectShadowObject(h);
    ASSERT_TRUE(shadow && shadow->outlineList);
    MyFixedRect fb = OutlineListBounds(shadow->outlineList);
    const SInt16 left = SInt16(FixRound(fb.left)), bottom = SInt16(FixRound(fb.bottom));
    EXPECT_NEAR(left, std::min(projected.topPt1.h, projected.botPt1.h), 2);
    EXPECT_NEAR(bottom, std::max(projected.topPt1.v, projected.botPt1.v), 2);
    EXPECT_LT(projected.topPt1.h, before.topPt1.h) << "a light at the right throws the shadow to the left";

    // The shadow covers the page half-way between the base and the projected top edge;
    // the record keeps its own envelope.
    const Point mid { SInt16((projected.topPt1.v + projected.topPt2.v + projected.botPt1.v + projected.botPt2.v) / 4),
        SInt16((projected.topPt1.h + projected.topPt2.h + projected.botPt1.h + projected.botPt2.h) / 4) };
    EXPECT_TRUE(HitTestObjectPixels(h, mid));
    EXPECT_EQ(std::memcmp(&lv::styled_prefix(h)->shape, &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(lv::shape_f_of(h), &beforeF, sizeof beforeF), 0);
}

} // namespace
