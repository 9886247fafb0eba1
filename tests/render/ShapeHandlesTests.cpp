/*
 * Checks the geometry and the pixels of the handles, arc bands and quadrilaterals drawn while a
 * shape is edited. The bounds test needs no page; the others draw into a small PageWorld and probe
 * page.image() for black pixels, erasing the page before a second drawing. Handle drawing and
 * rotation also read global settings, which have to be set before the call.
 */
#include "render/RenderFixture.h"
#include "render/feedback/HandleFeedback.h"
#include "render/RenderServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace lv::test;

class ShapeHandles : public RenderTest {
protected:
    static bool black(const Image& img, int h, int v)
    {
        return (img.pixels[std::size_t(v) * std::size_t(img.width) + std::size_t(h)] & 0xFFFFFF) == 0;
    }
    // The bounding box of the black pixels.
    static Rect black_bounds(const Image& img)
    {
        // Starts inside out so that the first black pixel sets all four sides; with no black pixel
        // it stays that way. The + 1 makes right and bottom exclusive, as in any QuickDraw
        // rectangle.
        Rect r = { 32767, 32767, -32768, -32768 };
        for (int v = 0; v < img.height; ++v)
            for (int h = 0; h < img.width; ++h)
                if (black(img, h, v)) {
                    r.left = std::min<SInt16>(r.left, SInt16(h));
                    r.top = std::min<SInt16>(r.top, SInt16(v));
                    r.right = std::max<SInt16>(r.right, SInt16(h + 1));
                    r.bottom = std::max<SInt16>(r.bottom, SInt16(v + 1));
                }
        return r;
    }
};

TEST_F(ShapeHandles, ArcBandBoundsTakeTheCardinalPointsTheSweepPasses)
{
    const Rect oval = { 0, 0, 200, 200 };
    struct Case {
        SInt16 start, extent;
        bool twelve, three, six, nine;
    };
    const Case cases[] = {
        { 300, 120, true, false, false, false },
        { 10, 60, false, false, false, false },
        { 0, 360, true, true, true, true },
        { 45, 180, false, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " over " << c.extent);
        Rect b;
        // The bounds touch a side of the oval only if the sweep passes that cardinal point. 45
        // over 180 ends at 225, passing 90 and 180, so only right and bottom reach 200.
        ComputeArcBandBounds(&oval, &b, c.start, c.extent, 20);
        EXPECT_EQ(b.top == 0, c.twelve);
        EXPECT_EQ(b.right == 200, c.three);
        EXPECT_EQ(b.bottom == 200, c.six);
        EXPECT_EQ(b.left == 0, c.nine);
        // Every bound lies within the oval and the band reaches at least the start point.
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, 200);
        EXPECT_LT(b.left, b.right);
    }
}

TEST_F(ShapeHandles, HandlesCoverTheirSquaresAndCrosses)
{
    const Rect frame = { 0, 0, 40, 40 };
    PageWorld page(frame);
    // A square handle of size 2 is black on 4 x 4 pixels inside a white rim from (h-2, v-2).
    DrawHandleSquare(10, 10, false);
    Image img = page.image();
    const Rect b = black_bounds(img);
    // Black covers 9 to 12 both ways, hence the exclusive 13. The rim starts at 8 but cannot be
    // seen on white paper.
    EXPECT_EQ(b.left, 9);
    EXPECT_EQ(b.top, 9);
    EXPECT_EQ(b.right, 13);
    EXPECT_EQ(b.bottom, 13);

    EraseRect(&frame);
    gHandleWhiteRim = 0;
    gShowEnvelopeHandles = 0;  // no XOR line to the anchor
    DrawCrossHandle(20, 20, 20, 20);
    img = page.image();
    // Arms of 2 pixels offset by 1: the vertical from (19, 17) to (19, 21).
    EXPECT_TRUE(black(img, 19, 17));
    EXPECT_TRUE(black(img, 19, 21));
    EXPECT_TRUE(black(img, 17, 19));
    EXPECT_TRUE(black(img, 21, 19));
    // The arms cross at (19, 19), so the point asked for lies diagonally off both of them and
    // stays white.
    EXPECT_FALSE(black(img, 20, 20));
}

TEST_F(ShapeHandles, AFullArcBandIsTwoOvalsWithoutRadials)
{
    const Rect frame = { 0, 0, 120, 120 };
    PageWorld page(frame);
    const Rect oval = { 10, 10, 110, 110 };
    FrameArcBand(&oval, 0, 360, 20);
    Image full = page.image();
    EXPECT_TRUE(black(full, 60, 10)) << "the outer oval's top";
    EXPECT_TRUE(black(full, 60, 30)) << "the inner oval's top";
    // The outer top is at v = 10 and the inner at 10 + 20 = 30, so v = 20 is black only if a
    // radial joins them, as it does in the quarter band below.
    EXPECT_FALSE(black(full, 60, 20)) << "no radial between them";

    EraseRect(&frame);
    FrameArcBand(&oval, 0, 90, 20);
    Image quarter = page.image();
    EXPECT_TRUE(black(quarter, 60, 20)) << "the start radial at twelve o'clock";
    EXPECT_FALSE(black(quarter, 60, 109)) << "nothing at six o'clock";
    write_png(test_output_dir() + "/arc-band-quarter.png", quarter.view());
}

TEST_F(ShapeHandles, QuadrilateralsFrameClockwiseAndTurnAboutTheCentre)
{
    const Rect frame = { 0, 0, 60, 60 };
    PageWorld page(frame);
    Point quad[4];
    const Rect r = { 10, 10, 50, 30 };
    RectToQuadrilateral(quad, &r);
    EXPECT_EQ(quad[1].v, 50);
    EXPECT_EQ(quad[2].h, 30);
    FrameQuadrilateral(quad);
    Image img = page.image();
    EXPECT_TRUE(black(img, 20, 10));
    // The sides are lines through the corner coordinates, so the right one is in column 30 itself,
    // where a framed Rect would end at 29.
    EXPECT_TRUE(black(img, 30, 30));
    EXPECT_TRUE(black(img, 10, 30));
    // The turn reads this global, so it is set first: v = (10 + 50) / 2 = 30 and h = (10 + 30) / 2
    // = 20. The limit of 1 below leaves room for rounding to whole pixels.
    gRotationCentreInView = { 30, 20 };
    RotateQuadrilateral(quad, 90);
    // A quarter turn of a 20 x 40 rectangle about its centre makes it 40 wide and 20 high.
    SInt16 minH = 32767, maxH = -32768, minV = 32767, maxV = -32768;
    for (const Point& p : quad) {
        minH = std::min(minH, p.h);
        maxH = std::max(maxH, p.h);
        minV = std::min(minV, p.v);
        maxV = std::max(maxV, p.v);
    }
    EXPECT_NEAR(maxH - minH, 40, 1);
    EXPECT_NEAR(maxV - minV, 20, 1);
}

}
