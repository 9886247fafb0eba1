// Text layout speed: 10,000 words of mixed styles (three faces, two sizes, justified and
// hyphenated) laid out in a rectangle container, then outlined. Words per second are
// printed as the "words" rate; the goal for layout alone is at least 200,000 words/s.
#include "platform/appkit/LayoutManager.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kWords = 10000;

NSAttributedString mixed_text()
{
    static const char16_t* const words[] = { u"the", u"typographic", u"layout", u"of", u"packaging", u"labels",
        u"requires", u"careful", u"hyphenation", u"and", u"justified", u"columns", u"with", u"kerning", u"between",
        u"letters", u"AV", u"Wa", u"office", u"efficient" };
    const NSFont fonts[] = { NSFont::named("Helvetica", 11).value(), NSFont::named("Times-Roman", 12).value(),
        NSFont::named("Times-Bold", 14).value() };
    NSParagraphStyle style;
    style.alignment = NSJustifiedTextAlignment;
    // The fixed seed gives the same text on every run, so timings of two builds compare like with
    // like.
    std::mt19937 rng(7);
    NSAttributedString text;
    // Only the inner loop advances w, so the text has exactly kWords words and the last run is cut
    // short when they run out.
    for (int w = 0; w < kWords;) {
        // Runs of 1 to 12 words in one style; a paragraph every ~80 words.
        const int n = 1 + int(rng() % 12);
        std::u16string run;
        for (int i = 0; i < n && w < kWords; ++i, ++w) {
            run += words[rng() % std::size(words)];
            // w counts from 0, so words 79, 159 and so on end a paragraph: 10,000 words make 125
            // paragraphs of 80, and a break can fall inside a run.
            run += (w % 80 == 79) ? u'\n' : u' ';
        }
        TextAttributes a;
        a.font = fonts[rng() % std::size(fonts)];
        a.paragraphStyle = style;
        text.append(NSAttributedString(std::move(run), std::move(a)));
    }
    return text;
}

// Members are destroyed in reverse order, so the manager goes first, while the storage and the
// container it was linked to still exist. Keep it declared last.
struct System {
    NSTextStorage storage { mixed_text() };
    NSTextContainer container { NSSize { 360, 1e7f } };
    NSLayoutManager manager;
    System()
    {
        manager.addTextContainer(&container);
        manager.setHyphenationFactor(0.9f);
        storage.addLayoutManager(&manager);
    }
};

void BM_LayoutOnly(benchmark::State& state)
{
    System s;
    for (auto _ : state) {
        // Without this, later iterations would find the layout already made and time next to
        // nothing.
        s.manager.invalidateLayout();
        benchmark::DoNotOptimize(s.manager.glyphRangeForTextContainer(&s.container));
    }
    // The rate divides all words laid out by the measured time: 50 ms an iteration gives 200,000
    // words/s.
    state.counters["words"] = benchmark::Counter(double(kWords) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond);

void BM_LayoutAndOutline(benchmark::State& state)
{
    System s;
    for (auto _ : state) {
        s.manager.invalidateLayout();
        const NSRange glyphs = s.manager.glyphRangeForTextContainer(&s.container);
        std::size_t elements = 0;
        for (UInt32 g = 0; g < glyphs.length; ++g) {
            if (s.manager.notShownAttributeForGlyphAtIndex(g))
                continue;
            NSBezierPath path;
            // The location is relative to the glyph's line fragment, which is enough here because
            // only the element count is used.
            path.moveToPoint(s.manager.locationForGlyphAtIndex(g));
            path.appendBezierPathWithGlyph(s.manager.glyphAtIndex(g), *s.manager.fontForGlyphAtIndex(g));
            elements += path.elementCount();
        }
        benchmark::DoNotOptimize(elements);
    }
    state.counters["words"] = benchmark::Counter(double(kWords) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LayoutAndOutline)->Unit(benchmark::kMillisecond);

}
