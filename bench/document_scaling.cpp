// The renderer's cost against the object count, in the program's own document window:
// documents of 10, 100, 1,000 and 10,000 styled panels (a blend fill, a 2 pt outline and a
// drop shadow each) on a page just large enough for them, at 100 %.
//
//   Open          the saved package read back into the window's document
//   ColdRender    every object rendered from nothing (no render caches)
//   WarmRedraw    the page view drawn again with nothing changed (as after a dialog
//                 over it went away); "objects_drawn" counts the objects each redraw
//                 drew, "copied" the share of redraws that copied the page's kept image
//   MoveOne       one object in view moved by a few points and the window brought up to
//                 date; "objects_drawn" counts the objects each move drew again (the moved
//                 one and those about it, whatever the document's size)
//   Save          the package saved, the window having drawn every object
//   SaveUndrawn   the same save of a document no window has drawn yet
//
// A save returns only once the disk holds the package: "flush_ms_per_save" is the time
// each save waited for the disk's flushes (of the package's files and folders before the
// swap, and of the folder after it), and "own_us_per_object" the rest of the save's time
// per object, the program's own work. "s_per_object" is the whole of it, as the user waits.
//
// Goals: "s_per_object" of Open, ColdRender and Save flat within 2x from 100 to 10,000;
// WarmRedraw at most 5 ms at 10,000 (only the visible objects are drawn, from their
// caches); MoveOne about the same at 10 objects as at 10,000; SaveUndrawn of 1,000 objects at most 100 ms. "peak_rss_mb" is the process's
// peak resident memory when the benchmark ends (the 10,000 runs give the peak for
// 10,000 objects). Run with QT_QPA_PLATFORM=offscreen (or on a display):
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_document_scaling --benchmark_filter=WarmRedraw
#include "BenchDocument.h"
#include "BenchStyles.h"
#include "documents/DocumentPackage.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/TextObjectFonts.h"
#include "platform/files/PackageSwap.h"
#include "platform/toolbox/MacWindows.h"
#include "platform/toolbox/WindowHost.h"
#include "render/DrawObject.h"
#include "render/DrawObjectRegistry.h"
#include "render/ObjectRendering.h"
#include "render/page/PageGeometry.h"
#include "shell/pageview/PageViewDrawing.h"
#include "model/PageViewState.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/DrawObjects.h"
#include "platform/toolbox/HIView.h"
#include "shell/startup/StartupSequence.h"
#include "model/WindowControlBlock.h"
#include "model/WindowTable.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr SInt16 kSide = 24, kStep = 30;

WindowRef document_window() { return WindowOfBlock(gCurDocControlBlock); }

// The window as its next paint draws it: only what was made invalid. (The pixels are
// read into one buffer kept between calls, as a window's own screen buffer is.)
bool paint_window()
{
    static std::vector<UInt32> pixels;
    int width = 0, height = 0;
    return lv::render_window_update_pixels(document_window(), pixels, width, height);
}

// count panels in a square grid, in the document of the program's first window.
struct GridDocument {
    explicit GridDocument(int count)
        : count(count)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        RunStartupSequence();
        lv::bench::dispose_all_objects();
        const int columns = int(std::ceil(std::sqrt(double(count))));
        const int rows = (count + columns - 1) / columns;
        gPageSize = { SInt16(rows * kStep + 20), SInt16(columns * kStep + 20) };
        RecomputePageViewRects();
        for (int i = 0; i < count; ++i) {
            const SInt16 top = SInt16(10 + (i / columns) * kStep), left = SInt16(10 + (i % columns) * kStep);
            NewObject(Rect { top, left, SInt16(top + kSide), SInt16(left + kSide) }, kPanelObject, nullptr, false, 0);
            ObjectRecHandle h = gTopObjectHandle;
            lv::bench::apply_blend_style(h, 2, 2, 3);
            MarkObjectChanged(h, true);
        }
        if (gUsedFontTable)
            CollectUsedFonts(gUsedFontTable, false, true);
        folder = lv::bench::scratch_folder("lettrovane-bench-document-scaling-" + std::to_string(count));
        package = (folder / "Grid.zqdx").string();
    }
    ~GridDocument()
    {
        lv::bench::dispose_all_objects();
        std::filesystem::remove_all(folder);
    }
    // What the window shows after anything: everything drawn as a whole-window paint does.
    void draw_window()
    {
        InvalidateDocumentWindow(0);
        paint_window();
    }
    // The page view marked as needing display and the window's next paint.
    void redraw_page_view()
    {
        WindowControlBlock* block = gCurDocControlBlock;
        if (const ScalingScrollerData* data = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData))
            HIViewSetNeedsDisplay(data->wPageView, true);
        paint_window();
    }
    static void forget_render_caches()
    {
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            if (IsStyledKind((*h)->type())) {
                DeleteObjectRenderCachesNow(h, true, true);
                MarkObjectChanged(h, true);
            }
    }
    int count;
    std::filesystem::path folder;
    std::string package;
};

void report(benchmark::State& state, int count)
{
    state.counters["s_per_object"]
        = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_Open(benchmark::State& state)
{
    GridDocument doc(int(state.range(0)));
    FSRef item;
    if (SaveDocumentPackage(gCurDocControlBlock, doc.package) != noErr || lv::ref_from_path(doc.package, &item) != noErr) {
        state.SkipWithError("no package to open");
        return;
    }
    for (auto _ : state)
        if (OpenDocumentFile(nullptr, &item, false, true, true) != noErr)
            state.SkipWithError("open failed");
    report(state, doc.count);
}

void BM_ColdRender(benchmark::State& state)
{
    GridDocument doc(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        GridDocument::forget_render_caches();
        state.ResumeTiming();
        lv::bench::draw_page_once();
    }
    report(state, doc.count);
}

void BM_WarmRedraw(benchmark::State& state)
{
    GridDocument doc(int(state.range(0)));
    doc.draw_window();
    const unsigned long leftOut = lv::objects_left_out_of_drawing();
    const unsigned long reused = lv::page_images_reused();
    for (auto _ : state)
        doc.redraw_page_view();
    report(state, doc.count);
    // A redraw that copies the page's kept image draws no object; one that draws leaves
    // out what is not in view.
    const double iterations = double(state.iterations());
    const double copies = double(lv::page_images_reused() - reused);
    const double drawn = (iterations - copies) * double(doc.count) - double(lv::objects_left_out_of_drawing() - leftOut);
    state.counters["objects_drawn"] = drawn / iterations;
    state.counters["copied"] = copies / iterations;
}

// The object whose middle lies nearest the middle of the page view as the window shows it.
ObjectRecHandle object_in_view()
{
    WindowControlBlock* block = gCurDocControlBlock;
    const ScalingScrollerData* data = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData);
    if (!data)
        return gTopObjectHandle;
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(data, &h, &v);
    const Rect& view = data->pageViewBounds;
    // Page view coordinates of the view's middle (at 100 %, page coordinates too).
    const long midH = (view.left + view.right) / 2 - view.left - h, midV = (view.top + view.bottom) / 2 - view.top - v;
    ObjectRecHandle best = gTopObjectHandle;
    long bestDistance = -1;
    for (ObjectRecHandle o = gTopObjectHandle; o && *o; o = (*o)->NextObjectRecH) {
        const Rect& r = (*o)->rect;
        const long dh = (r.left + r.right) / 2 - midH, dv = (r.top + r.bottom) / 2 - midV;
        if (bestDistance < 0 || dh * dh + dv * dv < bestDistance) {
            bestDistance = dh * dh + dv * dv;
            best = o;
        }
    }
    return best;
}

void BM_MoveOne(benchmark::State& state)
{
    GridDocument doc(int(state.range(0)));
    doc.draw_window();
    // One the user sees (the stacking order puts it anywhere in the list).
    ObjectRecHandle h = object_in_view();
    SetAllObjectsSelected(false);
    (*h)->set_active(1);
    SInt16 step = 4;
    paint_window();
    const unsigned long leftOut = lv::objects_left_out_of_drawing();
    for (auto _ : state) {
        MoveSelectedObjects(step, step, false, false);
        step = SInt16(-step);
        paint_window();
    }
    report(state, doc.count);
    // Each move draws again the moved object and those it overlaps or neighbours, not
    // every object of the page view.
    state.counters["objects_drawn"]
        = (double(state.iterations()) * double(doc.count) - double(lv::objects_left_out_of_drawing() - leftOut))
        / double(state.iterations());
}

// The saves' wall-clock time and the disk's share of it, from flush_waits.
class SaveTimes {
public:
    SaveTimes()
        : m_before(lv::flush_waits())
    {
    }
    OSErr save(const std::string& package)
    {
        const auto start = std::chrono::steady_clock::now();
        const OSErr err = SaveDocumentPackage(gCurDocControlBlock, package);
        m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return err;
    }
    void report(benchmark::State& state, int count) const
    {
        const double saves = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        const double flushed = lv::flush_waits().seconds - m_before.seconds;
        state.counters["flush_ms_per_save"] = flushed / saves * 1e3;
        state.counters["own_us_per_object"] = (m_seconds - flushed) / (saves * double(count)) * 1e6;
    }

private:
    lv::FlushWaits m_before;
    double m_seconds = 0;
};

void BM_Save(benchmark::State& state)
{
    GridDocument doc(int(state.range(0)));
    doc.draw_window();
    lv::bench::draw_page_once();
    SaveTimes times;
    for (auto _ : state)
        if (times.save(doc.package) != noErr)
            state.SkipWithError("save failed");
    report(state, doc.count);
    times.report(state, doc.count);
}

// The thumbnail is the one picture a save draws: "renders_per_save" counts the objects a
// save renders for it (each object once, and its shadow once), the cost of a document no
// window has drawn.
void BM_SaveUndrawn(benchmark::State& state)
{
    GridDocument doc(int(state.range(0)));
    const lv::RenderCounters before = lv::render_counters();
    SaveTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        GridDocument::forget_render_caches();
        state.ResumeTiming();
        if (times.save(doc.package) != noErr)
            state.SkipWithError("save failed");
    }
    report(state, doc.count);
    times.report(state, doc.count);
    const double saves = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["renders_per_save"] = double(lv::render_counters().objectsRendered - before.objectsRendered) / saves;
    state.counters["shadow_renders_per_save"]
        = double(lv::render_counters().shadowsRendered - before.shadowsRendered) / saves;
}

#define LV_COUNTS ->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_Open) LV_COUNTS;
BENCHMARK(BM_ColdRender) LV_COUNTS;
BENCHMARK(BM_WarmRedraw) LV_COUNTS;
BENCHMARK(BM_MoveOne) LV_COUNTS;
BENCHMARK(BM_Save) LV_COUNTS;
BENCHMARK(BM_SaveUndrawn) LV_COUNTS;

}
