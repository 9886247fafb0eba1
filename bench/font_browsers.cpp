// The Font menu and the glyph browser. Goals: the Font menu filled with every installed
// face ≤ 100 ms the first time in a process (cold: the font files are read then); a full
// page of the glyph browser over a font of about 6,000 glyphs (DejaVu Sans) ≤ 8 ms.
// Run the cold case alone so that nothing before it has read the fonts:
//   bench_font_browsers --benchmark_filter=FontMenuCold
#include "cocoa/CocoaController.h"
#include "cocoa/FontMenus.h"
#include "cocoa/text/PlainFunctionBridge.h"
#include "panels/GlyphBrowser.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/Menus.h"
#include "text/FontLookup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <optional>

namespace {

const bool gOffscreen = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return true;
}();

MenuRef font_menu()
{
    static MenuRef menu = [] {
        Str255 title;
        lv::set_pstring(title, "Font");
        MenuRef m = NewMenu(kFontMenuID, title);
        InsertMenu(m, 0);
        return m;
    }();
    return menu;
}

UInt16 item_of(const char* family)
{
    for (UInt16 item = 1; item <= CountMenuItems(font_menu()); ++item) {
        const std::optional<NSFont> f = FontForFontMenuItem(item);
        if (f && f->familyName() == family)
            return item;
    }
    return 0;
}

// The first filling in the process reads the installed fonts; one iteration only.
void BM_FontMenuCold(benchmark::State& state)
{
    font_menu();
    for (auto _ : state)
        BuildFontFamilyMenus();
    state.counters["items"] = CountMenuItems(font_menu());
}

// Filling it again, the fonts known.
void BM_FontMenuWarm(benchmark::State& state)
{
    font_menu();
    BuildFontFamilyMenus();
    for (auto _ : state)
        BuildFontFamilyMenus();
    state.counters["items"] = CountMenuItems(font_menu());
}

// The grid's visible cells and the side band drawn into the browser's window, as an
// update of the window draws them, over DejaVu Sans.
void BM_GlyphBrowserPage(benchmark::State& state)
{
    font_menu();
    ZQController::drawingTextController()->loadGlyphToolPresets();
    BuildFontFamilyMenus();
    GlyphFontMenuRebuilt();
    ZQController::drawingTextController()->makeGlyphBrowser();
    ZQGlyphBrowser* browser = ZQGlyphBrowser::sharedGlyphBrowser();
    const UInt16 item = item_of("DejaVu Sans");
    if (!browser || !browser->window() || item == 0) {
        state.SkipWithError("no glyph browser or no DejaVu Sans");
        return;
    }
    browser->chooseFontMenuItem(item);
    ShowWindow(browser->window());
    browser->browserWindow()->DrawContent();
    for (auto _ : state)
        browser->browserWindow()->DrawContent();
    state.counters["glyphs"] = browser->itemCount();
    HideWindow(browser->window());
}

}

BENCHMARK(BM_FontMenuCold)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FontMenuWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphBrowserPage)->Unit(benchmark::kMillisecond);
