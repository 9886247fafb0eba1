/*
 * Tests filling Bezier paths with images and gradients by drawing into small bitmaps and reading
 * single pixels back. The fill functions take no context and draw into the current one, so a
 * FillCanvas makes itself current when built and restores its predecessor when destroyed. Canvases
 * must therefore be nested like a stack, and a fill lands in the newest one still alive.
 * Coordinates run upwards from the bottom left throughout, and colours are compared as 32-bit
 * words with alpha in the top byte.
 */
#include "foundation/geometry/BezierPathAdditions.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/quartz/CGImage.h"
#include "support/ImagePredicate.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// A white y-up bitmap of the given size, current while the test draws.
class FillCanvas {
public:
    FillCanvas(int w, int h)
        : m_w(w)
        , m_h(h)
    {
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        // A null data pointer lets Quartz allocate the pixels, which live as long as the context;
        // reads through at() must come before the destructor.
        m_c = CGBitmapContextCreate(nullptr, std::size_t(w), std::size_t(h), 8, std::size_t(w) * 4, rgb,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
        CGContextSetRGBFillColor(m_c, 1, 1, 1, 1);
        CGContextFillRect(m_c, CGRectMake(0, 0, w, h));
        m_ctx = NSGraphicsContext::graphicsContextWithGraphicsPort(m_c, false);
        // The previous context has to be fetched before this one is installed, or the destructor
        // would restore the context it is about to release.
        m_previous = NSGraphicsContext::currentContext();
        NSGraphicsContext::setCurrentContext(m_ctx);
    }
    ~FillCanvas()
    {
        NSGraphicsContext::setCurrentContext(m_previous);
        CGContextRelease(m_c);
    }
    CGContextRef context() const { return m_c; }
    // The pixel at (x, y) with y measured up from the bottom, as the drawing measures it.
    uint32_t at(int x, int y) const
    {
        const auto* px = static_cast<const uint32_t*>(CGBitmapContextGetData(m_c));
        // Bitmap memory starts with the top row, so y is turned over: in a canvas 40 high, y 0
        // reads row 39. The stride comes from the context because rows may be padded.
        return px[std::size_t(m_h - 1 - y) * (CGBitmapContextGetBytesPerRow(m_c) / 4) + std::size_t(x)];
    }
    lv::test::Image image() const
    {
        lv::test::Image out(m_w, m_h);
        // Turns y over a second time, cancelling the flip in at(), so the copy has its top row
        // first.
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x)
                out.at(x, y) = at(x, m_h - 1 - y);
        return out;
    }

private:
    int m_w, m_h;
    CGContextRef m_c;
    NSGraphicsContext* m_ctx;
    NSGraphicsContext* m_previous;
};

NSBezierPath rect_path(float x, float y, float w, float h)
{
    NSBezierPath p;
    p.moveToPoint({ x, y });
    p.lineToPoint({ x + w, y });
    p.lineToPoint({ x + w, y + h });
    p.lineToPoint({ x, y + h });
    p.closePath();
    return p;
}

int channel(uint32_t px, int shift) { return int((px >> shift) & 0xFF); }

class BezierPathFillTest : public ::testing::Test {
protected:
    // Fills depend on program-wide state such as the current context, so each test starts from a
    // reset.
    void SetUp() override { lv::test::reset_program_state(); }
};

// The image: its lower-left 128 by 128 pixels red, the rest blue.
TEST_F(BezierPathFillTest, ImageFillsTakeTheImageFromItsLowerLeftCorner)
{
    // This canvas stays alive for the whole test and is current again whenever an inner canvas
    // ends.
    FillCanvas source(256, 256);
    CGContextSetRGBFillColor(source.context(), 0, 0, 1, 1);
    CGContextFillRect(source.context(), CGRectMake(0, 0, 256, 256));
    CGContextSetRGBFillColor(source.context(), 1, 0, 0, 1);
    CGContextFillRect(source.context(), CGRectMake(0, 0, 128, 128));
    CGImageRef image = CGBitmapContextCreateImage(source.context());
    ASSERT_TRUE(image);

    struct Probe {
        int x, y;
        uint32_t colour;
    };
    struct Case {
        const char* name;
        bool stretch;
        NSBezierPath path;
        std::vector<Probe> probes;
    };
    // The stretched case needs red even at (178, 128), near the path's far corner, so the
    // stretched part must come from within the red square; stretching all 256 pixels would show
    // blue there. The unscaled case maps pixels one to one, so the colour changes between x 127
    // and 129, and (205, 205) lies beyond the 200-unit path.
    const Case cases[] = {
        { "stretched", true, rect_path(20, 30, 160, 100),
            { { 22, 32, kRed }, { 178, 128, kRed }, { 100, 80, kRed }, { 10, 10, kWhite }, { 190, 140, kWhite } } },
        { "unscaled", false, rect_path(0, 0, 200, 200),
            { { 60, 60, kRed }, { 127, 127, kRed }, { 129, 60, kBlue }, { 150, 190, kBlue }, { 205, 205, kWhite } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillCanvas canvas(220, 220);
        fillWithImage(c.path, image, c.stretch);
        for (const Probe& p : c.probes)
            EXPECT_EQ(canvas.at(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    FillCanvas canvas(40, 40);
    fillWithImage(NSBezierPath {}, image, true);
    fillWithImage(rect_path(0, 0, 40, 40), nullptr, true);
    EXPECT_EQ(canvas.at(20, 20), kWhite) << "nothing drawn for an empty path or no image";
    CGImageRelease(image);
}

// Gradients run across the path's bounds whatever angle or centre is asked for, and stay
// inside the path.
TEST_F(BezierPathFillTest, GradientsSpanThePathsBoundsAndStayInside)
{
    const NSColor red { 1, 0, 0, 1 }, blue { 0, 0, 1, 1 };
    const NSBezierPath path = rect_path(10, 10, 200, 100);
    // Bits 16 to 23 hold red in these words, and bits 0 to 7 hold blue.
    auto red_at = [](const FillCanvas& c, int x, int y) { return channel(c.at(x, y), 16); };
    {
        FillCanvas c(220, 120);
        // The bounds run from x 10 to 210, so x 110 is halfway and red is near 128. At x 12 the
        // blend is 1 percent along and at x 208 it is 99 percent, hence the limits of 240 and 15.
        fillGradientFrom(path, red, blue, 90);
        EXPECT_GT(red_at(c, 12, 60), 240);
        EXPECT_NEAR(red_at(c, 110, 60), 128, 6);
        EXPECT_LT(red_at(c, 208, 60), 15);
        EXPECT_EQ(red_at(c, 110, 20), red_at(c, 110, 100)) << "left to right only";
        EXPECT_EQ(c.at(5, 5), kWhite);
        lv::test::write_png(lv::test::test_output_dir() + "/axial.png", c.image().view());
    }
    {
        FillCanvas c(220, 120);
        fillRadialGradientFrom(path, red, blue, { 0, 0 });
        EXPECT_GT(red_at(c, 110, 60), 240) << "c0 at the centre of the bounds";
        EXPECT_LT(red_at(c, 11, 11), 20) << "c1 towards the corners";
    }
    {
        FillCanvas c(220, 120);
        fillGaussianGradientFrom(path, red, blue, { 0, 0 });
        EXPECT_GT(red_at(c, 110, 60), 240);
        // A bell curve holds c0 longer near the centre than an even blend does.
        FillCanvas even(220, 120);
        fillRadialGradientFrom(path, red, blue, { 0, 0 });
        EXPECT_GT(red_at(c, 125, 60), red_at(even, 125, 60));
        EXPECT_LT(red_at(c, 11, 11), 20);
    }
    {
        FillCanvas c(220, 120);
        fillDualBlendGradientFrom(path, red, blue, 0);
        // Both sides show c0, the middle c1, each blended half over the background.
        EXPECT_NEAR(channel(c.at(12, 60), 16), channel(c.at(208, 60), 16), 6);
        // At half strength over white, red lowers the blue channel to about 128 while blue leaves
        // it at 255, so the middle must read higher than the side.
        EXPECT_GT(channel(c.at(110, 60), 0), channel(c.at(12, 60), 0));
    }
}

} // namespace
