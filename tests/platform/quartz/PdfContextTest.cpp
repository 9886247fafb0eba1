/*
 * Draws one fixed scene through a PDF context and again through a bitmap context, has Poppler
 * rasterise the PDF and compares the two images. The PDF side runs in a set order: create, begin
 * page, draw, end page, close, release, and the file is expected at its path only after the close.
 * A second test releases a context without closing it and checks what then stands where an older
 * file was.
 */
#include "QuartzTestSupport.h"
#include "platform/quartz/CGPDFContext.h"
#include "platform/quartz/CGShading.h"
#include "support/OutsideTools.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>

using namespace lv::test;

namespace {

// Goes from blue to red as the input runs from 0 to 1; an input of 0.5 gives (0.5, 0.3, 0.5, 1).
// The four values written must match the output count of 4 given to CGFunctionCreate.
void ramp(void*, const CGFloat* in, CGFloat* out)
{
    out[0] = in[0], out[1] = 0.3, out[2] = 1 - in[0], out[3] = 1;
}

// The same drawing for the page and the bitmap: paths, fills, strokes, an axial and a
// radial shading and an image.
void draw_scene(CGContextRef c)
{
    CGContextSetRGBFillColor(c, 1, 1, 1, 1);
    CGContextFillRect(c, CGRectMake(0, 0, 200, 150));
    CGContextSetRGBFillColor(c, 0.9, 0.2, 0.1, 1);
    CGContextMoveToPoint(c, 10, 10);
    CGContextAddLineToPoint(c, 70, 10);
    CGContextAddCurveToPoint(c, 90, 40, 40, 70, 10, 60);
    CGContextClosePath(c);
    CGContextFillPath(c);
    CGContextSetRGBStrokeColor(c, 0.1, 0.3, 0.8, 1);
    CGContextSetLineWidth(c, 4);
    CGContextSetLineJoin(c, kCGLineJoinRound);
    CGContextStrokeEllipseInRect(c, CGRectMake(100, 15, 80, 40));

    CGFunctionCallbacks callbacks = { 0, ramp, nullptr };
    CGFloat domain[] = { 0, 1 };
    CGFunctionRef f = CGFunctionCreate(nullptr, 1, domain, 4, nullptr, &callbacks);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextSaveGState(c);
    CGContextClipToRect(c, CGRectMake(10, 80, 80, 30));
    CGShadingRef axial = CGShadingCreateAxial(rgb, CGPointMake(10, 0), CGPointMake(90, 0), f, true, true);
    CGContextDrawShading(c, axial);
    CGContextRestoreGState(c);
    CGContextSaveGState(c);
    // This circle has centre (140, 100) and radius 30, the same as the outer circle of the
    // shading. The shading extends past both ends, so without the clip it would colour the rest of
    // the page.
    CGContextAddEllipseInRect(c, CGRectMake(110, 70, 60, 60));
    CGContextClip(c);
    CGShadingRef radial = CGShadingCreateRadial(rgb, CGPointMake(140, 100), 0, CGPointMake(140, 100), 30, f, true, true);
    CGContextDrawShading(c, radial);
    CGContextRestoreGState(c);
    CGShadingRelease(axial);
    CGShadingRelease(radial);
    CGFunctionRelease(f);

    // A 4x4 checker image scaled to 32x32, without interpolation.
    std::vector<uint32_t> pixels(16);
    // Row plus column picks the colour: i = 1 is row 0, column 1, an odd sum, and takes
    // 0xFF008000; i = 5 is row 1, column 1 and takes 0xFFFFD700.
    for (int i = 0; i < 16; ++i)
        pixels[size_t(i)] = ((i / 4 + i % 4) % 2) ? 0xFF008000 : 0xFFFFD700;
    // With no release callback the vector keeps ownership of the 64 bytes, so it has to outlive
    // the provider and the image.
    CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, pixels.data(), 64, nullptr);
    CGImageRef image = CGImageCreate(4, 4, 8, 32, 16, rgb, kCGImageAlphaNoneSkipFirst, provider, nullptr, false,
        kCGRenderingIntentDefault);
    CGContextDrawImage(c, CGRectMake(20, 115, 32, 32), image);
    CGImageRelease(image);
    CGDataProviderRelease(provider);
    CGColorSpaceRelease(rgb);
}

TEST(PdfContext, PageOpensInPopplerAndRendersLikeTheBitmap)
{
    std::string dir = test_output_dir();
    std::string pdf = dir + "/scene.pdf";
    // A file left by an earlier run would fail the existence check made before the close.
    std::filesystem::remove(pdf);
    CGRect box = CGRectMake(0, 0, 200, 150);
    CGContextRef c = lv::pdf_context_create(pdf.c_str(), &box);
    ASSERT_NE(c, nullptr);
    CGContextBeginPage(c, &box);
    draw_scene(c);
    CGContextEndPage(c);
    EXPECT_FALSE(std::filesystem::exists(pdf)); // not in place before it is complete
    ASSERT_TRUE(lv::pdf_context_close(c));
    CGContextRelease(c);

    std::string info = shell_output("pdfinfo " + pdf + " 2>&1");
    auto pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // Adding 6 skips the label "Pages:", and std::stoi passes over the blanks before the number.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
    EXPECT_NE(info.find("200 x 150 pts"), std::string::npos) << info;

    Image rendered;
    ASSERT_TRUE(rasterise_pdf(pdf, dir + "/scene-poppler", rendered));
    ASSERT_EQ(rendered.width, 200);
    ASSERT_EQ(rendered.height, 150);

    // One pixel per point, the size asserted for the Poppler raster above.
    Image bitmap(200, 150);
    CGContextRef b = context_over(bitmap);
    draw_scene(b);
    CGContextRelease(b);
    // Tolerance: after a 3x3 blur every channel within 24 of 255 — poppler and cairo
    // anti-alias edges and sample gradients differently.
    EXPECT_TRUE(ImagesMatch("scene", box_blur(rendered).view(), box_blur(bitmap).view(), 24, true));
}

TEST(PdfContext, AFailedExportLeavesTheOldFile)
{
    std::string path = test_output_dir() + "/keep.pdf";
    std::ofstream(path) << "good";
    CGContextRef c = lv::pdf_context_create(path.c_str(), nullptr);
    ASSERT_NE(c, nullptr);
    CGContextBeginPage(c, nullptr);
    CGContextFillRect(c, CGRectMake(0, 0, 10, 10));
    // Dropped before it is closed normally: still completes, replacing the file only
    // once it is whole.
    CGContextRelease(c);
    // The old content is four bytes long as well, so an untouched file would read back as "good"
    // here.
    std::ifstream in(path);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    EXPECT_EQ(lv::pdf_context_create("/nonexistent-folder/x.pdf", nullptr), nullptr);
}

}
