#include "render/output/DocumentThumbnail.h"
#include "render/RenderFixture.h"

#include "cocoa/text/ObjectTextBridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace lv::test;

std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Thumbnail : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_package = test_output_dir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".zqdx";
        std::filesystem::remove_all(m_package);
        std::filesystem::create_directories(m_package);
    }
    std::string thumbnail() const { return m_package + "/QuickLook/Thumbnail.png"; }
    ObjectRecHandle red_panel(Rect r)
    {
        StyleSpec fileSpec;
        fileSpec.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
        return panel(r, fileSpec);
    }
    std::string m_package;
};

TEST_F(Thumbnail, RowBytesAreSixteenAlignedAndNeverAPowerOfTwo)
{
    const std::pair<SInt32, SInt32> cases[] = { { 16, 80 }, { 25, 112 }, { 1, 48 }, { 3, 48 }, { 200, 800 }, { 256, 1040 } };
    for (auto [width, rowBytes] : cases)
        EXPECT_EQ(lv::thumbnail_row_bytes(width), rowBytes) << width;
}

TEST_F(Thumbnail, TheObjectsAtOneToOneOnATransparentBackground)
{
    ObjectRecHandle a = red_panel({ 10, 20, 110, 120 });
    ObjectRecHandle b = red_panel({ 150, 200, 190, 260 });
    draw_all(PageWorld({ 0, 0, 300, 300 }).world);
    Rect total;
    UnionRect(&(*a)->totalImageRect, &(*b)->totalImageRect, &total);
    ASSERT_EQ(lv::write_document_thumbnail(m_package), noErr);
    Image png;
    ASSERT_TRUE(read_png(thumbnail(), png)) << "libpng decodes it";
    EXPECT_EQ(png.width, total.right - total.left);
    EXPECT_EQ(png.height, total.bottom - total.top);
    // The first object's top-left corner is the image's; its red fill shows inside; the
    // gap between the objects is transparent.
    const std::uint32_t inside = png.at(50, 50);
    EXPECT_EQ(inside >> 24, 0xFFu);
    EXPECT_GT((inside >> 16) & 0xFF, 0xC0u);
    EXPECT_EQ(png.at(3, 3) >> 24, 0xFFu) << "the first object starts at the corner";
    EXPECT_EQ(png.at(png.width - 1, 0) >> 24, 0u);
}

TEST_F(Thumbnail, ADocumentNoWindowDrewShowsItsOutlinesAndShadowsWhole)
{
    // Saved before anything drew it: the objects know only their shapes' rectangles.
    StyleSpec fileSpec;
    fileSpec.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    fileSpec.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 4 };
    fileSpec.shadow = { 1, { 0x5000, 0x5000, 0x5000 }, {}, 0 };
    fileSpec.shadowDistance = 12;
    ObjectRecHandle a = panel({ 10, 20, 60, 80 }, fileSpec);
    ObjectRecHandle b = panel({ 100, 120, 140, 200 }, fileSpec);
    const Rect before[] = { (*a)->totalImageRect, (*b)->totalImageRect };
    ASSERT_EQ(lv::write_document_thumbnail(m_package), noErr);
    Image png;
    ASSERT_TRUE(read_png(thumbnail(), png));
    // The thumbnail changed nothing of the document.
    EXPECT_TRUE(EqualRect(&(*a)->totalImageRect, &before[0]));
    EXPECT_TRUE(EqualRect(&(*b)->totalImageRect, &before[1]));

    // What a window shows of the same objects: the outline and the shadow stand out of the
    // shapes, and the thumbnail holds all of it.
    draw_all(PageWorld({ 0, 0, 300, 300 }).world);
    Rect drawn;
    UnionRect(&(*a)->totalImageRect, &(*b)->totalImageRect, &drawn);
    ASSERT_GT(drawn.right, before[1].right) << "the shadow reaches past the shape";
    EXPECT_EQ(png.width, drawn.right - drawn.left);
    EXPECT_EQ(png.height, drawn.bottom - drawn.top);
    write_png(test_output_dir() + "/undrawn-thumbnail.png", png.view());
    // The lower object's shadow, down and right of its shape, is in the picture.
    const int x = before[1].right + 5 - drawn.left, y = before[1].bottom + 5 - drawn.top;
    ASSERT_LT(x, png.width);
    ASSERT_LT(y, png.height);
    EXPECT_EQ(png.at(x, y) >> 24, 0xFFu);
}

// A save writes the same thumbnail whether or not a window drew the document first:
// byte for byte, over objects with blends, outlines, see-through fills and soft shadows.
TEST_F(Thumbnail, AnUndrawnDocumentGivesTheDrawnOnesFileByteForByte)
{
    StyleSpec blend;
    blend.fill = { 1, { 0xF000, 0xC000, 0x3000 }, { 0x1000, 0x2000, 0x7000 }, 0 };
    blend.fillType = 2;
    blend.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 3 };
    blend.shadow = { 1, { 0x4000, 0x4000, 0x4000 }, {}, 0 };
    blend.shadowDistance = 8;
    blend.shadowFuzz = 3;
    StyleSpec faint;
    faint.fill = { 1, { 0xFFFF, 0, 0 }, {}, 0 };
    faint.opacityStart[0] = faint.opacityEnd[0] = 40;
    faint.outline = { 1, { 0, 0x8000, 0 }, {}, 2 };
    for (int i = 0; i < 6; ++i) {
        const SInt16 top = SInt16(10 + 35 * (i / 3)), left = SInt16(10 + 50 * (i % 3));
        panel({ top, left, SInt16(top + 30), SInt16(left + 40) }, i % 2 ? faint : blend);
    }
    ASSERT_EQ(lv::write_document_thumbnail(m_package), noErr);
    const std::string undrawn = read_bytes(thumbnail());
    draw_all(PageWorld({ 0, 0, 300, 300 }).world);
    ASSERT_EQ(lv::write_document_thumbnail(m_package), noErr);
    const std::string drawn = read_bytes(thumbnail());
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(undrawn == drawn) << undrawn.size() << " bytes undrawn, " << drawn.size() << " drawn";
    Image png;
    ASSERT_TRUE(read_png(thumbnail(), png));
    write_png(test_output_dir() + "/undrawn-equals-drawn.png", png.view());
}

TEST_F(Thumbnail, AVeryWideDocumentIsCappedKeepingItsProportions)
{
    ObjectRecHandle h = red_panel({ 10, 10, 110, 2410 });
    (*h)->totalImageRect = { 10, 10, 110, 2410 };
    ASSERT_EQ(lv::write_document_thumbnail(m_package), noErr);
    Image png;
    ASSERT_TRUE(read_png(thumbnail(), png));
    EXPECT_EQ(png.width, kThumbnailMaxSide);
    EXPECT_EQ(png.height, 100 * kThumbnailMaxSide / 2400);
}

TEST_F(Thumbnail, AnEmptyDocumentTouchesNoFileAndAFailureKeepsTheOldOne)
{
    EXPECT_EQ(lv::write_document_thumbnail(m_package), paramErr);
    EXPECT_FALSE(std::filesystem::exists(m_package + "/QuickLook"));

    red_panel({ 10, 10, 50, 50 });
    ASSERT_EQ(lv::write_document_thumbnail(m_package), noErr);
    const auto size = std::filesystem::file_size(thumbnail());
    // A package folder that cannot take the folder: the old thumbnail elsewhere is untouched
    // and the failure is reported.
    EXPECT_NE(lv::write_document_thumbnail(m_package + "/missing/inner"), noErr);
    EXPECT_EQ(std::filesystem::file_size(thumbnail()), size);
}

}

namespace {

using namespace lv::test;

using ThumbnailOfText = Thumbnail;

// Text no window has drawn is rendered for the thumbnail from a lighter outline: the
// thumbnail shows what the window's drawing of the same text gives.
TEST_F(ThumbnailOfText, UndrawnTextLooksAsTheWindowDrawsIt)
{
    StyleSpec style;
    style.fill = { 1, { 0xE000, 0x2000, 0x2000 }, {}, 0 };
    style.outline = { 1, { 0x1000, 0x2000, 0x7000 }, {}, 4 };
    style.lighting[1] = true;
    const char16_t* words[] = { u"Wavy headline", u"small print, sample text" };
    const Rect places[] = { { 10, 10, 70, 330 }, { 80, 10, 96, 130 } };
    for (int i = 0; i < 2; ++i) {
        ObjectRecHandle h = text_object(places[i]);
        lv::set_object_text(h, words[i]);
        apply_style(h, style);
        RecalcObjectBounds(h);
    }
    ASSERT_EQ(lv::write_document_thumbnail(m_package), noErr);
    Image undrawn;
    ASSERT_TRUE(read_png(thumbnail(), undrawn));
    // The window draws the text; its thumbnail is made from the window's renders.
    draw_all(PageWorld({ 0, 0, 120, 360 }).world);
    ASSERT_EQ(lv::write_document_thumbnail(m_package), noErr);
    Image drawn;
    ASSERT_TRUE(read_png(thumbnail(), drawn));
    ASSERT_EQ(undrawn.width, drawn.width);
    ASSERT_EQ(undrawn.height, drawn.height);
    write_png(test_output_dir() + "/text-thumbnail-undrawn.png", undrawn.view());
    write_png(test_output_dir() + "/text-thumbnail-drawn.png", drawn.view());
    // The same letters: at most a few scattered edge pixels a few levels apart.
    const Image a = box_blur(undrawn), b = box_blur(drawn);
    int differing = 0, inked = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const UInt32 p = a.view().at(x, y), q = b.view().at(x, y);
            int most = 0;
            for (int shift = 0; shift < 32; shift += 8)
                most = std::max(most, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            differing += most > 24;
            inked += (q >> 24) > 0x80;
        }
    EXPECT_GT(inked, 5000);
    EXPECT_LT(differing, inked / 100) << "pixels of the undrawn thumbnail unlike the drawn one";
}

}
