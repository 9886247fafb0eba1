// Export time against the object count: documents of 10, 100, 1,000 and 10,000 styled
// panels (a blend fill, a 2 pt outline and a drop shadow each) written as a PNG at 72 dpi,
// as EPS in the program's own form and as PDF. "s_per_object" is the wall time of one
// export over the object count: it should stay flat (within 2x) from 100 objects up.
//
//   ./build/bench/bench_export_scaling --benchmark_filter=Png
#include "BenchDocument.h"
#include "BenchStyles.h"
#include "export/PhotoshopLayers.h"
#include "export/RasterExport.h"
#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "postscript/PostScriptExport.h"
#include "postscript/PrintJob.h"
#include "render/ObjectRendering.h"
#include "render/page/PageGeometry.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr SInt16 kSide = 24, kStep = 30;

// count panels in a square grid on a page just large enough for them, drawn once on
// the screen as a user would have seen them before exporting.
struct GridDocument {
    explicit GridDocument(int count)
    {
        lv::reset_object_model_globals();
        GetMessageString(419);
        GetMainDevice();
        const int columns = int(std::ceil(std::sqrt(double(count))));
        const int rows = (count + columns - 1) / columns;
        gPageSize = { SInt16(rows * kStep + 20), SInt16(columns * kStep + 20) };
        gZoomPercent = 100;
        RecomputePageViewRects();
        block = std::make_unique<WindowControlBlock>();
        block->wWindowKind = kDocumentWindowKind;
        MakeDocumentCurrent(block.get(), false);
        for (int i = 0; i < count; ++i) {
            const SInt16 top = SInt16(10 + (i / columns) * kStep), left = SInt16(10 + (i % columns) * kStep);
            NewObject(Rect { top, left, SInt16(top + kSide), SInt16(left + kSide) }, kPanelObject, nullptr, false, 0);
            ObjectRecHandle h = gTopObjectHandle;
            lv::bench::apply_blend_style(h, 2, 2, 3);
            (*h)->set_overSampleRate(4);
            MarkObjectChanged(h, true);
        }
        lv::bench::draw_page_once();
        folder = lv::bench::scratch_folder("lettrovane-bench-scaling-" + std::to_string(count));
    }
    ~GridDocument()
    {
        lv::bench::dispose_all_objects();
        std::filesystem::remove_all(folder);
    }
    std::string path(const char* name) const { return (folder / name).string(); }
    std::unique_ptr<WindowControlBlock> block;
    std::filesystem::path folder;
};

void per_object(benchmark::State& state, int count)
{
    state.counters["s_per_object"]
        = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Png72(benchmark::State& state)
{
    const int count = int(state.range(0));
    GridDocument doc(count);
    FSSpec fsSpec {};
    (void)lv::spec_from_path(doc.path("grid.png"), &fsSpec);
    for (auto _ : state)
        if (ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &fsSpec, false, 72, MapResolutionToScalePercent(72), 0) != noErr)
            state.SkipWithError("export failed");
    per_object(state, count);
}

void BM_Eps(benchmark::State& state)
{
    const int count = int(state.range(0));
    GridDocument doc(count);
    for (auto _ : state)
        if (ExportDocumentPostScript(doc.path("grid.eps"), FOUR_CHAR_CODE("EPSF"), PostScriptForm::Program) != noErr)
            state.SkipWithError("export failed");
    per_object(state, count);
}

void BM_Pdf(benchmark::State& state)
{
    const int count = int(state.range(0));
    GridDocument doc(count);
    for (auto _ : state)
        if (SavePrintJobAsPDF(doc.path("grid.pdf")) != noErr)
            state.SkipWithError("export failed");
    per_object(state, count);
}

#define LV_COUNTS ->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()
BENCHMARK(BM_Png72) LV_COUNTS;
BENCHMARK(BM_Eps) LV_COUNTS;
BENCHMARK(BM_Pdf) LV_COUNTS;

}
