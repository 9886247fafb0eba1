/*
 * Draws small shapes, images, gradients, layers and shadows through the CoreGraphics C calls into
 * tiny bitmaps, then compares the pixels with values worked out by hand. A test usually wraps an
 * Image in a context with context_over, paints, releases the context and matches the Image against
 * rows of letters or single words. Drawing coordinates grow upwards from the bottom-left corner,
 * while art rows and Image::at count from the top, so a y has to be flipped when an expectation is
 * changed. Other tests hand their own byte buffers to a context or a data provider to check memory
 * layouts and who keeps the pixels.
 */
#include "QuartzTestSupport.h"
#include "platform/quartz/CGLayer.h"
#include "platform/quartz/CGShading.h"

#include <gtest/gtest.h>

using namespace lv::test;

namespace {

// Pixels are 32-bit words with alpha in the top byte, then red, green and blue.
constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

TEST(BitmapContext, OriginIsBottomLeftAndPixelsAreNativeWords)
{
    Image image(8, 6);
    CGContextRef c = context_over(image);
    ASSERT_NE(c, nullptr);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 3, 2));
    // With the origin moved to the top-right corner, the unit square at (-1, -1) covers x 7 to 8
    // and y 5 to 6, which is the last pixel of the top row. The first rectangle, at the untouched
    // origin, fills the two lowest rows.
    CGContextTranslateCTM(c, 8, 6);
    CGContextSetRGBFillColor(c, 0, 0, 1, 1);
    CGContextFillRect(c, CGRectMake(-1, -1, 1, 1));
    CGContextRelease(c);
    Image expected = image_from_art({
                                        ".......B",
                                        "........",
                                        "........",
                                        "........",
                                        "RRR.....",
                                        "RRR.....",
                                    },
        { { '.', kWhite }, { 'R', kRed }, { 'B', kBlue } });
    EXPECT_TRUE(ImagesMatch("origin", image.view(), expected.view()));
}

TEST(BitmapContext, GreyAndByteOrderedLayoutsAreWrittenBack)
{
    // 8-bit grey without alpha: drawing lands as luminance after each painting call.
    std::vector<UInt8> grey(4 * 2, 255);
    // The space is made here and so has to be released here, after the context that uses it.
    CGColorSpaceRef g = CGColorSpaceCreateDeviceGray();
    CGContextRef c = CGBitmapContextCreate(grey.data(), 4, 2, 8, 4, g, kCGImageAlphaNone);
    ASSERT_NE(c, nullptr);
    CGContextSetGrayFillColor(c, 0.2, 1);
    CGContextFillRect(c, CGRectMake(0, 1, 2, 1)); // the top row
    // 0.2 of 255 is 51. The buffer is read while the context is still alive, so the result must
    // already have been written back by the fill and cannot wait for the release. Index 4 is the
    // first byte of the lower row, which the rectangle does not reach.
    EXPECT_EQ(grey[0], 51);
    EXPECT_EQ(grey[1], 51);
    EXPECT_EQ(grey[2], 255);
    EXPECT_EQ(grey[4], 255);
    CGContextRelease(c);
    CGColorSpaceRelease(g);

    // Bytes A, R, G, B in memory order.
    std::vector<UInt8> bytes(2 * 1 * 4, 0);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    // Alpha first together with big-endian 32-bit order fixes the bytes as A, R, G, B on a host of
    // either byte order, so the checks below can index single bytes.
    c = CGBitmapContextCreate(bytes.data(), 2, 1, 8, 8, rgb, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Big);
    ASSERT_NE(c, nullptr);
    CGContextSetRGBFillColor(c, 1, 0.5, 0, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 255);
    // Half of 255 is 127.5, so rounding either way has to pass.
    EXPECT_NEAR(bytes[2], 128, 1);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[4], 0); // untouched pixel stays transparent
    CGContextRelease(c);
    // Layouts Quartz cannot draw into are refused.
    EXPECT_EQ(CGBitmapContextCreate(nullptr, 2, 2, 8, 8, rgb, kCGImageAlphaFirst), nullptr);
    // Two 32-bit pixels need 8 bytes a row, so a stride of 4 is too short. The call before it has
    // a sufficient stride and is refused for its alpha, which is not premultiplied. The null data
    // pointer is no reason for refusal, as it asks the context to provide its own memory.
    EXPECT_EQ(CGBitmapContextCreate(nullptr, 2, 2, 8, 4, rgb, kCGImageAlphaPremultipliedFirst), nullptr);
    CGColorSpaceRelease(rgb);
}

TEST(BitmapContext, ImagesAreDrawnUprightAndShareNoMemory)
{
    // A 2x2 image: first row red, blue; second row black, white.
    std::vector<uint32_t> pixels = { kRed, kBlue, kBlack, kWhite };
    // The 16 bytes are four pixels of 4 bytes. There is no release callback because the vector
    // owns them.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, pixels.data(), 16, nullptr);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    // The flags name no byte order, and the expected colours come out only if each pixel is then
    // read as a native word.
    CGImageRef img = CGImageCreate(2, 2, 8, 32, 8, rgb, kCGImageAlphaNoneSkipFirst, provider, nullptr, false,
        kCGRenderingIntentDefault);
    ASSERT_NE(img, nullptr);
    pixels[0] = kWhite; // the image keeps its own copy
    Image image(4, 4);
    CGContextRef c = context_over(image);
    // Each source pixel grows to a 2x2 block. The first row of the data has to land at the top
    // although y grows upwards, and the block edges must stay sharp even with interpolation
    // requested and no quality set on the context.
    CGContextDrawImage(c, CGRectMake(0, 0, 4, 4), img);
    CGContextRelease(c);
    Image expected = image_from_art({ "rrbb", "rrbb", "kkww", "kkww" },
        { { 'r', kRed }, { 'b', kBlue }, { 'k', kBlack }, { 'w', kWhite } });
    EXPECT_TRUE(ImagesMatch("upright", image.view(), expected.view()));
    CGImageRelease(img);
    CGDataProviderRelease(provider);
    CGColorSpaceRelease(rgb);

    // Damaged or short input gives null, never a crash.
    std::vector<UInt8> junk = { 1, 2, 3 };
    CGDataProviderRef bad = CGDataProviderCreateWithData(nullptr, junk.data(), junk.size(), nullptr);
    EXPECT_EQ(CGImageCreateWithPNGDataProvider(bad, nullptr, true, kCGRenderingIntentDefault), nullptr);
    rgb = CGColorSpaceCreateDeviceRGB();
    // Four rows of 16 bytes need 64 bytes and the provider holds 3, so the image must be refused
    // when it is created, before anything reads its pixels.
    EXPECT_EQ(CGImageCreate(4, 4, 8, 32, 16, rgb, kCGImageAlphaPremultipliedFirst, bad, nullptr, true,
                  kCGRenderingIntentDefault),
        nullptr);
    CGColorSpaceRelease(rgb);
    CGDataProviderRelease(bad);
}

// An image keeps only its decoded pixels: its provider and the caller's bytes may go at
// once, and the image's own provider gives the pixels back in the layout it was made from.
TEST(BitmapContext, AnImageGivesItsPixelsBackInItsOwnLayoutAfterItsProviderHasGone)
{
    struct Case {
        const char* label;
        size_t bitsPerPixel;
        bool grey;
        CGBitmapInfo info;
        std::vector<UInt8> pixels; // two rows of two pixels
    };
    // The two word layouts list their bytes as B, G, R, A, which is how a word with alpha on top
    // lies in memory on a little-endian host. The straight-alpha pixels are either opaque or all
    // zero, so a conversion to premultiplied form and back loses nothing and an exact comparison
    // is fair.
    const Case cases[] = {
        { "premultiplied words", 32, false, kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host,
            { 0x33, 0x22, 0x11, 0xFF, 0x10, 0x20, 0x40, 0x80, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04 } },
        { "opaque words", 32, false, kCGImageAlphaNoneSkipFirst | kCGBitmapByteOrder32Host,
            { 0x33, 0x22, 0x11, 0xFF, 0x10, 0x20, 0x40, 0xFF, 0, 0, 0, 0xFF, 0xFE, 0x02, 0x03, 0xFF } },
        { "straight bytes RGBA", 32, false, kCGImageAlphaLast | kCGBitmapByteOrder32Big,
            { 0x11, 0x22, 0x33, 0xFF, 0x40, 0x20, 0x10, 0xFF, 0, 0, 0, 0, 0xFE, 0x80, 0x01, 0xFF } },
        { "grey", 8, true, kCGImageAlphaNone, { 0x00, 0x7F, 0xFF, 0x33 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The 4 extra bytes make a row 12 bytes long for 32-bit pixels and 6 for grey, so code
        // that took rows to be tightly packed would read padding as pixels.
        const size_t pixelBytes = c.bitsPerPixel / 8, rowBytes = 2 * pixelBytes + 4; // rows padded
        std::vector<UInt8> bytes(rowBytes * 2, 0xAB);
        for (size_t y = 0; y < 2; ++y)
            std::copy_n(
                c.pixels.begin() + long(y * 2 * pixelBytes), 2 * pixelBytes, bytes.begin() + long(y * rowBytes));
        CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
        CGColorSpaceRef space = c.grey ? CGColorSpaceCreateDeviceGray() : CGColorSpaceCreateDeviceRGB();
        CGImageRef img = CGImageCreate(2, 2, 8, c.bitsPerPixel, rowBytes, space, c.info, provider, nullptr, false,
            kCGRenderingIntentDefault);
        CGColorSpaceRelease(space);
        CGDataProviderRelease(provider);
        // If the image still pointed at the caller's bytes, this fill would appear in the
        // comparison below.
        std::fill(bytes.begin(), bytes.end(), UInt8(0x5A));
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(CGImageGetBytesPerRow(img), rowBytes);
        // The copied data belongs to the test and is released below; the provider is only borrowed
        // from the image.
        CFDataRef back = CGDataProviderCopyData(CGImageGetDataProvider(img));
        ASSERT_NE(back, nullptr);
        // The last row may come back without its padding: for 32-bit pixels 12 + 8 = 20 bytes are
        // enough, not the full 24. The loop below reads no further than that.
        ASSERT_GE(size_t(CFDataGetLength(back)), rowBytes + 2 * pixelBytes);
        std::vector<UInt8> got;
        for (size_t y = 0; y < 2; ++y)
            got.insert(got.end(), CFDataGetBytePtr(back) + y * rowBytes,
                CFDataGetBytePtr(back) + y * rowBytes + 2 * pixelBytes);
        EXPECT_EQ(got, c.pixels);
        CFRelease(back);
        CGImageRelease(img);
    }
}

TEST(BitmapContext, StateSavesAndRestoresColourClipAndTransform)
{
    Image image(6, 6);
    CGContextRef c = context_over(image);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextSaveGState(c);
    // The clip is set before the translation, so it stays at x 0 to 3 while the next rectangle
    // shifts to x 1 to 7. Only pixels 1 and 2 of the bottom row turn blue.
    CGContextClipToRect(c, CGRectMake(0, 0, 3, 6));
    CGContextTranslateCTM(c, 1, 0);
    CGContextSetRGBFillColor(c, 0, 0, 1, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 6, 1)); // clipped to x < 3
    CGContextRestoreGState(c);
    CGContextRestoreGState(c); // unbalanced: ignored
    // A full red row shows that colour, clip and translation all came back: a leftover clip would
    // cut it at x 3, a leftover translation would leave the first pixel white.
    CGContextFillRect(c, CGRectMake(0, 5, 6, 1));
    CGContextRelease(c);
    Image expected = image_from_art({ "RRRRRR", "......", "......", "......", "......", ".BB..." },
        { { '.', kWhite }, { 'R', kRed }, { 'B', kBlue } });
    EXPECT_TRUE(ImagesMatch("state", image.view(), expected.view()));
}

struct BlendCase {
    CGBlendMode mode;
    uint32_t expected; // of a 50% grey painted over opaque (0.8, 0.4, 0.2)
};

class BlendModes : public ::testing::TestWithParam<BlendCase> { };

TEST_P(BlendModes, MatchTheirFormulas)
{
    Image image(1, 1);
    CGContextRef c = context_over(image);
    CGContextSetRGBFillColor(c, 0.8, 0.4, 0.2, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 1, 1));
    // Set only after the background is down, so that the background itself is painted in normal
    // mode and just the grey is blended.
    CGContextSetBlendMode(c, GetParam().mode);
    CGContextSetRGBFillColor(c, 0.5, 0.5, 0.5, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 1, 1));
    CGContextRelease(c);
    Image expected(1, 1, GetParam().expected);
    EXPECT_TRUE(ImagesMatch("blend", image.view(), expected.view(), 2));
}

// Multiply gives 0.8 x 0.5 = 0.4, which is 102 or 0x66. Screen gives 1 - 0.2 x 0.5 = 0.9, which
// rounds to 0xE6, and Difference gives 0.8 - 0.5 = 0.3, or 0x4D. Clear removes the alpha as well
// as the colour, so its result is zero in every byte.
INSTANTIATE_TEST_SUITE_P(Modes, BlendModes,
    ::testing::Values(BlendCase { kCGBlendModeNormal, 0xFF808080 }, BlendCase { kCGBlendModeMultiply, 0xFF66331A },
        BlendCase { kCGBlendModeScreen, 0xFFE6B399 }, BlendCase { kCGBlendModeDarken, 0xFF806633 },
        BlendCase { kCGBlendModeLighten, 0xFFCC8080 }, BlendCase { kCGBlendModeDifference, 0xFF4D1A4D },
        BlendCase { kCGBlendModeClear, 0x00000000 }));

TEST(BitmapContext, AlphaAndMaskClipScaleCoverage)
{
    Image image(4, 1, 0xFF000000);
    CGContextRef c = context_over(image);
    // A mask whose grey levels are 0, 1/3, 2/3, 1 from left to right.
    std::vector<UInt8> levels = { 0, 85, 170, 255 };
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, levels.data(), 4, nullptr);
    CGColorSpaceRef grey = CGColorSpaceCreateDeviceGray();
    CGImageRef mask = CGImageCreate(4, 1, 8, 8, 4, grey, kCGImageAlphaNone, provider, nullptr, false,
        kCGRenderingIntentDefault);
    ASSERT_NE(mask, nullptr);
    // A plain grey image serves as the mask here: white lets the paint through in full, black
    // stops it.
    CGContextClipToMask(c, CGRectMake(0, 0, 4, 1), mask);
    CGContextSetAlpha(c, 0.5);
    CGContextSetRGBFillColor(c, 1, 1, 1, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 4, 1));
    CGContextRelease(c);
    Image expected(4, 1);
    // Mask level and context alpha multiply. White over black at 1/3 x 0.5 gives 42.5, or 0x2B;
    // 2/3 x 0.5 gives 85, or 0x55; full level gives 127.5, or 0x80.
    expected.pixels = { 0xFF000000, 0xFF2B2B2B, 0xFF555555, 0xFF808080 };
    EXPECT_TRUE(ImagesMatch("mask", image.view(), expected.view(), 2));
    CGImageRelease(mask);
    CGColorSpaceRelease(grey);
    CGDataProviderRelease(provider);
}

// A shading function from red at 0 to blue at 1.
CGFunctionRef red_to_blue()
{
    // The single input is the position along the gradient and the four outputs are red, green,
    // blue and alpha, so 0.5 yields (0.5, 0, 0.5, 1). Nothing is passed as info, so there is
    // nothing for a release callback to free.
    static const CGFunctionCallbacks callbacks = { 0,
        [](void*, const CGFloat* in, CGFloat* out) { out[0] = 1 - in[0], out[1] = 0, out[2] = in[0], out[3] = 1; },
        nullptr };
    const CGFloat domain[] = { 0, 1 };
    // The caller owns the function and has to release it.
    return CGFunctionCreate(nullptr, 1, domain, 4, nullptr, &callbacks);
}

TEST(BitmapContext, AxialShadingRunsFromStartToEnd)
{
    CGFunctionRef f = red_to_blue();
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    Image image(11, 3);
    CGContextRef c = context_over(image);
    // Extended only at the end: left of x = 2 stays white.
    CGShadingRef s = CGShadingCreateAxial(rgb, CGPointMake(2, 0), CGPointMake(8, 0), f, false, true);
    CGContextDrawShading(c, s);
    CGContextRelease(c);
    EXPECT_EQ(image.at(0, 1), kWhite);
    EXPECT_EQ(image.at(1, 1), kWhite);
    // The centre of pixel 5 lies at x 5.5, which is (5.5 - 2) / 6 = 0.58 of the way. That makes
    // red about 106 and blue about 149, both inside the tolerance of 24 around 128.
    uint32_t mid = image.at(5, 1);
    EXPECT_NEAR(double((mid >> 16) & 0xFF), 128, 24);
    EXPECT_NEAR(double(mid & 0xFF), 128, 24);
    // Pixel 10 lies past the end point at x 8, so it is painted only because the shading is
    // extended there.
    EXPECT_EQ(image.at(10, 1), kBlue);
    CGShadingRelease(s);
    CGFunctionRelease(f);
    CGColorSpaceRelease(rgb);
}

// A radial shading from a circle of radius 10 to one of radius 30 about the same centre,
// red to blue: inside the small circle only when extended at the start, outside the large
// one only when extended at the end, the ring always.
TEST(BitmapContext, RadialShadingExtendsAtTheEndsAskedFor)
{
    CGFunctionRef f = red_to_blue();
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    struct Case {
        bool start, end;
        uint32_t inside, outside;
    };
    const Case cases[] = {
        { false, false, kWhite, kWhite },
        { true, false, kRed, kWhite },
        { false, true, kWhite, kBlue },
        { true, true, kRed, kBlue },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "extended at start " << k.start << ", end " << k.end);
        Image image(100, 100);
        CGContextRef c = context_over(image);
        CGShadingRef s = CGShadingCreateRadial(rgb, CGPointMake(50, 50), 10, CGPointMake(50, 50), 30, f, k.start, k.end);
        CGContextDrawShading(c, s);
        CGShadingRelease(s);
        CGContextRelease(c);
        // The two inside samples lie less than 6 from the centre, well within radius 10, and the
        // outside ones more than 40 away, beyond radius 30. None is near an anti-aliased edge.
        EXPECT_EQ(image.at(50, 50), k.inside);
        EXPECT_EQ(image.at(55, 48), k.inside);
        EXPECT_EQ(image.at(90, 50), k.outside);
        EXPECT_EQ(image.at(50, 5), k.outside);
        // Halfway through the ring: half red, half blue.
        const uint32_t mid = image.at(70, 50);
        // The sample's centre is about 20.5 from the middle, so its position is (20.5 - 10) / 20 =
        // 0.525, with red near 121 and blue near 134.
        EXPECT_NEAR(double((mid >> 16) & 0xFF), 128, 24);
        EXPECT_NEAR(double(mid & 0xFF), 128, 24);
        // Failed EXPECT checks do not end the loop, so the picture is written for a failing case
        // too. The digits are the start and end flags, as in radial-01.png for an extended end
        // only.
        write_png(test_output_dir() + "/radial-" + std::to_string(k.start) + std::to_string(k.end) + ".png",
            image.view());
    }
    // Shrinking circles extended at the end stop where their radius reaches 0: the small
    // circle is the end, beyond it nothing is left to draw; inside it all is blue.
    Image image(100, 100);
    CGContextRef c = context_over(image);
    // The radius is 30 - 20t, which is 10 at t = 1 and reaches 0 at t = 1.5. The extension
    // therefore fills the small disc with the end colour and adds nothing outside radius 30.
    CGShadingRef s = CGShadingCreateRadial(rgb, CGPointMake(50, 50), 30, CGPointMake(50, 50), 10, f, false, true);
    CGContextDrawShading(c, s);
    CGShadingRelease(s);
    CGContextRelease(c);
    EXPECT_EQ(image.at(50, 50), kBlue);
    EXPECT_EQ(image.at(90, 50), kWhite) << "not extended at the start";
    CGFunctionRelease(f);
    CGColorSpaceRelease(rgb);
}

TEST(BitmapContext, LayersAndShadowsComposite)
{
    Image image(10, 10);
    CGContextRef c = context_over(image);
    CGLayerRef layer = CGLayerCreateWithContext(c, CGSizeMake(2, 2), nullptr);
    // The drawing context belongs to the layer, so it is not released separately and must not be
    // used after the layer has gone.
    CGContextRef lc = CGLayerGetContext(layer);
    CGContextSetRGBFillColor(lc, 0, 0, 1, 1);
    CGContextFillRect(lc, CGRectMake(0, 0, 1, 1)); // the layer's bottom-left pixel
    // The layer is enlarged from 2x2 to 4x4, and smoothing would blur the edges that the checks
    // below expect to be exact.
    CGContextSetInterpolationQuality(c, kCGInterpolationNone);
    CGContextDrawLayerInRect(c, CGRectMake(0, 0, 4, 4), layer);
    CGLayerRelease(layer);
    // The blue pixel becomes a 2x2 block in columns 0 and 1 of rows 8 and 9. The rest of the layer
    // was never painted and is transparent, so the white below it stays.
    EXPECT_EQ(image.at(0, 9), kBlue);
    EXPECT_EQ(image.at(1, 8), kBlue);
    EXPECT_EQ(image.at(2, 9), kWhite);
    EXPECT_EQ(image.at(0, 7), kWhite);

    // A hard shadow 3 right and 3 down (y up: -3) of a red square.
    CGColorRef black = CGColorCreateGenericGray(0, 1);
    CGContextSetShadowWithColor(c, CGSizeMake(3, -3), 0, black);
    CGContextSetRGBFillColor(c, 1, 0, 0, 1);
    CGContextFillRect(c, CGRectMake(5, 6, 2, 2));
    CGContextRelease(c);
    CGColorRelease(black);
    // The square covers x 5 to 7 and y 6 to 8, which is rows 2 and 3 from the top. Its shadow
    // moves to x 8 to 10 and y 3 to 5, rows 5 and 6, so the two do not overlap and (7, 2) beside
    // the square stays white.
    EXPECT_EQ(image.at(5, 2), kRed);
    EXPECT_EQ(image.at(8, 5), kBlack);
    EXPECT_EQ(image.at(9, 5), kBlack);
    EXPECT_EQ(image.at(7, 2), kWhite);
}

}
