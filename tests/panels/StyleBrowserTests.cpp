// The style browser: its window, and choosing entries of the library it shows.
#include "cocoa/text/ZQLayoutManager.h"
#include "model/CurrentObject.h"
#include "panels/StyleBrowser.h"
#include "styles/ColorUsage.h"
#include "styles/StyleLibrary.h"
#include "support/PortPixels.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct StyleBrowserTest : ::testing::Test {
    void SetUp() override
    {
        lv::test::reset_program_state();
        m_saved = gStyleLibrary;
        // A library of three entries named "A", "B" and "C".
        const SInt16 n = 3;
        gStyleLibrary = NewHandleClear(kStyleLibraryFirstEntry + n * Size(sizeof(StyleRecord)));
        std::memcpy(*gStyleLibrary + lv::kLibraryCountOffset, &n, sizeof n);
        for (SInt16 i = 0; i < n; ++i) {
            StyleRecord s {};
            s.styleName[0] = 1;
            s.styleName[1] = UInt8('A' + i);
            std::memcpy(*gStyleLibrary + kStyleLibraryFirstEntry + i * Size(sizeof s), &s, sizeof s);
        }
    }
    void TearDown() override
    {
        DisposeHandle(gStyleLibrary);
        gStyleLibrary = m_saved;
        lv::test::reset_program_state();
    }
    Handle m_saved = nullptr;
};

TEST_F(StyleBrowserTest, TheBrowserHasOneHiddenFloatingWindowTitledForTheUser)
{
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    ASSERT_EQ(browser, ZQStyleBrowser::sharedStyleBrowser());
    WindowRef w = browser->window();
    ASSERT_TRUE(w);
    EXPECT_FALSE(IsWindowVisible(w));
    WindowClass cls = 0;
    GetWindowClass(w, &cls);
    EXPECT_EQ(cls, WindowClass(kFloatingWindowClass));
    CFStringRef title = nullptr;
    ASSERT_EQ(CopyWindowTitleAsCFString(w, &title), noErr);
    char text[64] {};
    CFStringGetCString(title, text, sizeof text, kCFStringEncodingUTF8);
    CFRelease(title);
    EXPECT_STREQ(text, "Style Browser");
    EXPECT_EQ(browser->itemCount(), 3u);
}

TEST_F(StyleBrowserTest, ChoosingAnEntryOfTheLibraryMakesItTheChosenStyle)
{
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    const struct {
        SInt32 index;
        bool chosen;
        SInt32 after;
    } cases[] = { { 2, true, 2 }, { 3, false, 2 }, { -1, false, 2 }, { 40000, false, 2 }, { 0, true, 0 },
        { 1, true, 1 } };
    for (const auto& c : cases) {
        EXPECT_EQ(browser->setSelectedStyle(c.index), c.chosen) << c.index;
        EXPECT_EQ(browser->selectedStyle(), c.after) << c.index;
        EXPECT_EQ(gChosenLibraryStyleIndex, c.after) << c.index;
        EXPECT_EQ(gCurStyleIndex, c.after) << c.index;
    }
}

TEST_F(StyleBrowserTest, ShowingTheWindowDrawsTheGridWithTheChosenEntryFramed)
{
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    ASSERT_TRUE(browser->setSelectedStyle(1));
    WindowRef w = browser->window();
    ShowWindow(w);
    browser->refresh(); // the showing's own drawing waits for the main loop
    const lv::test::ImageView pixels = lv::test::window_pixels(w);
    ASSERT_GT(pixels.width, 300);
    // The grid's background is white; the chosen cell (the second, 744 / 3 points wide)
    // has its cyan frame.
    const std::uint32_t background = pixels.pixels[pixels.rowWords * 300 + 5] & 0xFFFFFF;
    EXPECT_EQ(background, 0xFFFFFFu);
    const std::uint32_t frame = pixels.pixels[pixels.rowWords * 60 + 249] & 0xFFFFFF;
    EXPECT_EQ(frame & 0xFF0000, 0u) << std::hex << frame;
    EXPECT_EQ(frame & 0xFFFF, 0xFFFFu) << std::hex << frame;
    HideWindow(w);
}

TEST_F(StyleBrowserTest, AnEmptyLibraryOffersNothingToChoose)
{
    DisposeHandle(gStyleLibrary);
    gStyleLibrary = nullptr;
    ZQStyleBrowser* browser = ZQStyleBrowser::sharedStyleBrowser();
    EXPECT_EQ(browser->itemCount(), 0u);
    EXPECT_FALSE(browser->setSelectedStyle(0));
}

}
