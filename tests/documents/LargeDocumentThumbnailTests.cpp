// The thumbnail of a document saved before any window drew it, at 1:1 and too large for
// that: however the objects are rendered for it, the picture must look like the page a
// window shows, and the document itself must stay exactly as it was.
#include "render/output/DocumentThumbnail.h"
#include "render/DrawObjectRegistry.h"
#include "render/RenderFixture.h"

#include "model/ObjectBounds.h"
#include "platform/quickdraw/QDOffscreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

// Straight-alpha ARGB over white.
UInt32 over_white(UInt32 p)
{
    const int a = int(p >> 24);
    UInt32 out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = int((p >> shift) & 0xFF);
        out |= UInt32((c * a + 255 * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// Mean colour difference (0-255, over every channel of every block of kBlock x kBlock
// pixels, each taken as its average colour) the thumbnail may have against the window's
// drawing of the page scaled down to its size. At another scale objects land up to a
// pixel or two away from their places and edges fall on other pixels, which block means
// absorb; a missing object, shadow or outline, or a colour gone wrong, moves them.
constexpr double kMeanTolerance = 6.0;
constexpr int kBlock = 16;

// The smallest rectangle holding every pixel of the image unlike `background`.
Rect content_of(const Image& image, UInt32 background, UInt32 mask)
{
    Rect r { SInt16(image.height), SInt16(image.width), 0, 0 };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.view().at(x, y) & mask) != (background & mask)) {
                r.top = std::min<SInt16>(r.top, SInt16(y));
                r.left = std::min<SInt16>(r.left, SInt16(x));
                r.bottom = std::max<SInt16>(r.bottom, SInt16(y + 1));
                r.right = std::max<SInt16>(r.right, SInt16(x + 1));
            }
    return r;
}

Image cropped(const Image& image, Rect r)
{
    Image out(r.right - r.left, r.bottom - r.top);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.at(x, y) = image.view().at(r.left + x, r.top + y);
    return out;
}

// The block means of an image (over white), one pixel per block.
Image block_means(const Image& image, bool composite)
{
    const int w = (image.width + kBlock - 1) / kBlock, h = (image.height + kBlock - 1) / kBlock;
    Image out(w, h);
    for (int by = 0; by < h; ++by)
        for (int bx = 0; bx < w; ++bx) {
            double sum[3] {};
            int n = 0;
            for (int y = by * kBlock; y < std::min(image.height, (by + 1) * kBlock); ++y)
                for (int x = bx * kBlock; x < std::min(image.width, (bx + 1) * kBlock); ++x, ++n) {
                    const UInt32 p = composite ? over_white(image.view().at(x, y)) : image.view().at(x, y);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += double((p >> (8 * c)) & 0xFF);
                }
            UInt32 p = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                p |= UInt32(std::lround(sum[c] / n)) << (8 * c);
            out.at(bx, by) = p;
        }
    return out;
}

// The area average of `page` over `from` (pixel rectangle of the page image), at w x h.
Image scaled_down(const Image& page, Rect from, int w, int h)
{
    Image out(w, h);
    const double sx = double(from.right - from.left) / w, sy = double(from.bottom - from.top) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = from.left + int(std::floor(x * sx)), x1 = std::max(x0 + 1, from.left + int(std::floor((x + 1) * sx)));
            const int y0 = from.top + int(std::floor(y * sy)), y1 = std::max(y0 + 1, from.top + int(std::floor((y + 1) * sy)));
            double sum[3] {};
            int n = 0;
            for (int v = y0; v < y1 && v < page.height; ++v)
                for (int u = x0; u < x1 && u < page.width; ++u, ++n)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += double((page.view().at(u, v) >> (8 * c)) & 0xFF);
            UInt32 p = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                p |= UInt32(n ? std::lround(sum[c] / n) : 255) << (8 * c);
            out.at(x, y) = p;
        }
    return out;
}

// Everything of an object a save or a later draw reads: its whole record.
std::vector<std::vector<char>> object_records()
{
    std::vector<std::vector<char>> out;
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        const char* p = reinterpret_cast<const char*>(*h);
        out.emplace_back(p, p + GetHandleSize(Handle(h)));
    }
    return out;
}

class LargeDocumentThumbnail : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_package = test_output_dir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".zqdx";
        std::filesystem::remove_all(m_package);
        std::filesystem::create_directories(m_package);
    }
    // columns x rows styled panels, as a user lays out a sheet of labels: a blend fill,
    // an outline and a soft drop shadow each, every third one in other colours.
    void label_sheet(int columns, int rows, SInt16 step, SInt16 side)
    {
        for (int i = 0; i < columns * rows; ++i) {
            StyleSpec fileSpec;
            fileSpec.fillType = 2;
            fileSpec.fillDirection = 180;
            fileSpec.fill = { 1, { 0xE000, 0x2000, 0x2000 }, { 0xF000, 0xC000, 0x3000 }, 0 };
            if (i % 3 == 0)
                fileSpec.fill = { 1, { 0x2000, 0x8000, 0x3000 }, { 0xD000, 0xF000, 0xD000 }, 0 };
            fileSpec.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, SInt16(side / 12) };
            fileSpec.shadow = { 1, { 0x5000, 0x5000, 0x5000 }, {}, 0 };
            fileSpec.shadowDistance = float(side) / 8;
            fileSpec.shadowFuzz = 2;
            const SInt16 top = SInt16(10 + (i / columns) * step), left = SInt16(10 + (i % columns) * step);
            ObjectRecHandle h = panel({ top, left, SInt16(top + side), SInt16(left + side) }, fileSpec);
            // Outlines and shadows of a fixed width and distance, whatever the label's size.
            StyleRecord& style = lv::styled_prefix(h)->style;
            style.set_ScaleLinesSwitch(0);
            style.set_ScaleShadowSwitch(0);
        }
    }
    std::string m_package;
};

// A sheet of labels that fits the thumbnail at 1:1 and one half as wide again as the cap: the
// thumbnail fits its cap, matches the window's drawing of the page scaled down to it, and
// leaves every object record as it found it.
TEST_F(LargeDocumentThumbnail, UndrawnDocumentsLookLikeTheirPageAndStayUnchanged)
{
    struct Case {
        int columns, rows;
        const char* name;
    };
    for (const Case& c : { Case { 9, 6, "fits" }, Case { 16, 10, "capped" } }) {
        SCOPED_TRACE(c.name);
        dispose_current_list();
        label_sheet(c.columns, c.rows, 100, 80);
        const auto before = object_records();

        ASSERT_EQ(lv::write_document_thumbnail(m_package), noErr);
        EXPECT_EQ(object_records(), before) << "the thumbnail changed the document";
        Image thumbnail;
        ASSERT_TRUE(read_png(m_package + "/QuickLook/Thumbnail.png", thumbnail)) << "libpng decodes it";
        EXPECT_LE(std::max(thumbnail.width, thumbnail.height), kThumbnailMaxSide);

        // The window's drawing of the same page, cut to the objects' drawn bounds.
        PageWorld page({ 0, 0, SInt16(c.rows * 100 + 40), SInt16(c.columns * 100 + 40) });
        draw_all(page.world);
        const Image screen = page.image();
        Rect drawn {};
        UnionObjectBounds(&drawn, true, true);
        ASSERT_FALSE(EmptyRect(&drawn));
        if (std::max(drawn.right - drawn.left, drawn.bottom - drawn.top) <= kThumbnailMaxSide) {
            EXPECT_EQ(thumbnail.width, drawn.right - drawn.left) << "1:1";
            EXPECT_EQ(thumbnail.height, drawn.bottom - drawn.top);
        } else {
            EXPECT_GE(std::max(thumbnail.width, thumbnail.height), kThumbnailMaxSide * 9 / 10);
        }
        EXPECT_NEAR(double(thumbnail.width) / thumbnail.height, double(drawn.right - drawn.left) / (drawn.bottom - drawn.top),
            0.03)
            << "the thumbnail holds the objects whole, outlines and shadows included";
        // What is drawn of each, whatever transparent margin its bounds keep around it.
        const Rect inked = content_of(thumbnail, 0, 0xFF000000u);
        ASSERT_FALSE(EmptyRect(&inked));
        const Image picture = cropped(thumbnail, inked);
        const Image expected = scaled_down(screen, content_of(screen, 0xFFFFFFFFu, 0x00FFFFFFu), picture.width, picture.height);

        const Image got = block_means(picture, true), wanted = block_means(expected, false);
        Image difference(got.width, got.height);
        double total = 0;
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x) {
                const UInt32 p = got.view().at(x, y), q = wanted.view().at(x, y);
                UInt32 d = 0xFF000000u;
                for (int shift = 0; shift < 24; shift += 8) {
                    const int delta = std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
                    total += delta;
                    d |= UInt32(std::min(255, delta * 4)) << shift;
                }
                difference.at(x, y) = d;
            }
        const std::string stem = test_output_dir() + "/thumbnail-" + c.name;
        write_png(stem + ".png", picture.view());
        write_png(stem + "-expected.png", expected.view());
        write_png(stem + "-difference.png", difference.view());
        const double mean = total / (3.0 * got.width * got.height);
        EXPECT_LT(mean, kMeanTolerance) << "see " << stem << "-difference.png";
        RecordProperty(std::string("mean_difference_") + c.name, std::to_string(mean));
    }
}

// A document the window has drawn gives the same picture from the window's renders,
// and the window's renders are still there, unchanged, after it.
TEST_F(LargeDocumentThumbnail, DrawnDocumentsKeepTheirRenders)
{
    label_sheet(24, 18, 30, 24);
    Image undrawn;
    ASSERT_EQ(lv::write_document_thumbnail(m_package), noErr);
    ASSERT_TRUE(read_png(m_package + "/QuickLook/Thumbnail.png", undrawn));

    PageWorld page({ 0, 0, 600, 800 });
    draw_all(page.world);
    const auto before = object_records();
    const auto renders = lv::render_counters();
    Image drawn;
    ASSERT_EQ(lv::write_document_thumbnail(m_package), noErr);
    ASSERT_TRUE(read_png(m_package + "/QuickLook/Thumbnail.png", drawn));
    EXPECT_EQ(object_records(), before);
    EXPECT_EQ(lv::render_counters().objectsRendered, renders.objectsRendered) << "nothing rendered again";
    EXPECT_EQ(lv::render_counters().shadowsRendered, renders.shadowsRendered);
    ASSERT_EQ(drawn.width, undrawn.width);
    ASSERT_EQ(drawn.height, undrawn.height);
    write_png(test_output_dir() + "/large-thumbnail-drawn.png", drawn.view());
}

}
