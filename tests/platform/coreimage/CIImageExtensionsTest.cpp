// Image conversions: fitting rectangles, scaling, mirroring, Quartz images.
#include "platform/coreimage/CIImageExtensions.h"

#include <gtest/gtest.h>

namespace {

// Red rises from left to right and green with the row, so a pixel's colour tells where it came
// from. The max keeps the divisor at 1 or more for an image one pixel wide or high, which the
// Quartz test uses.
CIImageRef gradient(int w, int h)
{
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            px.push_back(std::uint8_t(x * 255 / std::max(1, w - 1)));
            px.push_back(std::uint8_t(y * 255 / std::max(1, h - 1)));
            px.push_back(90);
            px.push_back(255);
        }
    return CIImage::imageWithRGBA8(px.data(), w, h, std::size_t(w) * 4, false);
}

} // namespace

TEST(CIImageConversions, FitRectInRectByModeAndAlignment)
{
    // The source is twice as wide as the target, so proportional scaling uses the smaller ratio,
    // 0.5, and gives 100 by 50. Centred, it sits at y = 20 + (100 - 50) / 2 = 45; at the top, at
    // 20 + 100 - 50 = 70.
    const CIRect source { 0, 0, 200, 100 }, target { 10, 20, 100, 100 };
    struct Case {
        int scaling, alignment;
        CIRect want;
    } cases[] = {
        { kCIScaleProportionally, kCIAlignCenter, { 10, 45, 100, 50 } },
        { kCIScaleProportionally, kCIAlignTop, { 10, 70, 100, 50 } },
        { kCIScaleProportionally, kCIAlignBottom, { 10, 0, 100, 50 } }, // bottom places at 0
        { kCIScaleProportionally, kCIAlignLeft, { 0, 45, 100, 50 } },   // left places at 0
        { kCIScaleToFit, kCIAlignCenter, { 0, 0, 100, 100 } },
        { kCIScaleToFit, kCIAlignTopRight, { 0, 0, 100, 100 } },
        { kCIScaleNone, kCIAlignCenter, { -40, 20, 200, 100 } },
        { kCIScaleNone, kCIAlignTopRight, { -90, 20, 200, 100 } },
        { kCIScaleNone, kCIAlignBottomLeft, { 0, 0, 200, 100 } },
        { kCIScaleNone, kCIAlignRight, { -90, 20, 200, 100 } },
    };
    // Unscaled, the source overhangs the target: centred x is 10 + (100 - 200) / 2 = -40, and
    // right-aligned x is 10 + 100 - 200 = -90. Scaling to fit takes the target's size but places
    // it at 0, 0, whatever the alignment.
    for (const Case& c : cases) {
        const CIRect r = FitRectInRect(source, target, c.scaling, c.alignment);
        EXPECT_EQ(r, c.want) << c.scaling << "/" << c.alignment << ": " << r.x << "," << r.y << " " << r.width << "x"
                             << r.height;
    }
    // A QuickDraw Rect lists top, left, bottom, right, while the string gives x, y and then width,
    // height.
    EXPECT_EQ(StringFromQDRect(Rect { 20, 10, 70, 110 }), "{{10, 20}, {100, 50}}");
}

TEST(CIImageConversions, ScalingMirroringAndCropping)
{
    const CIImageRef wide = gradient(200, 100);
    // Keeping the proportions, the smaller ratio of 0.5 decides, so the height comes out at 50 and
    // not 100.
    const CIImageRef kept = CIImageExtensions::scaleToSize(wide, 100, 100, true);
    EXPECT_EQ(kept->extent(), (CIRect { 0, 0, 100, 50 }));
    const CIImageRef stretched = CIImageExtensions::scaleToSize(wide, 100, 100, false);
    EXPECT_EQ(stretched->extent(), (CIRect { 0, 0, 100, 100 }));
    // A halved gradient is still the gradient, to the kernel's accuracy; edges stay opaque
    // (the clamp gives the filter pixels past the border).
    const CITile half = kept->render(kept->extent());
    for (int x = 0; x < 100; x += 9) {
        // Each output pixel covers source columns 2x and 2x + 1, whose mean is 2x + 0.5; at x = 9
        // that is 18.5 / 199, about 0.093.
        EXPECT_NEAR(half.at(x, 25)[0], (2 * x + 0.5) / 199.0, 0.02) << x;
        EXPECT_NEAR(half.at(x, 0)[3], 1.f, 1e-3) << x;
    }
    // Scaling by 1 changes nothing.
    const CIImageRef same = CIImageExtensions::scaleToSize(wide, 200, 100);
    // Both are rendered over the same rectangle, so equal indexes mean the same pixel.
    const CITile a = wide->render(wide->extent()), b = same->render(wide->extent());
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        ASSERT_NEAR(a.rgba[i], b.rgba[i], 1e-4) << i;

    const CIImageRef mirrored = CIImageExtensions::flippedHorizontally(wide);
    // The 200 wide image ends up spanning -400 to -200, not -200 to 0. Code that places it must go
    // by its extent.
    EXPECT_NEAR(mirrored->extent().x, -400, 1e-9); // x' = -(x + w)
    const CITile m = mirrored->render(mirrored->extent());
    // Tile coordinates count from the corner of the rendered rectangle, so column 0 is the
    // mirrored left edge and holds the old column 199.
    EXPECT_NEAR(m.at(0, 10)[0], a.at(199, 10)[0], 1e-5);
    EXPECT_NEAR(m.at(199, 10)[0], a.at(0, 10)[0], 1e-5);

    EXPECT_EQ(CIImageExtensions::cropToSize(wide, 30, 40)->extent(), (CIRect { 0, 0, 30, 40 }));
    // Blurring spreads colour past the borders, so the result is wider than its source.
    EXPECT_GT(CIImageExtensions::gaussianBlurred(wide, 4)->extent().width, 200);
    EXPECT_TRUE(CIImageExtensions::placeholderImage()->extent().isInfinite());
    // This empty image is opaque white wherever it is rendered, unlike CIImage::emptyImage, which
    // the next test expects to be refused.
    const CITile white = CIImageExtensions::emptyImage()->render({ 5, 5, 1, 1 });
    EXPECT_EQ(white.at(0, 0)[0], 1.f);
    EXPECT_EQ(white.at(0, 0)[3], 1.f);
}

TEST(CIImageConversions, QuartzImagesOfTheExtent)
{
    CGImageRef one = CIImageExtensions::asCGImage(gradient(1, 1));
    ASSERT_TRUE(one);
    EXPECT_EQ(CGImageGetWidth(one), 1u);
    // One pixel of four bytes, with no padding at the end of the row.
    EXPECT_EQ(CGImageGetBytesPerRow(one), 4u);
    // The caller owns the returned image and has to release it.
    CGImageRelease(one);
    CGImageRef g = CIImageExtensions::asCGImage(gradient(7, 3));
    ASSERT_TRUE(g);
    EXPECT_EQ(CGImageGetHeight(g), 3u);
    CGImageRelease(g);
    for (const CIImageRef& bad : { CIImage::emptyImage(), CIImageExtensions::placeholderImage() }) {
        try {
            CIImageExtensions::asCGImage(bad);
            ADD_FAILURE() << "an empty or endless image makes no Quartz image";
        } catch (const CIImageConversionError& e) {
            // Either message will do, as the empty and the endless image need not fail at the same
            // step.
            EXPECT_TRUE(std::string(e.what()) == "Cannot create CGImage from CIImage with zero extents"
                || std::string(e.what()) == "Could not create data.")
                << e.what();
        }
    }
}
