// The style browser's large sample: the chosen entry drawn on a text in the font of the
// browser's font popup, so that choosing another font shows the entry's letters in it.
#include "cocoa/FontMenus.h"
#include "panels/StyleBrowser.h"
#include "platform/core/PascalStrings.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Menus.h"
#include "styles/DefaultStyleSet.h"
#include "styles/StyleLibrary.h"
#include "support/PortPixels.h"
#include "support/ProgramState.h"
#include "text/FontLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

struct StyleBrowserSample : ::testing::Test {
    void SetUp() override
    {
        lv::test::reset_program_state();
        m_saved = gStyleLibrary;
        gStyleLibrary = NewDefaultStyleSet();
        ASSERT_TRUE(gStyleLibrary);
        Str255 title;
        lv::set_pstring(title, "Font");
        m_menu = NewMenu(kFontMenuID, title);
        ASSERT_TRUE(m_menu);
        InsertMenu(m_menu, 0);
        BuildFontFamilyMenus();
    }
    void TearDown() override
    {
        lv::reset_browsers();
        DeleteMenu(kFontMenuID);
        DisposeMenu(m_menu);
        DisposeHandle(gStyleLibrary);
        gStyleLibrary = m_saved;
        lv::test::reset_program_state();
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
    std::string item_text(UInt16 item)
    {
        Str255 text {};
        GetMenuItemText(m_menu, item, text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    // The band beside the grid as the browser draws it, pixel by pixel.
    static std::vector<std::uint32_t> side_box(ZQStyleBrowser* browser, const std::string& png)
    {
        const Rect side { 0, 0, 220, 160 };
        GWorldPtr world = nullptr;
        EXPECT_EQ(NewGWorld(&world, 32, &side, nullptr, nullptr, 0), noErr);
        if (!world)
            return {};
        CGrafPtr port = nullptr;
        GDHandle device = nullptr;
        GetGWorld(&port, &device);
        SetGWorld(world, nullptr);
        browser->drawSide(side);
        SetGWorld(port, device);
        const lv::test::ImageView view = lv::test::port_pixels(world, png);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x)
                pixels.push_back(view.at(x, y) & 0xFFFFFF);
        DisposeGWorld(world);
        return pixels;
    }
    Handle m_saved = nullptr;
    MenuRef m_menu = nullptr;
};

std::size_t differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        n += a[i] != b[i];
    return n;
}

TEST_F(StyleBrowserSample, TheLargeSampleShowsTheChosenEntryInTheFontOfTheFontPopup)
{
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    ASSERT_TRUE(browser->setSelectedStyle(0));
    const UInt16 sans = item_of("DejaVu Sans"), serif = item_of("DejaVu Serif");
    ASSERT_NE(sans, 0);
    ASSERT_NE(serif, 0);
    browser->chooseFontMenuItem(sans);
    // The popup names the item as the Font menu does (the family's Mac name, "Geneva").
    const std::string sansTitle = browser->fontTitle();
    EXPECT_EQ(sansTitle, item_text(sans));
    const std::vector<std::uint32_t> inSans = side_box(browser, "sample-sans.png");
    ASSERT_FALSE(inSans.empty());
    // Coloured letters of the entry's style on the white of the sample.
    std::size_t coloured = 0;
    for (std::uint32_t p : inSans) {
        const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
        coloured += std::max({ r, g, b }) - std::min({ r, g, b }) > 50;
    }
    EXPECT_GT(coloured, 800u) << "the sample shows the style's colours";
    EXPECT_EQ(differing(inSans, side_box(browser, "")), 0u) << "drawn again alike";

    browser->chooseFontMenuItem(serif);
    EXPECT_EQ(browser->fontTitle(), item_text(serif));
    EXPECT_NE(browser->fontTitle(), sansTitle);
    const std::vector<std::uint32_t> inSerif = side_box(browser, "sample-serif.png");
    EXPECT_GT(differing(inSans, inSerif), 400u) << "the letters take the other font";
    EXPECT_EQ(gStyleFontMenuItem, serif);
}

} // namespace
