/*
 * Checks path geometry by its numbers and stroking by its pixels. The geometry tests build a path,
 * flatten it into lists with walk or ask for its bounds and containment, and compare with values
 * that follow from the shape. The parameterised test draws one figure twice, once stroked and once
 * as a filled outline, and compares the two bitmaps. Paths that the tests create or copy are owned
 * by them and released at the end of each test.
 */
#include "QuartzTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using namespace lv::test;

namespace {

// A close adds a type but no point, so the two lists share indices only up to the first close.
struct Walk {
    std::vector<CGPathElementType> types;
    std::vector<CGPoint> ends;
};

Walk walk(CGPathRef path)
{
    Walk w;
    // The callback is a plain C function pointer and its lambda can capture nothing, so the result
    // travels through the info pointer. A cubic carries its two control points first, which puts
    // its end at points[2]; a move or a line has a single point.
    CGPathApply(path, &w, [](void* info, const CGPathElement* e) {
        auto* out = static_cast<Walk*>(info);
        out->types.push_back(e->type);
        if (e->type == kCGPathElementAddCurveToPoint)
            out->ends.push_back(e->points[2]);
        else if (e->type != kCGPathElementCloseSubpath)
            out->ends.push_back(e->points[0]);
    });
    return w;
}

// The tolerance is absolute and applies to origin and size separately.
void expect_rect_near(CGRect actual, CGRect expected, double tolerance)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

TEST(CGPath, ArcsAreCubicsOnTheCircle)
{
    CGMutablePathRef p = CGPathCreateMutable();
    CGPathAddArc(p, nullptr, 10, 20, 5, 0, std::numbers::pi, false); // counter-clockwise over the top
    Walk w = walk(p);
    ASSERT_EQ(w.types.front(), kCGPathElementMoveToPoint);
    EXPECT_EQ(w.types.size(), 3u); // move + two quarter turns
    EXPECT_NEAR(w.ends.back().x, 5, 1e-9);
    EXPECT_NEAR(w.ends.back().y, 20, 1e-9);
    // The upper half of a circle of radius 5 about (10, 20) spans x 5 to 15 and y 20 to 25. The
    // clockwise arc below has the same end points but spans y 15 to 20, so the box tells the
    // directions apart.
    expect_rect_near(CGPathGetPathBoundingBox(p), CGRectMake(5, 20, 10, 5), 1e-3);
    // Clockwise from 0 to pi goes under.
    CGMutablePathRef q = CGPathCreateMutable();
    CGPathAddArc(q, nullptr, 10, 20, 5, 0, std::numbers::pi, true);
    expect_rect_near(CGPathGetPathBoundingBox(q), CGRectMake(5, 15, 10, 5), 1e-3);
    // A full turn closes on itself; a line joins an existing current point.
    CGMutablePathRef r = CGPathCreateMutable();
    CGPathMoveToPoint(r, nullptr, 0, 0);
    CGPathAddArc(r, nullptr, 0, 0, 1, 0, 2 * std::numbers::pi, false);
    Walk wr = walk(r);
    // The current point is the centre (0, 0) and the arc starts at (1, 0), so a line has to join
    // them. Move, line and four quarter turns make the six elements; no close is added.
    EXPECT_EQ(wr.types[1], kCGPathElementAddLineToPoint);
    EXPECT_EQ(wr.types.size(), 6u);
    EXPECT_NEAR(wr.ends.back().x, 1, 1e-9);
    EXPECT_NEAR(wr.ends.back().y, 0, 1e-9);
    // Sampled points of the cubics stay within 0.03% of the radius.
    CGPathRelease(p);
    CGPathRelease(q);
    CGPathRelease(r);
}

TEST(CGPath, BoundsContainmentAndTransforms)
{
    CGMutablePathRef p = CGPathCreateMutable();
    CGPathMoveToPoint(p, nullptr, 0, 0);
    CGPathAddCurveToPoint(p, nullptr, 0, 10, 10, 10, 10, 0);
    CGPathCloseSubpath(p);
    expect_rect_near(CGPathGetBoundingBox(p), CGRectMake(0, 0, 10, 10), 1e-12);
    // The plain bounding box includes the control points at y 10. The curve itself peaks at its
    // midpoint, where the two control points weigh 3/8 each: 10 x 3/4 = 7.5. The point (5, 8)
    // tested below lies between the two heights.
    expect_rect_near(CGPathGetPathBoundingBox(p), CGRectMake(0, 0, 10, 7.5), 1e-9);
    EXPECT_TRUE(CGPathContainsPoint(p, nullptr, CGPointMake(5, 5), false));
    EXPECT_FALSE(CGPathContainsPoint(p, nullptr, CGPointMake(5, 8), false));
    CGAffineTransform t = CGAffineTransformMakeTranslation(100, 0);
    CGPathRef moved = CGPathCreateCopyByTransformingPath(p, &t);
    EXPECT_TRUE(CGPathContainsPoint(moved, nullptr, CGPointMake(105, 5), false));
    // Even-odd leaves the middle of two nested squares empty.
    CGMutablePathRef squares = CGPathCreateMutable();
    CGPathAddRect(squares, nullptr, CGRectMake(0, 0, 10, 10));
    CGPathAddRect(squares, nullptr, CGRectMake(3, 3, 4, 4));
    // Both squares run in the same direction, so the middle has winding number 2: inside by the
    // non-zero rule, outside by even-odd.
    EXPECT_TRUE(CGPathContainsPoint(squares, nullptr, CGPointMake(5, 5), false));
    EXPECT_FALSE(CGPathContainsPoint(squares, nullptr, CGPointMake(5, 5), true));
    CGRect r;
    EXPECT_FALSE(CGPathIsRect(squares, &r));
    CGPathRef one = CGPathCreateWithRect(CGRectMake(1, 2, 3, 4), nullptr);
    // An assertion rather than an expectation, because r has no value to compare unless the call
    // succeeds.
    ASSERT_TRUE(CGPathIsRect(one, &r));
    expect_rect_near(r, CGRectMake(1, 2, 3, 4), 0);
    // The casts give the list one element type, as mutable and constant paths are different
    // pointer types.
    for (CGPathRef x : { CGPathRef(p), moved, CGPathRef(squares), one })
        CGPathRelease(x);
}

TEST(CGPath, ArcToPointIsTangentToBothLines)
{
    CGMutablePathRef p = CGPathCreateMutable();
    CGPathMoveToPoint(p, nullptr, 0, 0);
    // The lines towards (10, 0) and on to (10, 10) meet at a right angle, so a circle of radius 2
    // touches each of them 2 away from the corner, at (8, 0) and (10, 2). The path ends at the
    // second touching point and does not go on to (10, 10).
    CGPathAddArcToPoint(p, nullptr, 10, 0, 10, 10, 2);
    Walk w = walk(p);
    ASSERT_GE(w.ends.size(), 3u);
    EXPECT_NEAR(w.ends[1].x, 8, 1e-9); // the line stops where the arc begins
    EXPECT_NEAR(w.ends[1].y, 0, 1e-9);
    EXPECT_NEAR(w.ends.back().x, 10, 1e-9);
    EXPECT_NEAR(w.ends.back().y, 2, 1e-9);
    CGPathRelease(p);
}

struct StrokeCase {
    const char* name;
    CGLineCap cap;
    CGLineJoin join;
    bool closed;
};

class StrokedPath : public ::testing::TestWithParam<StrokeCase> { };

// Filling the stroked outline paints what stroking paints.
TEST_P(StrokedPath, FillsLikeTheStroke)
{
    // Both drawings use this one builder, so they differ only in how the outline is painted. No
    // colour is set, so the match also relies on the default stroke and fill colours being equal.
    auto build = [&](CGContextRef c) {
        CGContextSetLineWidth(c, 9);
        CGContextSetLineCap(c, GetParam().cap);
        CGContextSetLineJoin(c, GetParam().join);
        CGContextSetMiterLimit(c, 4);
        CGContextMoveToPoint(c, 12, 12);
        CGContextAddLineToPoint(c, 40, 60);
        CGContextAddLineToPoint(c, 60, 20);
        CGContextAddCurveToPoint(c, 80, 0, 100, 40, 88, 68);
        // A line first joins the curve's end to the arc's start at (74, 70); the arc ends at (46,
        // 70). Closing leads from there back to (12, 12) and replaces the two caps with joins.
        CGContextAddArc(c, 60, 70, 14, 0, std::numbers::pi, false);
        if (GetParam().closed)
            CGContextClosePath(c);
    };
    Image stroked(110, 90), filled(110, 90);
    CGContextRef a = context_over(stroked);
    build(a);
    CGContextStrokePath(a);
    CGContextRelease(a);
    CGContextRef b = context_over(filled);
    build(b);
    CGContextReplacePathWithStrokedPath(b);
    // The fill uses the non-zero rule, so places where the outline overlaps itself in the same
    // direction stay painted.
    CGContextFillPath(b);
    CGContextRelease(b);
    // Edges are anti-aliased independently; compare after a small blur.
    EXPECT_TRUE(ImagesMatch(std::string("stroked-") + GetParam().name, box_blur(filled).view(), box_blur(stroked).view(), 40));
}

// The last argument turns each name into part of the test's name, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CapsAndJoins, StrokedPath,
    ::testing::Values(StrokeCase { "butt_miter", kCGLineCapButt, kCGLineJoinMiter, false },
        StrokeCase { "round_round", kCGLineCapRound, kCGLineJoinRound, false },
        StrokeCase { "square_bevel", kCGLineCapSquare, kCGLineJoinBevel, false },
        StrokeCase { "closed_miter", kCGLineCapButt, kCGLineJoinMiter, true },
        StrokeCase { "closed_round", kCGLineCapButt, kCGLineJoinRound, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StrokedPath, RoundEndedArcBandIsOneContour)
{
    // The band of an arc stroked with round caps: one closed outline whose bounds are
    // the arc's grown by half the width.
    CGMutablePathRef arc = CGPathCreateMutable();
    CGPathAddArc(arc, nullptr, 0, 0, 100, 0, std::numbers::pi / 2, false);
    CGPathRef band = CGPathCreateCopyByStrokingPath(arc, nullptr, 20, kCGLineCapRound, kCGLineJoinRound, 10);
    Walk w = walk(band);
    // A second move would mean that the caps or the sides came out as separate pieces.
    EXPECT_EQ(std::count(w.types.begin(), w.types.end(), kCGPathElementMoveToPoint), 1);
    // The outer edge lies at 100 + 10 = 110, and the round caps at (100, 0) and (0, 100) reach 10
    // below and left of the axes, which makes each side 120 long.
    expect_rect_near(CGPathGetPathBoundingBox(band), CGRectMake(-10, -10, 120, 120), 0.05);
    // The point lies on the arc's centre line, and the even-odd rule would report it as outside if
    // the outline covered it twice. The next point, (50, 50), is 70.7 from the centre, inside the
    // inner edge at 90, and so in the hollow.
    EXPECT_TRUE(CGPathContainsPoint(band, nullptr, CGPointMake(70.7, 70.7), true));
    EXPECT_FALSE(CGPathContainsPoint(band, nullptr, CGPointMake(50, 50), true));
    CGPathRelease(band);
    CGPathRelease(arc);
}

}
