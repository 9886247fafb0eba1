// A text document wrapped to the page: File > Wrap to Page shows the document's text on
// pages of its paper, one text container a page; pages come as the text grows and go as
// it shrinks; the caret, clicks and arrow keys reach every page; Wrap to Window takes the
// pages away again.
#include "cocoa/ZQTextView.h"
#include "cocoa/editor/EditorDocument.h"
#include "cocoa/editor/EditorDocumentWindows.h"
#include "cocoa/editor/EditorPages.h"
#include "platform/cf/CFPreferences.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace lv::editor;

std::u16string paragraphs(int count)
{
    std::u16string text;
    for (int i = 0; i < count; ++i)
        text += u"Paragraph " + std::u16string(1, char16_t(u'A' + i % 26))
            + u" of a document long enough to flow over several pages of its paper.\n";
    return text;
}

class EditorPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/lv-editor-pages-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        const char* previous = getenv("XDG_CONFIG_HOME");
        m_hadConfig = previous != nullptr;
        m_config = previous ? previous : "";
        setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
        lv::preferences_reset_cache();
        lv::test::reset_program_state();
        ASSERT_EQ(handle_document_command(kCommandNewTextDocument), noErr);
        window = front_document_window();
        ASSERT_TRUE(window);
        view = document_view(window);
        ASSERT_TRUE(view);
    }
    void TearDown() override
    {
        lv::test::reset_program_state();
        if (m_hadConfig)
            setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        lv::preferences_reset_cache();
        std::filesystem::remove_all(m_folder);
    }
    void set_text(const std::u16string& text)
    {
        view->selectAll();
        view->insertText(text);
    }
    // The page a character's glyph was laid into (-1: none).
    int page_of_character(UInt32 index)
    {
        NSLayoutManager& m = view->layoutManager();
        NSTextContainer* c = m.textContainerForGlyphAtIndex(m.glyphIndexForCharacterAtIndex(index), nullptr);
        const auto& all = m.textContainers();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == c)
                return int(i);
        return -1;
    }

    WindowRef window = nullptr;
    ZQTextView* view = nullptr;
    std::string m_folder;
    std::string m_config;
    bool m_hadConfig = false;
};

TEST_F(EditorPagesTest, PagesComeAsTheTextGrowsAndGoAsItShrinks)
{
    set_text(paragraphs(6));
    ASSERT_EQ(handle_document_command(kCommandWrapToPage), noErr);
    DocumentPages* pages = document_pages(window);
    ASSERT_TRUE(pages);
    EXPECT_TRUE(view->showsPages());
    EXPECT_EQ(pages->numberOfPages(), 1u) << "six paragraphs fit on one page";
    EXPECT_EQ(pages->canvas()->numberOfPages(), 1u);

    // Pasted or typed, a long text makes the pages it needs, each a container of the
    // page's text area, and every character lands on one of them in order.
    set_text(paragraphs(120));
    NSLayoutManager& m = view->layoutManager();
    const UInt32 count = pages->numberOfPages();
    EXPECT_GE(count, 3u);
    EXPECT_EQ(m.textContainers().size(), count);
    EXPECT_EQ(pages->canvas()->numberOfPages(), count);
    EXPECT_FALSE(pages->textOverflows());
    const NSSize area = pages->canvas()->documentSizeInPage();
    UInt32 next = 0;
    for (NSTextContainer* c : m.textContainers()) {
        EXPECT_EQ(c->containerSize().width, area.width);
        EXPECT_EQ(c->containerSize().height, area.height);
        const NSRange r = m.glyphRangeForTextContainer(c);
        EXPECT_EQ(r.location, next);
        EXPECT_GT(r.length, 0u) << "no empty page behind the text";
        next = r.end();
    }
    EXPECT_EQ(next, m.numberOfGlyphs());
    EXPECT_EQ(page_of_character(0), 0);
    EXPECT_EQ(page_of_character(view->textStorage()->length() - 1), int(count) - 1);
    // The pages scrolled to where the typing ended: the caret is in sight.
    const NSRect caret = view->caretRectForCharacterIndex(view->selectedRange().location);
    const float top = pages->canvas()->scrollOrigin().y, height = pages->canvas()->Bounds().size.height;
    EXPECT_GT(top, 0);
    EXPECT_GE(caret.origin.y, top);
    EXPECT_LE(caret.origin.y + caret.size.height, top + height);

    // Deleting all but the first lines takes the pages behind them away.
    view->setSelectedRange({ 200, view->textStorage()->length() - 200 });
    view->deleteBackward();
    (void)m.numberOfGlyphs();
    EXPECT_EQ(pages->numberOfPages(), 1u);
    EXPECT_EQ(pages->canvas()->numberOfPages(), 1u);
    // Undo brings the text and its pages back.
    view->undo();
    (void)m.numberOfGlyphs();
    EXPECT_EQ(pages->numberOfPages(), count);

    // Wrap to Window: one container again, as wide as the window's text.
    ASSERT_EQ(handle_document_command(kCommandWrapToPage), noErr);
    EXPECT_FALSE(document_pages(window));
    EXPECT_FALSE(view->showsPages());
    ASSERT_EQ(m.textContainers().size(), 1u);
    EXPECT_EQ(m.glyphRangeForTextContainer(m.firstTextContainer()).end(), m.numberOfGlyphs());
}

// Wrapped to the window, a text taller than the window scrolls: the caret where the
// typing ends is brought into sight, the window's scroll bar spans the text, a click
// finds the character drawn under it, and the caret at the start scrolls back up.
TEST_F(EditorPagesTest, WrappedToTheWindowTheTextScrollsToTheCaret)
{
    SizeWindow(window, 500, 300, true);
    set_text(paragraphs(60));
    ASSERT_FALSE(document_pages(window));
    const HIRect frame = view->Frame();
    ASSERT_GT(view->usedHeight(), 3 * frame.size.height) << "the text is far taller than the window";
    const auto shown = [&](UInt32 index) {
        const NSRect caret = view->caretRectForCharacterIndex(index);
        const HIPoint top = view->viewPointForLayoutPoint(caret.origin);
        const HIPoint bottom = view->viewPointForLayoutPoint({ caret.origin.x, caret.origin.y + caret.size.height });
        return top.y >= 0 && bottom.y <= frame.size.height;
    };
    const UInt32 end = view->textStorage()->length();
    EXPECT_TRUE(shown(end)) << "the caret after the typing is in sight";

    // The text view lies in a scroll view whose bar spans the text and stands where the
    // view is scrolled to.
    HIViewRef scroller = HIViewGetSuperview(view->GetViewRef());
    ASSERT_TRUE(scroller);
    ControlKind kind {};
    ASSERT_EQ(GetControlKind(scroller, &kind), noErr);
    ASSERT_EQ(kind.kind, OSType(kControlKindHIScrollView));
    ControlRef bar = nullptr;
    for (HIViewRef v = HIViewGetFirstSubview(scroller); v; v = HIViewGetNextView(v))
        if (GetControlKind(v, &kind) == noErr && kind.kind == OSType(kControlKindScrollBar))
            bar = v;
    ASSERT_TRUE(bar) << "the window shows a scroll bar";
    EXPECT_GT(GetControl32BitMaximum(bar), SInt32(2 * frame.size.height));
    EXPECT_EQ(GetControl32BitValue(bar), SInt32(view->scrollOrigin().y));
    EXPECT_GT(view->scrollOrigin().y, 0);

    // A click where a character shows finds that character.
    const UInt32 target = end - 40;
    const NSRect caret = view->caretRectForCharacterIndex(target);
    ASSERT_TRUE(shown(target));
    const HIPoint at = view->viewPointForLayoutPoint({ caret.origin.x + 2, caret.origin.y + caret.size.height / 2 });
    EXPECT_NEAR(double(view->characterIndexForPoint(at)), double(target), 1.0);

    // Back to the start of the text: the view scrolls back to the top.
    view->setSelectedRange({ 0, 0 });
    EXPECT_EQ(view->scrollOrigin().y, 0);
    EXPECT_TRUE(shown(0));

    // Wrap to Page and back to the window: the text view is in the window's scroll view
    // again, and still scrolls.
    ASSERT_EQ(handle_document_command(kCommandWrapToPage), noErr);
    ASSERT_TRUE(document_pages(window));
    ASSERT_EQ(handle_document_command(kCommandWrapToPage), noErr);
    EXPECT_EQ(HIViewGetSuperview(view->GetViewRef()), scroller);
    EXPECT_TRUE(HIViewIsVisible(scroller));
    view->setSelectedRange({ end, 0 });
    EXPECT_GT(view->scrollOrigin().y, 0);
    EXPECT_TRUE(shown(end));
}

// The caret and clicks find the text on every page, and the down arrow goes on from a
// page's last line to the next page's first.
TEST_F(EditorPagesTest, CaretClicksAndArrowsReachEveryPage)
{
    set_text(paragraphs(100));
    ASSERT_EQ(handle_document_command(kCommandWrapToPage), noErr);
    DocumentPages* pages = document_pages(window);
    ASSERT_TRUE(pages);
    ASSERT_GE(pages->numberOfPages(), 2u);
    NSLayoutManager& m = view->layoutManager();
    NSTextContainer* second = m.textContainers()[1];
    const NSRange onSecond = m.characterRangeForGlyphRange(m.glyphRangeForTextContainer(second));
    ASSERT_GT(onSecond.length, 10u);

    // The caret of the second page's first character lies inside that page's text area.
    const NSRect caret = view->caretRectForCharacterIndex(onSecond.location);
    const NSPoint origin = pages->canvas()->textOriginForPage(1);
    const HIRect paper = pages->canvas()->pageRectForPageNumber(1);
    EXPECT_GE(caret.origin.y, origin.y);
    EXPECT_LT(caret.origin.y, paper.origin.y + paper.size.height);

    // A click there, with the pages scrolled to it, puts the caret on that page.
    pages->canvas()->scrollTo({ 0, paper.origin.y });
    const HIPoint at = view->viewPointForLayoutPoint({ caret.origin.x + 20, caret.origin.y + caret.size.height / 2 });
    const UInt32 hit = view->characterIndexForPoint(at);
    EXPECT_GE(hit, onSecond.location);
    EXPECT_LE(hit, onSecond.location + 5);

    // Down from the first page's last line: the second page's first line.
    const NSRange onFirst = m.characterRangeForGlyphRange(m.glyphRangeForTextContainer(m.textContainers()[0]));
    view->setSelectedRange({ onFirst.end() - 2, 0 });
    view->moveDown(false);
    EXPECT_EQ(page_of_character(view->selectedRange().location), 1);
    view->moveUp(false);
    EXPECT_EQ(page_of_character(view->selectedRange().location), 0);
}

// A document's background colour takes each page's whole sheet, its margins too, under
// the text; the desk around the pages keeps its grey.
TEST_F(EditorPagesTest, TheBackgroundColourFillsEachSheet)
{
    set_text(paragraphs(6));
    view->setBackgroundColor(NSColor { 0.2f, 0.6f, 0.4f, 1 });
    // Wider than the paper, so that the desk shows beside the page.
    SizeWindow(window, 800, 500, true);
    ASSERT_EQ(handle_document_command(kCommandWrapToPage), noErr);
    DocumentPages* pages = document_pages(window);
    ASSERT_TRUE(pages);
    LayoutCanvasView* canvas = pages->canvas();
    const HIRect bounds = canvas->Bounds();
    const int width = int(bounds.size.width), height = int(bounds.size.height);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 80);
    std::vector<UInt32> pixels(std::size_t(width) * std::size_t(height));
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef c = CGBitmapContextCreate(pixels.data(), std::size_t(width), std::size_t(height), 8,
        std::size_t(width) * 4, space, CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
    CGColorSpaceRelease(space);
    ASSERT_TRUE(c);
    // y grows down, as in a view.
    CGContextTranslateCTM(c, 0, height);
    CGContextScaleCTM(c, 1, -1);
    canvas->Draw(nullptr, c);
    CGContextRelease(c);
    const auto rgb = [&](int x, int y) {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0xFFFFFF;
    };
    const auto near = [](UInt32 px, UInt32 want) {
        for (int shift : { 0, 8, 16 })
            if (std::abs(int((px >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    const UInt32 green = 0x339966;
    const HIRect paper = canvas->pageRectForPageNumber(0);
    const int left = std::max(0, (width - int(paper.size.width)) / 2);
    // The top margin and the margins beside the text.
    const int right = left + int(paper.size.width) - 10;
    for (auto [x, y] : { std::pair { left + 20, 20 }, std::pair { left + 10, 76 }, std::pair { right, 60 } }) {
        ASSERT_LT(x, width);
        EXPECT_TRUE(near(rgb(x, y), green)) << std::hex << rgb(x, y) << " at " << std::dec << x << "," << y;
    }
    ASSERT_GT(left, 4) << "the window is wider than the paper";
    EXPECT_FALSE(near(rgb(left / 2, 20), green)) << "the desk beside the page keeps its grey";
}

// A document at 200 % shows its pages at 200 %: each sheet twice as wide on screen, the
// text in it where a click finds the same character, and the caret brought into sight.
TEST_F(EditorPagesTest, ThePagesFollowTheViewsZoom)
{
    set_text(paragraphs(60));
    view->setBackgroundColor(NSColor { 0.2f, 0.6f, 0.4f, 1 });
    // Wide enough for a sheet at 200 % with the desk beside it.
    SizeWindow(window, 1400, 600, true);
    struct Seen {
        int left = -1, width = 0;
        UInt32 clicked = 0;
    };
    const UInt32 target = 152; // an "a"
    const auto look = [&](double scale) {
        Seen seen;
        view->setScale(scale);
        EXPECT_EQ(handle_document_command(kCommandWrapToPage), noErr);
        DocumentPages* pages = document_pages(window);
        if (!pages)
            return seen;
        LayoutCanvasView* canvas = pages->canvas();
        const HIRect bounds = canvas->Bounds();
        const int width = int(bounds.size.width), height = int(bounds.size.height);
        std::vector<UInt32> pixels(std::size_t(width) * std::size_t(height));
        CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
        CGContextRef c = CGBitmapContextCreate(pixels.data(), std::size_t(width), std::size_t(height), 8,
            std::size_t(width) * 4, space, CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
        CGColorSpaceRelease(space);
        CGContextTranslateCTM(c, 0, height);
        CGContextScaleCTM(c, 1, -1);
        canvas->Draw(nullptr, c);
        CGContextRelease(c);
        // The sheet's run of the background colour across its top margin.
        for (int x = 0; x < width; ++x)
            if ((pixels[std::size_t(20) * std::size_t(width) + std::size_t(x)] & 0xFFFFFF) == 0x339966) {
                if (seen.left < 0)
                    seen.left = x;
                ++seen.width;
            }
        // A click where the character lies on the sheet, in pixels at the zoom from the
        // sheet's left edge and the pages' top.
        const NSRect caret = view->caretRectForCharacterIndex(target);
        const float x = float(seen.left) + (caret.origin.x + 1) * float(scale);
        const float y = (caret.origin.y + caret.size.height / 2) * float(scale) - canvas->scrollOrigin().y;
        seen.clicked = view->characterIndexForPoint({ x, y });
        EXPECT_EQ(handle_document_command(kCommandWrapToPage), noErr) << "back to Wrap to Window";
        return seen;
    };
    const Seen at100 = look(1.0), at200 = look(2.0);
    ASSERT_GT(at100.left, 4) << "the desk shows beside the sheet";
    ASSERT_GT(at200.left, 4);
    EXPECT_NEAR(at200.width, 2 * at100.width, 2) << "the sheet at 200 % is twice as wide";
    EXPECT_NEAR(at100.left - at200.left, at100.width / 2, 2) << "both centred on the desk";
    EXPECT_EQ(at100.clicked, target);
    EXPECT_EQ(at200.clicked, target) << "a click finds the same character at both zooms";

    // Typing at the end of a long text at 200 % scrolls the caret into sight on screen.
    view->setScale(2.0);
    ASSERT_EQ(handle_document_command(kCommandWrapToPage), noErr);
    DocumentPages* pages = document_pages(window);
    ASSERT_TRUE(pages);
    set_text(paragraphs(120));
    const NSRect caret = view->caretRectForCharacterIndex(view->selectedRange().location);
    const HIPoint top = view->viewPointForLayoutPoint(caret.origin);
    const HIPoint bottom = view->viewPointForLayoutPoint({ caret.origin.x, caret.origin.y + caret.size.height });
    EXPECT_NEAR(bottom.y - top.y, 2 * caret.size.height, 0.01);
    EXPECT_GE(top.y, 0);
    EXPECT_LE(bottom.y, pages->canvas()->Bounds().size.height);
    const float tall = pages->canvas()->imageSize().height;
    EXPECT_GE(tall, 2 * pages->canvas()->pageRectForPageNumber(pages->numberOfPages() - 1).origin.y);
    // Back to 100 % with the pages shown: their extents halve.
    view->setScale(1.0);
    pages->canvas()->zoomChanged();
    EXPECT_FLOAT_EQ(pages->canvas()->imageSize().height, tall / 2);
}

}
