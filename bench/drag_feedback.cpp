// Dragging one selected styled object across a letter page that holds 50 styled objects,
// at 100 %: every step of the drag moves the object, remakes its caches and paints the
// window (the area the object left and entered, and the overlay) as the loop's wait for
// the mouse lets it. Goal: at least 60 frames a second ("fps"). Run with
// QT_QPA_PLATFORM=offscreen (or on a display).
#include "BenchStyles.h"
#include "model/CurrentObject.h"
#include "model/ObjectCreation.h"
#include "model/ObjectList.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/InputScript.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "shell/window/DocumentWindow.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/pageview/ScalingScroller.h"
#include "shell/startup/ShellReset.h"
#include "model/WindowTable.h"
#include "tools/SelectionTracking.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

int g_frames = 0;

// What the window's paint does after each step: the parts the step made invalid.
void paint(WindowRef window, int)
{
    std::vector<UInt32> pixels;
    int width = 0, height = 0;
    lv::render_window_update_pixels(window, pixels, width, height);
    ++g_frames;
}

Point local_of(WindowControlBlock* block, Point page)
{
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData), &h, &v);
    return { SInt16(page.v + v), SInt16(page.h + h) };
}

Point global_of(WindowControlBlock* block, Point page)
{
    const Point local = local_of(block, page);
    Rect content {};
    GetWindowBounds(WindowOfBlock(block), kWindowContentRgn, &content);
    return { SInt16(local.v + content.top), SInt16(local.h + content.left) };
}

// The page's objects take the library's first style (`blend` false) or a blend fill with an
// outline and a soft drop shadow (`blend` true).
void drag_one_of_fifty(benchmark::State& state, bool blend)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CreateDocumentWindow(kDocumentWindowKind, true);
    WindowControlBlock* block = gCurDocControlBlock;
    LayoutDocumentWindowViews(block, true);
    WindowRef window = WindowOfBlock(block);
    for (int i = 0; i < 50; ++i) {
        const SInt16 top = SInt16(40 + (i / 5) * 70), left = SInt16(30 + (i % 5) * 110);
        NewObject(Rect { top, left, SInt16(top + 50), SInt16(left + 90) }, kPanelObject, nullptr, false, 0);
        (*gTopObjectHandle)->set_active(0);
        if (blend)
            lv::bench::apply_blend_style(gTopObjectHandle, 2, 4, 6);
    }
    NewObject(Rect { 300, 250, 360, 350 }, kPanelObject, nullptr, true, 0);
    (*gTopObjectHandle)->set_active(1);
    if (blend)
        lv::bench::apply_blend_style(gTopObjectHandle, 2, 4, 6);
    paint(window, 0);
    lv::set_tracking_pass_hook(&paint);
    constexpr int kSteps = 60;
    int frames = 0;
    bool down = true;
    for (auto _ : state) {
        state.PauseTiming();
        lv::input::begin_script();
        Point at { 320, 300 };
        lv::input::mouse_down(global_of(block, at));
        EventRecord e {};
        while (GetNextEvent(mDownMask, &e) && e.what != mouseDown) { }
        // Down and right across the page, then back on the next round.
        for (int i = 0; i < kSteps; ++i) {
            at.h = SInt16(at.h + (down ? 4 : -4));
            at.v = SInt16(at.v + (down ? 3 : -3));
            lv::input::mouse_move(global_of(block, at));
        }
        down = !down;
        lv::input::mouse_up(global_of(block, at));
        g_frames = 0;
        state.ResumeTiming();
        const Point click = local_of(block, { 320, 300 });
        TrackObjectDragWithOverlay(window, nullptr, click.h, click.v);
        frames += g_frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    lv::set_tracking_pass_hook(nullptr);
    lv::input::end_script();
    lv::reset_shell_globals();
}
void BM_DragOneOfFiftyStyledObjects(benchmark::State& state) { drag_one_of_fifty(state, false); }
void BM_DragOneOfFiftyBlendStyledObjects(benchmark::State& state) { drag_one_of_fifty(state, true); }
BENCHMARK(BM_DragOneOfFiftyStyledObjects)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(BM_DragOneOfFiftyBlendStyledObjects)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

}
