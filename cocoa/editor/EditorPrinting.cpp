/*
 * Breaks a text into pages and draws them into a PDF. A Column lays the whole text out as one
 * endless strip, slices cuts that strip between lines, and write_pdf shifts each slice up to the
 * top margin of its own page. paginate does the same layout and cutting without drawing, so for
 * the same text and page it gives the breaks that write_pdf uses.
 */
#include "cocoa/editor/EditorPrinting.h"

#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/LayoutManager.h"
#include "platform/appkit/TextContainer.h"
#include "platform/appkit/TextStorage.h"
#include "platform/quartz/CGPDFContext.h"

#include <cmath>
#include <limits>

namespace lv::editor {
namespace {

// A text laid out in one column as wide as the page's text: storage, manager and container
// joined for the life of the object.
struct Column {
    NSTextStorage storage;
    NSLayoutManager manager;
    NSTextContainer container;
    // The container's height is practically without limit, so the text does not run out of room.
    // The manager and container are registered by address, so a Column must not be copied or
    // moved.
    Column(const NSAttributedString& text, double width)
        : storage(text), container(NSSize { float(width), std::numeric_limits<float>::max() / 4 })
    {
        container.setLineFragmentPadding(0);
        storage.addLayoutManager(&manager);
        manager.addTextContainer(&container);
    }
    // Members are destroyed in reverse order, the manager before the storage, so the storage has
    // to drop its pointer first.
    ~Column() { storage.removeLayoutManager(&manager); }
};

std::vector<PageSlice> slices(Column& c, const PrintPage& page)
{
    std::vector<PageSlice> pages;
    const UInt32 count = c.manager.glyphRangeForTextContainer(&c.container).end();
    const double height = page.textHeight();
    PageSlice current;
    bool any = false;
    for (UInt32 g = 0; g < count;) {
        NSRange line;
        const NSRect r = c.manager.lineFragmentRectForGlyphAtIndex(g, &line);
        // An empty line range would leave g where it is and loop forever.
        if (line.length == 0)
            break;
        const double bottom = double(r.origin.y) + r.size.height;
        // With a height of 100 and lines of 40, the third line ends at 120 and starts a new page
        // whose top is 80. Requiring any means a page takes at least one line, even one taller
        // than the page.
        if (any && bottom - current.top > height) {
            pages.push_back(current);
            current = PageSlice { { g, 0 }, double(r.origin.y) };
        } else if (!any)
            current = PageSlice { { g, 0 }, double(r.origin.y) };
        any = true;
        // Recomputed from the start of the page, so the range always ends with the last line
        // taken.
        current.glyphs.length = line.end() - current.glyphs.location;
        g = line.end();
    }
    // Pushed even when there are no glyphs, so an empty text still gives one page.
    pages.push_back(current);
    return pages;
}

// One line of a small label at (x, baseline) in the flipped page; `right` aligns its end.
void draw_label(const std::string& utf8, double x, double baseline, bool right)
{
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        // The labels are the document's name and ASCII words; a name's UTF-8 is decoded
        // here without a table (a bad byte becomes U+FFFD).
        unsigned char c = utf8[i];
        char32_t cp = 0xFFFD;
        // The lead byte gives the length of the sequence; a stray continuation byte counts as 1
        // and becomes U+FFFD.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + std::size_t(n) <= utf8.size()) {
            // The mask keeps the lead byte's payload bits. For C3 A9, n is 2: C3 & 1F is 3, and 3
            // shifted by 6 bits with 29 added is E9, the letter é.
            cp = n == 1 ? (c < 0x80 ? c : 0xFFFD) : char32_t(c & (0x7F >> n));
            for (int k = 1; k < n; ++k)
                cp = (cp << 6) | (utf8[i + std::size_t(k)] & 0x3F);
        }
        i += std::size_t(n);
        if (cp >= 0x10000) {
            // UTF-16 needs a surrogate pair here: 1F600 less 10000 is F600, which gives D83D and
            // DE00.
            cp -= 0x10000;
            text.push_back(char16_t(0xD800 + (cp >> 10)));
            text.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else
            text.push_back(char16_t(cp));
    }
    TextAttributes a;
    a.font = NSFont::named("Helvetica", 9);
    if (!a.font)
        a.font = NSFont::systemFontOfSize(9);
    Column c(NSAttributedString(text, a), 10000);
    const NSRange glyphs = c.manager.glyphRangeForTextContainer(&c.container);
    // An empty title has no glyph 0 to ask about below.
    if (glyphs.length == 0)
        return;
    const NSRect used = c.manager.usedRectForTextContainer(&c.container);
    NSRange line;
    c.manager.lineFragmentRectForGlyphAtIndex(0, &line);
    // The glyph's place within its line is taken off again, so the text sits on the baseline
    // whatever the font.
    const double ascent = c.manager.locationForGlyphAtIndex(0).y;
    const double left = right ? x - used.size.width : x;
    c.manager.drawGlyphsForGlyphRange(glyphs, { float(left), float(baseline - ascent) });
}

}

std::vector<PageSlice> paginate(const NSAttributedString& text, const PrintPage& page)
{
    Column c(text, page.textWidth());
    return slices(c, page);
}

// Returns the number of pages, which is at least 1 because slices never gives an empty list; 0
// therefore means failure.
int write_pdf(const NSAttributedString& text, const PrintPage& page, const PrintHeaders& headers, const std::string& path,
    std::string* error)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        return 0;
    };
    // Written as a negated "and" so that a NaN measure, for which every comparison is false, is
    // refused as well.
    if (!(page.textWidth() > 0 && page.textHeight() > 0 && page.paperWidth < 20000 && page.paperHeight < 20000))
        return fail("The paper is too small for its margins.");
    // The same column serves for cutting and drawing, so the glyph ranges in the slices match what
    // is drawn.
    Column c(text, page.textWidth());
    const std::vector<PageSlice> pages = slices(c, page);
    const CGRect box = CGRectMake(0, 0, page.paperWidth, page.paperHeight);
    CGContextRef pdf = lv::pdf_context_create(path.c_str(), &box);
    if (!pdf)
        return fail("The PDF file could not be created in that folder.");
    NSGraphicsContext* ctx = NSGraphicsContext::graphicsContextWithGraphicsPort(pdf, true);
    const int total = int(pages.size());
    for (int i = 0; i < total; ++i) {
        const PageSlice& slice = pages[std::size_t(i)];
        CGPDFContextBeginPage(pdf, nullptr);
        CGContextSaveGState(pdf);
        // The text system draws top down, as in a window.
        CGContextTranslateCTM(pdf, 0, page.paperHeight);
        // PDF pages have their origin at the bottom left. After the shift and flip, y = 72 on a
        // page 792 high lands at 720, which is 72 below the top edge.
        CGContextScaleCTM(pdf, 1, -1);
        {
            CurrentGraphicsContext current(ctx);
            if (slice.glyphs.length) {
                CGContextSaveGState(pdf);
                // The clip reaches one unit beyond the text area above and below, and hides the
                // rest of a line too tall for the page.
                CGContextClipToRect(pdf, CGRectMake(page.leftMargin, page.topMargin - 1, page.textWidth(), page.textHeight() + 2));
                // Moves the strip so that the slice's first line meets the top margin: with a top
                // of 1296 and a margin of 72 the origin is -1224.
                c.manager.drawGlyphsForGlyphRange(slice.glyphs, { float(page.leftMargin), float(page.topMargin - slice.top) });
                CGContextRestoreGState(pdf);
            }
            // Drawn after the clip has been undone, because both labels lie in the margins.
            if (headers.on) {
                draw_label(headers.title, page.leftMargin, page.topMargin / 2, false);
                draw_label("Page " + std::to_string(i + 1) + " of " + std::to_string(total), page.paperWidth - page.rightMargin,
                    page.paperHeight - page.bottomMargin / 2, true);
            }
        }
        CGContextRestoreGState(pdf);
        CGPDFContextEndPage(pdf);
    }
    // Closed before the release, since closing is what reports whether the file was written.
    const bool written = lv::pdf_context_close(pdf);
    CGContextRelease(pdf);
    if (!written)
        return fail("The PDF file could not be written.");
    return total;
}

}
