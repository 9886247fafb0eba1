// Shadows as the page and the exported image show them: a cast shadow thrown above a word
// keeps the shapes of its letters' tops, and a softened drop shadow that is partly opaque
// is soft and lets the page through, on the screen and in a PNG written by the export.
#include "render/RenderFixture.h"

#include "cocoa/CocoaController.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentPackage.h"
#include "export/RasterExport.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/TextObjectFonts.h"
#include "platform/files/Files.h"
#include "render/composite/CastShadow.h"
#include "render/DrawObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace lv::test;

constexpr RGBColor kRed { 0xE000, 0x2000, 0x2000 };
constexpr RGBColor kShadowGrey { 0x5000, 0x5000, 0x5000 };

int red(UInt32 px) { return int((px >> 16) & 0xFF); }
int green(UInt32 px) { return int((px >> 8) & 0xFF); }
int blue(UInt32 px) { return int(px & 0xFF); }
int alpha(UInt32 px) { return int(px >> 24); }

// The letters' red, against the shadow's neutral grey and the white page.
bool letter(UInt32 px) { return red(px) > green(px) + 60; }
bool shadow(UInt32 px)
{
    return !letter(px) && std::max({ red(px), green(px), blue(px) }) < 235
        && std::max({ red(px), green(px), blue(px) }) - std::min({ red(px), green(px), blue(px) }) < 24;
}

// The first and last rows holding a pixel of the kind, and each row's count of them.
struct Rows {
    int top = -1, bottom = -1;
    std::vector<int> counts;
};

template <typename Kind>
Rows rows_of(Image& img, Kind kind)
{
    Rows r;
    r.counts.assign(std::size_t(img.height), 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (kind(img.at(x, y))) {
                ++r.counts[std::size_t(y)];
                if (r.top < 0)
                    r.top = y;
                r.bottom = y;
            }
    return r;
}

// The page pixel a straight (not premultiplied) RGBA pixel gives over white.
UInt32 over_white(UInt32 px)
{
    const int a = alpha(px);
    auto mix = [&](int c) { return UInt32((c * a + 255 * (255 - a) + 127) / 255); };
    return 0xFF000000u | mix(red(px)) << 16 | mix(green(px)) << 8 | mix(blue(px));
}

class ShadowAppearance : public RenderTest {
protected:
    ObjectRecHandle word(std::u16string_view text, Rect r, const StyleSpec& style)
    {
        ObjectRecHandle h = text_object(r);
        lv::set_object_text(h, text);
        apply_style(h, style);
        RecalcObjectBounds(h);
        return h;
    }
    // The shadow fill's opacity, start and end, in percent.
    static void set_shadow_opacity(ObjectRecHandle h, UInt8 percent)
    {
        StyleRecord& s = lv::styled_prefix(h)->style;
        s.shadowFillOpacityInfo.set_startValue(percent);
        s.shadowFillOpacityInfo.set_endValue(percent);
        MarkObjectChanged(h, true);
    }
    std::string out(const std::string& name) { return test_output_dir() + "/" + name; }
    // The document written as a 72 dpi PNG by the export, read back through libpng.
    Image export_png(const std::string& name)
    {
        FSSpec fileSpec {};
        const OSErr made = lv::spec_from_path(out(name), &fileSpec);
        EXPECT_TRUE(made == noErr || made == fnfErr) << made;
        EXPECT_EQ(ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &fileSpec, false, 72, MapResolutionToScalePercent(72), 0),
            noErr);
        Image img;
        EXPECT_TRUE(read_png(out(name), img)) << "libpng reads " << name;
        return img;
    }
};

// A light low in front of the word throws its shadow up the page, far above the letters:
// the shadow's top is where the projected envelope's top edge lies, the tops of its
// letters as ragged as the letters themselves, never cut along one row.
TEST_F(ShadowAppearance, ACastShadowReachesAboveTheLettersWithTheirTops)
{
    use_output_page(300, 420);
    StyleSpec s;
    s.fill = { 1, kRed, kRed, 0 };
    s.shadow = { 1, kShadowGrey, kShadowGrey, 0 };
    s.castShadow = true;
    s.castElevation = 40;
    s.castAzimuth = 270;
    const Rect box { 200, 30, 280, 390 };
    ObjectRecHandle h = word(u"Lighthouse", box, s);

    DistortionRec projected = lv::styled_prefix(h)->shape;
    const SInt16 baseTop = std::min(projected.topPt1.v, projected.topPt2.v);
    PageWorld page(gPageViewRect);
    draw_all(page.world);
    ProjectCastShadowEnvelope(&projected, 0, s.castElevation << 16, s.castAzimuth << 16, gCurrentStyleSettings.lightDistance);
    const SInt16 castTop = std::min(projected.topPt1.v, projected.topPt2.v);
    ASSERT_LT(castTop, baseTop - 40) << "the light throws the shadow well above the word";

    Image screen = page.image();
    write_png(out("cast-screen.png"), screen.view());
    Image exported = export_png("cast.png");
    struct View {
        const char* what;
        Image* img;
        int offsetV; // the image's row of the page's row 0
    };
    // The export's image starts at the objects' bounds: its rows are found from the letters.
    const Rows screenLetters = rows_of(screen, letter);
    Image flat(exported.width, exported.height);
    for (std::size_t i = 0; i < exported.pixels.size(); ++i)
        flat.pixels[i] = over_white(exported.pixels[i]);
    write_png(out("cast-export-over-white.png"), flat.view());
    const Rows exportLetters = rows_of(flat, letter);
    ASSERT_GE(screenLetters.top, 0);
    ASSERT_GE(exportLetters.top, 0);
    for (const View& v : { View { "screen", &screen, 0 }, View { "export", &flat, exportLetters.top - screenLetters.top } }) {
        SCOPED_TRACE(v.what);
        const Rows letters = rows_of(*v.img, letter);
        const Rows shade = rows_of(*v.img, shadow);
        ASSERT_GE(shade.top, 0) << "the shadow is drawn";
        EXPECT_GE(letters.top - v.offsetV, baseTop - 2);
        // The shadow reaches the projected top edge (its tallest letters' tops lie there),
        // far above the letters.
        EXPECT_LE(shade.top - v.offsetV, castTop + (baseTop - castTop) / 5) << "shadow top row " << shade.top;
        EXPECT_LT(shade.top, letters.top - 30);
        // A shadow cut flat has its widest rows at its top; the letters' own tops are
        // narrow where they begin and widen below.
        const int topRow = shade.counts[std::size_t(shade.top)];
        int widest = 0;
        for (int y = shade.top; y <= shade.bottom; ++y)
            widest = std::max(widest, shade.counts[std::size_t(y)]);
        EXPECT_LT(topRow * 3, widest) << "the shadow's first row holds " << topRow << " of a widest " << widest;
    }
}

// A drop shadow 60 % opaque and softened by 10: where it lies alone on the page it is
// the shadow's grey at 60 % over white, not the grey itself nor black, and its edge fades
// over several pixels; the export's PNG holds the same, as straight alpha.
TEST_F(ShadowAppearance, ASoftPartlyOpaqueDropShadowIsSoftAndLetsThePageThrough)
{
    use_output_page(200, 260);
    StyleSpec s;
    s.fill = { 1, kRed, kRed, 0 };
    s.shadow = { 1, kShadowGrey, kShadowGrey, 0 };
    s.shadowFuzz = 10;
    s.shadowAngle = 135;
    s.shadowDistance = 24;
    ObjectRecHandle h = panel({ 40, 40, 130, 180 }, s);
    set_shadow_opacity(h, 60);

    PageWorld page(gPageViewRect);
    draw_all(page.world);
    Image screen = page.image();
    write_png(out("drop-screen.png"), screen.view());
    Image exported = export_png("drop.png");
    Image flat(exported.width, exported.height);
    for (std::size_t i = 0; i < exported.pixels.size(); ++i)
        flat.pixels[i] = over_white(exported.pixels[i]);
    write_png(out("drop-export-over-white.png"), flat.view());

    // 60 % of the grey over white.
    const int expected = 255 - (255 - (kShadowGrey.red >> 8)) * 60 / 100;
    for (Image* img : { &screen, &flat }) {
        SCOPED_TRACE(img == &screen ? "screen" : "export");
        const Rows shade = rows_of(*img, shadow);
        ASSERT_GE(shade.top, 0) << "the shadow is drawn";
        // The darkest shadow pixel and the edge's fade along the row through the shadow's
        // middle, right of the panel.
        int darkest = 255;
        for (UInt32 px : img->pixels)
            if (shadow(px))
                darkest = std::min(darkest, red(px));
        EXPECT_NEAR(darkest, expected, 12) << "60 % of the grey, not " << darkest;
        const int y = (shade.top + shade.bottom) / 2;
        int fading = 0;
        for (int x = 0; x < img->width; ++x) {
            const UInt32 px = img->at(x, y);
            if (!letter(px) && red(px) > darkest + 8 && red(px) < 247)
                ++fading;
        }
        // A hard edge goes from the shadow to the page in a pixel or two.
        EXPECT_GE(fading, 4) << "pixels between the shadow and the page on row " << y;
    }
    // The export keeps the page out of its pixels: the shadow's core is 60 % alpha.
    int coreAlpha = 0;
    for (UInt32 px : exported.pixels)
        if (!letter(over_white(px)))
            coreAlpha = std::max(coreAlpha, alpha(px));
    EXPECT_NEAR(coreAlpha, 153, 12);
}

// The document of the shadows scenario (tests/fixtures/scenarios/shadows.zqdx is this
// package): a word with a cast shadow thrown up the page and one with a soft drop shadow at
// 60 %. Both shadows come back whole from the saved package.
TEST_F(ShadowAppearance, ADocumentOfShadowsDrawsTheSameAfterASave)
{
    use_output_page(792, 612);
    StyleSpec cast;
    cast.fill = { 1, kRed, kRed, 0 };
    cast.shadow = { 1, kShadowGrey, kShadowGrey, 0 };
    cast.castShadow = true;
    cast.castElevation = 40;
    cast.castAzimuth = 270;
    word(u"Lighthouse", { 440, 60, 520, 420 }, cast);
    StyleSpec drop;
    drop.fill = { 1, kRed, kRed, 0 };
    drop.shadow = { 1, kShadowGrey, kShadowGrey, 0 };
    drop.shadowFuzz = 8;
    drop.shadowAngle = 135;
    drop.shadowDistance = 10;
    set_shadow_opacity(word(u"Harbour", { 560, 60, 640, 340 }, drop), 60);
    const Image before = render_page(gPageViewRect, "shadows-document");

    const std::string package = out("shadows.zqdx");
    std::filesystem::remove_all(package);
    ASSERT_EQ(WriteDocumentPackage(package, 0), noErr);
    std::ifstream in(package + "/" + kContentsFolderName + "/" + kContentsFileName, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    dispose_current_list();
    lv::reset_cocoa_layer();
    ASSERT_EQ(lv::read_document_contents(bytes.str(), false), kReadSucceeded);
    ASSERT_EQ(CountObjects(), 2);
    DisposeHandle(gUsedFontTable);
    gUsedFontTable = nullptr;
    const Image after = render_page(gPageViewRect, "shadows-document-reopened");
    EXPECT_TRUE(ImagesMatch("shadows-document-reopened", after.view(), before.view(), 0));
}

// The shadow fill's opacity ramp along a silhouette shadow, drop and cast. The ramp's bands
// advance toward the blend's angle (1: up, 2: down, 3: right, 4: left) from the end
// opacity to the start opacity, and the ramp takes the place of the flat opacity. Probes
// run along the shadow through its middle; each is the shadow's share of its grey over
// the white page, in percent.
TEST_F(ShadowAppearance, AnOpacityRampRunsAlongTheSilhouetteShadowInItsDirection)
{
    struct Case {
        const char* what;
        bool cast;
        UInt8 mask, start, end;
    };
    const Case cases[] = {
        { "drop, ramp up, opaque at the top", false, 1, 100, 0 },
        { "drop, ramp down, opaque at the bottom", false, 2, 100, 0 },
        { "drop, ramp up, start clear", false, 1, 0, 100 },
        { "drop, ramp right", false, 3, 100, 0 },
        { "drop, ramp left", false, 4, 100, 0 },
        { "drop, ramp down between 90 and 40", false, 2, 90, 40 },
        { "drop, ramp of equal ends", false, 1, 60, 60 },
        { "cast, ramp up", true, 1, 100, 0 },
        { "cast, ramp down", true, 2, 100, 0 },
    };
    const int grey = kShadowGrey.red >> 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dispose_current_list();
        use_output_page(420, 420);
        StyleSpec s;
        s.fill = { 1, kRed, kRed, 0 };
        s.shadow = { 1, kShadowGrey, kShadowGrey, 0 };
        Rect box { 170, 170, 250, 250 };
        if (c.cast) {
            s.castShadow = true;
            s.castElevation = 40;
            s.castAzimuth = 270;
            box = { 320, 110, 400, 310 };
        } else {
            // Far enough that the whole silhouette lies clear of the panel.
            s.shadowAngle = 135;
            s.shadowDistance = 130;
        }
        ObjectRecHandle h = panel(box, s);
        // The silhouette where it shows, from the shadow at full opacity.
        PageWorld flatPage(gPageViewRect);
        draw_all(flatPage.world);
        Image flat = flatPage.image();
        int top = -1, bottom = -1, left = 1 << 20, right = -1;
        for (int y = 0; y < flat.height; ++y)
            for (int x = 0; x < flat.width; ++x)
                if (shadow(flat.at(x, y))) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(top, 0) << "the opaque shadow is drawn";
        if (c.cast)
            bottom = std::min(bottom, box.top - 1); // the shadow's foot lies under the panel

        StyleRecord& r = lv::styled_prefix(h)->style;
        r.shadowFillOpacityInfo.set_maskIndex(c.mask);
        r.shadowFillOpacityInfo.set_startValue(c.start);
        r.shadowFillOpacityInfo.set_endValue(c.end);
        MarkObjectChanged(h, true);
        PageWorld page(gPageViewRect);
        draw_all(page.world);
        Image img = page.image();
        write_png(out(std::string("ramp-") + std::to_string(&c - cases) + ".png"), img.view());

        // Eleven probes from the end the bands leave to the end they reach.
        const bool vertical = c.mask == 1 || c.mask == 2;
        const bool reversed = c.mask == 1 || c.mask == 4; // bands advance up or left
        const int from = vertical ? top + 2 : left + 2, to = vertical ? bottom - 2 : right - 2;
        const int across = vertical ? (left + right) / 2 : (top + bottom) / 2;
        std::vector<int> percent;
        for (int i = 0; i <= 10; ++i) {
            int along = from + (to - from) * i / 10;
            if (reversed)
                along = to - (along - from);
            const UInt32 px = vertical ? img.at(across, along) : img.at(along, across);
            ASSERT_FALSE(letter(px)) << "probe " << i << " lies on the shadow, not the panel";
            percent.push_back((255 - red(px)) * 100 / (255 - grey));
        }
        std::ostringstream seen;
        for (int p : percent)
            seen << p << " ";
        SCOPED_TRACE("opacity along the bands: " + seen.str());
        // The ramp moves one way only, from the end opacity toward the start opacity.
        for (std::size_t i = 1; i < percent.size(); ++i) {
            if (c.start >= c.end)
                EXPECT_GE(percent[i], percent[i - 1] - 2);
            else
                EXPECT_LE(percent[i], percent[i - 1] + 2);
        }
        if (c.start == c.end) {
            for (int p : percent)
                EXPECT_NEAR(p, c.start, 3);
        } else if (!c.cast) {
            // The whole silhouette shows: its ends lie at the ends of the ramp, the end
            // opacity where the bands begin and the start opacity where they end.
            EXPECT_NEAR(percent.front(), c.end, 8);
            EXPECT_NEAR(percent.back(), c.start, 8);
            EXPECT_NEAR(percent[5], (c.start + c.end) / 2, 8);
        } else {
            // The panel hides the cast shadow's foot; its far end lies at the ramp's end.
            EXPECT_GT(std::abs(percent.back() - percent.front()), 30);
            if (c.mask == 1)
                EXPECT_NEAR(percent.back(), c.start, 10);
            else
                EXPECT_NEAR(percent.front(), c.end, 10);
        }
    }
}

// The document of the shadow-ramps scenario (tests/fixtures/scenarios/shadow-ramps.zqdx is
// this package): a word whose cast shadow, thrown up the page, fades from opaque at the
// word to clear at its far end, and a panel whose drop shadow ramps from 20 % on its left
// to 90 % on its right. The ramps come back whole from the saved package.
TEST_F(ShadowAppearance, ADocumentOfRampedShadowsDrawsTheSameAfterASave)
{
    use_output_page(612, 792);
    StyleSpec cast;
    cast.fill = { 1, kRed, kRed, 0 };
    cast.shadow = { 1, kShadowGrey, kShadowGrey, 0 };
    cast.castShadow = true;
    cast.castElevation = 40;
    cast.castAzimuth = 270;
    ObjectRecHandle word1 = word(u"Lighthouse", { 300, 60, 380, 420 }, cast);
    OpacityInfo& castRamp = lv::styled_prefix(word1)->style.shadowFillOpacityInfo;
    castRamp.set_maskIndex(2);
    castRamp.set_startValue(100);
    castRamp.set_endValue(0);
    StyleSpec drop;
    drop.fill = { 1, kRed, kRed, 0 };
    drop.shadow = { 1, kShadowGrey, kShadowGrey, 0 };
    drop.shadowAngle = 135;
    drop.shadowDistance = 40;
    ObjectRecHandle box = panel({ 450, 90, 520, 330 }, drop);
    OpacityInfo& dropRamp = lv::styled_prefix(box)->style.shadowFillOpacityInfo;
    dropRamp.set_maskIndex(3);
    dropRamp.set_startValue(90);
    dropRamp.set_endValue(20);
    MarkObjectChanged(word1, true);
    MarkObjectChanged(box, true);
    const Image before = render_page(gPageViewRect, "shadow-ramps-document");

    const std::string package = out("shadow-ramps.zqdx");
    std::filesystem::remove_all(package);
    ASSERT_EQ(WriteDocumentPackage(package, 0), noErr);
    std::ifstream in(package + "/" + kContentsFolderName + "/" + kContentsFileName, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    dispose_current_list();
    lv::reset_cocoa_layer();
    ASSERT_EQ(lv::read_document_contents(bytes.str(), false), kReadSucceeded);
    ASSERT_EQ(CountObjects(), 2);
    DisposeHandle(gUsedFontTable);
    gUsedFontTable = nullptr;
    const Image after = render_page(gPageViewRect, "shadow-ramps-document-reopened");
    EXPECT_TRUE(ImagesMatch("shadow-ramps-document-reopened", after.view(), before.view(), 0));
}

// The shadow's margin holds everything the shadow draws: its finished mask is empty on the
// outermost ring of its world, whatever its parts, its stroke modes, its softness and the
// object's own fill stroke (which has nothing to do with how far the shadow reaches).
TEST_F(ShadowAppearance, TheShadowsWholeExtentLiesInsideItsMargin)
{
    struct Case {
        const char* what;
        bool shadowFillStroke, shadowOutlineStroke, mainFillStroke;
        SInt16 fillWidth, outlineWidth, pinWidth, fuzz;
    };
    const Case cases[] = {
        { "plain drop shadow, soft", false, false, false, 0, 0, 0, 12 },
        { "plain drop shadow under a stroked object", false, false, true, 0, 0, 0, 12 },
        { "stroked shadow fill", true, false, false, 9, 0, 0, 0 },
        { "stroked shadow fill, soft", true, false, false, 9, 0, 0, 14 },
        { "stroked shadow fill under a plain object", true, false, false, 15, 0, 0, 6 },
        { "stroked shadow fill and outline", true, false, true, 9, 6, 0, 0 },
        { "shadow outline", false, false, false, 0, 8, 0, 0 },
        { "shadow outline drawn as a stroke", false, true, false, 0, 8, 0, 0 },
        { "shadow outline and pin stripe", false, false, false, 0, 5, 3, 0 },
        { "stroked shadow fill, outline and pin stripe", true, true, false, 7, 5, 3, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dispose_current_list();
        StyleSpec s;
        s.fill = { 1, kRed, kRed, 0 };
        s.shadow = { 1, kShadowGrey, kShadowGrey, c.fillWidth };
        s.shadowFuzz = c.fuzz;
        s.shadowAngle = 135;
        s.shadowDistance = 20;
        s.fillIsStroke = c.mainFillStroke;
        if (c.mainFillStroke)
            s.fill.thickness = 4;
        ObjectRecHandle h = panel({ 60, 60, 140, 200 }, s);
        StyleRecord& r = lv::styled_prefix(h)->style;
        r.extraStyleInfo.set_shadowFillIsStroke(c.shadowFillStroke);
        r.extraStyleInfo.set_shadowOutlineIsStroke(c.shadowOutlineStroke);
        if (c.outlineWidth > 0) {
            r.ShadowOutline = 1;
            r.ShadowOutlineThickness = c.outlineWidth;
            set_slot(r, 8, kShadowGrey);
            set_slot(r, 9, kShadowGrey);
        }
        if (c.pinWidth > 0) {
            r.ShadowPinStripe = 1;
            r.ShadowPinStripeThickness = c.pinWidth;
            set_slot(r, 10, kShadowGrey);
            set_slot(r, 11, kShadowGrey);
        }
        MarkObjectChanged(h, true);
        PageWorld page({ 0, 0, 260, 300 });
        draw_all(page.world);
        CShadowObject* shadow = GetObjectShadowObject(h);
        ASSERT_TRUE(shadow && shadow->finishedMaskWorld);
        PixMapHandle mp = GetGWorldPixMap(shadow->finishedMaskWorld);
        const Rect b = (*mp)->bounds;
        const int w = b.right - b.left, hgt = b.bottom - b.top;
        auto at = [&](int x, int y) { return reinterpret_cast<const UInt8*>(GetPixBaseAddr(mp))[y * GetPixRowBytes(mp) + x]; };
        int inked = 0, onEdge = 0;
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x) {
                const bool covered = at(x, y) < 250;
                inked += covered;
                onEdge += covered && (x == 0 || y == 0 || x == w - 1 || y == hgt - 1);
            }
        EXPECT_GT(inked, 100) << "the shadow is drawn";
        EXPECT_EQ(onEdge, 0) << "shadow pixels on the edge of its " << w << " x " << hgt << " world, margin "
                             << shadow->worldMargin;
    }
}

} // namespace
