// One keystroke in the styled-text editor: a letter typed into a 20,000-word styled text
// (three faces, two sizes, justified), then the text laid out again and the window's
// invalid area drawn, as the editor's view does it for each key. The goal is a median of
// at most 8 ms per keystroke. A second case times the same keystroke without the drawing,
// to see what the layout alone takes.
//
// Opening and saving an editor document of about 1 MB in RTF and in HTML: the goal is at
// most 100 ms each (bytes to styled text, and styled text to bytes).
#include "cocoa/CocoaController.h"
#include "cocoa/ZQTextView.h"
#include "cocoa/text/ZQTextStorage.h"
#include "platform/appkit/DocumentFormats.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWords = 20000;

NSAttributedString styled_text()
{
    static const char16_t* const words[] = { u"the", u"typographic", u"layout", u"of", u"packaging", u"labels",
        u"requires", u"careful", u"hyphenation", u"and", u"justified", u"columns", u"with", u"kerning", u"between",
        u"letters", u"AV", u"Wa", u"office", u"efficient" };
    std::vector<NSFont> fonts;
    for (const char* name : { "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Bold" })
        if (auto f = NSFont::named(name, fonts.size() == 2 ? 14 : 12))
            fonts.push_back(*f);
    NSParagraphStyle style;
    style.alignment = NSJustifiedTextAlignment;
    std::mt19937 rng(11);
    NSAttributedString text;
    for (int w = 0; w < kWords;) {
        const int n = 1 + int(rng() % 12);
        std::u16string run;
        for (int i = 0; i < n && w < kWords; ++i, ++w) {
            run += words[rng() % std::size(words)];
            run += (w % 80 == 79) ? u'\n' : u' ';
        }
        TextAttributes a;
        if (!fonts.empty())
            a.font = fonts[rng() % fonts.size()];
        a.paragraphStyle = style;
        text.append(NSAttributedString(std::move(run), std::move(a)));
    }
    return text;
}

// A window of 900 by 700 pixels holding the editor's text view, 500 points wide, the text
// scrolled so that the caret lies in the middle of the window.
struct Editor {
    WindowRef window = nullptr;
    ZQTextView* view = nullptr;
    std::unique_ptr<ZQTextStorage> text;

    Editor()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        GetMainDevice();
        StartCocoaLayer();
        Rect bounds { 50, 50, 750, 950 };
        CreateNewWindow(kDocumentWindowClass, kWindowStandardDocumentAttributes | kWindowCompositingAttribute, &bounds,
            &window);
        ZQTextView::Create(window, &view);
        text = std::make_unique<ZQTextStorage>(styled_text());
        view->setTextStorage(text.get());
        view->setContainerWidth(500);
        view->setScale(1.0);
        // The caret a third of the way into the text; the view moved up so the caret's line
        // is in the middle of the window.
        const UInt32 at = text->length() / 3;
        view->setSelectedRange({ at, 0 });
        const NSRect caret = view->caretRectForCharacterIndex(at);
        view->SetFrame(HIRectMake(20, float(350 - caret.origin.y), 520, float(view->usedHeight() + 40)));
        ShowWindow(window);
        std::vector<UInt32> pixels;
        int w = 0, h = 0;
        lv::render_window_pixels(window, pixels, w, h);
    }
    ~Editor()
    {
        view->setTextStorage(nullptr);
        DisposeWindow(window);
    }
};

void BM_KeystrokeWithRedraw(benchmark::State& state)
{
    Editor e;
    if (!lv::host_available()) {
        state.SkipWithError("no window host");
        return;
    }
    std::vector<UInt32> pixels;
    int w = 0, h = 0;
    for (auto _ : state) {
        e.view->insertText(u"x");
        e.view->layoutManager().glyphRangeForTextContainer(e.view->layoutManager().firstTextContainer());
        lv::render_window_update_pixels(e.window, pixels, w, h);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_KeystrokeWithRedraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_KeystrokeLayoutOnly(benchmark::State& state)
{
    Editor e;
    for (auto _ : state) {
        e.view->insertText(u"x");
        benchmark::DoNotOptimize(
            e.view->layoutManager().glyphRangeForTextContainer(e.view->layoutManager().firstTextContainer()));
    }
}
BENCHMARK(BM_KeystrokeLayoutOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}

namespace {

// The styled text repeated to about 1 MB of the format's bytes.
const NSAttributedString& megabyte_text()
{
    static const NSAttributedString text = [] {
        NSAttributedString one = styled_text();
        NSAttributedString all = one;
        while (lv::docformat::write_document(all, lv::docformat::kRTF, {}, {}, {}, nullptr).size() < (1u << 20))
            all.append(one);
        return all;
    }();
    return text;
}

void BM_SaveDocument(benchmark::State& state)
{
    const SInt32 format = SInt32(state.range(0));
    const NSAttributedString& text = megabyte_text();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = lv::docformat::write_document(text, format, {}, {}, {}, nullptr);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveDocument)->Arg(lv::docformat::kRTF)->Arg(lv::docformat::kHTML)->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State& state)
{
    const SInt32 format = SInt32(state.range(0));
    const std::string bytes = lv::docformat::write_document(megabyte_text(), format, {}, {}, {}, nullptr);
    lv::docformat::ReadOptions options;
    options.extension = lv::docformat::extension_for_format(format);
    for (auto _ : state) {
        auto doc = lv::docformat::read_document(bytes, options, nullptr);
        benchmark::DoNotOptimize(doc);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_OpenDocument)->Arg(lv::docformat::kRTF)->Arg(lv::docformat::kHTML)->Unit(benchmark::kMillisecond);

}
