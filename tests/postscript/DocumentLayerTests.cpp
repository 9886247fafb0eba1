// The document drawn into a Quartz layer, and the layer check that sizes one by an image
// file: where the page's objects land in the two drawn copies, upright; the output
// resolution's larger drawing, with the document as it was afterwards; and addresses that
// are refused without a fetch or a mark on the context.
#include "render/RenderFixture.h"

#include "platform/cf/CFString.h"
#include "platform/media/RasterFiles.h"
#include "platform/quartz/CGContext.h"
#include "postscript/DocumentLayer.h"
#include "postscript/PrintLayout.h"
#include "model/PageViewState.h"
#include "support/ImagePredicate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

constexpr int kWidth = 520, kHeight = 540;
constexpr uint32_t kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;

// A bitmap context over pixels of the test's own (top row first), transparent.
struct Canvas {
    Canvas()
        : pixels(std::size_t(kWidth) * kHeight, 0)
    {
        CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB();
        context = CGBitmapContextCreate(pixels.data(), kWidth, kHeight, 8, kWidth * 4, rgb,
            kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(rgb);
    }
    ~Canvas() { CGContextRelease(context); }
    uint32_t at(int x, int row) const { return pixels[std::size_t(row) * kWidth + std::size_t(x)]; }
    Image image() const
    {
        Image img(kWidth, kHeight);
        img.pixels = pixels;
        return img;
    }
    std::vector<uint32_t> pixels;
    CGContextRef context = nullptr;
};

CFURLRef file_url(const std::string& path)
{
    CFStringRef text = lv::cfstring_create_utf8(path);
    CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, text, kCFURLPOSIXPathStyle, false);
    CFRelease(text);
    return url;
}

// A PNG of 60 x 50 pixels at 144 dpi: only its size and resolution matter to the check.
std::string sixty_by_fifty_png()
{
    const std::vector<uint32_t> words(60 * 50, 0xFF336699);
    const std::string path = test_output_dir() + "/layer-size.png";
    lv::RasterWriteOptions options;
    options.dpi = 144;
    EXPECT_EQ(lv::write_raster_file(lv::RasterFormat::PNG, { words.data(), 60, 50, 60 }, options, path), noErr);
    return path;
}

class DocumentLayerTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_factor = gOutputResolutionFactor;
        gOutputResolutionFactor = 1;
        StyleSpec red;
        red.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
        // In the upper part of the 60 x 50 layer, so a layer drawn upside down shows.
        m_panel = panel({ 5, 20, 20, 40 }, red);
    }
    void TearDown() override
    {
        gOutputResolutionFactor = m_factor;
        RenderTest::TearDown();
    }
    UInt16 m_factor = 2;
    ObjectRecHandle m_panel = nullptr;
};

}

// The layer holds the page's top-left 60 x 50 points; each copy is that page scaled into
// its rectangle (Quartz's, y up: rows counted from the canvas's top are kHeight - y).
TEST_F(DocumentLayerTest, BothCopiesShowThePageUprightInTheirRectangles)
{
    Canvas canvas;
    CFURLRef url = file_url(sixty_by_fifty_png());
    testing::internal::CaptureStdout();
    EXPECT_EQ(DrawImageLayerTest(canvas.context, url), noErr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "xdpi = 144, ydpi = 144\n");
    CFRelease(url);
    write_png(test_output_dir() + "/document-layer.png", canvas.image().view());

    struct Copy {
        const char* name;
        double x, y, w, h; // the Quartz rectangle
    };
    for (const Copy& c : { Copy { "small", 100, 100, 128, 130 }, Copy { "large", 200, 200, 308, 320 } }) {
        SCOPED_TRACE(c.name);
        // A point of the layer (h, v from its top-left) on the canvas.
        auto at = [&](double h, double v) {
            return canvas.at(int(c.x + h * c.w / 60), int(kHeight - (c.y + c.h) + v * c.h / 50));
        };
        EXPECT_EQ(at(30, 12), kRed) << "inside the panel";
        EXPECT_EQ(at(30, 40), kWhite) << "below the panel: the layer is upright";
        EXPECT_EQ(at(8, 12), kWhite) << "left of the panel";
        EXPECT_EQ(at(50, 12), kWhite) << "right of the panel";
    }
    EXPECT_EQ(canvas.at(50, 50), 0u) << "outside both copies nothing is drawn";
    EXPECT_EQ(canvas.at(515, 535), 0u);
}

// At the output resolution the page is drawn twice as large; the document's zoom and the
// object's place are as they were afterwards.
TEST_F(DocumentLayerTest, TheOutputResolutionDrawsLargerAndLeavesTheDocumentAsItWas)
{
    gOutputResolutionFactor = 2;
    const SInt32 zoom = gZoomPercent;
    const Rect before = (*m_panel)->rect;
    Canvas canvas;
    CGLayerRef layer = CreateDocumentLayer(canvas.context, 100, 80);
    ASSERT_NE(layer, nullptr);
    CGContextDrawLayerAtPoint(canvas.context, CGPointMake(0, kHeight - 80), layer);
    CGLayerRelease(layer);
    write_png(test_output_dir() + "/document-layer-200.png", canvas.image().view());
    // The panel (20..40 across, 5..20 down) at 200 percent: 40..80 across, 10..40 down.
    EXPECT_EQ(canvas.at(60, 25), kRed);
    EXPECT_EQ(canvas.at(45, 35), kRed);
    EXPECT_EQ(canvas.at(85, 25), kWhite);
    EXPECT_EQ(canvas.at(60, 45), kWhite);
    EXPECT_EQ(gZoomPercent, zoom);
    const Rect after = (*m_panel)->rect;
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(after.right, before.right);
}

// An address that is no local file is refused before anything is read; a missing or
// damaged file is answered as such. None of them draws anything.
TEST_F(DocumentLayerTest, AddressesThatGiveNoImageAreRefusedWithoutDrawing)
{
    const std::string missing = test_output_dir() + "/no-such-image.png";
    const std::string truncated = test_output_dir() + "/truncated.png";
    {
        std::ifstream in(sixty_by_fifty_png(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    struct Case {
        const char* name;
        CFURLRef url;
        OSStatus expected;
        const char* message;
    };
    const Case cases[] = {
        { "https", CFURLCreateWithString(nullptr, CFSTR("https://example.com/picture.png"), nullptr), paramErr,
            "local files only: https://example.com/picture.png" },
        { "no url", nullptr, paramErr, "local files only" },
        { "missing", file_url(missing), fnfErr, "cannot be opened" },
        { "truncated", file_url(truncated), codecBadDataErr, "cannot be decoded" },
    };
    const unsigned fetches = lv::url_fetch_count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        testing::internal::CaptureStderr();
        EXPECT_EQ(DrawImageLayerTest(canvas.context, c.url), c.expected);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_NE(said.find("didn't create a CGImage!"), std::string::npos) << said;
        EXPECT_EQ(canvas.at(150, 400), 0u);
        EXPECT_EQ(canvas.at(300, 200), 0u);
        if (c.url)
            CFRelease(c.url);
    }
    EXPECT_EQ(lv::url_fetch_count(), fetches);
    Canvas canvas;
    EXPECT_EQ(CreateDocumentLayer(nullptr, 60, 50), nullptr);
    EXPECT_EQ(CreateDocumentLayer(canvas.context, 0, 50), nullptr);
}
