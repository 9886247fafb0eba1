// Text flowing through several containers, as pages take it: each container holds the
// lines that fit in it and the next one goes on with the rest, breaking lines exactly as
// one tall column of the same width does; edits and containers added or taken away later
// give the layout a fresh start would.
#include "platform/appkit/LayoutManager.h"
#include "platform/fonts/FontRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <tuple>

namespace {

NSFont font(const char* name, double size)
{
    auto f = NSFont::named(name, size);
    EXPECT_TRUE(f.has_value()) << name;
    return f.value_or(NSFont {});
}

// Paragraphs of words in two faces and four sizes, some justified with space after them.
NSAttributedString pages_of_text(int words)
{
    NSParagraphStyle spaced;
    spaced.alignment = NSJustifiedTextAlignment;
    spaced.paragraphSpacing = 6;
    NSAttributedString text;
    const char16_t* pool[] = { u"pages ", u"flowing ", u"typographic ", u"AV ", u"containers\n", u"Wa ", u"of ", u"text\n" };
    std::mt19937 rng(11);
    for (int i = 0; i < words; ++i) {
        TextAttributes a;
        a.font = font(i % 3 ? "DejaVu Sans" : "DejaVu Serif", 10 + (i % 4) * 3);
        if (i % 7 == 0)
            a.paragraphStyle = spaced;
        text.append(NSAttributedString(pool[rng() % std::size(pool)], a));
    }
    return text;
}

// A storage laid out through `count` containers of one size.
struct Pages {
    NSTextStorage storage;
    std::vector<std::unique_ptr<NSTextContainer>> containers;
    NSLayoutManager manager;
    Pages(const NSAttributedString& text, NSSize size, int count, bool incremental = false)
        : storage(text)
    {
        manager.setIncrementalLayout(incremental);
        for (int i = 0; i < count; ++i)
            add(size);
        storage.addLayoutManager(&manager);
    }
    ~Pages() { storage.removeLayoutManager(&manager); }
    NSTextContainer* add(NSSize size)
    {
        containers.push_back(std::make_unique<NSTextContainer>(size));
        manager.addTextContainer(containers.back().get());
        return containers.back().get();
    }
    SInt32 page_of(UInt32 glyph)
    {
        NSTextContainer* c = manager.textContainerForGlyphAtIndex(glyph, nullptr);
        for (std::size_t i = 0; i < containers.size(); ++i)
            if (containers[i].get() == c)
                return SInt32(i);
        return -1;
    }
};

// Every laid-out glyph with its container, its character and where it lies in the container.
using GlyphPlace = std::tuple<SInt32, UInt32, UInt32, float, float>;
std::vector<GlyphPlace> snapshot(Pages& p)
{
    std::vector<GlyphPlace> out;
    const UInt32 n = p.manager.numberOfGlyphs();
    for (UInt32 g = 0; g < n; ++g) {
        NSRange line;
        const NSRect r = p.manager.lineFragmentRectForGlyphAtIndex(g, &line);
        const NSPoint at = p.manager.locationForGlyphAtIndex(g);
        out.emplace_back(p.page_of(g), p.manager.glyphAtIndex(g), p.manager.characterIndexForGlyphAtIndex(g),
            r.origin.x + at.x, r.origin.y + at.y);
    }
    return out;
}

// The glyph ranges of the lines, in order.
std::vector<std::pair<UInt32, UInt32>> lines_of(NSLayoutManager& m)
{
    std::vector<std::pair<UInt32, UInt32>> out;
    const UInt32 n = m.numberOfGlyphs();
    for (UInt32 g = 0; g < n;) {
        NSRange line;
        m.lineFragmentRectForGlyphAtIndex(g, &line);
        if (line.length == 0)
            break;
        out.emplace_back(line.location, line.length);
        g = line.end();
    }
    return out;
}

TEST(TextFlow, LinesFlowThroughThePagesAsOneColumnBreaksThem)
{
    const NSAttributedString text = pages_of_text(900);
    Pages column(text, { 300, 1e6f }, 1);
    const auto columnLines = lines_of(column.manager);
    const UInt32 glyphs = column.manager.numberOfGlyphs();
    ASSERT_GT(columnLines.size(), 100u);
    // Short pages, pages of a few lines, and pages barely taller than the tallest line.
    for (float height : { 400.f, 131.f, 48.f }) {
        SCOPED_TRACE(height);
        Pages pages(text, { 300, height }, 200);
        EXPECT_EQ(lines_of(pages.manager), columnLines) << "a page break never changes where a line breaks";
        // The pages tile the glyphs in order; each holds only lines that fit in it, and a
        // page after the first starts at its top.
        UInt32 next = 0;
        std::size_t used = 0;
        for (auto& c : pages.containers) {
            const NSRange r = pages.manager.glyphRangeForTextContainer(c.get());
            EXPECT_EQ(r.location, next);
            next = r.end();
            if (r.length == 0)
                continue;
            ++used;
            EXPECT_LE(pages.manager.usedRectForTextContainer(c.get()).origin.y
                    + pages.manager.usedRectForTextContainer(c.get()).size.height,
                height + 0.01f);
            NSRange first;
            const NSRect top = pages.manager.lineFragmentRectForGlyphAtIndex(r.location, &first);
            if (c != pages.containers.front()) {
                EXPECT_LE(top.origin.y, 6.01f) << "at most the paragraph spacing above a page's first line";
            }
            NSRange inPage;
            EXPECT_EQ(pages.manager.textContainerForGlyphAtIndex(r.end() - 1, &inPage), c.get());
            EXPECT_EQ(inPage.location, r.location);
            EXPECT_EQ(inPage.length, r.length);
        }
        EXPECT_EQ(next, glyphs) << "every glyph is on a page";
        EXPECT_GT(used, 1u);
        EXPECT_LT(used, pages.containers.size()) << "the pages after the text are empty";
    }
}

// Edits with the text on pages: laid out from the edited paragraphs on, they give what a
// fresh layout of the edited text through the same pages gives.
TEST(TextFlow, EditsAcrossPagesLayOutAsFromScratch)
{
    const NSFont big = font("DejaVu Sans", 40);
    struct Edit {
        const char* name;
        std::function<void(NSTextStorage&)> apply;
    };
    const std::vector<Edit> edits = {
        { "a letter that keeps its line", [](NSTextStorage& s) { s.replaceCharactersInRange({ 40, 0 }, u"i"); } },
        { "a word that pushes lines onto the next page", [](NSTextStorage& s) { s.replaceCharactersInRange({ 60, 0 }, u"extraordinarily long words added here "); } },
        { "a new paragraph", [](NSTextStorage& s) { s.replaceCharactersInRange({ 500, 0 }, u"\n"); } },
        { "a range across a page break deleted", [](NSTextStorage& s) { s.replaceCharactersInRange({ 300, 900 }, u""); } },
        { "a taller font on the first page", [&](NSTextStorage& s) { s.modifyAttributes({ 10, 8 }, [&](TextAttributes& a) { a.font = big; }); } },
        { "everything after the first page deleted", [](NSTextStorage& s) { s.replaceCharactersInRange({ 200, s.length() - 200 }, u""); } },
        { "text added at the end", [](NSTextStorage& s) { s.replaceCharactersInRange({ s.length(), 0 }, u"more text at the end\nand a last line"); } },
    };
    Pages edited(pages_of_text(700), { 280, 220 }, 40, true);
    (void)edited.manager.numberOfGlyphs();
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        e.apply(edited.storage);
        const auto incremental = snapshot(edited);
        Pages fresh(edited.storage.attributedString(), { 280, 220 }, 40);
        const auto full = snapshot(fresh);
        ASSERT_EQ(incremental.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i)
            ASSERT_EQ(incremental[i], full[i]) << "glyph " << i;
    }
}

// A delegate that adds a page while text is left over for the last one (when that page
// holds text) and takes away the pages behind the one where the text ends, as a paged
// document does.
struct PagingDelegate : NSLayoutManagerDelegate {
    Pages* pages = nullptr;
    NSSize size;
    int passes = 0;
    void layoutManagerDidCompleteLayoutForTextContainer(NSLayoutManager& m, NSTextContainer* c, bool atEnd) override
    {
        ++passes;
        if (atEnd) {
            while (pages->containers.size() > 1 && pages->containers.back().get() != c) {
                m.removeTextContainer(pages->containers.back().get());
                pages->containers.pop_back();
            }
            return;
        }
        if (c == pages->containers.back().get() && m.glyphRangeForTextContainer(c).length > 0)
            pages->add(size);
    }
};

TEST(TextFlow, ADelegateAddsThePagesTheTextNeedsAndTrimsTheRest)
{
    const NSAttributedString text = pages_of_text(700);
    Pages fixed(text, { 280, 220 }, 60);
    std::size_t needed = 0;
    for (auto& c : fixed.containers)
        needed += fixed.manager.glyphRangeForTextContainer(c.get()).length > 0;
    ASSERT_GT(needed, 3u);

    Pages grown(NSAttributedString {}, { 280, 220 }, 1, true);
    PagingDelegate delegate;
    delegate.pages = &grown;
    delegate.size = { 280, 220 };
    grown.manager.setDelegate(&delegate);
    grown.storage.replaceCharactersInRange({ 0, 0 }, text);
    (void)grown.manager.numberOfGlyphs();
    EXPECT_EQ(grown.containers.size(), needed) << "a page for each page's worth of text";
    EXPECT_EQ(snapshot(grown), snapshot(fixed)) << "pages added one by one lay the text out as a fresh start";
    EXPECT_LE(delegate.passes, int(needed) + 1) << "one pass for each page added";

    // Most of the text deleted: the pages behind the one where it ends go.
    grown.storage.replaceCharactersInRange({ 30, grown.storage.length() - 30 }, u"");
    (void)grown.manager.numberOfGlyphs();
    EXPECT_EQ(grown.containers.size(), 1u);
    EXPECT_EQ(grown.manager.textContainers().size(), 1u);
    EXPECT_EQ(grown.manager.glyphRangeForTextContainer(grown.containers.front().get()).end(), grown.manager.numberOfGlyphs());

    // A line taller than any page never fits: the empty page after it is not followed by
    // another, and layout ends.
    TextAttributes huge;
    huge.font = font("DejaVu Sans", 400);
    grown.storage.replaceCharactersInRange({ grown.storage.length(), 0 }, NSAttributedString(u"\nW", huge));
    (void)grown.manager.numberOfGlyphs();
    EXPECT_LE(grown.containers.size(), 2u);
    EXPECT_LT(grown.manager.glyphRangeForTextContainer(grown.containers.back().get()).end(), grown.manager.numberOfGlyphs());
    grown.manager.setDelegate(nullptr);
}

// A container that goes first leaves the manager, which then lays the text out without it.
TEST(TextFlow, AContainerThatGoesLeavesItsManager)
{
    NSTextStorage storage(pages_of_text(200));
    NSLayoutManager manager;
    NSTextContainer first({ 280, 150 });
    manager.addTextContainer(&first);
    manager.addTextContainer(&first);
    storage.addLayoutManager(&manager);
    {
        NSTextContainer second({ 280, 150 });
        manager.addTextContainer(&second);
        EXPECT_EQ(manager.textContainers().size(), 2u) << "a container is added once";
        EXPECT_GT(manager.glyphRangeForTextContainer(&second).length, 0u);
    }
    ASSERT_EQ(manager.textContainers().size(), 1u);
    const UInt32 laid = manager.glyphRangeForTextContainer(&first).end();
    EXPECT_LT(laid, manager.numberOfGlyphs()) << "the rest of the text has nowhere to go";
    EXPECT_EQ(manager.textContainerForGlyphAtIndex(laid, nullptr), nullptr);
    storage.removeLayoutManager(&manager);
}

}
