// Text objects draw their letters from their stored text: when made by the text tool or by
// a paste before anything has opened the text editor or started the Cocoa layer's panels,
// and after their document has been saved and read back.
#include "render/RenderFixture.h"

#include "cocoa/CocoaController.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "documents/DocumentContentsFile.h"
#include "model/DrawObjects.h"
#include "model/TextObjectFonts.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/ObjectAccess.h"
#include "render/DrawObject.h"
#include "render/cache/DrawCacheOutlines.h"
#include "render/OutlineLists.h"
#include "render/PortCGContext.h"
#include "render/page/DocumentRendering.h"
#include "foundation/WorldPixels.h"
#include "platform/quartz/QuartzPorts.h"
#include "model/ActiveObject.h"
#include "styles/MaskTestHelpers.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

using namespace lv::test;

constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kNavy { 0x1000, 0x2000, 0x7000 };
constexpr Rect kPage { 0, 0, 140, 420 };
constexpr Rect kText { 20, 20, 120, 400 };

StyleSpec headline_style()
{
    StyleSpec s;
    s.fill = { 1, kRed, kRed, 0 };
    s.outline = { 1, kNavy, kNavy, 2 };
    return s;
}

bool inked(UInt32 px) { return (px & 0xFFFFFF) != 0xFFFFFF; }

// How the page shows the text: the inked pixels, their box, and the most separate inked
// runs met on one row (letters give several on a row; a bar or a box gives one).
struct Ink {
    int count = 0;
    Rect box { 32767, 32767, -32768, -32768 };
    int mostRuns = 0;
};

Ink ink_of(Image img)
{
    Ink ink;
    for (int y = 0; y < img.height; ++y) {
        int runs = 0;
        bool before = false;
        for (int x = 0; x < img.width; ++x) {
            const bool on = inked(img.at(x, y));
            if (on) {
                ++ink.count;
                ink.box.top = std::min<SInt16>(ink.box.top, SInt16(y));
                ink.box.left = std::min<SInt16>(ink.box.left, SInt16(x));
                ink.box.bottom = std::max<SInt16>(ink.box.bottom, SInt16(y + 1));
                ink.box.right = std::max<SInt16>(ink.box.right, SInt16(x + 1));
            }
            runs += on && !before;
            before = on;
        }
        ink.mostRuns = std::max(ink.mostRuns, runs);
    }
    return ink;
}

class TextObjectRendering : public RenderTest {
protected:
    // A headline as the paste of plain text makes it: the text stored, the style applied.
    ObjectRecHandle headline(std::u16string_view words, const StyleSpec& style = headline_style())
    {
        ObjectRecHandle h = text_object(kText);
        lv::set_object_text(h, words);
        apply_style(h, style);
        RecalcObjectBounds(h);
        return h;
    }
    Image render(const char* name) { return render_page(kPage, name); }
    // The words in the headline style with an outline `thickness` wide, rendered as `name`.
    ObjectRecHandle thick_headline(std::u16string_view words, SInt16 thickness, const char* name)
    {
        StyleSpec thick = headline_style();
        thick.outline.thickness = thickness;
        ObjectRecHandle h = headline(words, thick);
        render(name);
        return h;
    }
    static void expect_letters(const Ink& ink, const char* what)
    {
        EXPECT_GT(ink.count, 1500) << what;
        EXPECT_GT(ink.box.bottom - ink.box.top, 30) << what << ": taller than a bar";
        EXPECT_GT(ink.box.right - ink.box.left, 200) << what;
        EXPECT_GE(ink.mostRuns, 8) << what << ": separate letters on a row";
    }
};

TEST_F(TextObjectRendering, ANewTextDrawsItsLettersBeforeTheTextLayerHasStarted)
{
    // The program's start-up state: no text editor, no panels of the Cocoa layer.
    lv::reset_cocoa_layer();
    ASSERT_EQ(ZQController::sharedZQController(), nullptr);
    ObjectRecHandle h = headline(u"Headline");
    const Rect bounds = (*h)->totalImageRect;
    EXPECT_GT(bounds.bottom - bounds.top, 30) << "the object's bounds come from its laid-out letters";
    expect_letters(ink_of(render("new-headline")), "new headline");
    // The layer's start-up, coming later, still makes its panels over the same controller.
    ZQController* drawing = ZQController::sharedZQController();
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(StartCocoaLayer(), 0);
    EXPECT_EQ(ZQController::sharedZQController(), drawing);
    EXPECT_NE(drawing->glyphBrowserController, nullptr);
}

TEST_F(TextObjectRendering, AReopenedDocumentDrawsTheSameLettersFromItsStoredText)
{
    headline(u"Headline");
    const Image before = render("saved-headline");
    expect_letters(ink_of(before), "saved headline");
    std::string bytes;
    ASSERT_EQ(lv::build_document_contents(&bytes, false, 0), noErr);

    // A new process: no layout, no caches, no text layer until the drawing needs one.
    dispose_current_list();
    lv::reset_cocoa_layer();
    ASSERT_EQ(lv::read_document_contents(bytes, false), kReadSucceeded);
    ASSERT_EQ(CountObjects(), 1);
    EXPECT_EQ(lv::object_text(gTopObjectHandle), u"Headline");
    // The reader keeps the file's font list for the next save.
    DisposeHandle(gUsedFontTable);
    gUsedFontTable = nullptr;
    const Image after = render("reopened-headline");
    EXPECT_TRUE(ImagesMatch("reopened-headline", after.view(), before.view(), 0));
}


int count_near(Image img, RGBColor c)
{
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const UInt32 px = img.at(x, y);
            const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            n += std::abs(r - (c.red >> 8)) < 24 && std::abs(g - (c.green >> 8)) < 24 && std::abs(b - (c.blue >> 8)) < 24;
        }
    return n;
}

// The finished image of the draw object, as the page gets it, for two orders of the same
// glyphs.
Image finished_image(CDrawObject* draw)
{
    PixMapHandle pm = GetGWorldPixMap(draw->finishedImageWorld);
    PixMapHandle mm = GetGWorldPixMap(draw->finishedMaskWorld);
    const Rect r = draw->finishedImageRect;
    Image img(r.right - r.left, r.bottom - r.top);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const UInt32 px = reinterpret_cast<const UInt32*>(GetPixBaseAddr(pm) + y * GetPixRowBytes(pm))[x];
            const UInt8 m = reinterpret_cast<const UInt8*>(GetPixBaseAddr(mm))[y * GetPixRowBytes(mm) + x];
            img.at(x, y) = m < 128 ? (px | 0xFF000000u) : 0xFFFFFFFFu;
        }
    return img;
}

TEST_F(TextObjectRendering, GlyphsWhoseOutlinesMeetAreDrawnOneOverAnotherInTheTextsOrder)
{
    // Two glyphs whose outline, wider than their gap, reaches into the other's fill: drawn
    // one by one, the glyph on top shows its outline over its neighbour's fill.
    ObjectRecHandle h = thick_headline(u"Headline", 14, "glyphs-as-one");
    CDrawObject* draw = GetObjectDrawObject(h);
    ASSERT_NE(draw, nullptr);
    const MyFixedRect all = OutlineListBounds(draw->outlineList);
    const double t = Fix2X(all.top), l = Fix2X(all.left), b = Fix2X(all.bottom), r = Fix2X(all.right);
    const double w = r - l;
    OutlineList glyphs;
    glyphs.add_part({ { { l, t }, { l + w * 0.55, t }, { l + w * 0.55, b }, { l, b } } });
    glyphs.add_part({ { { l + w * 0.45, t }, { r, t }, { r, b }, { l + w * 0.45, b } } });
    DisposeOutlineList(draw->outlineList);
    draw->outlineList = glyphs.handle();
    ASSERT_EQ(HandToHand(&draw->outlineList), noErr);
    Handle parts = glyphs.handle();
    for (SInt32 i = 0; i < OutlinePartCount(parts); ++i) {
        Handle part = NewHandle(sizeof(OutlinePartRecord));
        std::memcpy(*part, OutlinePart(parts, i), sizeof(OutlinePartRecord));
        const UInt32 ref = part.ref();
        std::memcpy(*draw->outlineList + kOutlinePartHandlesOffset + 4 * std::size_t(i), &ref, 4);
    }

    auto render_order = [&](UInt8 frontToBack, const char* name) {
        lv::text_data(h)->frontToBack = frontToBack;
        SetActiveObject(h);
        EXPECT_EQ(draw->RenderObject(), noErr);
        draw->DisposeWorlds(false);
        EXPECT_EQ(draw->letterOverlap, 1);
        for (SInt32 i = 0; i < OutlinePartCount(draw->outlineList); ++i)
            EXPECT_EQ(OutlinePart(draw->outlineList, i)->flags & kOutlinePartHidden, 0u) << "glyph " << i;
        Image img = finished_image(draw);
        write_png(test_output_dir() + "/" + name + ".png", img.view());
        return img;
    };
    const Image backToFront = render_order(0, "glyphs-back-to-front");
    const Image frontToBack = render_order(1, "glyphs-front-to-back");
    EXPECT_EQ(ink_of(frontToBack).count, ink_of(backToFront).count) << "the order moves no ink";
    EXPECT_GT(count_near(backToFront, kRed), 200);
    // Back to front the first glyph lies on top: its outline crosses the gap into the
    // second's fill. Front to back the second's outline crosses into the first's.
    // The inner bar of outline across the middle row: where the glyph on top ends.
    auto bar_centre = [&](const Image& img) {
        const int y = img.height / 2;
        int sum = 0, n = 0;
        for (int x = int(w * 0.3); x < int(w * 0.7) + draw->worldMargin; ++x) {
            const UInt32 px = img.view().at(x, y);
            if ((px & 0xFF) > 0x50 && ((px >> 16) & 0xFF) < 0x40) {
                sum += x;
                ++n;
            }
        }
        return n ? sum / n : -1;
    };
    const int middle = int(w * 0.5) + draw->worldMargin;
    EXPECT_GT(bar_centre(backToFront), middle + 10) << "back to front: the first glyph's right edge on top";
    const int ftb = bar_centre(frontToBack);
    EXPECT_GT(ftb, 0);
    EXPECT_LT(ftb, middle - 10) << "front to back: the second glyph's left edge on top";
}

TEST_F(TextObjectRendering, ARealTextGetsOnePartPerGlyphAndItsThickOutlinesOverlapLetterByLetter)
{
    // "AWAY" has letters that crowd each other; a wide navy outline makes them run into
    // each other's red fill, so the text is composited letter by letter.
    StyleSpec thick = headline_style();
    thick.outline.thickness = 10;
    ObjectRecHandle h = headline(u"AWAY now\rgo", thick);
    Image img = render("real-text-overlap");
    CDrawObject* draw = GetObjectDrawObject(h);
    ASSERT_NE(draw, nullptr);
    ASSERT_TRUE(draw->outlineList);
    ASSERT_EQ(OutlinePartCount(draw->outlineList), 9) << "one part for each glyph that is not white space";
    struct Expected {
        UInt16 glyph, word, line;
    };
    // Glyph indexes count the spaces and returns; words grow at each, lines at the return.
    const Expected parts[] = { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 5, 1, 0 }, { 6, 1, 0 },
        { 7, 1, 0 }, { 9, 2, 1 }, { 10, 2, 1 } };
    for (SInt32 i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const OutlinePartRecord* part = OutlinePart(draw->outlineList, i);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->attributes[0], parts[i].glyph);
        EXPECT_EQ(part->attributes[1], parts[i].word);
        EXPECT_EQ(part->attributes[2], parts[i].line);
        EXPECT_LE(part->firstIndex, part->lastIndex) << "every glyph has points";
        if (i > 0 && parts[i].line == parts[i - 1].line) {
            const MyFixedRect a = OutlinePart(draw->outlineList, i - 1)->bounds, b = part->bounds;
            EXPECT_LT(a.left, b.left) << "glyphs run left to right";
        }
    }
    EXPECT_EQ(draw->letterOverlap, 1) << "the grown letters meet";
    // The break into glyph objects reads the same parts.
    EXPECT_EQ(CountDrawCacheOutlineEntries(h), 9);
    SInt16 word = -1, line = -1;
    EXPECT_TRUE(GetDrawCacheOutlinePositions(h, 8, &word, &line));
    EXPECT_EQ(word, 2);
    EXPECT_EQ(line, 1);
    EXPECT_FALSE(GetDrawCacheOutlinePositions(h, 10, &word, &line));
    EXPECT_EQ(word, 0);
    EXPECT_GT(count_near(img, kRed), 300);
    EXPECT_GT(count_near(img, kNavy), 300);
    // Letter by letter, the letter on top lays its navy outline over its neighbour's red
    // fill: drawn in the other order, the other letter is on top, and the pixels where
    // the two meet change while the ink stays the same.
    lv::text_data(h)->frontToBack = 1;
    MarkObjectChanged(h, true);
    const Image reversed = render("real-text-overlap-front-to-back");
    int changed = 0, redToNavy = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const UInt32 a = img.view().at(x, y), b = reversed.view().at(x, y);
            changed += (a & 0xFFFFFF) != (b & 0xFFFFFF);
            redToNavy += ((a >> 16) & 0xFF) > 0xA0 && ((b >> 16) & 0xFF) < 0x40;
        }
    EXPECT_GT(changed, 200) << "the order decides which letter lies on top";
    EXPECT_GT(redToNavy, 20) << "a neighbour's outline now covers fill that showed before";
    EXPECT_EQ(ink_of(img).count, ink_of(reversed).count) << "the order moves no ink";
}

TEST_F(TextObjectRendering, LettersKeptApartAreDrawnAsOne)
{
    ObjectRecHandle h = headline(u"Headline");
    render("letters-apart");
    CDrawObject* draw = GetObjectDrawObject(h);
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->letterOverlap, 0);
}

}

// A text whose outlined letters crowd their neighbours is still composited in a few passes:
// letters that meet go into passes in the text's order, letters that do not share one.
TEST_F(TextObjectRendering, LettersThatDoNotMeetShareARenderPass)
{
    ObjectRecHandle h = thick_headline(u"AWAY now\rgo", 10, "glyph-passes");
    CDrawObject* draw = GetObjectDrawObject(h);
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(draw->letterOverlap, 1);
    const SInt32 parts = OutlinePartCount(draw->outlineList);
    const SInt64 grow = SInt64(draw->worldMargin) << 16;
    auto meet = [&](SInt32 i, SInt32 j) {
        const MyFixedRect a = OutlinePart(draw->outlineList, i)->bounds, b = OutlinePart(draw->outlineList, j)->bounds;
        return a.left - grow < b.right + grow && b.left - grow < a.right + grow && a.top - grow < b.bottom + grow
            && b.top - grow < a.bottom + grow;
    };
    for (UInt8 frontToBack : { 0, 1 }) {
        SCOPED_TRACE(frontToBack ? "front to back" : "back to front");
        const std::vector<SInt32> passes = draw->GlyphPasses(frontToBack);
        ASSERT_EQ(SInt32(passes.size()), parts);
        int crowded = 0;
        for (SInt32 i = 0; i < parts; ++i)
            for (SInt32 j = i + 1; j < parts; ++j)
                if (meet(i, j)) {
                    ++crowded;
                    // Back to front the later letter is drawn first; front to back the earlier.
                    if (frontToBack)
                        EXPECT_LT(passes[size_t(i)], passes[size_t(j)]) << i << " and " << j;
                    else
                        EXPECT_GT(passes[size_t(i)], passes[size_t(j)]) << i << " and " << j;
                }
        EXPECT_GE(crowded, 6) << "neighbours meet";
        EXPECT_LT(*std::max_element(passes.begin(), passes.end()) + 1, parts) << "fewer passes than letters";
    }
}

namespace {

using namespace lv::test;

class PureTypeOpacity : public RenderTest { };

// The world's pixels, opaque, top row first.
Image pixels_of(GWorldPtr world)
{
    std::vector<UInt32> words;
    std::size_t w = 0, h = 0;
    EXPECT_TRUE(lv::world_words(world, words, w, h, true));
    Image img { int(w), int(h) };
    img.pixels = words;
    return img;
}

// A text the text system sets inside its panel lies on the page at the object's opacity,
// as a styled object does: drawn through the page view's context, through the port alone
// and in a raster export, every pixel of it is the pixel at full opacity taken that share
// towards the white page; at 0 % nothing of it is drawn.
TEST_F(PureTypeOpacity, ATextSetByTheTextSystemLiesOnThePageAtItsOpacity)
{
    const Rect box { 20, 20, 110, 380 };
    use_output_page(130, 400);
    ObjectRecHandle container = panel(box, StyleSpec {}); // no part of its own to draw
    ObjectRecHandle text = text_object(box);
    lv::set_object_text(text, u"Words seen through");
    (*text)->containerPartner = container;
    (*container)->containerPartner = text;
    (*text)->set_canBeRenderedWithPureType(1);

    enum class Road { PageView, Port, ImageExport };
    auto draw = [&](Road road) {
        if (road == Road::ImageExport) {
            GWorldPtr world = nullptr;
            SInt32 scale = 100;
            const Rect page { 0, 0, 130, 400 };
            EXPECT_TRUE(RenderDocumentForImageExport(&world, nullptr, &page, &scale, true, 32, true, false));
            if (!world)
                return Image(0, 0);
            Image img = pixels_of(world);
            DisposeGWorld(world);
            return img;
        }
        PageWorld page({ 0, 0, 130, 400 });
        CGContextRef context = nullptr;
        if (road == Road::PageView) {
            EXPECT_EQ(QDBeginCGContext(page.world, &context), noErr);
            SetupCGContextForPort(context, page.world);
        }
        DrawAllObjects(0, 0, page.world, nullptr, 0, false, false, nullptr, Point {}, 0, context);
        if (context)
            QDEndCGContext(page.world, &context);
        return pixels_of(page.world);
    };
    const struct {
        Road road;
        const char* name;
    } roads[] = { { Road::PageView, "page-view" }, { Road::Port, "port" }, { Road::ImageExport, "image-export" } };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        (*text)->set_opacity(100);
        const Image opaque = draw(r.road);
        ASSERT_GT(opaque.width, 0);
        write_png(test_output_dir() + "/pure-type-" + r.name + "-100.png", opaque.view());
        int darkest = 255, inked = 0;
        for (UInt32 p : opaque.pixels) {
            darkest = std::min(darkest, int((p >> 8) & 0xFF));
            inked += (p & 0xFFFFFF) != 0xFFFFFF;
        }
        ASSERT_LT(darkest, 60) << "the words are drawn dark at full opacity";
        ASSERT_GT(inked, 300);
        for (unsigned percent : { 50u, 0u }) {
            SCOPED_TRACE(testing::Message() << percent << " %");
            (*text)->set_opacity(percent);
            const Image seen = draw(r.road);
            ASSERT_EQ(seen.pixels.size(), opaque.pixels.size());
            write_png(test_output_dir() + "/pure-type-" + r.name + "-" + std::to_string(percent) + ".png", seen.view());
            int wrong = 0;
            for (std::size_t i = 0; i < seen.pixels.size(); ++i)
                for (int shift : { 16, 8, 0 }) {
                    const int full = int((opaque.pixels[i] >> shift) & 0xFF), got = int((seen.pixels[i] >> shift) & 0xFF);
                    const int expected = 255 - ((255 - full) * int(percent) + 50) / 100;
                    if (std::abs(got - expected) > 3 && ++wrong <= 3)
                        ADD_FAILURE() << "pixel " << i % std::size_t(seen.width) << "," << i / std::size_t(seen.width)
                                      << ": " << got << ", not " << expected << " (" << full << " at full opacity)";
                }
            EXPECT_EQ(wrong, 0);
        }
    }
    (*text)->containerPartner = nullptr;
    (*container)->containerPartner = nullptr;
}

}
