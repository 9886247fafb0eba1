/*
 * Checks where Quartz drawing lands in the current QuickDraw port. Begin sets a global context and
 * End clears it, so the world is made current before the pair and the previous port is put back
 * afterwards.
 */
#include "render/PortCGContext.h"

#include "platform/quickdraw/QDOffscreen.h"

#include <gtest/gtest.h>

namespace {

struct PortCase {
    const char* name;
    Rect bounds;
};

TEST(PortCGContext, QuartzUnitsArePixelsFromThePortRectanglesTopLeft)
{
    const PortCase cases[] = { { "bounds at the origin", { 0, 0, 100, 200 } }, { "moved bounds", { 10, 20, 110, 220 } } };
    for (const PortCase& c : cases) {
        GWorldPtr world = nullptr;
        ASSERT_EQ(NewGWorld(&world, 32, &c.bounds, nullptr, nullptr, 0), noErr);
        CGrafPtr savedPort;
        GDHandle savedDevice;
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(world, nullptr);
        // Erasing to white first lets a red component of 0 stand for a painted pixel.
        EraseRect(&c.bounds);
        ASSERT_TRUE(BeginPortCGContext()) << c.name;
        ASSERT_TRUE(gPortCGContext);
        EXPECT_FALSE(BeginPortCGContext()) << "the bracket does not nest";
        CGContextSetRGBFillColor(gPortCGContext, 0, 0, 0, 1);
        CGContextFillRect(gPortCGContext, CGRectMake(0, 0, 1, 1));
        // Quartz's y points up, so in a port 100 rows high y 99 is the top row and y 0 the bottom
        // one, whatever the bounds' origin.
        CGContextFillRect(gPortCGContext, CGRectMake(0, 99, 1, 1));
        EndPortCGContext();
        EXPECT_FALSE(gPortCGContext);
        auto black = [&](short h, short v) {
            RGBColor rgb;
            GetCPixel(h, v, &rgb);
            return rgb.red == 0;
        };
        EXPECT_TRUE(black(c.bounds.left, c.bounds.top)) << c.name;
        EXPECT_TRUE(black(c.bounds.left, c.bounds.bottom - 1)) << c.name;
        EXPECT_FALSE(black(c.bounds.left + 1, c.bounds.top + 1)) << c.name;
        EndPortCGContext(); // a second End changes nothing
        SetGWorld(savedPort, savedDevice);
        DisposeGWorld(world);
    }
}

} // namespace
