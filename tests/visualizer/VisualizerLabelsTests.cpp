// The visualizer's labels and commands: the size-basis popup and the template regions a
// label takes, the label artwork exported as PDF (read back by pdftoppm) and PNG (libpng
// and pngcheck), and the Commands menu's arithmetic (spin, presets, orbit).
#include "visualizer/VisualizerCommands.h"
#include "visualizer/VisualizerLabels.h"
#include "visualizer/ZQVisualizer.h"

#include "foundation/OutputState.h"
#include "foundation/ScopedChange.h"
#include "model/CurrentDocument.h"
#include "render/page/PageBackground.h"
#include "platform/quartz/CGColor.h"
#include "support/BoxDocument.h"
#include "support/DocumentFixture.h"
#include "support/ImageContext.h"
#include "support/OutsideTools.h"
#include "visualizer/records/FoldUpTemplateGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

namespace {

// A plain opaque picture of one colour.
CGImageRef solid_picture(std::uint32_t argb, int w = 8, int h = 8)
{
    // Follows the Create rule: the caller owns the returned image and releases it. The colour goes
    // in as it is, with no premultiplying, so the argument has to be opaque or already
    // premultiplied.
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    // No memory is passed, so the context allocates its own. Alpha first in host byte order makes
    // each pixel one 32-bit 0xAARRGGBB word, and a row of exactly w · 4 bytes lets the loop below
    // run through w · h words without minding row ends.
    CGContextRef c = CGBitmapContextCreate(nullptr, std::size_t(w), std::size_t(h), 8, std::size_t(w) * 4, rgb,
        CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    auto* p = static_cast<std::uint32_t*>(CGBitmapContextGetData(c));
    for (int i = 0; i < w * h; ++i)
        p[i] = argb;
    CGImageRef image = CGBitmapContextCreateImage(c);
    CGContextRelease(c);
    return image;
}

class VisualizerLabelsTest : public lv::test::DocumentTest {
protected:
    void SetUp() override
    {
        // The base fixture's set-up runs first, so that it cannot undo the box template made after
        // it.
        DocumentTest::SetUp();
        lv::test::make_box_template();
    }
    static std::string output(const char* name) { return lv::test::test_output_dir() + "/" + name; }
    static bool exists(const std::string& path) { return std::ifstream(path).good(); }
    // Label 1 red over the left half of the template, label 2 blue over the top right
    // quarter (sliders: size and position percent).
    VisualizerControls two_labels()
    {
        CGImageRef red = solid_picture(0xFFFF0000u), blue = solid_picture(0xFF0000FFu);
        SetVisualizerLabelImage(0, red);
        SetVisualizerLabelImage(1, blue);
        // Released at once although the tests draw the pictures later, so the label store must
        // keep its own hold on them.
        CGImageRelease(red);
        CGImageRelease(blue);
        VisualizerControls c;
        c.labelVisible[0] = c.labelVisible[1] = true;
        c.labelOpacity[0] = c.labelOpacity[1] = 100;
        c.labels[0] = { 50, 100, 0, 0 };
        // Positions count from the bottom left: a free half times 100 % puts both low edges at
        // 0.5, hence the top right quarter.
        c.labels[1] = { 50, 50, 100, 100 };
        return c;
    }
};

}

TEST(VisualizerLabelPlace, SizeBasisPopupMapsBothWays)
{
    // Item 2 is the separator; items 3..8 are the template's six regions.
    const int basisOfItem[] = { 0, 1, 0, 2, 3, 4, 5, 6, 7 };
    // The separator answers with basis 0, the sliders. From item 3 on, the basis is the item less
    // one, because the separator takes a place in the menu and none among the bases.
    for (int item = 0; item < 9; ++item)
        EXPECT_EQ(LabelSizeBasisFromPopupItem(item), basisOfItem[item]) << item;
    EXPECT_EQ(LabelSizeBasisFromPopupItem(9), 0);
    EXPECT_EQ(LabelSizeBasisFromPopupItem(-1), 0);
    const int itemOfBasis[] = { 0, 1, 3, 4, 5, 6, 7, 8 };
    // The round trip is checked from the basis side, because on the item side two items, 0 and 2,
    // share basis 0.
    for (int basis = 0; basis < 8; ++basis) {
        EXPECT_EQ(PopupItemFromLabelSizeBasis(basis), itemOfBasis[basis]) << basis;
        EXPECT_EQ(LabelSizeBasisFromPopupItem(PopupItemFromLabelSizeBasis(basis)), basis);
    }
    EXPECT_EQ(PopupItemFromLabelSizeBasis(9), 0);
}

TEST_F(VisualizerLabelsTest, ARegionBasisIsTakenOverByTheSlidersOnce)
{
    Float32 regions[6][4] = {};
    // Each row holds hLow, vLow, hHigh, vHigh as fractions of the template, and basis b from 2 up
    // names row b − 2.
    ComputeTemplateLabelRegions(regions);
    // Basis 2 is the front region (region 0).
    VisualizerLabelSliders sliders;
    int basis = 2;
    const VisualizerLabelFractions front = LabelRectForSizeBasis(sliders, basis);
    EXPECT_NEAR(front.hLow, regions[0][0], 1e-6);
    EXPECT_NEAR(front.vLow, regions[0][1], 1e-6);
    EXPECT_NEAR(front.hHigh, regions[0][2], 1e-6);
    EXPECT_NEAR(front.vHigh, regions[0][3], 1e-6);
    // Settling rewrites the sliders to cover the region, sets the basis to 0 and answers true. The
    // rectangle must stay where it was, so that going over from a region to the sliders does not
    // make the label jump; the tolerance is wider because the edges have gone through percentages
    // and back.
    ASSERT_TRUE(SettleLabelSizeBasis(&sliders, &basis));
    EXPECT_EQ(basis, 0);
    const VisualizerLabelFractions settled = LabelRectForSizeBasis(sliders, basis);
    EXPECT_NEAR(settled.hLow, front.hLow, 1e-4);
    EXPECT_NEAR(settled.vLow, front.vLow, 1e-4);
    EXPECT_NEAR(settled.hHigh, front.hHigh, 1e-4);
    EXPECT_NEAR(settled.vHigh, front.vHigh, 1e-4);
    EXPECT_FALSE(SettleLabelSizeBasis(&sliders, &basis)) << "the sliders' own basis settles nothing";
    // The whole template (basis 1) is a full-size label: its positions read 0, not a
    // division by zero.
    basis = 1;
    ASSERT_TRUE(SettleLabelSizeBasis(&sliders, &basis));
    EXPECT_EQ(sliders.hSize, 100);
    EXPECT_EQ(sliders.vSize, 100);
    EXPECT_EQ(sliders.hPosition, 0);
    EXPECT_EQ(sliders.vPosition, 0);
    // Not a box or bag: a region basis means the whole artwork.
    gCurDocTemplate.docSetupDocKind = 1;
    // Basis 4 would be region 2 on a box. Here neither that region nor the 10 % sliders count, and
    // the edges run from 0 to 1.
    const VisualizerLabelFractions whole = LabelRectForSizeBasis({ 10, 10, 0, 0 }, 4);
    EXPECT_EQ(whole.hLow, 0);
    EXPECT_EQ(whole.vHigh, 1);
}

TEST_F(VisualizerLabelsTest, LabelArtworkExportsAsAPDFPageOfTheTemplate)
{
    const VisualizerControls c = two_labels();
    CGFloat W = 0, H = 0;
    ASSERT_TRUE(VisualizerLabelTemplateSize(&W, &H));
    const std::string pdf = output("visualizer-labels.pdf");
    // A file left by an earlier run could satisfy the checks below even if nothing were written.
    std::remove(pdf.c_str());
    ASSERT_EQ(ExportVisualizerLabelImages(pdf.c_str(), c), noErr);
    lv::test::Image page;
    // At 72 dots per inch a point is a pixel, so the page's size can be compared with W and H
    // directly; the one pixel of tolerance covers rounding to whole pixels.
    ASSERT_TRUE(lv::test::rasterise_pdf(pdf, output("visualizer-labels-pdf"), page, 72)) << "pdftoppm reads it";
    EXPECT_NEAR(page.width, W, 1);
    EXPECT_NEAR(page.height, H, 1);
    auto colour = [&](double fx, double fyFromBottom) {
        // Image rows run downwards, so the height from the bottom is turned round: 0.75 becomes
        // the row at a quarter of the height.
        const int x = int(fx * page.width), y = int((1 - fyFromBottom) * page.height);
        return page.view().at(x, y) & 0xFFFFFFu;
    };
    // Label 1 (red) on the left half; label 2 (blue) at the top right; the rest is empty
    // page, white.
    EXPECT_EQ(colour(0.25, 0.5), 0xFF0000u);
    EXPECT_EQ(colour(0.75, 0.75), 0x0000FFu);
    EXPECT_EQ(colour(0.75, 0.25), 0xFFFFFFu);
}

TEST_F(VisualizerLabelsTest, LabelArtworkExportsAsAPNGWithTransparentGaps)
{
    VisualizerControls c = two_labels();
    const std::string png = output("visualizer-labels.png");
    std::remove(png.c_str());
    // Two pixels to the point; a part pixel at the edge is rounded up, as the size checks below
    // expect.
    ASSERT_EQ(ExportVisualizerLabelImages(png.c_str(), c, 2), noErr);
    EXPECT_EQ(lv::test::run_program({ "pngcheck", png }), 0);
    lv::test::Image image;
    ASSERT_TRUE(lv::test::read_png(png, image));
    CGFloat W = 0, H = 0;
    ASSERT_TRUE(VisualizerLabelTemplateSize(&W, &H));
    EXPECT_EQ(image.width, int(std::ceil(W * 2)));
    EXPECT_EQ(image.height, int(std::ceil(H * 2)));
    const lv::test::ImageView v = image.view();
    EXPECT_EQ(v.at(image.width / 4, image.height / 2), 0xFFFF0000u);
    EXPECT_EQ(v.at(image.width * 3 / 4, image.height / 4), 0xFF0000FFu);
    EXPECT_EQ(v.at(image.width * 3 / 4, image.height * 3 / 4) >> 24, 0u) << "no label there: transparent";
    // Half opacity comes out half transparent.
    c.labelOpacity[0] = 50;
    // Exported again over the same file, this time at the default scale. The sample point is a
    // fraction of the picture's own size and so still falls in label 1; half of 255 is 127.5,
    // hence 128 within 2.
    ASSERT_EQ(ExportVisualizerLabelImages(png.c_str(), c), noErr);
    ASSERT_TRUE(lv::test::read_png(png, image));
    EXPECT_NEAR(int(image.view().at(image.width / 4, image.height / 2) >> 24), 128, 2);
}

TEST_F(VisualizerLabelsTest, NothingToExportWritesNothingAndKeepsAGoodFile)
{
    VisualizerControls c = two_labels();
    const std::string pdf = output("visualizer-labels-kept.pdf");
    // A good file has to exist first. Its bytes are kept and compared after the two refusals,
    // which shows that neither of them leaves it emptied or rewritten.
    ASSERT_EQ(ExportVisualizerLabelImages(pdf.c_str(), c), noErr);
    std::ifstream before(pdf, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(before)), {});
    // Labels switched off: nothing to export, the file stays.
    c.labelVisible = {};
    EXPECT_EQ(ExportVisualizerLabelImages(pdf.c_str(), c), paramErr);
    // A document that is neither a box nor a bag has no label artwork.
    c = two_labels();
    gCurDocTemplate.docSetupDocKind = 1;
    EXPECT_EQ(ExportVisualizerLabelImages(pdf.c_str(), c), paramErr);
    std::ifstream after(pdf, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), good);
    // A folder that does not exist: an error, no file.
    gCurDocTemplate.docSetupDocKind = 6;
    // The document is a box again, so the error comes from the path and not from the document's
    // kind.
    EXPECT_NE(ExportVisualizerLabelImages("/nonexistent-folder/labels.png", c), noErr);
    EXPECT_NE(ExportVisualizerLabelImages("/nonexistent-folder/labels.pdf", c), noErr);
    EXPECT_FALSE(exists("/nonexistent-folder/labels.png"));
    EXPECT_NE(ExportVisualizerLabelImages(nullptr, c), noErr);
}

// The label's rectangle on the template, y down from its top-left: for the sliders
// x = (1 − hs)·hp·W, y = (1 − (1 − vs)·vp − vs)·H, width hs·W, height vs·H (each percent
// over 100, W and H the template in points); the whole template for basis 1.
TEST_F(VisualizerLabelsTest, ALabelLiesOnTheTemplateWhereItsSlidersPutIt)
{
    CGFloat W = 0, H = 0;
    ASSERT_TRUE(VisualizerLabelTemplateSize(&W, &H));
    const ConstructionDescription& d = gCurDocTemplate.foldUpDescription;
    EXPECT_NEAR(W, d.totalTemplateWidth * 72, 1e-3);
    EXPECT_NEAR(H, d.totalTemplateHeight * 72, 1e-3);
    // Worked for sliders 20, 40, 50, 75: x = 0.8 · 0.5 = 0.4 and y = 1 − 0.6 · 0.75 − 0.4 = 0.15.
    // The last row has the same sliders under basis 1 and gets the whole template, so there the
    // sliders are ignored.
    const struct {
        VisualizerLabelSliders sliders;
        int basis;
        double x, y, w, h; // fractions of W and H
    } cases[] = {
        { { 100, 100, 0, 0 }, 0, 0, 0, 1, 1 },
        { { 50, 25, 100, 0 }, 0, 0.5, 0.75, 0.5, 0.25 },
        { { 20, 40, 50, 75 }, 0, 0.4, 0.15, 0.2, 0.4 },
        { { 30, 60, 0, 100 }, 0, 0, 0, 0.3, 0.6 },
        { { 20, 40, 50, 75 }, 1, 0, 0, 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sliders.hSize << " " << c.sliders.vSize << " " << c.sliders.hPosition
                                        << " " << c.sliders.vPosition << " basis " << c.basis);
        const CGRect r = LabelRectOnTemplate(LabelRectForSizeBasis(c.sliders, c.basis), W, H);
        EXPECT_NEAR(r.origin.x, c.x * W, 1e-3);
        EXPECT_NEAR(r.origin.y, c.y * H, 1e-3);
        EXPECT_NEAR(r.size.width, c.w * W, 1e-3);
        EXPECT_NEAR(r.size.height, c.h * H, 1e-3);
    }
}

TEST_F(VisualizerLabelsTest, TheLabelArtworkOriginFollowsWhereItIsDrawn)
{
    // The rectangle is top, left, bottom, right, so its top-left corner is x 25 and y 40, as the
    // page-view rows expect.
    gPageViewRect = { 40, 25, 300, 200 };
    // With forPhotoshop false the printing flag changes nothing: both rows give the page corner.
    // In the printed layered rows the lift grows with the scale, −16 · 2.5 = −40.
    const struct {
        Boolean forPhotoshop, printing;
        float scale;
        CGFloat x, y;
    } cases[] = {
        { true, true, 2.5f, 2, -40 },  // a printed layered page: lifted as the printed page is
        { true, true, 1.0f, 1, -16 },
        { true, false, 2.5f, 0, 0 },   // a layer: at its corner
        { false, false, 1.5f, 25, 40 }, // the page view: at the page's top-left
        { false, true, 1.5f, 25, 40 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.forPhotoshop) << int(c.printing) << " " << c.scale);
        // Set for this pass only and put back when the scope ends, so the flag does not leak into
        // the next row or a later test.
        const lv::ScopedChange printing(gPrintingInProgress, UInt8(c.printing));
        const CGPoint o = VisualizerImageOrigin(c.forPhotoshop, c.scale);
        EXPECT_EQ(o.x, c.x);
        EXPECT_EQ(o.y, c.y);
    }
}

TEST_F(VisualizerLabelsTest, LabelPicturesAreDrawnUprightAtTheirPlaceOnlyOnABoxOrBag)
{
    // A picture red in its top half, blue in its bottom half.
    CGImageRef picture = nullptr;
    {
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        CGContextRef c = CGBitmapContextCreate(nullptr, 8, 8, 8, 32, rgb,
            CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
        // Quartz counts y from the bottom, so the rectangle from 0 to 4 is the lower half and the
        // blue goes there.
        CGContextSetRGBFillColor(c, 0, 0, 1, 1);
        CGContextFillRect(c, CGRectMake(0, 0, 8, 4));
        CGContextSetRGBFillColor(c, 1, 0, 0, 1);
        CGContextFillRect(c, CGRectMake(0, 4, 8, 4));
        picture = CGBitmapContextCreateImage(c);
        CGContextRelease(c);
    }
    SetVisualizerLabelImage(0, picture);
    CGImageRelease(picture);
    VisualizerControls controls;
    controls.labelVisible[0] = true;
    controls.labelOpacity[0] = 100;
    controls.labels[0] = { 50, 50, 0, 0 }; // the template's bottom-left quarter
    CGFloat W = 0, H = 0;
    ASSERT_TRUE(VisualizerLabelTemplateSize(&W, &H));
    // A world of the template at twice its size and 10 pixels more each way, y down as a
    // page or a layer is; the template's corner at (10, 10).
    const int w = int(std::ceil(W * 2)) + 10, h = int(std::ceil(H * 2)) + 10;
    lv::test::Image image(w, h, 0);
    std::vector<std::uint32_t>& pixels = image.pixels;
    CGContextRef c = lv::test::context_over(image, true);
    ASSERT_NE(c, nullptr);
    // Adds the 10 pixel corner and the scale of 2 that the draw call below is given, so the two
    // must be changed together.
    auto at = [&](double fx, double fy) { // fractions of the template from its top-left
        return image.at(int(10 + fx * W * 2), int(10 + fy * H * 2));
    };
    struct Case {
        const char* name;
        UInt8 kind;
        bool visible, image;
        int drawn;
    };
    // The row without a picture must stay last: it takes label 1's picture away and nothing puts
    // it back for a later row.
    const Case cases[] = {
        { "box", 6, true, true, 1 },
        { "bag", 5, true, true, 1 },
        { "one page", 1, true, true, 0 },
        { "eye off", 6, false, true, 0 },
        { "no picture", 6, true, false, 0 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::fill(pixels.begin(), pixels.end(), 0);
        gCurDocTemplate.docSetupDocKind = k.kind;
        controls.labelVisible[0] = k.visible;
        if (!k.image)
            SetVisualizerLabelImage(0, nullptr);
        // The call answers with the number of labels drawn; the corner and the scale are its last
        // three arguments.
        EXPECT_EQ(DrawVisualizerLabelImages(c, controls, 10, 10, 2), k.drawn);
        if (!k.drawn) {
            EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0; }))
                << "nothing drawn";
            continue;
        }
        // The label covers the lower half of the template, 0.5 to 1 downwards. Its picture's red
        // half ends at 0.75, so 0.6 is red and 0.9 blue; a picture drawn upside down would swap
        // them.
        EXPECT_EQ(at(0.25, 0.6), 0xFFFF0000u) << "the picture's top at the label's top";
        EXPECT_EQ(at(0.25, 0.9), 0xFF0000FFu);
        EXPECT_EQ(at(0.25, 0.4), 0u) << "above the label";
        EXPECT_EQ(at(0.75, 0.75), 0u) << "right of the label";
    }
    CGContextRelease(c);
}

TEST_F(VisualizerLabelsTest, AVisualizerNeverShownPutsNoLabelOnThePage)
{
    const VisualizerControls shown = two_labels();
    // The labels would be drawn if the controls were all that counted: visible, opaque and with
    // pictures. The missing window is what holds them back.
    ZQVisualizer::sharedZQVisualizer()->controls() = shown;
    // A precondition rather than a result: with a window left open by another test the calls below
    // would be testing something else.
    ASSERT_EQ(ZQVisualizer::sharedZQVisualizer()->window(), nullptr);
    CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(nullptr, 64, 64, 8, 256, rgb,
        CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(rgb);
    EXPECT_EQ(DrawVisualizerImageToCGContext(c, CGRectMake(0, 0, 64, 64), true, 1), 0);
    EXPECT_EQ(DrawVisualizerImageToCGContext(nullptr, CGRectMake(0, 0, 64, 64), true, 1), 0);
    CGContextRelease(c);
}

TEST_F(VisualizerLabelsTest, StockPicturesAndTheirMirroring)
{
    for (int label = 0; label < kVisualizerLabelCount; ++label) {
        for (int row : { int(kLabelImageGradient), int(kLabelImageGlass) }) {
            CGImageRef image = CreateVisualizerStockLabelImage(label, row);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(CGImageGetWidth(image), 256u);
            // Opaque, and not one flat colour.
            const std::uint32_t* p = lv::image_pixels(image);
            // Only a sample is read, 676 of the 65,536 pixels. The step 97 does not divide the row
            // length 256, so the samples move across the columns instead of reading one column
            // again and again.
            std::set<std::uint32_t> colours;
            bool opaque = true;
            for (int i = 0; i < 256 * 256; i += 97) {
                colours.insert(p[i]);
                opaque = opaque && p[i] >> 24 == 0xFF;
            }
            EXPECT_TRUE(opaque);
            EXPECT_GT(colours.size(), 20u);
            CGImageRelease(image);
        }
        // These rows have no stock picture, so there is a null to check and nothing to release.
        for (int row : { int(kLabelImageNone), int(kLabelImageCamera), int(kLabelImageMovie),
                 int(kLabelImageComposition), int(kLabelImageOwnPicture), 7 })
            EXPECT_EQ(CreateVisualizerStockLabelImage(label, row), nullptr) << row;
        // Only label 1's gradient and glass may be mirrored; the camera on every label.
        EXPECT_EQ(VisualizerLabelRowCanMirror(label, kLabelImageGradient), label == 0);
        EXPECT_EQ(VisualizerLabelRowCanMirror(label, kLabelImageGlass), label == 0);
        EXPECT_TRUE(VisualizerLabelRowCanMirror(label, kLabelImageCamera));
        EXPECT_FALSE(VisualizerLabelRowCanMirror(label, kLabelImageMovie));
        EXPECT_FALSE(VisualizerLabelRowCanMirror(label, kLabelImageOwnPicture));
    }
}

TEST(VisualizerLabelPictures, ChangesAreCountedAndAResetForgetsThem)
{
    lv::test::reset_program_state();
    // The count is read first because the test relies on the step of one, not on where the count
    // starts.
    const std::uint32_t before = VisualizerLabelImageGeneration(2);
    CGImageRef image = solid_picture(0xFF00FF00u);
    SetVisualizerLabelImage(2, image);
    CGImageRelease(image);
    EXPECT_EQ(VisualizerLabelImageGeneration(2), before + 1);
    EXPECT_NE(VisualizerLabelImage(2), nullptr);
    SetVisualizerLabelImage(9, nullptr); // no such label: ignored
    lv::test::reset_program_state();
    EXPECT_EQ(VisualizerLabelImage(2), nullptr);
}

TEST(VisualizerCommands, SpinAndWireframeWithTheirMenuMarks)
{
    VisualizerControls c;
    c.spinModel = false;
    EXPECT_TRUE(VisualizerCommandChecked(c, VisualizerCommand::stationary));
    // The number is a direction, and it shows afterwards as the sign of the speed: 1 spins right
    // with a positive speed, −1 left with a negative one.
    ToggleVisualizerSpin(&c, 1);
    EXPECT_TRUE(c.spinModel);
    EXPECT_GT(c.spinSpeed, 0);
    EXPECT_TRUE(VisualizerCommandChecked(c, VisualizerCommand::spinRight));
    EXPECT_FALSE(VisualizerCommandChecked(c, VisualizerCommand::spinLeft));
    ToggleVisualizerSpin(&c, -1); // spinning right: Spin Left turns it round
    EXPECT_TRUE(c.spinModel);
    EXPECT_LT(c.spinSpeed, 0);
    ToggleVisualizerSpin(&c, -1); // already spinning left: stops
    EXPECT_FALSE(c.spinModel);
    // Spinning at speed 0 counts as stationary.
    c.spinModel = true;
    c.spinSpeed = 0;
    EXPECT_TRUE(VisualizerCommandChecked(c, VisualizerCommand::stationary));
    SetVisualizerStationary(&c);
    EXPECT_FALSE(c.spinModel);
    ToggleVisualizerWireframe(&c);
    EXPECT_TRUE(VisualizerCommandChecked(c, VisualizerCommand::wireframe));
    ToggleVisualizerWireframe(&c);
    EXPECT_FALSE(c.wireFrame);
    EXPECT_TRUE(VisualizerControlsInRange(c));
}

TEST(VisualizerCommands, SurfacePresets)
{
    struct Row {
        VisualizerCommand preset;
        int modelOpacity, surfaceOpacity, mixRatio, reflection;
    };
    const Row rows[] = {
        { VisualizerCommand::factoryDefaults, 92, 90, 10, 12 },
        { VisualizerCommand::clearGlass, 55, 45, 30, 24 },
        { VisualizerCommand::glossyMetal, 56, 100, 80, 54 },
        { VisualizerCommand::plastic, 96, 100, 10, 8 },
    };
    for (const Row& r : rows) {
        VisualizerControls c;
        ASSERT_TRUE(ApplyVisualizerSurfacePreset(&c, r.preset));
        EXPECT_EQ(c.modelOpacity, r.modelOpacity);
        EXPECT_EQ(c.surfaceOpacity, r.surfaceOpacity);
        EXPECT_EQ(c.mixRatio, r.mixRatio);
        EXPECT_EQ(c.reflection, r.reflection);
    }
    VisualizerControls c;
    // A command that is no surface preset is refused with false.
    EXPECT_FALSE(ApplyVisualizerSurfacePreset(&c, VisualizerCommand::wireframe));
}

TEST(VisualizerCommands, OrbitRemembersTheFirstEntryAndPutsItBack)
{
    lv::test::reset_program_state();
    VisualizerControls c;
    c.orbScale = 40;
    c.labelImageRow[0] = 2;
    c.modelInvisibleStructure = false;
    c.modelIndex = 2;
    // Entering keeps the present scale 40, label row 2 and model 2 aside, then puts in the orbit's
    // own model and a scale of 30 and starts the spin.
    SetupVisualizerForOrbit(&c, true);
    EXPECT_TRUE(VisualizerOrbitState().inOrbit);
    EXPECT_TRUE(VisualizerCommandChecked(c, VisualizerCommand::orbit));
    EXPECT_EQ(c.modelIndex, kVisualizerOrbitModel);
    EXPECT_TRUE(c.spinModel && c.orbVisible && c.spinOrb && c.orbLabelVisible);
    EXPECT_EQ(c.orbScale, 30);
    // A second entry changes nothing, and keeps what the first remembered.
    c.orbScale = 70;
    c.labelImageRow[0] = 5;
    // If this second entry remembered again, it would store the orbit's own model, and leaving
    // could no longer bring the box back.
    SetupVisualizerForOrbit(&c, true);
    EXPECT_EQ(c.orbScale, 70);
    // Leaving puts back what the first entry kept, 40 and 2, and drops the 70 and 5 set while in
    // orbit.
    SetupVisualizerForOrbit(&c, false);
    EXPECT_FALSE(VisualizerOrbitState().inOrbit);
    EXPECT_EQ(c.orbScale, 40);
    EXPECT_EQ(c.labelImageRow[0], 2);
    EXPECT_EQ(c.modelIndex, 2) << "the box is back";
    EXPECT_FALSE(c.spinModel || c.orbVisible || c.orbLabelVisible || c.modelInvisibleStructure);
    // Leaving when not in orbit only turns the orbiting model's label off.
    c.orbLabelVisible = true;
    c.orbScale = 55;
    // Nothing is remembered now, so the scale of 55 must stand and not fall back to the earlier
    // 40.
    SetupVisualizerForOrbit(&c, false);
    EXPECT_FALSE(c.orbLabelVisible);
    EXPECT_EQ(c.orbScale, 55);
    lv::test::reset_program_state();
}

TEST(VisualizerKeys, ArrowKeysTurnTheModelAsTheTrackballDoes)
{
    lv::test::reset_program_state();
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    VisualizerControls& c = v->controls();
    c.pitch = 0;
    c.angle = 0;
    // π/48 a press: 3.75 degrees about y for left and right, about x for up and down.
    ASSERT_TRUE(v->turnByKey(124, false));
    // A half turn over 48 presses is 180 / 48 = 3.75. The size is checked without its sign; the
    // way back to 0 below shows that the opposite key takes the same step.
    EXPECT_NEAR(std::fabs(c.angle), 3.75, 0.01);
    EXPECT_NEAR(c.pitch, 0, 0.01);
    ASSERT_TRUE(v->turnByKey(123, false));
    EXPECT_NEAR(c.angle, 0, 0.01) << "left undoes right";
    ASSERT_TRUE(v->turnByKey(126, false));
    EXPECT_NEAR(std::fabs(c.pitch), 3.75, 0.01);
    ASSERT_TRUE(v->turnByKey(125, false));
    EXPECT_NEAR(c.pitch, 0, 0.01);
    EXPECT_FALSE(v->turnByKey(0, false)) << "other keys are not the trackball's";
    EXPECT_TRUE(VisualizerControlsInRange(c));
    // The visualizer is shared and no fixture tidies up after this test, so it resets the state
    // itself.
    lv::test::reset_program_state();
}
