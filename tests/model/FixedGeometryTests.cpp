#include "model/FixedGeometry.h"

#include <gtest/gtest.h>

namespace {

MyFixedRect frect(double t, double l, double b, double r)
{
    return MyFixedRect { X2Fix(t), X2Fix(l), X2Fix(b), X2Fix(r) };
}

// Document page at 100 % and the view page at several zooms.
struct ZoomCase {
    int zoom;
    double docH, docV;
    double viewH, viewV;
};

class DocumentToView : public ::testing::TestWithParam<ZoomCase> { };

TEST_P(DocumentToView, PointsAndRectanglesMapBothWays)
{
    const ZoomCase& c = GetParam();
    const double pageH = 792, pageW = 612;
    MyFixedRect doc = frect(0, 0, pageH, pageW);
    MyFixedRect view = frect(0, 0, pageH * c.zoom / 100, pageW * c.zoom / 100);
    MyFixedPoint p { X2Fix(c.docV), X2Fix(c.docH) };
    MapFixedPoint(&p, &doc, &view);
    EXPECT_NEAR(Fix2X(p.h), c.viewH, 1.0 / 256) << c.zoom;
    EXPECT_NEAR(Fix2X(p.v), c.viewV, 1.0 / 256) << c.zoom;
    MapFixedPoint(&p, &view, &doc);
    EXPECT_NEAR(Fix2X(p.h), c.docH, 1.0 / 128) << c.zoom;
    EXPECT_NEAR(Fix2X(p.v), c.docV, 1.0 / 128) << c.zoom;

    Rect idoc { 0, 0, SInt16(pageH), SInt16(pageW) };
    Rect iview { 0, 0, SInt16(pageH * c.zoom / 100), SInt16(pageW * c.zoom / 100) };
    MyFixedPoint q { X2Fix(c.docV), X2Fix(c.docH) };
    MapFixedPointRect(&q, &idoc, &iview);
    EXPECT_NEAR(Fix2X(q.h), c.viewH, 1.0 / 256) << c.zoom;

    MyFixedRect r = frect(c.docV, c.docH, c.docV + 10, c.docH + 20);
    MapFixedRect(&r, &doc, &view);
    EXPECT_NEAR(Fix2X(r.right) - Fix2X(r.left), 20.0 * c.zoom / 100, 1.0 / 128);
    EXPECT_NEAR(Fix2X(r.bottom) - Fix2X(r.top), 10.0 * c.zoom / 100, 1.0 / 128);
}

INSTANTIATE_TEST_SUITE_P(Zooms, DocumentToView,
    ::testing::Values(ZoomCase { 100, 100, 200, 100, 200 }, ZoomCase { 50, 100, 200, 50, 100 },
        ZoomCase { 200, 100, 200, 200, 400 }, ZoomCase { 400, 33, 17, 132, 68 },
        ZoomCase { 25, 612, 792, 153, 198 }));

TEST(FixedGeometry, RatioIsReducedToFixedFirst)
{
    MyFixedRect src = frect(0, 0, 3, 3), dst = frect(0, 0, 1, 1);
    MyFixedPoint p { X2Fix(3), X2Fix(3) };
    MapFixedPoint(&p, &src, &dst);
    EXPECT_EQ(p.h, 65535); // ratio 21845 units, not 1/3 exactly
    EXPECT_EQ(p.v, 65535);
}

TEST(FixedGeometry, ZeroSourceExtentSaturatesWithoutTrapping)
{
    MyFixedRect src = frect(5, 5, 5, 5), dst = frect(0, 0, 10, 10);
    MyFixedPoint p { X2Fix(6), X2Fix(6) };
    MapFixedPoint(&p, &src, &dst);
    Rect isrc { 5, 5, 5, 5 }, idst { 0, 0, 10, 10 };
    MyFixedPoint q { X2Fix(6), X2Fix(6) };
    MapFixedPointRect(&q, &isrc, &idst);
    Point pt { 7, 7 };
    MapPointToQuad(&pt, isrc, Point { 0, 0 }, Point { 10, 0 }, Point { 0, 10 }, Point { 10, 10 });
    // A zero extent makes the scale the largest Fixed, and the mapped point saturates
    // with it; the quad mapping's zero divisions leave the top-left corner.
    EXPECT_EQ(p.h, Fixed(0x7FFFFFFF));
    EXPECT_EQ(p.v, Fixed(0x7FFFFFFF));
    EXPECT_EQ(q.h, Fixed(0x7FFFFFFF));
    EXPECT_EQ(q.v, Fixed(0x7FFFFFFF));
    EXPECT_EQ(pt.h, 0);
    EXPECT_EQ(pt.v, 0);
}

TEST(FixedGeometry, FloatMappings)
{
    MyFixedRect src = frect(0, 0, 100, 0), dst = frect(10, 20, 30, 60);
    float h = 50, v = 50;
    MapFloatPoint(&h, &v, &src, &dst);
    EXPECT_FLOAT_EQ(h, 60.0f); // zero source width: the destination's right edge
    EXPECT_FLOAT_EQ(v, 20.0f);

    MyFixedRect s = frect(0, 0, 100, 200), d = frect(0, 0, 50, 100), r = frect(10, 20, 30, 40), out;
    MapFixedRectFloat(&out, &r, &s, &d, false);
    EXPECT_EQ(out.top, X2Fix(5));
    EXPECT_EQ(out.right, X2Fix(20));
    MapFixedRectFloat(&out, &r, &s, &d, true);
    EXPECT_EQ(out.right, X2Fix(20.0 / 256));
}

TEST(FixedGeometry, QuadMappingOfTheRectItselfIsIdentity)
{
    Rect r { 10, 20, 110, 220 };
    Point tl { 10, 20 }, bl { 110, 20 }, tr { 10, 220 }, br { 110, 220 };
    const Point points[] = { { 10, 20 }, { 60, 120 }, { 109, 219 }, { 33, 47 } };
    for (Point p : points) {
        Point q = p;
        MapPointToQuad(&q, r, tl, bl, tr, br);
        EXPECT_EQ(q.v, p.v);
        EXPECT_EQ(q.h, p.h);
    }
    // A skewed quadrilateral: the rectangle's centre goes to the mean of the corners.
    Point c { 60, 120 };
    MapPointToQuad(&c, r, Point { 0, 0 }, Point { 100, 40 }, Point { 20, 200 }, Point { 120, 240 });
    EXPECT_EQ(c.v, 60);
    EXPECT_EQ(c.h, 120);
}

TEST(FixedGeometry, Equality)
{
    MyFixedRect a = frect(1, 2, 3, 4), b = a;
    EXPECT_TRUE(EqualFixedRect(&a, &b));
    b.right += 1;
    EXPECT_FALSE(EqualFixedRect(&a, &b));
    MyFixedPoint p { 1, 2 }, q { 1, 2 };
    EXPECT_TRUE(EqualFixedPoint(&p, &q));
}


TEST(FixedGeometry, FixedQuadMappingOfCornersAndCentre)
{
    struct Quad {
        MyFixedPoint tl, bl, tr, br;
    };
    const MyFixedRect r = frect(10, 20, 110, 220);
    const Quad quads[] = {
        { { X2Fix(10), X2Fix(20) }, { X2Fix(110), X2Fix(20) }, { X2Fix(10), X2Fix(220) },
            { X2Fix(110), X2Fix(220) } }, // the rectangle itself
        { { X2Fix(0), X2Fix(0) }, { X2Fix(100), X2Fix(40) }, { X2Fix(20), X2Fix(200) },
            { X2Fix(120), X2Fix(240) } }, // a parallelogram
        { { X2Fix(-5), X2Fix(3) }, { X2Fix(90), X2Fix(-10) }, { X2Fix(40), X2Fix(150) },
            { X2Fix(70), X2Fix(400) } }, // no two sides parallel
    };
    for (const Quad& q : quads) {
        struct Probe {
            MyFixedPoint in;
            double v, h;
        } probes[] = {
            { { r.top, r.left }, Fix2X(q.tl.v), Fix2X(q.tl.h) },
            { { r.bottom, r.left }, Fix2X(q.bl.v), Fix2X(q.bl.h) },
            { { r.top, r.right }, Fix2X(q.tr.v), Fix2X(q.tr.h) },
            { { r.bottom, r.right }, Fix2X(q.br.v), Fix2X(q.br.h) },
            // The centre of the rectangle goes to the mean of the four corners.
            { { X2Fix(60), X2Fix(120) }, (Fix2X(q.tl.v) + Fix2X(q.bl.v) + Fix2X(q.tr.v) + Fix2X(q.br.v)) / 4,
                (Fix2X(q.tl.h) + Fix2X(q.bl.h) + Fix2X(q.tr.h) + Fix2X(q.br.h)) / 4 },
        };
        for (const Probe& p : probes) {
            MyFixedPoint m = p.in;
            MapFixedPointToQuad(&m, r, q.tl, q.bl, q.tr, q.br);
            EXPECT_NEAR(Fix2X(m.v), p.v, 1e-3) << Fix2X(p.in.v) << "," << Fix2X(p.in.h);
            EXPECT_NEAR(Fix2X(m.h), p.h, 1e-3) << Fix2X(p.in.v) << "," << Fix2X(p.in.h);
        }
    }

    // A rectangle without width saturates the fraction instead of trapping.
    MyFixedPoint m { X2Fix(5), X2Fix(5) };
    MapFixedPointToQuad(&m, frect(0, 5, 10, 5), quads[0].tl, quads[0].bl, quads[0].tr, quads[0].br);
}

TEST(FixedGeometry, FixedRectThroughIntegerRects)
{
    struct Case {
        Rect src, dst;
        MyFixedRect in;
        MyFixedRect out;
    } cases[] = {
        // h ratio 2, v ratio 3.
        { { 0, 0, 10, 20 }, { 100, 50, 130, 90 }, frect(2, 4, 6, 8), frect(106, 58, 118, 66) },
        // Equal rectangles leave the sides alone.
        { { -5, -5, 5, 5 }, { -5, -5, 5, 5 }, frect(-1.5, 2.25, 3, 4), frect(-1.5, 2.25, 3, 4) },
        // FixRatio(1, 3) is 21845 units: 3.0 maps to 65535 units, not 1.0.
        { { 0, 0, 3, 3 }, { 0, 0, 1, 1 }, frect(0, 0, 3, 3), MyFixedRect { 0, 0, 65535, 65535 } },
    };
    for (const Case& c : cases) {
        MyFixedRect r = c.in;
        MapFixedRectByRects(&r, &c.src, &c.dst);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.bottom, c.out.bottom);
        EXPECT_EQ(r.right, c.out.right);
        // Each side maps as a coordinate of the point mapping through the same pair.
        MyFixedPoint tl { c.in.top, c.in.left }, br { c.in.bottom, c.in.right };
        MapFixedPointRect(&tl, &c.src, &c.dst);
        MapFixedPointRect(&br, &c.src, &c.dst);
        EXPECT_EQ(r.top, tl.v);
        EXPECT_EQ(r.left, tl.h);
        EXPECT_EQ(r.bottom, br.v);
        EXPECT_EQ(r.right, br.h);
    }
}

TEST(FixedGeometry, ScalePointFromCorner)
{
    struct Case {
        Point p, o, a, b, out;
    } cases[] = {
        { { 5, 5 }, { 0, 0 }, { 10, 10 }, { 20, 30 }, { 10, 15 } },
        { { 15, 20 }, { 10, 10 }, { 20, 30 }, { 30, 20 }, { 20, 15 } },
        // Truncation toward zero on both sides of the corner.
        { { -2, 2 }, { 0, 0 }, { 3, 3 }, { 1, 1 }, { 0, 0 } },
        { { -7, 7 }, { 0, 0 }, { 3, 3 }, { 2, 2 }, { -4, 4 } },
        // Where a equals o in a coordinate, that coordinate becomes o's.
        { { 50, 60 }, { 4, 8 }, { 4, 16 }, { 9, 24 }, { 4, 112 } },
        // Spans across the whole 16-bit range: the product passes 32 bits and the result
        // stops at the range's ends.
        { { 32767, 32767 }, { -32768, -32768 }, { -32767, -32767 }, { 32767, 32767 }, { 32767, 32767 } },
        { { -32768, -32768 }, { 32767, 32767 }, { 32766, 32766 }, { -32768, -32768 }, { -32768, -32768 } },
    };
    for (const Case& c : cases) {
        Point p = c.p;
        ScalePointFromCorner(&p, c.o, c.a, c.b);
        EXPECT_EQ(p.v, c.out.v) << c.p.v << "," << c.p.h;
        EXPECT_EQ(p.h, c.out.h) << c.p.v << "," << c.p.h;
    }
}

}
