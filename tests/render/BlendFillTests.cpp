// Blend fills painted into a region of a 32-bit world, read back pixel by pixel: which
// colour comes first, how wide the bands are at each scale, the mirrored steps, the turned
// directions and the radial circles.
#include "render/composite/BlendFills.h"
#include "render/RenderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lv::test;

constexpr RGBColor kBlack { 0, 0, 0 };
constexpr RGBColor kWhite { 0xFFFF, 0xFFFF, 0xFFFF };

class BlendFill : public RenderTest {
protected:
    // The region `r` of a fresh white world blended from the background colour `back` to
    // the foreground `fore`; `radial` paints the circles with `modeOrReverse` as reverse.
    Image paint(Rect r, RGBColor fore, RGBColor back, SInt32 direction, SInt32 modeOrReverse, bool radial = false)
    {
        PageWorld page(r);
        RGBForeColor(&fore);
        RGBBackColor(&back);
        RgnHandle region = NewRgn();
        RectRgn(region, &r);
        if (radial)
            PaintBlendFillPreservingWorld(region, modeOrReverse, 64, nullptr);
        else
            PaintBlendFill(region, direction, 64, nullptr, modeOrReverse);
        DisposeRgn(region);
        ForeColor(blackColor);
        BackColor(whiteColor);
        return page.image();
    }
    // The red byte of a pixel: the blends below run between black and white.
    static int level(const Image& img, int x, int y) { return int((img.view().at(x, y) >> 16) & 0xFF); }
};

// The 8-bit level of band i of d running from black to white: black - i x (black - white) / d.
int ramp(int i, int d) { return int(SInt64(i) * 0xFFFF / d) >> 8; }

TEST_F(BlendFill, ALinearBlendHasAbout200BandsStartingFromTheBackground)
{
    struct Case {
        const char* name;
        SInt16 length;
        SInt16 scale;
        int bandWidth, bands;
    };
    const Case cases[] = {
        { "1000 pixels at 100 %", 1000, 100, 5, 200 },
        { "4000 pixels at 400 %", 4000, 400, 20, 200 },
        { "600 pixels at 100 %", 600, 100, 3, 200 },
        { "a blend under 400 pixels has one-pixel bands", 100, 100, 1, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gRenderScalePercent = c.scale;
        // Direction 90: the bands advance left to right.
        const Image img = paint({ 0, 0, 2, c.length }, kWhite, kBlack, 90, 0);
        std::vector<int> expected;
        for (int x = 0; x < c.length; ++x)
            expected.push_back(ramp(x / c.bandWidth + 1, c.bands));
        int wrong = 0, firstWrong = -1;
        for (int x = 0; x < c.length; ++x)
            if (level(img, x, 1) != expected[std::size_t(x)] && wrong++ == 0)
                firstWrong = x;
        EXPECT_EQ(wrong, 0) << "first at x = " << firstWrong << ": " << level(img, firstWrong, 1) << " for "
                            << (firstWrong >= 0 ? expected[std::size_t(firstWrong)] : 0);
        EXPECT_LT(level(img, 0, 0), 8) << "the first band is next to the background colour";
        EXPECT_EQ(level(img, c.length - 1, 0), 0xFF) << "the last band is the foreground colour";
    }
}

TEST_F(BlendFill, AMirroredBlendWithAnOddBandCountStepsAsItShould)
{
    // 11 one-pixel bands round down to 10: colour fractions 0, .2, .4, .6, .8, 1, 1, .8,
    // .6, .4; the last band takes the two pixels left over.
    struct Case {
        const char* name;
        SInt32 mode;
        std::vector<int> levels;
    };
    const Case cases[] = {
        { "background at both ends", 2, { 0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF, 0xFF, 0xCC, 0x99, 0x66, 0x66 } },
        { "foreground at both ends", 1, { 0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00, 0x00, 0x33, 0x66, 0x99, 0x99 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image img = paint({ 0, 0, 1, 11 }, kWhite, kBlack, 90, c.mode);
        std::vector<int> got;
        for (int x = 0; x < 11; ++x)
            got.push_back(level(img, x, 0));
        EXPECT_EQ(got, c.levels);
    }
}

TEST_F(BlendFill, TheDirectionIsTheWayTheBandsAdvance)
{
    // A 40-pixel square: 40 one-pixel bands. The start corner or side holds the colour next
    // to the background, the far one the foreground.
    struct Case {
        SInt32 direction;
        Point start, end; // (v, h) of a pixel on the start and on the end side
    };
    const Case cases[] = {
        { 0, { 39, 20 }, { 0, 20 } }, // up: first colour at the bottom
        { 90, { 20, 0 }, { 20, 39 } }, // right
        { 180, { 0, 20 }, { 39, 20 } }, // down
        { 270, { 20, 39 }, { 20, 0 } }, // left
        { -270, { 20, 0 }, { 20, 39 } }, // right again, through a turned frame
        { 45, { 39, 0 }, { 0, 39 } }, // toward the upper right
        { 135, { 0, 0 }, { 39, 39 } }, // toward the lower right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        const Image img = paint({ 0, 0, 40, 40 }, kWhite, kBlack, c.direction, 0);
        EXPECT_LT(level(img, c.start.h, c.start.v), 0x20);
        EXPECT_GT(level(img, c.end.h, c.end.v), 0xE0);
    }
}

TEST_F(BlendFill, EqualColoursFillFlat)
{
    const RGBColor teal { 0x0000, 0x9000, 0x9000 };
    for (SInt32 mode : { 0, 1, 2 }) {
        const Image img = paint({ 0, 0, 20, 300 }, teal, teal, 90, mode);
        for (int x : { 0, 150, 299 })
            EXPECT_EQ(img.view().at(x, 10) & 0xFFFFFFu, 0x009090u) << "mode " << mode << " x " << x;
    }
}

TEST_F(BlendFill, ARadialBlendRunsFromTheCornersToTheCentre)
{
    // 100 x 100: the outermost circle has radius 70 (centre to corner, truncated) and
    // reaches the corners; 70 one-pixel circles; the centre is the second colour.
    struct Case {
        SInt32 reverse;
        int corner, centre;
    };
    const Case cases[] = {
        { 0, ramp(1, 70), 0xFF }, // background outside, foreground at the centre
        { 1, 0xFF - ramp(1, 70), 0x00 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reverse " << c.reverse);
        const Image img = paint({ 0, 0, 100, 100 }, kWhite, kBlack, 0, c.reverse, true);
        EXPECT_EQ(level(img, 0, 0), c.corner);
        EXPECT_EQ(level(img, 99, 99), c.corner);
        EXPECT_EQ(level(img, 49, 49), c.centre);
        EXPECT_EQ(level(img, 50, 50), c.centre);
    }
}

TEST(BlendColour, InterpolatesEachComponentTruncating)
{
    struct Case {
        RGBColor from, to;
        SInt32 num, den;
        RGBColor expected;
    };
    const Case cases[] = {
        { kBlack, kWhite, 1, 3, { 21845, 21845, 21845 } },
        { { 60000, 0, 1000 }, { 0, 60000, 1003 }, 1, 4, { 45000, 15000, 1000 } },
        { kBlack, kWhite, 1, 0, kWhite }, // a denominator of 0 counts as 1
        { kWhite, kBlack, 0, 5, kWhite },
    };
    for (const Case& c : cases) {
        RGBColor out {};
        BlendRGBColor(&out, &c.from, &c.to, c.num, c.den);
        EXPECT_EQ(out.red, c.expected.red) << c.num << "/" << c.den;
        EXPECT_EQ(out.green, c.expected.green) << c.num << "/" << c.den;
        EXPECT_EQ(out.blue, c.expected.blue) << c.num << "/" << c.den;
    }
}

}
