// Start-up to the first drawn page: the start-up sequence (survey, handlers, the first
// document window with its page view and rulers) and the window's first drawing. Goal:
// at most 300 ms. Run with QT_QPA_PLATFORM=offscreen (or on a display).
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/PageViewDrawing.h"
#include "shell/ShellReset.h"
#include "shell/StartupSequence.h"
#include "model/CurrentObject.h"
#include "shell/WindowTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_StartupToFirstPage(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (auto _ : state) {
        const unsigned draws = lv::page_draw_count();
        RunStartupSequence();
        WindowRef window = WindowOfBlock(gCurDocControlBlock);
        HIViewRef content = nullptr;
        HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content);
        HIViewRender(content);
        if (lv::page_draw_count() == draws)
            state.SkipWithError("the page was not drawn");
        state.PauseTiming();
        lv::reset_shell_globals();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstPage)->Unit(benchmark::kMillisecond);

}
