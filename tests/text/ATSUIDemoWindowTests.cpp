// The "Paragraphs" demonstration window: its text drawn line by line into the window,
// the size buttons re-breaking it, and the window's record released with it.
#include "text/ui/ATSUIDemoWindows.h"
#include "platform/toolbox/Scrap.h"
#include "text/ui/FontMenuMap.h"
#include "text/ATSUIAttributes.h"
#include "platform/core/Memory.h"
#include "platform/toolbox/Sound.h"
#include "platform/core/FixMath.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/WindowHost.h"
#include "support/PortPixels.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class DemoWindowTest : public ::testing::Test {
protected:
    void SetUp() override { lv::test::reset_program_state(); }
    void TearDown() override
    {
        if (window)
            CloseDemoWindow(window);
        lv::test::reset_program_state();
    }
    // The window's pixels, written to a PNG to look at; the rows holding ink, top to bottom.
    std::vector<int> inked_rows(const std::string& png)
    {
        const lv::test::ImageView pixels = lv::test::window_pixels(window, png);
        std::vector<int> rows;
        for (int y = 0; y < pixels.height - 40; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if (lv::test::inked(pixels.at(x, y))) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
    static int text_lines(const std::vector<int>& rows)
    {
        int lines = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            lines += i == 0 || rows[i] > rows[i - 1] + 1;
        return lines;
    }
    WindowRef window = nullptr;
};

TEST_F(DemoWindowTest, ParagraphsAreDrawnAndResizedByTheButtons)
{
    window = OpenParagraphsDemoWindow();
    ASSERT_TRUE(window);
    Str255 title;
    GetWTitle(window, title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Paragraphs");
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, kDemoParagraphsWindow);

    DrawDemoWindowText(window);
    const std::vector<int> plain = inked_rows("paragraphs-12pt.png");
    ASSERT_FALSE(plain.empty());
    EXPECT_GE(plain.front(), 20 - FixRound(record->ascent) - 1); // the first baseline is 20 points down
    EXPECT_EQ(text_lines(plain), record->lineCount);
    const SInt32 lines12 = record->lineCount;

    // Bigger: every run two points larger, the text broken again into more lines.
    EXPECT_TRUE(HandleDemoWindowCommand(window, kDemoBiggerCommand));
    DrawDemoWindowText(window);
    const std::vector<int> bigger = inked_rows("paragraphs-14pt.png");
    EXPECT_GT(record->lineCount, lines12);
    EXPECT_EQ(text_lines(bigger), record->lineCount);

    // Smaller stops at four points.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(HandleDemoWindowCommand(window, kDemoSmallerCommand));
    Fixed size = 0;
    ASSERT_EQ(ATSUGetAttribute(record->runStyles.front(), kATSUSizeTag, sizeof size, &size, nullptr), noErr);
    EXPECT_EQ(size, 4 << 16);
    EXPECT_FALSE(HandleDemoWindowCommand(window, FOUR_CHAR_CODE("what")));

    // The window as shown, its text pane drawn with the buttons below it (under Xvfb with
    // QT_QPA_PLATFORM=xcb; the offscreen platform has nothing to grab).
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(HandleDemoWindowCommand(window, kDemoBiggerCommand));
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    if (!lv::grab_window_pixels(window, pixels, width, height) || pixels.empty())
        GTEST_SKIP() << "no window grab on this platform";
    lv::test::write_png(lv::test::test_output_dir() + "/paragraphs-window.png", { pixels.data(), width, height, width });
    int ink = 0;
    for (int y = 0; y < height / 3; ++y)
        for (int x = 0; x < width; ++x)
            ink += (pixels[std::size_t(y * width + x)] & 0xFF) < 0x60;
    EXPECT_GT(ink, 500);
}

// The highlight is painted behind the selected characters, moved by the buttons; the
// size buttons' commands do nothing to the selection.
TEST_F(DemoWindowTest, HighlightFollowsTheSelectionButtons)
{
    window = OpenHighlightingDemoWindow();
    ASSERT_TRUE(window);
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->runLengths.size(), 5u);
    EXPECT_EQ(record->runLengths[0], 243u);
    EXPECT_EQ(record->runLengths[3], 43u);
    auto highlighted_rows = [&](const std::string& png) {
        DrawDemoWindowText(window);
        const lv::test::ImageView pixels = lv::test::window_pixels(window, png);
        std::vector<int> rows;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 500; ++x)
                if ((pixels.at(x, y) & 0xFFFFFF) == 0xB4D5FE) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    const std::vector<int> first = highlighted_rows("highlight-first-30.png");
    ASSERT_FALSE(first.empty());
    EXPECT_LT(first.front(), 30); // on the first line
    for (UInt32 command : { kDemoNext30Command, kDemoNext30Command, kDemoNext30Command, kDemoNext30Command })
        EXPECT_TRUE(HandleDemoWindowCommand(window, command));
    EXPECT_EQ(record->selection.start, 120u);
    const std::vector<int> later = highlighted_rows("highlight-at-120.png");
    ASSERT_FALSE(later.empty());
    EXPECT_GT(later.front(), first.front());
    EXPECT_TRUE(HandleDemoWindowCommand(window, kDemoHomeCommand));
    EXPECT_TRUE(HandleDemoWindowCommand(window, kDemoNextWordCommand));
    EXPECT_EQ(std::u16string(record->text.begin() + record->selection.start,
                  record->text.begin() + record->selection.start + record->selection.length),
        u"follows");

    // The paragraphs window keeps its selection; the highlighting window's sizes change.
    EXPECT_TRUE(HandleDemoWindowCommand(window, kDemoBiggerCommand));
    CloseDemoWindow(window);
    window = OpenParagraphsDemoWindow();
    const DemoSelection before = GetDemoWindowRecord(window)->selection;
    EXPECT_FALSE(HandleDemoWindowCommand(window, kDemoNext30Command));
    EXPECT_EQ(GetDemoWindowRecord(window)->selection.start, before.start);
}

// In the hit testing window every line is as high as the highest; a click places the
// caret on the line it hits, a second click there selects the word, a drag extends.
TEST_F(DemoWindowTest, HitTestingClicksPlaceTheCaretAndSelectWords)
{
    window = OpenHitTestingDemoWindow();
    ASSERT_TRUE(window);
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, kDemoHitTestingWindow);
    Fixed ascent = 0, descent = 0;
    ASSERT_EQ(GetLayoutAscentDescent(record->layout, &ascent, &descent), noErr);
    EXPECT_GT(ascent, 0) << "the lines' ascent is set on the layout";
    EXPECT_GT(descent, 0);
    ASSERT_GE(record->lineCount, 3);

    const SInt16 secondLine = SInt16(FixRound(record->originV + record->lineHeight) - 4);
    ASSERT_TRUE(HandleDemoWindowClick(window, Point { secondLine, 120 }, 1000, false));
    EXPECT_EQ(record->selection.length, 0u);
    EXPECT_GT(record->selection.start, record->lineEnds[0]);
    EXPECT_LT(record->selection.start, record->lineEnds[1]);
    ASSERT_TRUE(HandleDemoWindowClick(window, Point { secondLine, 121 }, 1001, false));
    ASSERT_GT(record->selection.length, 0u) << "a double click selects the word";
    const std::u16string word(record->text.begin() + record->selection.start,
        record->text.begin() + record->selection.start + record->selection.length);
    EXPECT_EQ(word.find(u' '), std::u16string::npos) << "one word";
    ASSERT_TRUE(HandleDemoWindowClick(window, Point { secondLine, 10 }, 5000, false));
    const UniCharArrayOffset anchor = record->selection.start;
    ASSERT_TRUE(HandleDemoWindowClick(window, Point { SInt16(secondLine + FixRound(record->lineHeight)), 200 }, 5010, true));
    EXPECT_EQ(record->selection.start, anchor);
    EXPECT_GT(record->selection.start + record->selection.length, record->lineEnds[1]) << "dragged onto the next line";
    inked_rows("hit-testing-drag.png");

    CloseDemoWindow(window);
    window = OpenParagraphsDemoWindow();
    EXPECT_FALSE(HandleDemoWindowClick(window, Point { 20, 20 }, 1, false));
}

// "Copy" in the clipboard testing window puts its selection on the clipboard, and "Show
// Clipboard" opens the one clipboard window, whose four framed panes each show it.
TEST_F(DemoWindowTest, ClipboardTestingCopiesAndTheClipboardWindowShowsEveryForm)
{
    ASSERT_EQ(ClearCurrentScrap(), noErr);
    window = OpenClipboardTestingDemoWindow();
    ASSERT_TRUE(window);
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, kDemoClipboardTestingWindow);
    ASSERT_EQ(record->runLengths.size(), 5u);
    EXPECT_EQ(record->selection.start, 0u);
    EXPECT_EQ(record->selection.length, 30u);

    EXPECT_TRUE(HandleDemoWindowCommand(window, kDemoCopyCommand));
    ScrapRef scrap = nullptr;
    Size size = 0;
    ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
    ASSERT_EQ(GetScrapFlavorSize(scrap, FOUR_CHAR_CODE("utxt"), &size), noErr);
    EXPECT_EQ(size, Size(30 * sizeof(UniChar)));

    EXPECT_TRUE(HandleDemoWindowCommand(window, kDemoShowClipboardCommand));
    WindowRef clipboard = OpenDemoClipboardWindow();
    ASSERT_TRUE(clipboard);
    EXPECT_EQ(OpenDemoClipboardWindow(), clipboard) << "one clipboard window";
    ASSERT_TRUE(GetDemoWindowRecord(clipboard));
    EXPECT_EQ(GetDemoWindowRecord(clipboard)->kind, kDemoClipboardWindow);
    Str255 title;
    GetWTitle(clipboard, title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Clipboard");

    DrawDemoWindowText(clipboard);
    const lv::test::ImageView pixels = lv::test::window_pixels(clipboard, "clipboard-window.png");
    for (int pane = 0; pane < 4; ++pane) {
        SCOPED_TRACE(pane);
        Rect inner = DemoClipboardPaneFrame(clipboard, pane);
        InsetRect(&inner, 2, 2);
        int ink = 0;
        for (int y = inner.top; y < inner.bottom; ++y)
            for (int x = inner.left; x < inner.right; ++x)
                ink += lv::test::inked(pixels.at(x, y));
        EXPECT_GT(ink, 100) << "the copied text in the pane";
    }
    CloseDemoWindow(clipboard);

    // An empty selection beeps and leaves the clipboard as it was.
    record->selection.length = 0;
    lv::reset_beep_count();
    EXPECT_TRUE(HandleDemoWindowCommand(window, kDemoCopyCommand));
    EXPECT_EQ(lv::beep_count(), 1);
    ASSERT_EQ(GetCurrentScrap(&scrap), noErr);
    ASSERT_EQ(GetScrapFlavorSize(scrap, FOUR_CHAR_CODE("utxt"), &size), noErr);
    EXPECT_EQ(size, Size(30 * sizeof(UniChar)));
    (void)ClearCurrentScrap(); // nothing of this test stays on the clipboard
}

// The font menu window's popup holds every font; a choice sets the first run's font and
// breaks the text again; closing the window takes its menus and map with it.
TEST_F(DemoWindowTest, FontMenuChoicesSetTheFontAndClosingRemovesTheMenus)
{
    EXPECT_EQ(FindUnusedDemoMenuID(), 20000);
    const long handlesBefore = long(lv::live_handle_count());
    window = OpenFontMenuDemoWindow();
    ASSERT_TRUE(window);
    DemoWindowRecord* record = GetDemoWindowRecord(window);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, kDemoFontMenuWindow);
    EXPECT_EQ(record->fontMenuID, 20000);
    EXPECT_EQ(FindUnusedDemoMenuID(), 20100) << "the popup's menu is in use";
    MenuRef menu = GetMenuHandle(20000);
    ASSERT_TRUE(menu);
    EXPECT_GT(CountMenuItems(menu), 0);
    ASSERT_TRUE(record->fontMenuMap);
    const Size entries = GetHandleSize(record->fontMenuMap) / Size(sizeof(FontMenuMapEntry));
    ASSERT_GT(entries, 1);

    // Every second entry of the map, top-level items and submenu items alike.
    for (Size i = 0; i < entries; i += 2) {
        const FontMenuMapEntry e = reinterpret_cast<const FontMenuMapEntry*>(*record->fontMenuMap)[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(HandleDemoFontMenuChoice(window, e.menuID, e.item));
        ATSUFontID font = 0;
        ASSERT_EQ(ATSUGetAttribute(record->runStyles.front(), kATSUFontTag, sizeof font, &font, nullptr), noErr);
        EXPECT_EQ(font, e.fontID);
        EXPECT_EQ(record->lineEnds.back(), record->text.size()) << "broken again";
    }
    EXPECT_FALSE(HandleDemoFontMenuChoice(window, 20000, 9999)) << "no such item";
    DrawDemoWindowText(window);
    inked_rows("font-menu.png");

    const SInt16 submenus = record->fontSubmenuCount;
    CloseDemoWindow(window);
    window = nullptr;
    for (SInt32 id = 20000; id <= 20000 + submenus; ++id)
        EXPECT_EQ(GetMenuHandle(MenuID(id)), nullptr) << id;
    EXPECT_EQ(long(lv::live_handle_count()), handlesBefore) << "the map and menus are gone";
}

// The rotation test fans the first line out from the text's origin, from level (0
// degrees) to straight down (-90), in 19 steps of 5 degrees.
TEST_F(DemoWindowTest, RotationsFanTheFirstLineFromLevelToStraightDown)
{
    window = OpenParagraphsDemoWindow();
    ASSERT_TRUE(window);
    DrawDemoTextRotations(window);
    const lv::test::ImageView pixels = lv::test::window_pixels(window, "rotations.png");
    const DemoWindowRecord* record = GetDemoWindowRecord(window);
    const double h = FixRound(record->originH), v = FixRound(record->originV);
    // Ink along the ray `degrees` below level, from 120 to 300 pixels out: a line's letters
    // lie just on the upper side of its baseline.
    auto ink_along = [&](double degrees) {
        const double a = degrees * 3.14159265358979 / 180;
        int ink = 0;
        for (int d = 120; d <= 300; ++d) {
            const int x = int(h + d * std::cos(a)), y = int(v + d * std::sin(a));
            if (x >= 0 && y >= 0 && x < pixels.width && y < pixels.height)
                ink += lv::test::inked(pixels.at(x, y));
        }
        return ink;
    };
    for (int step = 0; step < 19; ++step) {
        SCOPED_TRACE(step);
        EXPECT_GT(ink_along(5.0 * step - 1.0), 10) << "the line at " << -5 * step << " degrees";
    }
    // Nothing turns upward past level, nor back past straight down.
    int stray = 0;
    for (int y = 0; y < int(v) - 14; ++y)
        for (int x = int(h) + 40; x < pixels.width; ++x)
            stray += lv::test::inked(pixels.at(x, y));
    for (int y = int(v) + 40; y < pixels.height - 40; ++y)
        for (int x = 0; x < int(h) - 14; ++x)
            stray += lv::test::inked(pixels.at(x, y));
    EXPECT_EQ(stray, 0);
}

TEST_F(DemoWindowTest, TheMenuBarHasTheApplicationMenuLayout) { EXPECT_TRUE(DemoMenuBarHasAquaLayout()); }

TEST_F(DemoWindowTest, OnlyDemonstrationWindowsHaveARecord)
{
    Rect content { 50, 50, 150, 250 };
    WindowRef other = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &content, &other), noErr);
    EXPECT_EQ(GetDemoWindowRecord(other), nullptr);
    EXPECT_FALSE(HandleDemoWindowCommand(other, kDemoBiggerCommand));
    CloseDemoWindow(other); // not a demonstration window: left alone
    EXPECT_TRUE(IsValidWindowPtr(other));
    DisposeWindow(other);
    EXPECT_EQ(GetDemoWindowRecord(nullptr), nullptr);
}

}
