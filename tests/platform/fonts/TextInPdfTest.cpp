/*
 * Draws one scene twice, into a PDF page and into a bitmap, and compares the two pictures once an
 * outside tool has turned the page into pixels. The drawing function sees only a CGContextRef, so
 * both targets get the same calls. The PDF has to be closed before the outside tools read it. Dark
 * pixels are counted as well, since two pictures that both lacked their text would still match.
 */
#include "platform/fonts/QuartzText.h"
#include "platform/quartz/CGPDFContext.h"
#include "platform/quartz/CGShading.h"
#include "support/ImagePredicate.h"
#include "support/OutsideTools.h"

#include <gtest/gtest.h>

using namespace lv::test;

namespace {

// Colour function of both shadings, with the one input and four outputs that CGFunctionCreate is
// told. Input 0 gives (1, 0, 0.4), 0.5 gives (0.5, 0.5, 0.4) and 1 gives (0, 1, 0.4), all opaque.
void ramp(void*, const CGFloat* in, CGFloat* out)
{
    out[0] = 1 - in[0], out[1] = in[0], out[2] = 0.4, out[3] = 1;
}

// Paths, fills, strokes, an axial and a radial shading, an image and text as outlines.
void draw_scene(CGContextRef c)
{
    CGContextSetRGBFillColor(c, 1, 1, 1, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 240, 160));
    CGContextSetRGBFillColor(c, 0.2, 0.5, 0.9, 1);
    CGContextFillEllipseInRect(c, CGRectMake(10, 10, 60, 40));
    CGContextSetRGBStrokeColor(c, 0.8, 0.1, 0.1, 1);
    // A width of 3 centred on x = 90.5 covers 89 to 92, so both sides of the stroke fall on pixel
    // edges.
    CGContextSetLineWidth(c, 3);
    // Whole-pixel edges: poppler adjusts thin strokes to pixels, cairo does not.
    CGContextStrokeRect(c, CGRectMake(90.5, 10.5, 59, 39));
    CGFunctionCallbacks callbacks = { 0, ramp, nullptr };
    CGFunctionRef f = CGFunctionCreate(nullptr, 1, nullptr, 4, nullptr, &callbacks);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    // A clip can only shrink, so restoring the saved state is the way back to the whole page.
    CGContextSaveGState(c);
    CGContextClipToRect(c, CGRectMake(170, 10, 60, 40));
    CGShadingRef axial = CGShadingCreateAxial(rgb, CGPointMake(170, 0), CGPointMake(230, 0), f, true, true);
    CGContextDrawShading(c, axial);
    CGContextRestoreGState(c);
    CGContextSaveGState(c);
    CGContextAddEllipseInRect(c, CGRectMake(180, 100, 50, 50));
    CGContextClip(c);
    // Both circles share the clip ellipse's centre, and the outer radius of 25 is half its 50
    // units: the ramp ends at the clip's edge.
    CGShadingRef radial = CGShadingCreateRadial(rgb, CGPointMake(205, 125), 0, CGPointMake(205, 125), 25, f, true, true);
    CGContextDrawShading(c, radial);
    CGContextRestoreGState(c);
    std::vector<uint32_t> pixels = { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000 };
    // The provider gets a bare pointer and no release callback, so the vector must outlive the
    // drawing. 16 bytes are two rows of 8.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, pixels.data(), 16, nullptr);
    CGImageRef image = CGImageCreate(2, 2, 8, 32, 8, rgb, kCGImageAlphaNoneSkipFirst, provider, nullptr, false,
        kCGRenderingIntentDefault);
    CGContextDrawImage(c, CGRectMake(140, 110, 30, 30), image);
    CGContextSetRGBFillColor(c, 0, 0, 0, 1);
    CGContextSelectFont(c, "Helvetica", 28, kCGEncodingMacRoman);
    CGContextShowTextAtPoint(c, 10, 70, "AVe Text", 8);
    CGContextSelectFont(c, "Times-Bold", 20, kCGEncodingMacRoman);
    CGContextShowTextAtPoint(c, 10, 120, "Caf\x8E", 4);
    CGImageRelease(image);
    CGDataProviderRelease(provider);
    CGShadingRelease(axial);
    CGShadingRelease(radial);
    CGFunctionRelease(f);
    CGColorSpaceRelease(rgb);
}

TEST(TextInPdf, SceneWithTextRendersInPopplerLikeInABitmap)
{
    std::string dir = test_output_dir();
    std::string pdf = dir + "/text-scene.pdf";
    CGRect box = CGRectMake(0, 0, 240, 160);
    CGContextRef c = lv::pdf_context_create(pdf.c_str(), &box);
    ASSERT_NE(c, nullptr);
    CGContextBeginPage(c, &box);
    draw_scene(c);
    CGContextEndPage(c);
    ASSERT_TRUE(lv::pdf_context_close(c));
    CGContextRelease(c);
    std::string info = shell_output("pdfinfo " + pdf + " 2>&1");
    EXPECT_NE(info.find("240 x 160 pts"), std::string::npos) << info;
    // Text went in as outlines: the file embeds no font.
    EXPECT_EQ(shell_output("pdffonts " + pdf + " 2>&1 | tail -n +3"), "");
    Image rendered;
    ASSERT_TRUE(rasterise_pdf(pdf, dir + "/text-scene", rendered));

    Image bitmap(240, 160);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef b = CGBitmapContextCreate(bitmap.pixels.data(), 240, 160, 8, 240 * 4, rgb,
        kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    draw_scene(b);
    CGContextRelease(b);
    // Tolerance: after a 3x3 blur every channel within 48: poppler and cairo anti-alias
    // small glyph features differently (up to 40 seen).
    EXPECT_TRUE(ImagesMatch("text-scene", box_blur(rendered).view(), box_blur(bitmap).view(), 48, true));
    // And the text is there: dark pixels in the "AVe Text" line.
    int dark = 0;
    // Rows count down from the top while the scene's y goes up, so these are y 66 to 98 around the
    // baseline at 70. Nothing but the black text is drawn in this box, and the low byte, blue, is
    // 255 on the white ground.
    for (int y = 160 - 98; y < 160 - 66; ++y)
        for (int x = 10; x < 150; ++x)
            dark += (bitmap.at(x, y) & 0xFF) < 64;
    EXPECT_GT(dark, 300);
}

}
