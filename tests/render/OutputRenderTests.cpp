#include "foundation/SmallStateRoutines.h"
#include "model/CurrentDocument.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "platform/quartz/CGPDFContext.h"
#include "render/page/DocumentRendering.h"
#include "render/DrawObject.h"
#include "render/ObjectRendering.h"
#include "render/page/TemplateDrawingGlobals.h"
#include "render/page/OutputRenderState.h"
#include "render/page/PageGeometry.h"
#include "render/RenderFixture.h"
#include "support/OutsideTools.h"
#include "shell/window/ProgressDialog.h"
#include "styles/RegionPainting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace lv::test;

constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr RGBColor kGold { 0xF000, 0xC000, 0x3000 };
constexpr RGBColor kGrey { 0x6000, 0x6000, 0x6000 };

Image image_of(GWorldPtr world)
{
    PixMapHandle pm = GetGWorldPixMap(world);
    Rect b = (*pm)->bounds;
    Image img(b.right - b.left, b.bottom - b.top);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x];
    return img;
}

// The image reduced to width x height by averaging the area each target pixel covers.
Image reduce(const Image& src, int width, int height)
{
    Image out(width, height);
    const double fx = double(src.width) / width, fy = double(src.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum[4] = {}, weight = 0;
            for (int sy = int(y * fy); sy < std::min(src.height, int(std::ceil((y + 1) * fy))); ++sy)
                for (int sx = int(x * fx); sx < std::min(src.width, int(std::ceil((x + 1) * fx))); ++sx) {
                    const double wx = std::min<double>(sx + 1, (x + 1) * fx) - std::max<double>(sx, x * fx);
                    const double wy = std::min<double>(sy + 1, (y + 1) * fy) - std::max<double>(sy, y * fy);
                    const double w = wx * wy;
                    const std::uint32_t p = src.pixels[std::size_t(sy) * std::size_t(src.width) + std::size_t(sx)];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * double((p >> (24 - 8 * c)) & 0xFF);
                    weight += w;
                }
            std::uint32_t p = 0;
            for (int c = 0; c < 4; ++c)
                p |= std::uint32_t(std::lround(sum[c] / weight)) << (24 - 8 * c);
            out.at(x, y) = p;
        }
    return out;
}

// How closely two images of one size agree: the mean channel difference and the share of
// pixels with a channel off by more than 64 (edges resampled differently).
struct Agreement {
    double meanDifference = 0;
    double farShare = 0;
};

Agreement compare(const Image& a, const Image& b)
{
    Agreement g;
    std::size_t far = 0;
    double total = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int((a.pixels[i] >> (16 - 8 * c)) & 0xFF) - int((b.pixels[i] >> (16 - 8 * c)) & 0xFF));
            total += d;
            worst = std::max(worst, d);
        }
        far += worst > 64 ? 1 : 0;
    }
    g.meanDifference = total / double(a.pixels.size() * 3);
    g.farShare = double(far) / double(a.pixels.size());
    return g;
}

class OutputRender : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The zoom that an output render goes through takes the page from the page setup.
        use_output_page(160, 240);
    }
    void make_document()
    {
        StyleSpec a;
        a.fill = { 1, kRed, kGold, 0 };
        a.outline = { 1, kNavy, kNavy, 4 };
        a.shadow = { 1, kGrey, kGrey, 0 };
        a.shadowDistance = 6;
        panel({ 20, 20, 90, 130 }, a);
        StyleSpec b;
        b.fill = { 1, kGold, kGold, 0 };
        b.outline = { 1, kRed, kRed, 2 };
        panel({ 70, 120, 140, 220 }, b);
        // Drawn once on the page, as a document is before it is output: the objects know
        // their rendered bounds.
        PageWorld page(gPageViewRect);
        draw_all(page.world);
    }
    // The page at the scale, through the image export renderer.
    Image render_page(SInt32 scale, SInt32* used = nullptr)
    {
        Rect page = { 0, 0, SInt16(SInt32(gPageSize.v) * scale / 100), SInt16(SInt32(gPageSize.h) * scale / 100) };
        GWorldPtr world = nullptr, mask = nullptr;
        SInt32 s = scale;
        EXPECT_TRUE(RenderDocumentForImageExport(&world, &mask, &page, &s, true, 32, false, false));
        if (used)
            *used = s;
        EXPECT_NE(world, nullptr);
        if (!world)
            return {};
        Image img = image_of(world);
        DisposeGWorld(world);
        if (mask)
            DisposeGWorld(mask);
        return img;
    }
    std::string out(const std::string& name) { return test_output_dir() + "/" + name; }
};

TEST_F(OutputRender, RendersAtEveryResolutionMatchTheFullSizeRender)
{
    make_document();
    std::vector<Rect> rects;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h))
        rects.push_back((*h)->rect);
    const Image full = render_page(100);
    ASSERT_EQ(full.width, 240);
    write_png(out("page-72dpi.png"), full.view());
    // 150 and 300 dpi: the scale in percent of 72 dpi.
    for (SInt32 dpi : { 150, 300 }) {
        const SInt32 scale = dpi * 100 / 72;
        SInt32 used = 0;
        const Image big = render_page(scale, &used);
        EXPECT_EQ(used, scale) << "small objects keep the asked scale";
        ASSERT_EQ(big.width, 240 * scale / 100);
        write_png(out("page-" + std::to_string(dpi) + "dpi.png"), big.view());
        const Agreement g = compare(reduce(big, full.width, full.height), full);
        // Stated tolerance: a mean channel difference under 4 levels, and under 3 % of the
        // pixels (the resampled edges) off by more than 64.
        EXPECT_LT(g.meanDifference, 4.0) << dpi;
        EXPECT_LT(g.farShare, 0.03) << dpi;
    }
    // The document is back at the screen scale: a second render at 100 % is the same.
    EXPECT_EQ(gZoomPercent, 100);
    EXPECT_EQ(gRenderScalePercent, 100);
    EXPECT_EQ(gOutputMode, 1);
    std::size_t i = 0;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h), ++i)
        EXPECT_TRUE(EqualRect(&(*h)->rect, &rects[i])) << "object " << i << " is where it was: " << (*h)->rect.top << "," << (*h)->rect.left << "," << (*h)->rect.bottom << "," << (*h)->rect.right << " not " << rects[i].top << "," << rects[i].left << "," << rects[i].bottom << "," << rects[i].right;
    // The caches were rendered again from the shapes mapped there and back: their edges
    // may differ by a few levels.
    EXPECT_TRUE(ImagesMatch("back-at-100", render_page(100).view(), full.view(), 8));
}

TEST_F(OutputRender, TheMaskIsTheComplementOfTheObjectsAlpha)
{
    make_document();
    Rect page = gPageRect;
    GWorldPtr world = nullptr, mask = nullptr;
    SInt32 s = 100;
    ASSERT_TRUE(RenderDocumentForImageExport(&world, &mask, &page, &s, true, 32, false, false));
    ASSERT_NE(mask, nullptr);
    PixMapHandle pm = GetGWorldPixMap(mask);
    auto at = [&](int x, int y) { return UInt8(GetPixBaseAddr(pm)[y * GetPixRowBytes(pm) + x]); };
    EXPECT_EQ(at(60, 50), 0) << "inside the opaque panel";
    EXPECT_EQ(at(5, 5), 255) << "untouched";
    DisposeGWorld(world);
    DisposeGWorld(mask);
}

TEST_F(OutputRender, TheEmptyDocumentAndTheScaleLimit)
{
    GWorldPtr world = reinterpret_cast<GWorldPtr>(1), mask = nullptr;
    SInt32 s = 100;
    Rect page = gPageRect;
    EXPECT_TRUE(RenderDocumentForImageExport(&world, &mask, &page, &s, true, 32, false, false));
    EXPECT_EQ(world, nullptr);
    world = reinterpret_cast<GWorldPtr>(1);
    EXPECT_FALSE(RenderDocumentToPort(&world, nullptr, &s, true, 32, false, false));
    EXPECT_EQ(world, nullptr);
    CGImageRef image = nullptr;
    EXPECT_FALSE(RenderDocumentToImage(&image, &world, nullptr, &s, true, 32, false, false));
    EXPECT_EQ(image, nullptr);
}

TEST_F(OutputRender, ToPortSizesTheWorldToTheObjectsOrThePage)
{
    make_document();
    GWorldPtr world = nullptr;
    SInt32 s = 100;
    ASSERT_TRUE(RenderDocumentToPort(&world, nullptr, &s, true, 32, false, false));
    Rect bounds = (*GetGWorldPixMap(world))->bounds;
    Rect united {};
    UnionObjectBounds(&united, true, false);
    EXPECT_TRUE(EqualRect(&bounds, &united));
    EXPECT_EQ(gOutputOrigin.h, united.left);
    DisposeGWorld(world);
    ASSERT_TRUE(RenderDocumentToPort(&world, nullptr, &s, true, 32, false, true));
    bounds = (*GetGWorldPixMap(world))->bounds;
    EXPECT_TRUE(EqualRect(&bounds, &gCurDocTemplate.overallBounds));
    DisposeGWorld(world);
}

TEST_F(OutputRender, AOneObjectRenderKeepsTheSelection)
{
    make_document();
    ObjectRecHandle first = GetLastObject();
    ObjectRecHandle second = gTopObjectHandle;
    (*first)->set_active(0);
    (*second)->set_active(1);
    GWorldPtr world = nullptr;
    SInt32 s = 100;
    ASSERT_TRUE(RenderDocumentToCGContext(&world, nullptr, &s, first, 32, false, true, true));
    ASSERT_NE(world, nullptr);
    Rect bounds = (*GetGWorldPixMap(world))->bounds;
    EXPECT_TRUE(EqualRect(&bounds, &(*first)->totalImageRect));
    EXPECT_FALSE((*first)->active());
    EXPECT_TRUE((*second)->active());
    DisposeGWorld(world);
    // Neither part: nothing drawn, nothing made, no failure.
    world = nullptr;
    EXPECT_TRUE(RenderDocumentToCGContext(&world, nullptr, &s, first, 32, false, false, false));
    EXPECT_EQ(world, nullptr);
}

TEST_F(OutputRender, ACancelDisposesTheWorldsButNeverTheCallers)
{
    make_document();
    gCancelLatched = 1;
    GWorldPtr world = reinterpret_cast<GWorldPtr>(1);
    SInt32 s = 100;
    EXPECT_FALSE(RenderDocumentToPort(&world, nullptr, &s, true, 32, false, false));
    EXPECT_EQ(world, nullptr);

    Rect page = gPageRect;
    GWorldPtr given = nullptr;
    ASSERT_EQ(NewGWorld(&given, 32, &page, nullptr, nullptr, 0), noErr);
    EXPECT_FALSE(RenderDocumentIntoGivenWorlds(given, nullptr, &page, &s, true, false));
    EXPECT_NE(GetGWorldPixMap(given), nullptr) << "the caller's world is alive";
    DisposeGWorld(given);
    gCancelLatched = 0;
}

TEST_F(OutputRender, APDFOfTheImageHasThePageSizeAndRendersLikeTheBitmap)
{
    make_document();
    const Image full = render_page(100);
    // The page at 300 dpi as a Quartz image, placed on one PDF page of the page's size.
    CGImageRef image = nullptr;
    GWorldPtr world = nullptr;
    SInt32 s = 300 * 100 / 72;
    ASSERT_TRUE(RenderDocumentToImage(&image, &world, nullptr, &s, true, 32, false, true));
    const std::string pdf = out("page.pdf");
    CGRect media = CGRectMake(0, 0, gPageSize.h, gPageSize.v);
    CGContextRef ctx = lv::pdf_context_create(pdf.c_str(), &media);
    ASSERT_NE(ctx, nullptr);
    CGPDFContextBeginPage(ctx, nullptr);
    CGContextDrawImage(ctx, media, image);
    CGPDFContextEndPage(ctx);
    ASSERT_TRUE(lv::pdf_context_close(ctx));
    CGContextRelease(ctx);
    DisposeGWorld(world);
    CGImageRelease(image);

    std::string text;
    EXPECT_EQ(run_program({ "pdfinfo", pdf }, &text, true), 0) << text;
    EXPECT_NE(text.find("240 x 160 pts"), std::string::npos) << text;

    Image shown;
    ASSERT_TRUE(rasterise_pdf(pdf, out("page-pdftoppm"), shown, 72));
    ASSERT_EQ(shown.width, full.width);
    ASSERT_EQ(shown.height, full.height);
    const Agreement g = compare(shown, full);
    // Stated tolerance: as the bitmap renders at other resolutions.
    EXPECT_LT(g.meanDifference, 4.0);
    EXPECT_LT(g.farShare, 0.03);
}

}

namespace {

// The objects laid out at the output's zoom see the output-zoom flag raised; the screen's
// redraw afterwards sees it down again.
TEST_F(OutputRender, TheOutputZoomFlagIsRaisedOnlyWhileTheObjectsAreAtTheOutputsZoom)
{
    make_document();
    struct Seen {
        std::vector<UInt8> flags;
        static OSErr record(ObjectRecHandle, void* context)
        {
            static_cast<Seen*>(context)->flags.push_back(gOutputZoomActive);
            return noErr;
        }
    } seen;
    lv::set_draw_observer(&Seen::record, &seen);
    render_page(300);
    lv::set_draw_observer(nullptr, nullptr);
    ASSERT_FALSE(seen.flags.empty());
    // Every draw is at the output's zoom: the screen's renders are put back afterwards,
    // not drawn again.
    EXPECT_EQ(seen.flags, std::vector<UInt8>(seen.flags.size(), 1)) << "drawn at the output's zoom";
    EXPECT_EQ(gOutputZoomActive, 0);
}

}

namespace {

// An object that has no render cache and asks for none is drawn for a one-object render
// through regions: it gets its picture, the world shows it, and no cache is made for it.
TEST_F(OutputRender, AnObjectWithoutACacheIsDrawnThroughRegions)
{
    // The region painter keeps one scratch region for the program's life.
    const auto unprimed = lv::live_handle_count();
    PaintStyledRegions(0, 0, 0, 0);
    m_handles += lv::live_handle_count() - unprimed;
    make_document();
    ObjectRecHandle h = GetLastObject();
    DeleteObjectRenderCachesNow(h, true, true);
    (*h)->set_needsCacheReMade(0);
    (*h)->set_needsShadowCacheReMade(0);
    (*h)->set_needsPictMade(1);
    GWorldPtr world = nullptr;
    SInt32 s = 100;
    ASSERT_TRUE(RenderDocumentToCGContext(&world, nullptr, &s, h, 32, false, true, true));
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(GetObjectDrawObject(h), nullptr) << "no render cache was made";
    EXPECT_NE((*h)->thePicHandle, nullptr);
    EXPECT_EQ((*h)->needsPictMade(), 0u);
    Image img = image_of(world);
    write_png(out("region-route.png"), img.view());
    const Rect bounds = (*GetGWorldPixMap(world))->bounds;
    // The middle of the panel's fill, in the world's coordinates.
    const Rect r = (*h)->rect;
    const UInt32 middle = img.at((r.left + r.right) / 2 - bounds.left, (r.top + r.bottom) / 2 - bounds.top);
    EXPECT_EQ(middle & 0xFFFFFF, 0xE02020u) << std::hex << middle;
    DisposeGWorld(world);
}

}
