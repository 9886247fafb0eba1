// The glyph browser and the glyph grid menu: the grid shows the browser font's glyphs, the
// counts agree with the font file, choosing a glyph sets the glyph tool, a redraw changes
// neither the tool nor the document, and the grid menu's cells and hits.
#include "cocoa/CocoaController.h"
#include "cocoa/FontMenus.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "foundation/ToolSelection.h"
#include "model/ObjectList.h"
#include "panels/GlyphBrowser.h"
#include "panels/GlyphGridMenu.h"
#include "panels/KerningPairs.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "model/ObjectKinds.h"
#include "panels/StyleBrowser.h"
#include "platform/core/PascalStrings.h"
#include "platform/files/Bundle.h"
#include "platform/fonts/FontCoverage.h"
#include "platform/toolbox/Menus.h"
#include "support/DocumentFixture.h"
#include "support/OutsideTools.h"
#include "support/PortPixels.h"
#include "text/FontLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

namespace {

class GlyphBrowserTest : public lv::test::PathDocumentTest {
protected:
    void SetUp() override
    {
        lv::test::PathDocumentTest::SetUp();
        Str255 title;
        lv::set_pstring(title, "Font");
        m_menu = NewMenu(kFontMenuID, title);
        ASSERT_TRUE(m_menu);
        InsertMenu(m_menu, 0);
        // What the Cocoa layer's start does for the browser: the presets read from the
        // bundle, the Font menu filled, the browser showing preset 0's font.
        lv::set_bundle_directory(LV_BUILD_DIR "/share/lettrovane");
        ZQController::drawingTextController()->loadGlyphToolPresets();
        BuildFontFamilyMenus();
        GlyphFontMenuRebuilt();
        ZQController::drawingTextController()->makeGlyphBrowser();
    }
    void TearDown() override
    {
        ZQController* c = ZQController::drawingTextController();
        c->glyphBrowserController = nullptr;
        c->glyphBrowserFloater = nullptr;
        // The browser the drawing text system's start made stays for the fixture's own
        // reset: its window's handles were there before the test began.
        lv::set_bundle_directory("");
        DeleteMenu(kFontMenuID);
        DisposeMenu(m_menu);
        lv::test::PathDocumentTest::TearDown();
    }
    // The first item of the Font menu whose face is the family's plain face.
    UInt16 item_of(const char* family)
    {
        for (UInt16 item = 1; item <= CountMenuItems(m_menu); ++item) {
            const std::optional<NSFont> f = FontForFontMenuItem(item);
            if (f && f->familyName() == family)
                return item;
        }
        return 0;
    }
    MenuRef m_menu = nullptr;
};

// The number of code points fontconfig's own scanner finds in a font file's charset.
long fc_query_count(const std::string& file)
{
    std::string out;
    if (lv::test::run_program({ "fc-query", "--format=%{charset}", file }, &out) != 0)
        return -1;
    long total = 0;
    std::istringstream ranges(out);
    std::string range;
    while (ranges >> range) {
        unsigned long first = 0, last = 0;
        if (std::sscanf(range.c_str(), "%lx-%lx", &first, &last) == 2)
            total += long(last - first + 1);
        else if (std::sscanf(range.c_str(), "%lx", &first) == 1)
            total += 1;
    }
    return total;
}

TEST_F(GlyphBrowserTest, ShowsEveryGlyphOfTheFontWithCountsAsTheFontFileHasThem)
{
    ZQGlyphBrowser* browser = ZQGlyphBrowser::sharedGlyphBrowser();
    ASSERT_EQ(browser, ZQGlyphBrowser::sharedGlyphBrowser());
    ASSERT_GT(gGlyphFontMenuItem, 0) << "the browser shows a font of the Font menu";
    const std::optional<NSFont> font = FontForFontMenuItem(gGlyphFontMenuItem);
    ASSERT_TRUE(font && font->face);
    EXPECT_EQ(browser->itemCount(), font->face->glyph_count());
    EXPECT_EQ(gGlyphFontMaxGlyph + 1, font->face->glyph_count());
    const long mapped = fc_query_count(font->face->file());
    ASSERT_GT(mapped, 0) << "fc-query reads " << font->face->file();
    EXPECT_EQ(long(lv::mapped_character_count(*font->face)), mapped);
    char expected[160];
    std::snprintf(expected, sizeof expected, "Total Glyphs: %u \n Mapped Characters: %ld \n Selected Glyph ID: %u \n",
        unsigned(font->face->glyph_count()), mapped, unsigned(*gSelectedGlyphCell));
    EXPECT_EQ(browser->infoText(), expected);
    // The popup's title is the Font menu item's text ("Family:Style" read as "Family Style").
    Str255 text {};
    GetMenuItemText(m_menu, gGlyphFontMenuItem, text);
    std::string item(reinterpret_cast<const char*>(text + 1), text[0]);
    std::replace(item.begin(), item.end(), ':', ' ');
    EXPECT_FALSE(browser->fontTitle().empty());
    EXPECT_EQ(item.rfind(browser->fontTitle(), 0), 0u) << browser->fontTitle() << " / " << item;
}

// The window once drew nothing and moved itself while drawing its side band: its cells
// must show ink where they stand, the window stay where it was put, and drawing must
// leave the glyph tool and the document as they were.
TEST_F(GlyphBrowserTest, TheGridDrawsGlyphsInPlaceAndADrawingChangesNeitherTheToolNorTheDocument)
{
    ZQGlyphBrowser* browser = ZQGlyphBrowser::sharedGlyphBrowser();
    WindowRef w = browser->window();
    ASSERT_TRUE(w);
    const SInt32 objects = CountObjects();
    gGlyphToolGlyph = 7;
    gGlyphToolPresetIndex = 3;
    const UInt16 item = gGlyphFontMenuItem;
    const NSFont* before = ZQController::sharedFontForGlyphPaths();
    const std::optional<NSFont> kept = before ? std::optional<NSFont>(*before) : std::nullopt;
    Rect placed {};
    GetWindowBounds(w, kWindowContentRgn, &placed);
    ShowWindow(w);
    browser->browserWindow()->DrawContent();
    Rect after {};
    GetWindowBounds(w, kWindowContentRgn, &after);
    EXPECT_EQ(after.left, placed.left);
    EXPECT_EQ(after.top, placed.top);
    const lv::test::ImageView pixels = lv::test::window_pixels(w);
    const Rect grid = browser->browserWindow()->gridArea();
    const Rect side = browser->browserWindow()->sideArea();
    auto dark_in = [&](const Rect& r) {
        int dark = 0;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, pixels.height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, pixels.width); ++x)
                if ((pixels.pixels[std::size_t(y) * pixels.rowWords + std::size_t(x)] & 0xFF) < 0x80)
                    ++dark;
        return dark;
    };
    EXPECT_GT(dark_in({ grid.top, grid.left, SInt16(grid.top + 30), grid.right }), 200) << "the first row shows glyphs";
    EXPECT_GT(dark_in({ SInt16(side.top + 12), SInt16(side.left + 12), SInt16(side.top + 160), SInt16(side.right - 12) }),
        500) << "the side band shows the chosen glyph";
    EXPECT_EQ(gGlyphToolGlyph, 7);
    EXPECT_EQ(gGlyphToolPresetIndex, 3u);
    EXPECT_EQ(gGlyphFontMenuItem, item);
    const NSFont* now = ZQController::sharedFontForGlyphPaths();
    ASSERT_EQ(bool(now), bool(kept));
    if (now && kept) {
        EXPECT_EQ(now->fontName(), kept->fontName());
    }
    HideWindow(w);
    EXPECT_EQ(CountObjects(), objects) << "showing and drawing the browser adds nothing to the document";
}

TEST_F(GlyphBrowserTest, ChoosingAGlyphMakesItTheGlyphToolsGlyphInTheBrowsersFont)
{
    ZQGlyphBrowser* browser = ZQGlyphBrowser::sharedGlyphBrowser();
    browser->chooseItem(36, 1);
    EXPECT_EQ(*gSelectedGlyphCell, 36u);
    EXPECT_EQ(gGlyphToolGlyph, 36);
    EXPECT_EQ(browser->selectedGlyphIndex(), 36u);
    const NSFont* shared = ZQController::sharedFontForGlyphPaths();
    const std::optional<NSFont> font = FontForFontMenuItem(gGlyphFontMenuItem);
    ASSERT_TRUE(shared && font);
    EXPECT_EQ(shared->fontName(), font->fontName());
    EXPECT_EQ(gCurrentTool, kShapeTool);
    EXPECT_EQ(gCurrentShapeVariant, kGlyphVariant);
    // A glyph past the font's last is not chosen.
    browser->chooseItem(browser->itemCount(), 1);
    EXPECT_EQ(*gSelectedGlyphCell, 36u);
}

TEST_F(GlyphBrowserTest, AFontWithoutTheToolsGlyphMovesBrowserAndToolToGlyphForty)
{
    ZQGlyphBrowser* browser = ZQGlyphBrowser::sharedGlyphBrowser();
    const UInt16 item = item_of("DejaVu Sans");
    ASSERT_GT(item, 0);
    gGlyphToolGlyph = 60000;
    browser->chooseFontMenuItem(item);
    EXPECT_EQ(gGlyphFontMenuItem, item);
    EXPECT_EQ(gGlyphToolGlyph, 40);
    EXPECT_EQ(*gSelectedGlyphCell, 40u);
    EXPECT_EQ(browser->selectedGlyphIndex(), 40u);
    // An item without a font changes nothing.
    browser->chooseFontMenuItem(UInt16(CountMenuItems(m_menu) + 5));
    EXPECT_EQ(gGlyphFontMenuItem, item);
}

TEST_F(GlyphBrowserTest, EveryPresetFindsItsFontsItemAndPresetsOfOneFontShareIt)
{
    const auto& presets = ZQController::sharedZQController()->glyphToolPresets();
    ASSERT_GE(presets.size(), std::size_t(kGlyphToolPresetCount));
    for (UInt32 i = 0; i < kGlyphToolPresetCount; ++i) {
        const SInt16 item = GetGlyphToolTableEntry(i);
        ASSERT_GT(item, 0) << "preset " << i << " (" << presets[i].font << ") resolves to a Font menu item";
        const std::optional<NSFont> wanted = NSFont::named(presets[i].font, 100);
        const std::optional<NSFont> found = FontForFontMenuItem(UInt16(item));
        ASSERT_TRUE(wanted && found);
        EXPECT_EQ(found->fontName(), wanted->fontName()) << "preset " << i;
        if (i > 0 && presets[i].font == presets[i - 1].font) {
            EXPECT_EQ(item, GetGlyphToolTableEntry(i - 1));
        }
    }
    EXPECT_EQ(GetGlyphToolTableEntry(31), GetGlyphToolTableEntry(0));
}

TEST_F(GlyphBrowserTest, TheGridMenuHasACellPerPresetAndChoosesNothingOutsideIt)
{
    MenuRef menu = nullptr;
    ASSERT_EQ(CreateGlyphGridMenu(kGlyphGridMenuID, kGlyphGridColumns, kGlyphGridRows, &menu), noErr);
    EXPECT_EQ(CountMenuItems(menu), 32);
    DisposeMenu(menu);
    const struct {
        float x, y;
        UInt16 count;
        SInt16 part;
    } hits[] = {
        { 1, 1, 32, 1 }, { 55.9f, 1, 32, 1 }, { 56, 1, 32, 2 }, { 447, 1, 32, 8 }, { 1, 56, 32, 9 },
        { 447, 223, 32, 32 }, { 448, 10, 32, 0 }, { 10, 224, 32, 0 }, { -1, 10, 32, 0 },
        { 447, 223, 31, 0 }, // beyond the last item of a shorter menu
    };
    for (const auto& h : hits)
        EXPECT_EQ(GlyphGridPartAt(h.x, h.y, 8, 4, h.count, 56), h.part) << h.x << "," << h.y;
    const HIRect last = GlyphGridItemRect(32, 8, 56);
    EXPECT_EQ(last.origin.x, 392);
    EXPECT_EQ(last.origin.y, 168);
    EXPECT_EQ(last.size.width, 56);
    EXPECT_EQ(GlyphGridItemRect(0, 8, 56).size.width, 0);
}

}

namespace {

TEST_F(GlyphBrowserTest, TheKerningBoxShowsTheSelectedTextsFirstPairElseTheChosenGlyphAndTheNext)
{
    const ZQKerningPairData entry;
    EXPECT_FALSE(entry.kerningPairIsActive());
    EXPECT_EQ(entry.kerningPair().firstCharOfPair, 0);
    EXPECT_EQ(entry.kerningPair().secondCharOfPair, 0);
    EXPECT_EQ(entry.kerningPairAmount(), 0);
    ZQKerningPairData changed;
    changed.setKerningPair({ 'A', 'V', -80, 1, 0 });
    EXPECT_TRUE(changed.kerningPairIsActive());
    EXPECT_EQ(changed.kerningPairAmount(), -80);

    EXPECT_EQ(KerningBoxText(), u"") << "no text selected";
    ObjectRecHandle text = make(kTextObject);
    const struct {
        std::u16string_view characters, shown;
    } cases[] = { { u"AVOID", u"AV" }, { u"A", u"A" } };
    for (const auto& c : cases) {
        lv::set_object_text(text, c.characters);
        EXPECT_EQ(KerningBoxText(), c.shown);
    }

    // With no text selected the box shows glyphs g and g + 1 of the browser's font: the
    // two halves are inked, and the glyph tool keeps its own glyph.
    (*text)->set_active(0);
    EXPECT_EQ(KerningBoxText(), u"");
    ZQGlyphBrowser::sharedGlyphBrowser()->setSelectedGlyphIndex(36);
    gGlyphToolGlyph = 5;
    GWorldPtr world = nullptr;
    const Rect bounds { 0, 0, 60, 160 };
    ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
    CGrafPtr port = nullptr;
    GDHandle device = nullptr;
    GetGWorld(&port, &device);
    SetGWorld(world, nullptr);
    DrawKerningPairBox(bounds);
    SetGWorld(port, device);
    const lv::test::ImageView pixels = lv::test::port_pixels(world);
    int left = 0, right = 0;
    for (int y = 12; y < 48; ++y)
        for (int x = 12; x < 148; ++x)
            if ((pixels.pixels[std::size_t(y) * pixels.rowWords + std::size_t(x)] & 0xFF) < 0x80)
                ++(x < 80 ? left : right);
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
    EXPECT_EQ(gGlyphToolGlyph, 5);
    DisposeGWorld(world);
}

}
