/*
 * Compares rectangle, matrix, grey and pattern helpers with literal results, and the offscreen
 * drawing bracket with pixels read back. The rectangle operations run from a table whose rows give
 * the exact edges wanted, so the rounding direction is pinned as well as the size. The grey ramp
 * is read only after InitPatternTable has succeeded. The offscreen test works through the current
 * port, which it saves first and puts back before disposing of its worlds.
 */
#include "render/RectInterpolation.h"
#include "render/cache/OffscreenWorlds.h"
#include "render/RectUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

struct RectCase {
    const char* name;
    void (*op)(Rect*);
    Rect in;
    Rect expected;
};

TEST(RectUtilities, RectangleOperationsRoundAsCallersRelyOn)
{
    // Centring rounds the margin down: 13 - 10 = 3 puts left at 1, and 4 - 7 = -3 puts it at -2,
    // not -1. Outward division lowers top and left and raises bottom and right, so 1 / 4 becomes 0
    // and 9 / 4 becomes 3. The linear map takes both scales, then both offsets: right is 10 * 2.0
    // + 0.5 = 20.5, rounded to 21. The tile step counts in the rectangle's own size: two widths of
    // 10 move it 20 right.
    static const RectCase cases[] = {
        { "centre 10 on 13: extra pixel right", [](Rect* r) { Rect t { 0, 0, 10, 13 }; CenterRectOnRect(r, &t); },
            { 0, 0, 10, 10 }, { 0, 1, 10, 11 } },
        { "centre on negative difference", [](Rect* r) { Rect t { 0, 0, 4, 4 }; CenterRectOnRect(r, &t); },
            { 0, 0, 7, 7 }, { -2, -2, 5, 5 } },
        { "divide outward", [](Rect* r) { DivideRectOutward(r, 2, 2); }, { -3, -3, 3, 3 }, { -2, -2, 2, 2 } },
        { "divide by zero leaves the axis", [](Rect* r) { DivideRectOutward(r, 0, 4); }, { 1, 1, 9, 9 }, { 0, 1, 3, 9 } },
        { "scale rounds each side away from zero", [](Rect* r) { ScaleRectRounded(r, 1.5, 0.5); },
            { -3, -3, 3, 3 }, { -2, -5, 2, 5 } },
        { "linear map", [](Rect* r) { MapRectLinear(r, 2.0, 1.0, 0.5, -0.5); }, { 0, 0, 10, 10 }, { -1, 1, 10, 21 } },
        { "tile step", [](Rect* r) { OffsetRectBySize(r, 2, -1); }, { 0, 0, 5, 10 }, { -5, 20, 0, 30 } },
    };
    for (const RectCase& c : cases) {
        Rect r = c.in;
        c.op(&r);
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
    }
}

TEST(RectUtilities, LongRectanglesAndMatrices)
{
    LongRect a { -5, -5, 5, 6 };
    LongPoint c;
    GetLongRectCenter(&c, &a);
    EXPECT_EQ(c.v, 0);
    EXPECT_EQ(c.h, 0);
    // 100000 does not fit a Rect's 16-bit coordinates, so a helper that narrowed its values would
    // fail the checks below.
    LongRect b { 100000, 0, 100010, 20 };
    LongRect u;
    UnionLongRect(&a, &b, &u);
    EXPECT_EQ(u.top, -5);
    EXPECT_EQ(u.bottom, 100010);
    EXPECT_EQ(u.right, 20);
    InsetLongRect(&u, 2, 3);
    EXPECT_EQ(u.left, -3);
    EXPECT_EQ(u.top, -2);
    LongRect small { 0, 0, 10, 10 };
    CenterLongRectOnLongRect(&small, &b);
    EXPECT_EQ(small.top, 100000);
    EXPECT_EQ(small.left, 5);

    const double m[9] = { 1, 2, 0, 0, 1, 0, 0, 0, 1 };
    double r[9] = { 1, 0, 3, 0, 1, 4, 0, 0, 1 };
    // The operand order shows in r[2]: m times r gives 1 * 3 + 2 * 4 = 11, while r times m would
    // give 3.
    MultiplyMatrix3x3(m, r, r); // the result may be an operand
    EXPECT_DOUBLE_EQ(r[2], 3 + 8);
    EXPECT_DOUBLE_EQ(r[5], 4);
}

TEST(RectUtilities, GreyColoursAndPatterns)
{
    RGBColor c;
    SetGrayRGBColor(&c, 1, 2);
    EXPECT_EQ(c.red, 32767);
    SetGrayRGBColor(&c, 2, 2);
    EXPECT_EQ(c.blue, 65535);
    SetGrayRGBColor(&c, 5, 0);
    EXPECT_EQ(c.green, 0);

    Pattern one {};
    one.pat[3] = 0x10;
    EXPECT_EQ(CountClearPatternBits(&one), 63);
    // 63 clear bits of 64 are 98.4 percent; the fraction is dropped.
    EXPECT_EQ(PatternWhitePercent(&one), 98);
    Pattern solid;
    std::fill(std::begin(solid.pat), std::end(solid.pat), 0xFF);
    EXPECT_EQ(PatternToGrayLevel(&solid), 0);
    Pattern empty {};
    EXPECT_EQ(PatternToGrayLevel(&empty), 100 << 16);

    // The grey ramp runs from white to solid and each level is at least as dark as the
    // one before it.
    ASSERT_TRUE(InitPatternTable());
    EXPECT_EQ(CountClearPatternBits(GreyRampPattern(0)), 64);
    EXPECT_EQ(CountClearPatternBits(GreyRampPattern(63)), 0);
    EXPECT_EQ(CountClearPatternBits(&gPatternTable[kBandPatternEntry]), 0);
    for (int level = 1; level < kGreyRampLevels; ++level) {
        const Pattern* lighter = GreyRampPattern(level - 1);
        const Pattern* darker = GreyRampPattern(level);
        // The mask keeps bits set in the lighter level but clear in the darker one, so a level may
        // add bits but not move them.
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(lighter->pat[row] & ~darker->pat[row], 0) << "level " << level;
    }
    EXPECT_EQ(GreyRampPattern(500), GreyRampPattern(63));
}

TEST(OffscreenWorlds, BracketDrawsIntoTheWorldAndCopiesBack)
{
    GWorldPtr screen = nullptr;
    GWorldPtr world = nullptr;
    Rect r { 0, 0, 8, 16 };
    ASSERT_EQ(NewGWorld(&screen, 32, &r, nullptr, nullptr, 0), noErr);
    ASSERT_EQ(NewOrUpdateGWorld(&world, 32, {}, &r), noErr);
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(screen, nullptr);

    ASSERT_TRUE(BeginDrawingOffscreen(world));
    EXPECT_FALSE(BeginDrawingOffscreen(screen)) << "the bracket does not nest";
    EraseRect(&r);
    Rect dot { 2, 3, 4, 5 };
    PaintRect(&dot);
    // Up to here the erase and the dot went to the world. This call copies them to the port that
    // was current before the bracket and makes that port current again, so GetCPixel below reads
    // the screen.
    EndDrawingOffscreen(world, srcCopy);
    CGrafPtr now;
    GDHandle device;
    GetGWorld(&now, &device);
    EXPECT_EQ(now, screen);
    RGBColor px;
    GetCPixel(3, 2, &px);
    EXPECT_EQ(px.red, 0);
    GetCPixel(0, 0, &px);
    EXPECT_EQ(px.red, 0xFFFF);

    // A null world touches nothing; resizing keeps the world.
    EndDrawingOffscreen(nullptr, srcCopy);
    CopyOffscreenToPort(nullptr, srcCopy, &r);
    Rect bigger { 0, 0, 20, 40 };
    ASSERT_EQ(NewOrUpdateGWorld(&world, 32, {}, &bigger), noErr);
    Rect got;
    GetPortBounds(world, &got);
    EXPECT_EQ(got.right, 40);

    // The saved port goes back first, so that no disposed world is left current.
    SetGWorld(savedPort, savedDevice);
    SafeDisposeGWorld(world);
    SafeDisposeGWorld(screen);
    SafeDisposeGWorld(nullptr);
}

} // namespace


namespace {

TEST(RectFitting, ARectangleFitsItsBoundsKeepingItsProportionsCentred)
{
    struct Case {
        Rect r, bounds, want;
    };
    // In the first case a 200 wide, 100 high rectangle is halved to fit 100 x 100. Its height of
    // 50 leaves 25 above and below, so top is 10 + 25 = 35. The last two cases have a zero height,
    // from which no scale can be formed.
    const Case cases[] = {
        { { 0, 0, 100, 200 }, { 10, 20, 110, 120 }, { 35, 20, 85, 120 } },  // wide: the width fills
        { { 0, 0, 200, 100 }, { 10, 20, 110, 120 }, { 10, 45, 110, 95 } },  // tall: the height fills
        { { 5, 5, 55, 55 }, { 0, 0, 40, 40 }, { 0, 0, 40, 40 } },           // same shape
        { { 0, 0, 0, 50 }, { 0, 0, 40, 40 }, { 0, 0, 0, 50 } },             // empty: unchanged
        { { 0, 0, 10, 50 }, { 0, 0, 0, 40 }, { 0, 0, 10, 50 } },            // bounds without height
    };
    for (const Case& c : cases) {
        Rect r = c.r;
        FitRectProportionallyInRect(&r, &c.bounds);
        EXPECT_TRUE(EqualRect(&r, &c.want)) << r.top << "," << r.left << "," << r.bottom << "," << r.right;
    }
}

}
