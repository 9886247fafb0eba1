// Hand-derived images pin QuickDraw's pixel rules: half-open rectangles, the pen hanging
// below and right, frames inside their rectangle, oval and arc rasterisation, and
// patterns aligned to the pixel map.
#include "QDTestSupport.h"

#include <gtest/gtest.h>

using namespace lv::test;

namespace {

// One drawing and the image it must leave: art has one string per row, top row first, with '#' for
// black and '.' for white. draw is a plain function pointer, so the lambdas in the table can
// capture nothing.
struct ShapeCase {
    const char* name;
    int width, height;
    void (*draw)();
    std::vector<std::string> art;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeConformance : public ::testing::TestWithParam<ShapeCase> { };

TEST_P(ShapeConformance, MatchesHandDerivedImage)
{
    const ShapeCase& c = GetParam();
    // The world must exist before draw runs, since the drawing calls name no port. Each case gets
    // its own, so a pen or clip set by one does not reach the next.
    WorldScope w(c.width, c.height);
    c.draw();
    EXPECT_TRUE(WorldMatches(c.name, w.world(), c.art));
}

const ShapeCase kShapes[] = {
    { "PaintRectHalfOpen", 6, 4,
        [] {
            // A Rect is written top, left, bottom, right: this one covers rows 1 and 2 and columns
            // 1 to 4.
            Rect r = { 1, 1, 3, 5 };
            PaintRect(&r);
        },
        { "......", ".####.", ".####.", "......" } },
    { "FrameRectPen1", 6, 5,
        [] {
            Rect r = { 0, 0, 5, 5 };
            FrameRect(&r);
        },
        { "#####.", "#...#.", "#...#.", "#...#.", "#####." } },
    { "FrameRectPenWideInside", 8, 7,
        [] {
            Rect r = { 1, 1, 6, 7 };
            PenSize(2, 1);
            FrameRect(&r);
        },
        { "........", ".######.", ".##..##.", ".##..##.", ".##..##.", ".######.", "........" } },
    { "FrameRectPenLargerThanHalfFills", 5, 4,
        [] {
            Rect r = { 0, 0, 4, 4 };
            // The left band takes columns 0 to 2 and the right band 1 to 3, so they overlap and
            // leave no hole.
            PenSize(3, 3);
            FrameRect(&r);
        },
        { "####.", "####.", "####.", "####." } },
    { "LineCoversBothEnds", 6, 3,
        [] {
            MoveTo(1, 1);
            LineTo(4, 1);
        },
        { "......", ".####.", "......" } },
    { "PenHangsBelowRight", 6, 4,
        [] {
            // The line guides the pen's top-left corner: points 1 to 3 with a 2 by 2 pen blacken
            // columns 1 to 4 in rows 1 and 2.
            PenSize(2, 2);
            MoveTo(1, 1);
            LineTo(3, 1);
        },
        { "......", ".####.", ".####.", "......" } },
    { "DiagonalLine", 5, 5,
        [] {
            MoveTo(0, 0);
            LineTo(4, 4);
        },
        { "#....", ".#...", "..#..", "...#.", "....#" } },
    { "PaintOval4x4", 4, 4,
        [] {
            // A pixel belongs to the oval when its centre does. The corner centre is 1.5 from the
            // middle both ways, and 2.25 + 2.25 = 4.5 exceeds the squared radius 4; its neighbour
            // gives 0.25 + 2.25 = 2.5 and is painted.
            Rect r = { 0, 0, 4, 4 };
            PaintOval(&r);
        },
        { ".##.", "####", "####", ".##." } },
    { "PaintOval5x5", 5, 5,
        [] {
            Rect r = { 0, 0, 5, 5 };
            PaintOval(&r);
        },
        { ".###.", "#####", "#####", "#####", ".###." } },
    { "PaintOval7x5", 7, 5,
        [] {
            Rect r = { 0, 0, 5, 7 };
            PaintOval(&r);
        },
        { ".#####.", "#######", "#######", "#######", ".#####." } },
    { "FrameOval7x7", 7, 7,
        [] {
            // The frame is the oval less the one inset by the pen: in row 1 the outer covers
            // columns 1 to 5 and the inner 2 to 4, which leaves 1 and 5.
            Rect r = { 0, 0, 7, 7 };
            FrameOval(&r);
        },
        { "..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.." } },
    { "PaintArcFirstQuadrant", 8, 8,
        [] {
            Rect r = { 0, 0, 8, 8 };
            // Angles start at the top and grow clockwise, so 0 to 90 is the upper right quadrant.
            PaintArc(&r, 0, 90);
        },
        { "....##..", "....###.", "....####", "....####", "........", "........", "........", "........" } },
    { "PaintArcNegativeAngleGoesCounterClockwise", 8, 8,
        [] {
            Rect r = { 0, 0, 8, 8 };
            PaintArc(&r, 0, -90);
        },
        { "..##....", ".###....", "####....", "####....", "........", "........", "........", "........" } },
    { "FrameArcSecondQuadrant", 8, 8,
        [] {
            Rect r = { 0, 0, 8, 8 };
            // Only the curve is framed; the wedge's two straight sides are not drawn.
            FrameArc(&r, 90, 90);
        },
        { "........", "........", "........", "........", ".......#", ".......#", "......#.", "....##.." } },
    { "PaintRoundRect", 8, 6,
        [] {
            Rect r = { 0, 0, 6, 8 };
            PaintRoundRect(&r, 4, 4);
        },
        { ".######.", "########", "########", "########", "########", ".######." } },
    { "InvertRect", 4, 2,
        [] {
            Rect a = { 0, 0, 2, 2 };
            PaintRect(&a);
            // Column 1 was painted and turns white, column 2 was white and turns black.
            Rect b = { 0, 1, 2, 3 };
            InvertRect(&b);
        },
        { "#.#.", "#.#." } },
    { "FillRectWithGrayPattern", 4, 2,
        [] {
            Rect r = { 0, 0, 2, 4 };
            Pattern gray;
            FillRect(&r, GetQDGlobalsGray(&gray));
        },
        { "#.#.", ".#.#" } },
    { "PenModeXorTwiceErases", 4, 1,
        [] {
            PenMode(patXor);
            MoveTo(0, 0);
            LineTo(3, 0);
            // The second line flips columns 2 and 3 back to white, its end pixel included.
            MoveTo(2, 0);
            LineTo(3, 0);
        },
        { "##.." } },
    { "PenPatternHonoursPenMode", 4, 2,
        [] {
            Rect all = { 0, 0, 2, 4 };
            Pattern gray;
            PenPat(GetQDGlobalsGray(&gray));
            // The pattern is inverted before it is ORed in, so the black pixels are those
            // FillRectWithGrayPattern leaves white.
            PenMode(notPatOr);
            PaintRect(&all);
        },
        { ".#.#", "#.#." } },
    { "ClipLimitsDrawing", 5, 3,
        [] {
            Rect clip = { 1, 1, 2, 4 };
            ClipRect(&clip);
            Rect r = { 0, 0, 3, 5 };
            PaintRect(&r);
        },
        { ".....", ".###.", "....." } },
};

// The names become part of the test names, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeConformance, ::testing::ValuesIn(kShapes),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(PatternAlignment, StaysOnThePixelsAfterSetOrigin)
{
    WorldScope w(8, 8);
    Pattern dot = { { 0x80, 0, 0, 0, 0, 0, 0, 0 } };
    // This renumbers the local coordinates and moves no pixels: the top-left pixel is now h 3, v
    // 2.
    SetOrigin(3, 2);
    Rect r;
    GetPortBounds(w.world(), &r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 2);
    // Were the pattern aligned to local zero, its single dot would fall at local (8, 8), which is
    // column 5, row 6 of the map.
    FillRect(&r, &dot);
    // Local (3, 2) is the top-left pixel of the map: the pattern's bit lands there.
    EXPECT_TRUE(WorldMatches("PatternAfterSetOrigin", w.world(),
        { "#.......", "........", "........", "........", "........", "........", "........", "........" }));
    RGBColor c;
    GetCPixel(3, 2, &c);
    EXPECT_EQ(c.red, 0);
}

TEST(ColourDrawing, ForeColorAndDepths)
{
    for (int depth : { 1, 2, 4, 8, 16, 32 }) {
        WorldScope w(4, 2, depth);
        RGBColor black = { 0, 0, 0 };
        RGBForeColor(&black);
        Rect r = { 0, 1, 1, 3 };
        PaintRect(&r);
        EXPECT_TRUE(WorldMatches("Depth" + std::to_string(depth), w.world(), { ".##.", "...." })) << depth;
    }
}

TEST(ColourDrawing, RgbForeColorIn32Bits)
{
    WorldScope w(2, 1);
    RGBColor red = { 0xFFFF, 0, 0 };
    RGBForeColor(&red);
    Rect r = { 0, 0, 1, 1 };
    PaintRect(&r);
    lv::test::Image img = image_of(w.world());
    // The image holds alpha, red, green and blue from the high byte down, eight bits each, so
    // 0xFFFF becomes 0xFF.
    EXPECT_EQ(img.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(img.at(1, 0), kWhite);
}

TEST(ColourDrawing, SetAndGetCPixelRoundTripAtEachDepth)
{
    // Both bytes are equal because a 32-bit pixel keeps eight bits per component: 0x88 widens back
    // to 0x8888, while a value such as 0x1234 could not come back exact.
    RGBColor grey = { 0x8888, 0x8888, 0x8888 };
    for (int depth : { 8, 32 }) {
        WorldScope w(2, 2, depth, depth == 8 ? GetCTable(40) : nullptr);
        SetCPixel(1, 1, &grey);
        RGBColor back;
        GetCPixel(1, 1, &back);
        EXPECT_EQ(back.red, 0x8888) << depth;
    }
}

TEST(PenState, GetAndSetRoundTrip)
{
    WorldScope w(4, 4);
    PenSize(3, 2);
    PenMode(patXor);
    MoveTo(2, 3);
    PenState saved;
    GetPenState(&saved);
    // PenNormal resets size, mode and pattern but leaves the pen where it is, so the MoveTo is
    // needed to make the restored location count.
    PenNormal();
    MoveTo(0, 0);
    SetPenState(&saved);
    Point p, s;
    GetPortPenLocation(w.world(), &p);
    GetPortPenSize(w.world(), &s);
    EXPECT_EQ(p.h, 2);
    EXPECT_EQ(p.v, 3);
    EXPECT_EQ(s.h, 3);
    EXPECT_EQ(s.v, 2);
    EXPECT_EQ(GetPortPenMode(w.world()), patXor);
}

TEST(HiddenPen, DrawsNothing)
{
    WorldScope w(3, 1);
    HidePen();
    Rect r = { 0, 0, 1, 3 };
    PaintRect(&r);
    ShowPen();
    EXPECT_TRUE(WorldMatches("HiddenPen", w.world(), { "..." }));
}

}

namespace {

// Four quarter wedges tile the oval exactly, and a full frame arc is the frame oval, at
// sizes odd and even, square and not.
TEST(ArcTiling, QuartersMakeTheOvalAtSeveralSizes)
{
    const Rect sizes[] = { { 0, 0, 5, 5 }, { 0, 0, 6, 6 }, { 0, 0, 9, 7 }, { 0, 0, 16, 11 }, { 0, 0, 31, 40 } };
    for (const Rect& r : sizes) {
        // The rectangles start at 0, 0, so right and bottom serve as width and height.
        int w = r.right, h = r.bottom;
        lv::test::Image quarters, oval, frameArc, frameOval;
        {
            WorldScope s(w, h);
            for (int a = 0; a < 360; a += 90)
                PaintArc(&r, short(a), 90);
            // Each image is taken before the next erase and compared after the world is gone, so
            // it must hold its own pixels.
            quarters = image_of(s.world());
            EraseRect(&r);
            PaintOval(&r);
            oval = image_of(s.world());
            EraseRect(&r);
            PenSize(2, 2);
            FrameArc(&r, 0, 360);
            frameArc = image_of(s.world());
            EraseRect(&r);
            FrameOval(&r);
            frameOval = image_of(s.world());
        }
        EXPECT_TRUE(ImagesMatch("ArcQuarters", quarters.view(), oval.view())) << w << "x" << h;
        EXPECT_TRUE(ImagesMatch("FrameArcFull", frameArc.view(), frameOval.view())) << w << "x" << h;
    }
}

TEST(ArcTiling, XorOfComplementaryWedgesPaintsEachPixelOnce)
{
    WorldScope s(13, 9);
    Rect r = { 0, 0, 9, 13 };
    // The wedges run from 30 to 130 and from 130 to 390, one full turn. Under XOR a pixel painted
    // twice turns white again and a missed one stays white, so an overlap shows as well as a gap;
    // plain painting would hide the overlap.
    PenMode(patXor);
    PaintArc(&r, 30, 100);
    PaintArc(&r, 130, 260);
    lv::test::Image both = image_of(s.world());
    EraseRect(&r);
    PenMode(patCopy);
    PaintOval(&r);
    EXPECT_TRUE(ImagesMatch("ComplementaryWedges", both.view(), image_of(s.world()).view()));
}

}
