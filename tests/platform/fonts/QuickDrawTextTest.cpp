/*
 * Draws text with the QuickDraw calls into off-screen worlds and checks pen movement, widths, font
 * metrics and the pixels left behind. Each test first makes a World, which becomes the current
 * port; the font, size, face and clip calls act on that port, so they must come after it. Results
 * are read back as numbers from the port or as the box of inked pixels.
 */
#include "platform/core/PascalStrings.h"
#include "platform/fonts/FontRegistry.h"
#include "platform/fonts/QuickDrawText.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct World {
    GWorldPtr world = nullptr;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    World(short depth, Rect bounds)
    {
        GetGWorld(&savedPort, &savedDevice);
        EXPECT_EQ(NewGWorld(&world, depth, &bounds, nullptr, nullptr, 0), noErr);
        SetGWorld(world, nullptr);
        // The new world is cleared to the background, which ink_box relies on when it takes any
        // other pixel for ink.
        EraseRect(&bounds);
    }
    ~World()
    {
        // The earlier port is made current again before the world goes, so the current port is
        // never one that has been disposed of.
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(world);
    }
};

// The box of pixels that differ from white (32-bit) or from index 0 (8-bit).
Rect ink_box(GWorldPtr world)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    Rect b = (*pm)->bounds;
    long rowBytes = GetPixRowBytes(pm);
    int depth = (*pm)->pixelSize;
    // The box starts inside out so that the first inked pixel sets all four sides. With no ink it
    // is returned like this, with left greater than right.
    Rect box { 32767, 32767, -32768, -32768 };
    for (int y = 0; y < b.bottom - b.top; ++y)
        for (int x = 0; x < b.right - b.left; ++x) {
            const char* row = GetPixBaseAddr(pm) + y * rowBytes;
            bool ink = depth == 32 ? reinterpret_cast<const uint32_t*>(row)[x] != 0xFFFFFFFF : UInt8(row[x]) != 0;
            if (ink) {
                box.top = std::min<short>(box.top, short(y + b.top));
                box.left = std::min<short>(box.left, short(x + b.left));
                // Bottom and right lie one past the last inked pixel, as in any QuickDraw
                // rectangle.
                box.bottom = std::max<short>(box.bottom, short(y + b.top + 1));
                box.right = std::max<short>(box.right, short(x + b.left + 1));
            }
        }
    return box;
}

TEST(QuickDrawText, PenMovesByStringWidth)
{
    World w(32, { 0, 0, 40, 200 });
    TextFont(kFontIDHelvetica);
    TextSize(18);
    Str255 s;
    lv::set_pstring(s, "AVAWAY To");
    short width = StringWidth(s);
    short sum = 0;
    for (int i = 1; i <= s[0]; ++i)
        sum += CharWidth(s[i]);
    EXPECT_EQ(width, sum); // whole-pixel widths, no pair kerning
    // s + 1 skips the length byte; three characters from offset 2 of "AVAWAY To" are "AWA".
    EXPECT_EQ(TextWidth(s + 1, 2, 3), CharWidth('A') + CharWidth('W') + CharWidth('A'));
    MoveTo(5, 30);
    DrawString(s);
    Point pen;
    GetPen(&pen);
    EXPECT_EQ(pen.h, 5 + width);
    EXPECT_EQ(pen.v, 30);
    // Extra space and bold change widths as the port says.
    SpaceExtra(3 << 16);
    // The extra is a Fixed 3.0 added for each space, and the string has one space.
    EXPECT_EQ(StringWidth(s), width + 3);
    SpaceExtra(0);
    TextFace(bold);
    EXPECT_NE(StringWidth(s), width);
    TextFace(normal);
}

TEST(QuickDrawText, GlyphsSitOnTheBaselineWithinTheFontInfo)
{
    World w(32, { 0, 0, 60, 120 });
    TextFont(kFontIDTimes);
    TextSize(24);
    FontInfo info;
    GetFontInfo(&info);
    auto font = lv::font_for_number(kFontIDTimes);
    double k = 24.0 / font->metrics().unitsPerEm;
    // The whole-pixel ascent is rounded up. The small amount taken off first keeps a rounding
    // error from lifting an exact 22 to 23.
    EXPECT_EQ(info.ascent, short(std::ceil(font->metrics().ascent * k - 1e-6)));
    EXPECT_GT(info.descent, 0);
    EXPECT_GT(info.widMax, 0);
    FMetricRec metrics;
    FontMetrics(&metrics);
    EXPECT_NEAR(metrics.ascent / 65536.0, font->metrics().ascent * k, 1e-3);
    EXPECT_LE(metrics.ascent, info.ascent * 65536);
    RGBColor black { 0, 0, 0 };
    RGBForeColor(&black);
    MoveTo(10, 40);
    Str255 s;
    lv::set_pstring(s, "Hxg");
    DrawString(s);
    Rect ink = ink_box(w.world);
    EXPECT_GE(ink.left, 9);
    EXPECT_LE(ink.right, 10 + StringWidth(s) + 1);
    EXPECT_GE(ink.top, 40 - info.ascent);
    EXPECT_LE(ink.bottom, 40 + info.descent + 1);
    EXPECT_GT(ink.bottom, 40); // the g descends below the baseline
    // The H's cap height is about 0.66 em above the baseline.
    EXPECT_NEAR(40 - ink.top, 24 * 0.66, 2.5);
}

TEST(QuickDrawText, DrawsIntoEightBitWorldsAndThroughTheClip)
{
    World w(8, { 0, 0, 30, 100 });
    TextFont(kFontIDGeneva);
    TextSize(14);
    Rect clip { 0, 0, 30, 20 };
    ClipRect(&clip);
    MoveTo(2, 20);
    Str255 s;
    lv::set_pstring(s, "WWWWWW");
    DrawString(s);
    Rect ink = ink_box(w.world);
    // Shows that something was drawn: an empty box has a right side of -32768 and would pass the
    // clip check below.
    EXPECT_LT(ink.left, 20);
    EXPECT_LE(ink.right, 20); // nothing beyond the clip
    EXPECT_GT(ink.bottom, ink.top);
}

}
