// The shader fill's chain (height field, shaded material) drawn into 32-bit world words:
// its pixels against reviewed goldens, and the drawing of a region in pieces against the
// drawing of the whole region rendered first.
#include "platform/coreimage/CoreImage.h"

#include "support/GoldenImages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kMaskW = 240, kMaskH = 100;

// A rounded bar with a round hole and a thin diagonal stroke beside it: slopes facing
// every way, flat tops, and edges close together.
std::vector<std::uint8_t> mask_bytes()
{
    std::vector<std::uint8_t> mask(std::size_t(kMaskW) * kMaskH, 0);
    for (int y = 0; y < kMaskH; ++y)
        for (int x = 0; x < kMaskW; ++x) {
            const double cx = std::clamp(double(x), 50.0, 150.0), dx = x - cx, dy = y - 50.0;
            const bool bar = dx * dx + dy * dy < 38.0 * 38.0;
            const bool hole = (x - 60.0) * (x - 60.0) + dy * dy < 12.0 * 12.0;
            const bool stroke = std::abs((x - 195) - (y - 50) * 0.4) < 4 && y > 10 && y < 90;
            mask[std::size_t(y) * kMaskW + std::size_t(x)] = (bar && !hole) || stroke ? 255 : 0;
        }
    return mask;
}

// A 24×20 shading picture of varied colour; `alpha` for every pixel but a transparent
// corner.
CIImageRef shading_picture(std::uint8_t alpha)
{
    std::vector<std::uint8_t> px(24 * 20 * 4);
    for (int i = 0; i < 24 * 20; ++i) {
        const int x = i % 24, y = i / 24;
        px[std::size_t(i) * 4] = std::uint8_t(x * 11);
        px[std::size_t(i) * 4 + 1] = std::uint8_t(255 - y * 12);
        px[std::size_t(i) * 4 + 2] = std::uint8_t((x + y) * 6);
        px[std::size_t(i) * 4 + 3] = x > 20 && y > 16 ? 0 : alpha;
    }
    return CIImage::imageWithRGBA8(px.data(), 24, 20, 24 * 4, false);
}

CIImageRef shaded(const std::vector<std::uint8_t>& mask, double radius, double scale, const CIImageRef& shading)
{
    auto field = CIFilter::filterWithName("CIHeightFieldFromMask");
    field->setValue("inputImage", CIImage::imageWithGray8(mask.data(), kMaskW, kMaskH, kMaskW));
    field->setValue("inputRadius", radius);
    auto material = CIFilter::filterWithName("CIShadedMaterial");
    material->setValue("inputImage", field->outputImage());
    material->setValue("inputShadingImage", shading);
    material->setValue("inputScale", scale);
    return material->outputImage();
}

// The same pixels through an image that can only render whole regions.
CIImageRef rendered_whole(const CIImageRef& image)
{
    return std::make_shared<CIImage>(image->extent(), [image](CITile& out) { out = image->render(out.rect); });
}

struct DrawCase {
    const char* name;
    std::uint8_t shadingAlpha;
    CIRect from;
    int width, height, atX, atY;
    std::uint32_t background;
};

const DrawCase kCases[] = {
    // The whole mask, opaque, with a margin of background round it.
    { "shader-chain-opaque", 255, { 0, 0, kMaskW, kMaskH }, kMaskW + 20, kMaskH + 20, 10, 10, 0xFF203040u },
    // A translucent picture over an opaque background; the region runs past the mask's
    // left and bottom edges and is cut by the destination's left edge.
    { "shader-chain-translucent", 160, { -15, 20, 200, 100 }, 190, 130, -8, 6, 0xFFE0C040u },
};

} // namespace

TEST(ShaderDraw, ChainKeepsItsReviewedPixels)
{
    const auto mask = mask_bytes();
    for (const DrawCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const CIImageRef lit = shaded(mask, 20, 29, shading_picture(c.shadingAlpha));
        ASSERT_TRUE(lit);
        lv::test::Image words(c.width, c.height, c.background);
        CIContext::drawIntoARGB32(lit, c.from, words.pixels.data(), c.width, c.height, std::size_t(c.width) * 4, c.atX,
            c.atY);
        // Within one step of 255: the arithmetic may be reordered, never changed.
        EXPECT_TRUE(lv::test::MatchesGolden(std::string("coreimage/") + c.name + ".png", words.view(), 1));
    }
}

// Drawing a region, in whatever pieces the image renders it, gives exactly the words of
// the region rendered whole and then drawn: over transparent, translucent and opaque
// destinations, at offsets that cut the region on each side.
TEST(ShaderDraw, PiecesMatchTheWholeRegion)
{
    const auto mask = mask_bytes();
    struct Case {
        CIRect from;
        int width, height, atX, atY;
        std::uint32_t background;
    } cases[] = {
        { { 0, 0, kMaskW, kMaskH }, kMaskW, kMaskH, 0, 0, 0x00000000u },
        { { -30, -12, 300, 130 }, 260, 90, -25, 7, 0x80402010u },
        { { 37, 5, 1, 61 }, 10, 70, 4, 3, 0xFF112233u },
        { { 100, 80, 140, 1 }, 80, 3, 30, 1, 0x00000000u },
        { { 10, 10, 200, 60 }, 150, 40, 20, -30, 0xFF808080u },
        { { 0, 0, kMaskW, kMaskH }, 50, 50, 200, 200, 0xFF808080u }, // wholly outside
    };
    for (const std::uint8_t alpha : { std::uint8_t(255), std::uint8_t(100) }) {
        const CIImageRef lit = shaded(mask, 12, 40, shading_picture(alpha));
        ASSERT_TRUE(lit);
        const CIImageRef whole = rendered_whole(lit);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "alpha " << int(alpha) << " region " << c.from.x << "," << c.from.y
                                            << " at " << c.atX << "," << c.atY);
            // Rows three words longer than the destination: the words past it stay as they are.
            lv::test::Image got(c.width + 3, c.height, c.background), want(c.width + 3, c.height, c.background);
            const std::size_t rowBytes = std::size_t(c.width + 3) * 4;
            CIContext::drawIntoARGB32(lit, c.from, got.pixels.data(), c.width, c.height, rowBytes, c.atX, c.atY);
            CIContext::drawIntoARGB32(whole, c.from, want.pixels.data(), c.width, c.height, rowBytes, c.atX, c.atY);
            EXPECT_TRUE(lv::test::ImagesMatch("shader-pieces", got.view(), want.view(), 0));
        }
    }
}

// The heights of any region, as a plane or as pixels, are those of a region holding the
// whole mask with room round it: the same where the mask's blur reaches, 0 beyond.
TEST(ShaderDraw, HeightsOfAnyRegionMatchTheWholeField)
{
    const auto mask = mask_bytes();
    for (const double radius : { 0.0, 9.0 }) {
        auto field = CIFilter::filterWithName("CIHeightFieldFromMask");
        field->setValue("inputImage", CIImage::imageWithGray8(mask.data(), kMaskW, kMaskH, kMaskW));
        field->setValue("inputRadius", radius);
        const CIImageRef heights = field->outputImage();
        const CIRect all { -60, -60, kMaskW + 120, kMaskH + 120 };
        CIPlane whole;
        heights->renderPlane(all, whole);
        auto want = [&](int x, int y) {
            const int wx = x - int(all.x), wy = y - int(all.y);
            return wx < 0 || wy < 0 || wx >= whole.width || wy >= whole.height ? 0.f : whole.row(wy)[wx];
        };
        const CIRect regions[] = {
            { 0, 0, kMaskW, kMaskH },     // the mask
            { -90, -75, 430, 260 },       // past every side, further than the blur reaches
            { 41, 13, 97, 30 },           // a piece inside
            { -70, 20, 100, 10 },         // past the left edge only
            { 180, -80, 90, 15 },         // above the mask, beyond the blur's reach
            { 1000, 1000, 20, 20 },       // far away
        };
        for (const CIRect& r : regions) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << " region " << r.x << "," << r.y);
            CIPlane plane;
            plane.values.assign(std::size_t(500) * 300, 7.f); // memory that held something else
            heights->renderPlane(r, plane);
            const CITile tile = heights->render(r);
            ASSERT_EQ(plane.width, int(r.width));
            ASSERT_EQ(plane.height, int(r.height));
            float worst = 0;
            for (int y = 0; y < plane.height; ++y)
                for (int x = 0; x < plane.width; ++x) {
                    const float w = want(int(r.x) + x, int(r.y) + y);
                    worst = std::max({ worst, std::fabs(plane.row(y)[x] - w), std::fabs(tile.at(x, y)[0] - w) });
                }
            // Sums started at another edge round differently, far below a step of 255.
            EXPECT_LT(worst, 1e-5f);
        }
    }
}
