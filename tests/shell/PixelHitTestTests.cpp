/*
 * Draws the guide lines of a rectangular shape and inspects the pixels that come out. One test
 * draws into a small square around a point and asks whether anything landed in it; the other draws
 * into a one-bit offscreen world and counts the set bits row by row. Both set the global
 * gDrawGuidesPatterned and put it back to 1 at the end.
 */
#include "render/feedback/GuideLines.h"
#include "foundation/PixelHitTest.h"

#include "platform/quickdraw/QDOffscreen.h"
#include "support/ShapeRecords.h"

#include <gtest/gtest.h>

namespace {

// LockGWorldPixels directs drawing into the square around pt; UnlockGWorldPixels puts the port
// back and tells whether anything was drawn, so the drawing has to stand between the two. Passing
// top and !top draws exactly one of the two horizontal edges.
bool hit(const DistortionRec& d, Point pt, bool top)
{
    LockGWorldPixels(pt);
    DrawPatternedGuideLines(&d, false, top, !top);
    return UnlockGWorldPixels();
}

TEST(PixelHitTest, SquareAroundThePointSeesOnlyWhatIsDrawnIntoIt)
{
    CGrafPtr before;
    GDHandle device;
    GetGWorld(&before, &device);
    DistortionRec d = lv::test::rect_shape(0, 0, 100, 100);
    // Solid lines make the answer depend on position alone; a patterned line has gaps that a small
    // square could fall into.
    gDrawGuidesPatterned = 0;
    struct Case {
        Point pt;
        bool top, expected;
    } cases[] = {
        { { 0, 50 }, true, true },     // on the top edge
        { { 2, 50 }, true, true },     // the square reaches 2 pixels up
        { { 3, 50 }, true, false },    // the pen hangs below: row 0 only
        { { -1, 50 }, true, true },    // the square reaches 1 pixel down
        { { -2, 50 }, true, false },
        { { 100, 50 }, true, false },  // the top edge is not the bottom one
        { { 100, 50 }, false, true },
        { { 50, 50 }, false, false },
    };
    // The square covers rows pt.v - 2 to pt.v + 1. For v = 2 that is 0 to 3, which meets the line
    // in row 0; for v = 3 it is 1 to 4, which misses it.
    for (const Case& c : cases) {
        EXPECT_EQ(hit(d, c.pt, c.top), c.expected) << c.pt.v << "," << c.pt.h << " top " << c.top;
        CGrafPtr now;
        GetGWorld(&now, nullptr);
        EXPECT_EQ(now, before) << "the port is restored";
    }
    // Erased again for every test: an earlier hit leaves nothing behind.
    EXPECT_TRUE(hit(d, { 0, 10 }, true));
    // The middle of the shape is far from both edges, so a hit here could only come from pixels
    // left by the call before.
    EXPECT_FALSE(hit(d, { 50, 10 }, true));
    gDrawGuidesPatterned = 1;
}

TEST(GuideLines, PatternedGuidesLeaveGapsAndSolidOnesDoNot)
{
    Rect bounds { 0, 0, 16, 40 };
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 1, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr savedPort;
    GDHandle savedDevice;
    GetGWorld(&savedPort, &savedDevice);
    SetGWorld(world, nullptr);
    DistortionRec d = lv::test::rect_shape(4, 0, 12, 32);
    PixMapHandle pm = GetGWorldPixMap(world);
    // At depth 1 a byte holds eight pixels, so four bytes are the 32 columns the shape spans. Rows
    // are stepped by GetPixRowBytes because a row may be padded beyond its visible width.
    auto row_bits = [&](int row) {
        const UInt8* p = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)) + row * GetPixRowBytes(pm);
        int n = 0;
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 8; ++b)
                n += (p[i] >> b) & 1;
        return n;
    };
    for (UInt8 patterned : { 1, 0 }) {
        // Both passes draw into the same world, so each starts from blank rows and counts its own
        // pixels only.
        EraseRect(&bounds);
        gDrawGuidesPatterned = patterned;
        PenState before;
        GetPenState(&before);
        DrawPatternedGuideLines(&d, false, true, true);
        PenState after;
        GetPenState(&after);
        EXPECT_EQ(before.pnMode, after.pnMode);
        int top = row_bits(4), bottom = row_bits(12), between = row_bits(8);
        EXPECT_EQ(between, 0);
        if (patterned) {
            EXPECT_GT(top + bottom, 0);
            EXPECT_LT(top, 32) << "the grey pattern leaves gaps";
        } else {
            EXPECT_EQ(top, 32);
            EXPECT_EQ(bottom, 32);
        }
    }
    gDrawGuidesPatterned = 1;
    // The saved port goes back first, as the world must not be the current port when it is
    // disposed of.
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
}

} // namespace
