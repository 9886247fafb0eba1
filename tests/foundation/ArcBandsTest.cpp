/*
 * Tests the geometry of arc-shaped bands and four-cornered envelopes, as integer regions, as
 * Quartz paths and as drawn feedback. Records are zeroed and then filled by hand, because one
 * record type serves both shapes and a stale field would change which is built. The region tests
 * run inside a Scratch world, which also resets the global that selects round ends. Regions and
 * envelopes measure v downwards, while the path tests use Quartz angles, counter-clockwise from 3
 * o'clock.
 */
#include "foundation/geometry/ArcBands.h"
#include "model/CurrentObject.h"
#include "platform/core/FixMath.h"
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "render/feedback/ShapeEdgeFeedback.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// A circle record reuses the envelope's corner points for its angles: topPt1.v holds the start,
// topPt1.h the extent and topPt2.v the thickness. Points are written v first, then h.
DistortionRec circle(Rect bounds, SInt16 start, SInt16 extent, SInt16 thickness)
{
    DistortionRec r;
    std::memset(&r, 0, sizeof r);
    r.boundsR = bounds;
    r.IsCircleRec = 1;
    r.topPt1 = { start, extent };
    r.topPt2 = { thickness, 0 };
    return r;
}

// Region membership tests run inside a scratch world: regions need a port to record into.
struct Scratch {
    GWorldPtr world = nullptr;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    Scratch()
    {
        GetGWorld(&savedPort, &savedDevice);
        Rect b { 0, 0, 300, 300 };
        NewGWorld(&world, 32, &b, nullptr, nullptr, 0);
        SetGWorld(world, nullptr);
        gCurPanelShapeKind = 0;
    }
    // The saved port must be current again before the world is disposed, or the current port would
    // point at freed memory.
    ~Scratch()
    {
        gCurPanelShapeKind = 0;
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(world);
    }
};

// Counts the pixels whose top-left coordinate lies in the region. The loops leave out the bottom
// and right bounds, as QuickDraw rectangles do, so an empty region gives 0.
long region_area(RgnHandle rgn)
{
    Rect b;
    GetRegionBounds(rgn, &b);
    long n = 0;
    for (short v = b.top; v < b.bottom; ++v)
        for (short h = b.left; h < b.right; ++h)
            n += PtInRgn(Point { v, h }, rgn);
    return n;
}

// The whole-degree inset is added to the start and taken twice from the extent: 30 and 90 with
// inset 6 become 36 and 78. A start of 355 wraps to 1, but -10 becomes -4 and stays negative. An
// extent of 10 would fall to -2 and is held at 1. Full rings and zero thickness pass through
// unchanged.
TEST(ArcBands, InsetAnglesFollowTheBandWidth)
{
    struct Case {
        SInt16 start, extent, thickness;
        SInt16 wantStart, wantExtent;
    };
    // Width 200: thickness 2000 is a 20-pixel band; asin(20 / 180) = 6.38 degrees, 6 whole.
    for (auto c : { Case { 30, 360, 2000, 30, 360 }, Case { 30, 90, 0, 30, 90 }, Case { 30, 90, 2000, 36, 78 },
             Case { 355, 90, 2000, 1, 78 }, Case { -10, 90, 2000, -4, 78 }, Case { 0, 10, 2000, 6, 1 } }) {
        DistortionRec r = circle({ 0, 0, 200, 200 }, c.start, c.extent, c.thickness);
        InsetArcAnglesForThickness(&r);
        EXPECT_EQ(ArcStartOf(r), c.wantStart) << c.start << "/" << c.extent;
        EXPECT_EQ(ArcExtentOf(r), c.wantExtent) << c.start << "/" << c.extent;
    }
    // The fixed-point variant keeps its angles in named fields and its bounds in 16.16 form, yet
    // must agree with the integer case of 30, 90 and 2000 above.
    DistortionRecF f;
    std::memset(&f, 0, sizeof f);
    f.boundsF = { 0, 0, Long2Fix(200), Long2Fix(200) };
    f.IsCircleRec = 1;
    f.arcStartAngle = 30;
    f.arcExtent = 90;
    f.arcThickness = 2000;
    InsetArcAnglesForThicknessF(&f);
    EXPECT_EQ(f.arcStartAngle, 36);
    EXPECT_EQ(f.arcExtent, 78);
    Fixed a;
    // Unlike the inset, this angle keeps its fraction: about 6.379 degrees for a 20-pixel band in
    // a width of 200.
    ArcBandAngle(&a, Long2Fix(200), Long2Fix(20));
    EXPECT_NEAR(Fix2X(a), std::asin(20.0 / 180) * 180 / std::numbers::pi, 1e-3);
}

TEST(ArcBands, FullRingRegionHasNoWedge)
{
    Scratch s;
    DistortionRec r = circle({ 50, 50, 250, 250 }, 0, 360, 2000); // a 20-pixel band
    RgnHandle rgn = NewRgn();
    ArcBandRegion(rgn, &r);
    EXPECT_TRUE(PtInRgn(Point { 150, 55 }, rgn));  // in the band at 9 o'clock
    EXPECT_TRUE(PtInRgn(Point { 55, 150 }, rgn));  // and at 12
    EXPECT_FALSE(PtInRgn(Point { 150, 150 }, rgn)); // not in the hole
    // The outer radius is 100 and the hole's is 80, so the ring covers about 11310 pixels. The 3
    // percent tolerance, some 339 pixels, allows for the stepped edges.
    double expected = std::numbers::pi * (100.0 * 100.0 - 80.0 * 80.0);
    EXPECT_NEAR(double(region_area(rgn)), expected, expected * 0.03);
    DisposeRgn(rgn);
}

TEST(ArcBands, QuarterBandStaysInItsQuadrantAndRoundEndsAddCaps)
{
    Scratch s;
    DistortionRec r = circle({ 50, 50, 250, 250 }, 0, 90, 2000); // 12 to 3 o'clock
    RgnHandle square = NewRgn();
    ArcBandRegion(square, &r);
    Rect b;
    GetRegionBounds(square, &b);
    // The centre is at (150, 150), so this quarter lies right of h 150 and above v 150; one pixel
    // of slack covers rounding at the straight ends.
    EXPECT_GE(b.left, 149);
    EXPECT_LE(b.bottom, 151);
    EXPECT_TRUE(PtInRgn(Point { 80, 220 }, square)); // 45 degrees, mid-band
    EXPECT_FALSE(PtInRgn(Point { 220, 80 }, square)); // the opposite side
    long squareArea = region_area(square);

    // This global switches ArcBandRegion to round ends. It stays set until Scratch's destructor
    // clears it, even if an expectation fails.
    gCurPanelShapeKind = 2;
    RgnHandle rounded = NewRgn();
    ArcBandRegion(rounded, &r);
    // The caps are centred on the band at the inset angles; the band itself keeps its width.
    EXPECT_TRUE(PtInRgn(Point { 80, 220 }, rounded));
    // With an inset of 6 degrees the start cap is centred 90 * sin 6 = 9.4 right of and 89.5 above
    // the middle, near v 60, h 159. Its radius is 10, so this point falls well inside.
    EXPECT_TRUE(PtInRgn(Point { 60, 158 }, rounded)); // inside the start cap
    long roundedArea = region_area(rounded);
    // The round ends roughly replace what the inset removes. The square quarter covers about 2827
    // pixels; 78 of its 90 degrees keep 2450, and two half discs of radius 10 add 314, giving
    // 2764.
    EXPECT_GT(roundedArea, squareArea * 8 / 10);
    EXPECT_LT(roundedArea, squareArea * 12 / 10);
    DisposeRgn(square);
    DisposeRgn(rounded);
}

TEST(ArcBands, StraightEnvelopeOutlineIsItsQuadrilateral)
{
    Scratch s;
    DistortionRec r;
    std::memset(&r, 0, sizeof r);
    r.topPt1 = { 10, 20 };
    r.topPt2 = { 10, 60 };
    r.botPt2 = { 40, 60 };
    r.botPt1 = { 40, 20 };
    RgnHandle rgn = NewRgn();
    BuildShapeOutlineRgn(&r, rgn);
    Rect b;
    GetRegionBounds(rgn, &b);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.left, 20);
    EXPECT_EQ(b.bottom, 40);
    EXPECT_EQ(b.right, 60);
    RgnHandle rect = NewRgn();
    RectRgn(rect, &b);
    EXPECT_TRUE(EqualRgn(rgn, rect));
    // A curved top bulges upward beyond the straight corners.
    r.curveTop = 1;
    // With ends at v 10 and both controls at v -10, a cubic peaks at (10 - 30 - 30 + 10) / 8 = -5.
    // The top must therefore rise above 10 without reaching the control points.
    r.topCtlPt1 = { -10, 30 };
    r.topCtlPt2 = { -10, 50 };
    BuildShapeOutlineRgn(&r, rgn);
    GetRegionBounds(rgn, &b);
    EXPECT_LT(b.top, 10);
    EXPECT_GT(b.top, -10);
    DisposeRgn(rgn);
    DisposeRgn(rect);
}

TEST(ArcBands, BandPathsRingsAndRoundEnds)
{
    // The probes lie 50 from the centre, midway between radii 40 and 60. The last argument of the
    // containment call selects the even-odd rule, under which a centre enclosed by two circles
    // counts as outside.
    CGMutablePathRef ring = CreateArcBandPath(100, 100, 40, 60, 90, -270, nullptr, false); // end - start = -360
    EXPECT_TRUE(CGPathContainsPoint(ring, nullptr, CGPointMake(150, 100), true));
    EXPECT_FALSE(CGPathContainsPoint(ring, nullptr, CGPointMake(100, 100), true));
    EXPECT_TRUE(CGPathContainsPoint(ring, nullptr, CGPointMake(100, 50), true));
    CGPathRelease(ring);

    DistortionRecF rec;
    std::memset(&rec, 0, sizeof rec);
    rec.buildFromTop = 1; // counter-clockwise in the path's own angles
    CGMutablePathRef square = CreateArcBandPath(100, 100, 40, 60, 0, 90, &rec, false);
    // 35.4 is 50 * cos 45, so this point is mid-band halfway through the sweep; mirroring it in x
    // puts it at 135 degrees, past the end.
    EXPECT_TRUE(CGPathContainsPoint(square, nullptr, CGPointMake(100 + 35.4, 100 + 35.4), true));
    EXPECT_FALSE(CGPathContainsPoint(square, nullptr, CGPointMake(100 - 35.4, 100 + 35.4), true));
    EXPECT_FALSE(CGPathContainsPoint(square, nullptr, CGPointMake(150, 95), true)); // no cap before the start
    CGMutablePathRef rounded = CreateArcBandPath(100, 100, 40, 60, 0, 90, &rec, true);
    EXPECT_TRUE(CGPathContainsPoint(rounded, nullptr, CGPointMake(100 + 35.4, 100 + 35.4), false));
    EXPECT_TRUE(CGPathContainsPoint(rounded, nullptr, CGPointMake(150, 95), false)); // the round start cap
    // The cap is centred at (150, 100) with radius (60 - 40) / 2 = 10. Here caps extend past the
    // requested angles, whereas the region version insets them first.
    CGRect box = CGPathGetPathBoundingBox(rounded);
    EXPECT_NEAR(CGRectGetMinY(box), 90, 0.1); // the cap reaches half the width below the start
    CGPathRelease(square);
    CGPathRelease(rounded);
}

// A multiple of 90 opens the next quadrant, so 89 gives 1 and 90 gives 2. Larger angles wrap: 600
// becomes 240, in quadrant 3, and -100 becomes 260, also 3. The value -90 gives 0, although 270
// gives 4.
TEST(ArcBands, QuadrantsAndCornerLabels)
{
    struct Case {
        SInt32 angle;
        SInt16 quadrant;
    };
    for (auto c : { Case { -90, 0 }, Case { 0, 1 }, Case { 89, 1 }, Case { 90, 2 }, Case { 270, 4 }, Case { 360, 1 },
             Case { 600, 3 }, Case { -100, 3 } })
        EXPECT_EQ(QuadrantOfAngle(c.angle), c.quadrant) << c.angle;
    Rect r { 10, 20, 30, 40 };
    Point p;
    // Labels sit 10 units diagonally outside the rectangle: corner 4 is above the top right,
    // corner 2 below the bottom left.
    CornerLabelPoint(&p, 4, &r);
    EXPECT_EQ(p.v, 0);
    EXPECT_EQ(p.h, 50);
    CornerLabelPoint(&p, 2, &r);
    EXPECT_EQ(p.v, 40);
    EXPECT_EQ(p.h, 10);
}

TEST(ArcBands, FeedbackFillsAndGlowsTheEnvelope)
{
    std::vector<uint32_t> pixels(100 * 60, 0xFFFFFFFF);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(pixels.data(), 100, 60, 8, 400, rgb,
        CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    // Top-left coordinates, as the program sets its contexts up.
    CGContextTranslateCTM(c, 0, 60);
    CGContextScaleCTM(c, 1, -1);
    DistortionRec r;
    std::memset(&r, 0, sizeof r);
    r.topPt1 = { 10, 10 };
    r.topPt2 = { 10, 90 };
    r.botPt2 = { 50, 90 };
    r.botPt1 = { 50, 10 };
    gShowShapeHandles = 1;
    DrawShapeRecordFeedback(c, &r, true, true);
    gShowShapeHandles = 0;
    // The vector owns the pixels, so they remain readable after the context is released.
    CGContextRelease(c);
    // Compares the four 8-bit channels separately and allows a difference of 2, so rounding in the
    // blends does not fail the test.
    auto near = [&](int x, int y, uint32_t want) {
        uint32_t got = pixels[size_t(y) * 100 + size_t(x)];
        for (int shift : { 0, 8, 16, 24 })
            if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2)
                return ::testing::AssertionFailure() << std::hex << got << " at " << x << "," << y;
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(near(50, 30, 0xFFCBE1E1)); // the half-transparent fill over white
    EXPECT_TRUE(near(50, 10, 0xFFB3FFCC)); // the glow's inner line on the top edge
    EXPECT_TRUE(near(10, 10, 0xFFFADB21)); // a handle square at topPt1
}

}
