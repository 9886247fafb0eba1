/*
 * Draws the editing outlines of arc bands and envelopes through QuickDraw and Quartz, and checks
 * their pixels, their paths and what a click on them finds. Two builders make fixed records; most
 * tests draw them into a PageWorld, then probe single pixels of page.image() and compare it with
 * stored pictures. QuickDraw draws into the current port, so the PageWorld comes before the
 * drawing calls, and a test that reuses it erases it in between. Points are written { v, h },
 * whereas the pixel helpers take h first.
 */
#include "paths/PathNodeList.h"
#include "paths/PathRecords.h"
#include "render/ArcBandOutline.h"
#include "render/feedback/GuideLines.h"
#include "foundation/geometry/ArcBands.h"
#include "platform/quartz/QuartzPorts.h"
#include "render/RenderFixture.h"
#include "render/feedback/ShapeEdgeFeedback.h"
#include "render/feedback/HandleFeedback.h"
#include "foundation/PixelHitTest.h"
#include "support/ShapeRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace lv::test;

// Rows follow each other without padding: (120, 40) on a page 480 wide is entry 40 * 480 + 120 =
// 19320. The colour tests below are exact, so a grey pixel is neither white nor black.
UInt32 pixel(const Image& img, int h, int v) { return img.pixels[std::size_t(v) * std::size_t(img.width) + std::size_t(h)]; }
bool white(const Image& img, int h, int v) { return (pixel(img, h, v) & 0xFFFFFF) == 0xFFFFFF; }
bool black(const Image& img, int h, int v) { return (pixel(img, h, v) & 0xFFFFFF) == 0; }

// A band on the oval (20, 20)-(220, 220): thickness 4000/20000 of the width = 40 pixels.
DistortionRec arc_record(SInt16 start, SInt16 extent, bool innerActive)
{
    DistortionRec r {};
    r.IsCircleRec = 1;
    r.boundsR = { 20, 20, 220, 220 };
    // An arc record keeps its angles in a Point, the start in v and the sweep in h, in degrees
    // clockwise from twelve o'clock: { 300, 120 } runs from 300 through the top to 60.
    r.topPt1 = { start, extent };
    r.topPt2 = { 4000, 0 };
    r.buildFromTop = innerActive ? 1 : 0;
    return r;
}

DistortionRec envelope_record(bool curved, bool twoSegments)
{
    DistortionRec r {};
    r.boundsR = { 30, 20, 130, 220 };
    r.curveTop = r.curveBottom = curved;
    r.topPt1 = { 40, 20 };
    r.topPt2 = { 30, 120 };
    r.topPt2_B = { 40, 220 };
    r.topCtlPt1 = { 10, 50 };
    r.topCtlPt2 = { 10, 90 };
    r.topCtlPt1_B = { 10, 150 };
    r.topCtlPt2_B = { 10, 190 };
    r.botPt1 = { 120, 20 };
    r.botPt2 = { 130, 120 };
    r.botPt2_B = { 120, 220 };
    r.botCtlPt1 = { 150, 50 };
    r.botCtlPt2 = { 150, 90 };
    r.botCtlPt1_B = { 150, 150 };
    r.botCtlPt2_B = { 150, 190 };
    r.set_doubleBeziers(twoSegments);
    if (!twoSegments) {
        r.topPt2 = r.topPt2_B;
        r.botPt2 = r.botPt2_B;
    }
    return r;
}

class ShapeEdgeFeedback : public RenderTest {
protected:
    void SetUp() override
    {
        // The probe world of the hit tests lives as long as the process: made before the
        // fixture counts handles.
        LockGWorldPixels({ 0, 0 });
        (void)UnlockGWorldPixels();
        RenderTest::SetUp();
    }
    // A Quartz context over the world, y down as on screen.
    static CGContextRef context_for(const PageWorld& page, SInt16 height)
    {
        // Quartz counts y upwards from the bottom. The shift and the flip turn y into height - y,
        // so v = 20 on a page 240 high lands 220 above the bottom. The height must be the page's
        // own, and the caller releases the context.
        CGContextRef ctx = nullptr;
        EXPECT_EQ(CreateCGContextForPort(page.world, &ctx), noErr);
        CGContextTranslateCTM(ctx, 0, height);
        CGContextScaleCTM(ctx, 1, -1);
        return ctx;
    }
    void expect_golden(const std::string& name, const Image& actual)
    {
        // Written before the golden is read, so the render can be looked at even when the golden
        // is missing.
        write_png(test_output_dir() + "/" + name + ".png", actual.view());
        Image expected;
        if (!read_png(fixture_path("render/" + name + ".png"), expected)) {
            ADD_FAILURE() << "no golden image render/" << name << ".png; the render is in " << test_output_dir();
            return;
        }
        EXPECT_TRUE(ImagesMatch(name, actual.view(), expected.view(), 2));
    }
};

TEST_F(ShapeEdgeFeedback, ArcBandFeedbackInQuickDrawAndQuartzMatchesItsGoldens)
{
    const Rect frame = { 0, 0, 240, 480 };
    PageWorld page(frame);
    const DistortionRec outer = arc_record(300, 120, false);
    DrawEnvelopeQD(&outer, false, true, true);
    Rect right = outer.boundsR;
    OffsetRect(&right, 240, 0);
    DrawArcBandFeedback(&right, 30, 270, 1, 40, true, true, true, true, true, true, true);
    const Image qd = page.image();
    // The start handle at twelve o'clock of the outer oval (300 degrees), the centre handle.
    EXPECT_TRUE(black(qd, 120, 120));
    expect_golden("arc-band-qd", qd);

    EraseRect(&frame);
    CGContextRef ctx = context_for(page, 240);
    DrawArcBandCG(ctx, &outer.boundsR, 300, 120, 0, 40, true, true, true, false);
    DrawArcBandCG(ctx, &right, 30, 270, 1, 40, true, true, false, true);
    CGContextRelease(ctx);
    expect_golden("arc-band-cg", page.image());
}

TEST_F(ShapeEdgeFeedback, EnvelopesDrawTheirEdgesAndHandles)
{
    const Rect frame = { 0, 0, 160, 480 };
    PageWorld page(frame);
    const DistortionRec curved = envelope_record(true, true);
    DrawEnvelopeQD(&curved, false, true, true);
    DistortionRec straight = envelope_record(false, true);
    // Only the end points and joins move to the right half of the page. The control points stay
    // behind, as straight edges do not follow them.
    for (Point* p : { &straight.topPt1, &straight.topPt2, &straight.topPt2_B, &straight.botPt1, &straight.botPt2,
             &straight.botPt2_B })
        p->h += 240;
    DrawEnvelopeQD(&straight, false, true, true);
    const Image qd = page.image();
    // Straight double edges run from the first point to the _B point, with square handles
    // only there: none at the unused join (360, 30).
    EXPECT_FALSE(white(qd, 360, 40)) << "the top edge passes its middle";
    EXPECT_TRUE(black(qd, 261, 41)) << "the square at topPt1";
    EXPECT_TRUE(white(qd, 360, 30)) << "no square at the join";
    EXPECT_TRUE(black(qd, 21, 41)) << "the curved edge's first square";
    expect_golden("envelope-qd", qd);

    EraseRect(&frame);
    CGContextRef ctx = context_for(page, 160);
    FillEnvelopeCG(&curved, ctx);
    DrawShapeRecordFeedback(ctx, &straight, 1, 1);
    CGContextRelease(ctx);
    const Image cg = page.image();
    EXPECT_FALSE(white(cg, 120, 80)) << "the filled envelope's middle";
    // A Bezier curve stays within the hull of its points, and the highest control points lie at v
    // = 10, so v = 5 is above any part of it.
    EXPECT_TRUE(white(cg, 120, 5)) << "above the curved top";
    expect_golden("envelope-cg", cg);
}

TEST_F(ShapeEdgeFeedback, GuideLinesAreTheEnvelopeOutlineOrItsBareEdges)
{
    const Rect frame = { 0, 0, 160, 240 };
    PageWorld page(frame);
    const DistortionRec straight = envelope_record(false, true);
    // Patterned: the editing outline with its handles, exactly as the envelope draws it.
    DrawPatternedGuideLines(&straight, false, true, true);
    const Image guides = page.image();
    EraseRect(&frame);
    DrawEnvelopeQD(&straight, false, true, true);
    EXPECT_TRUE(ImagesMatch("guides-as-envelope", guides.view(), page.image().view(), 0));
    EXPECT_TRUE(black(guides, 21, 41)) << "the handle at topPt1";

    // Bare: one solid pixel line per edge, no handles, as the edge hit test needs.
    EraseRect(&frame);
    // The flag is global and outlives the test, so its value is kept here and put back after the
    // call.
    const UInt8 patterned = gDrawGuidesPatterned;
    gDrawGuidesPatterned = 0;
    DrawPatternedGuideLines(&straight, false, true, false);
    gDrawGuidesPatterned = patterned;
    const Image bare = page.image();
    EXPECT_TRUE(black(bare, 120, 40)) << "the top edge";
    EXPECT_TRUE(white(bare, 120, 41)) << "one pixel wide";
    EXPECT_TRUE(white(bare, 18, 38)) << "no handle";
    EXPECT_TRUE(white(bare, 120, 120)) << "the bottom edge was not asked for";

    // Inverted twice, the guides leave the page as it was (no white rim is laid down).
    EraseRect(&frame);
    DrawPatternedGuideLines(&straight, true, true, true);
    // Shows that the first pass left a mark; otherwise the count of zero below would also pass if
    // nothing were drawn.
    EXPECT_FALSE(white(page.image(), 120, 40));
    DrawPatternedGuideLines(&straight, true, true, true);
    const Image twice = page.image();
    int marked = 0;
    for (UInt32 px : twice.pixels)
        marked += (px & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_EQ(marked, 0);
}

TEST_F(ShapeEdgeFeedback, EnvelopePathsRunForwardOnTopAndBackwardOnTheBottom)
{
    const Rect frame = { 0, 0, 10, 10 };
    PageWorld page(frame);
    CGContextRef ctx = context_for(page, 10);
    const DistortionRec r = envelope_record(true, true);
    BuildEnvelopePathCG(ctx, &r, 1, 0);
    CGPoint end = CGContextGetPathCurrentPoint(ctx);
    EXPECT_EQ(end.x, 220);
    EXPECT_EQ(end.y, 40);
    // The top ends at (220, 40) and the bottom runs back to (20, 120), so together they form one
    // ring round (120, 80). If both ran forward, the outline would cross itself.
    BuildEnvelopePathCG(ctx, &r, 0, 1);
    end = CGContextGetPathCurrentPoint(ctx);
    EXPECT_EQ(end.x, 20) << "the bottom edge ends at botPt1";
    EXPECT_EQ(end.y, 120);
    BuildEnvelopePathCG(ctx, &r, 1, 1);
    // This box takes in the control points as well as the curves, so it reaches exactly 10 and
    // 150; the curves themselves stop short of both.
    const CGRect box = CGContextGetPathBoundingBox(ctx);
    EXPECT_EQ(box.origin.y, 10) << "the top edge's control points";
    EXPECT_EQ(box.origin.y + box.size.height, 150) << "the bottom edge's control points";
    EXPECT_TRUE(CGContextPathContainsPoint(ctx, CGPointMake(120, 80), kCGPathFill));
    // The call before left a path in the context, so an empty one here shows that each build
    // starts afresh.
    BuildEnvelopePathCG(ctx, &r, 0, 0);
    EXPECT_TRUE(CGContextIsPathEmpty(ctx));
    CGContextRelease(ctx);
}

TEST_F(ShapeEdgeFeedback, ArcHitTestsFindTheArcsAndHandles)
{
    const Rect frame = { 0, 0, 10, 10 };
    PageWorld page(frame);
    struct Case {
        bool innerActive;
        // Written { v, h }. At h = 120 a click 3 pixels inside the outer arc finds it and one 2
        // pixels outside does not; v = 40 is midway between the arcs and finds neither.
        // innerActive swaps which arc is the active one.
        Point click;
        bool active, other;
    };
    // Twelve o'clock lies on the sweep from 300 over 120 degrees: the outer arc at v = 20,
    // the inner at v = 60.
    const Case cases[] = {
        { false, { 23, 120 }, true, false },
        { false, { 18, 120 }, false, false },
        { false, { 40, 120 }, false, false },
        { false, { 61, 120 }, false, true },
        { true, { 58, 120 }, true, false },
        { true, { 21, 120 }, false, true },
        { false, { 23, 220 }, false, false }, // three o'clock: outside the sweep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "inner active " << c.innerActive << " at " << c.click.v);
        const DistortionRec arc = arc_record(300, 120, c.innerActive);
        EXPECT_EQ(bool(HitTestActiveArc(c.click, &arc)), c.active);
        EXPECT_EQ(bool(HitTestOtherArc(c.click, &arc)), c.other);
    }
    // The page's world was the current port before the hit tests, which work in a probe world of
    // their own and must restore it.
    GWorldPtr current;
    GDHandle device;
    GetGWorld(&current, &device);
    EXPECT_EQ(current, page.world) << "the probe gives the port back";

    const DistortionRec arc = arc_record(90, 90, false);
    Point hit {};
    // The start at 90 degrees is (220, 120), and the end at 90 + 90 = 180 is (120, 220). The
    // clicks are a pixel or two off, yet hit receives the handle's own position.
    EXPECT_TRUE(HitTestArcStartHandle({ 122, 218 }, &arc, &hit));
    EXPECT_EQ(hit.h, 220);
    EXPECT_EQ(hit.v, 120);
    EXPECT_TRUE(HitTestArcEndHandle({ 219, 121 }, &arc, &hit));
    EXPECT_EQ(hit.v, 220);
    EXPECT_FALSE(HitTestArcEndHandle({ 122, 218 }, &arc, &hit));
    EXPECT_TRUE(HitTestArcCentreHandle({ 121, 119 }, &arc, &hit));
    EXPECT_EQ(hit.h, 120);
}

TEST_F(ShapeEdgeFeedback, ArcOutlinesBecomePathNodesOfTheBand)
{
    for (bool roundEnds : { false, true }) {
        SCOPED_TRACE(roundEnds ? "round ends" : "square ends");
        // The outline is appended to a global list, so each pass needs an empty one; the reset
        // after the loop leaves nothing for later tests.
        ResetPathNodeList();
        DistortionRecF recF {};
        recF.IsCircleRec = 1;
        recF.boundsF = { 0, 0, Long2Fix(200), Long2Fix(200) };
        recF.arcStartAngle = 0;
        recF.arcExtent = 90;
        // 4000 / 20000 of the width 200 is 40, which puts the inner arc at radius 100 - 40 = 60.
        recF.arcThickness = 4000;
        AppendArcBandOutline(&recF, roundEnds);
        ASSERT_GT(gPathNodeCount, 4);
        // Every on-curve point lies within the quarter band from twelve to three o'clock,
        // reaching out by half the band's width beyond it with round ends.
        const double slack = roundEnds ? 20.5 : 0.5;
        for (SInt32 i = 0; i < gPathNodeCount; ++i) {
            const PathNode* n = GetPathNode(i);
            // Control points are skipped: they can lie outside the circle their curve follows, so
            // the limits below hold only for points on the curve.
            if (n->kind != kPathMove && n->kind != kPathLine && n->kind != kPathCurveEnd)
                continue;
            const double x = Fix2X(n->h) - 100, y = Fix2X(n->v) - 100;
            const double radius = std::sqrt(x * x + y * y);
            // Round ends need no slack here: a cap centred at radius 80 reaches 20 sideways, where
            // its tip is sqrt(80 * 80 + 20 * 20), about 82.5, from the centre.
            EXPECT_LE(radius, 100 + 0.5);
            EXPECT_GE(radius, 60 - 0.5);
            EXPECT_GE(x, -slack);
            EXPECT_LE(y, slack);
        }
    }
    ResetPathNodeList();
}

}
