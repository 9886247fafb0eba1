// Start-up to the first drawn page: the start-up sequence (survey, handlers, the first
// document window with its page view and rulers) and the window's first drawing. Goal:
// at most 300 ms. Run with QT_QPA_PLATFORM=offscreen (or on a display).
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/PageViewDrawing.h"
#include "shell/ShellReset.h"
#include "shell/StartupSequence.h"
#include "model/CurrentObject.h"
#include "shell/WindowTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

void BM_StartupToFirstPage(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (auto _ : state) {
        const unsigned draws = lv::page_draw_count();
        RunStartupSequence();
        WindowRef window = WindowOfBlock(gCurDocControlBlock);
        // The window drawn as the screen shows it: the page view and its rulers.
        std::vector<UInt32> pixels;
        int width = 0, height = 0;
        lv::render_window_pixels(window, pixels, width, height);
        if (lv::page_draw_count() == draws) {
            state.SkipWithError("the page was not drawn");
            break;
        }
        state.PauseTiming();
        lv::reset_shell_globals();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstPage)->Unit(benchmark::kMillisecond);

}
