/*
 * Draws with QuickDraw and Quartz into the same 32-bit offscreen world and compares its pixels
 * with small pictures written as text. One test brackets the Quartz drawing with QDBeginCGContext
 * and QDEndCGContext, the other uses a context from CreateCGContextForPort, which it releases
 * itself. Both depend on the flip between QuickDraw's downward and Quartz's upward y axis.
 */
#include "platform/quartz/QuartzPorts.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "support/ImagePredicate.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace lv::test;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// The world's pixels as an image.
Image pixels_of(GWorldPtr world)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    Rect b = (*pm)->bounds;
    Image out(b.right - b.left, b.bottom - b.top);
    long rowBytes = GetPixRowBytes(pm);
    // Copied row by row because a pixel map's rows may be padded beyond width times 4 bytes.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.at(0, y), GetPixBaseAddr(pm) + y * rowBytes, size_t(out.width) * 4);
    return out;
}

struct World {
    GWorldPtr world = nullptr;
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    explicit World(Rect bounds)
    {
        GetGWorld(&savedPort, &savedDevice);
        EXPECT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
        SetGWorld(world, nullptr);
        // Gives every test a white start, which the '.' cells of the expected pictures rely on.
        EraseRect(&bounds);
    }
    ~World()
    {
        // The saved port comes back first, so that the current port is never a disposed world.
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(world);
    }
};

TEST(QuartzPorts, DrawingLandsWithQuickDrawInTheSameWorld)
{
    Rect bounds { 0, 0, 6, 8 }; // top, left, bottom, right
    World w(bounds);
    RGBColor red { 0xFFFF, 0, 0 };
    RGBForeColor(&red);
    Rect r { 0, 0, 2, 2 };
    PaintRect(&r); // QuickDraw: the top-left 2x2
    CGContextRef c = nullptr;
    ASSERT_EQ(QDBeginCGContext(w.world, &c), noErr);
    CGContextRef again = nullptr;
    EXPECT_EQ(QDBeginCGContext(w.world, &again), paramErr); // no nesting
    CGContextSetRGBFillColor(c, 0, 0, 1, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 3, 1)); // Quartz: the bottom row, y up
    CGContextSetRGBFillColor(c, 0, 1, 0, 1);
    // In a world 6 pixels high, Quartz y = 5 is the top row, which is row 0 of the expected
    // picture.
    CGContextFillRect(c, CGRectMake(7, 5, 1, 1)); // the top-right pixel
    ASSERT_EQ(QDEndCGContext(w.world, &c), noErr);
    EXPECT_EQ(c, nullptr);
    Image expected = image_from_art({ "RR.....G", "RR......", "........", "........", "........", "BBB....." },
        { { '.', kWhite }, { 'R', kRed }, { 'B', kBlue }, { 'G', kGreen } });
    EXPECT_TRUE(ImagesMatch("port-world", pixels_of(w.world).view(), expected.view()));
}

TEST(QuartzPorts, OriginAndClipFollowThePort)
{
    Rect bounds { 10, 20, 16, 28 }; // a world whose port rectangle does not start at 0, 0
    World w(bounds);
    Rect clip { 10, 20, 16, 24 }; // the left half
    ClipRect(&clip);
    CGContextRef c = nullptr;
    ASSERT_EQ(CreateCGContextForPort(w.world, &c), noErr);
    CGContextSetRGBFillColor(c, 0, 0, 1, 1);
    // Quartz counts from the bottom-left corner of the port rectangle, not from local (0, 0). The
    // fill covers the two bottom rows, and the clip to columns 20 to 23 leaves four blue pixels in
    // each.
    CGContextFillRect(c, CGRectMake(0, 0, 8, 2)); // clipped to the left half
    CGContextRelease(c);
    // QuickDraw still draws in local coordinates beside it.
    Rect all { 10, 20, 16, 28 };
    // The port's clip still ends at column 24, and the red bar at columns 26 and 27 would be cut
    // away without this.
    ClipRect(&all);
    RGBColor red { 0xFFFF, 0, 0 };
    RGBForeColor(&red);
    Rect top { 10, 26, 11, 28 };
    PaintRect(&top);
    Image expected = image_from_art({ "......RR", "........", "........", "........", "BBBB....", "BBBB...." },
        { { '.', kWhite }, { 'R', kRed }, { 'B', kBlue } });
    EXPECT_TRUE(ImagesMatch("port-origin", pixels_of(w.world).view(), expected.view()));

    // Other depths are refused.
    GWorldPtr grey = nullptr;
    ASSERT_EQ(NewGWorld(&grey, 8, &bounds, nullptr, nullptr, 0), noErr);
    EXPECT_EQ(CreateCGContextForPort(grey, &c), paramErr);
    DisposeGWorld(grey);
}

}
