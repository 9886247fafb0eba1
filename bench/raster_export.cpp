// The raster exports of a letter page: the page's styled panels written at 300 dpi as a
// layered Photoshop file and as a PNG image of the composited layers; the page exported
// as a sliced web page; and a 30-frame animation of the page exported as a movie.
#include "export/AnimationMovie.h"
#include "export/FrameTiming.h"
#include "export/PhotoshopLayers.h"
#include "export/RasterExport.h"
#include "export/WebExport.h"
#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "render/ObjectRendering.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "styles/StyleRecord.h"

#include "BenchDocument.h"
#include "BenchStyles.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// A blend fill, an outline of two points and a drop shadow.
void style(ObjectRecHandle h)
{
    lv::bench::apply_blend_style(h, 2, 0, 4);
    (*h)->set_overSampleRate(4);
    MarkObjectChanged(h, true);
}

struct LetterPage {
    LetterPage()
    {
        lv::reset_object_model_globals();
        GetMessageString(419);
        GetMainDevice();
        gPageSize = { 792, 612 };
        gZoomPercent = 100;
        RecomputePageViewRects();
        block = std::make_unique<WindowControlBlock>();
        block->wWindowKind = kDocumentWindowKind;
        MakeDocumentCurrent(block.get(), false);
        // Six panels over the page, each within the renderer's output limit at 300 dpi.
        for (int i = 0; i < 6; ++i) {
            const SInt16 top = SInt16(40 + (i / 2) * 240), left = SInt16(40 + (i % 2) * 280);
            NewObject(Rect { top, left, SInt16(top + 200), SInt16(left + 250) }, kPanelObject, nullptr, false, 0);
            style(gTopObjectHandle);
        }
        lv::bench::draw_page_once();
        folder = lv::bench::scratch_folder("lettrovane-bench-raster");
    }
    ~LetterPage()
    {
        lv::bench::dispose_all_objects();
        std::filesystem::remove_all(folder);
    }
    FSSpec file_spec(const char* name) const
    {
        FSSpec fsSpec {};
        (void)lv::spec_from_path((folder / name).string(), &fsSpec);
        return fsSpec;
    }
    std::unique_ptr<WindowControlBlock> block;
    std::filesystem::path folder;
};

void BM_LetterPagePngAt300Dpi(benchmark::State& state)
{
    LetterPage page;
    const FSSpec fsSpec = page.file_spec("page.png");
    for (auto _ : state) {
        const OSErr err = ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &fsSpec, false, 300,
            MapResolutionToScalePercent(300), 0);
        if (err != noErr)
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = double(std::filesystem::file_size(page.folder / "page.png"));
}

void BM_LetterPagePhotoshopAt300Dpi(benchmark::State& state)
{
    LetterPage page;
    const FSSpec fsSpec = page.file_spec("page.psd");
    for (auto _ : state) {
        if (ExportPhotoshopDocument(&fsSpec, MapResolutionToScalePercent(300), 300, 1) != noErr)
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = double(std::filesystem::file_size(page.folder / "page.psd"));
}

// The page as a web page: the slice grid, a GIF for every slice and the HTML table.
void BM_LetterPageWebExport(benchmark::State& state)
{
    LetterPage page;
    for (auto _ : state) {
        FSSpec fsSpec = page.file_spec("page.html");
        if (ExportWebPage(&fsSpec, "page", "page_images") != noErr)
            state.SkipWithError("export failed");
    }
    std::size_t bytes = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(page.folder))
        if (e.is_regular_file())
            bytes += std::size_t(e.file_size());
    state.counters["bytes"] = double(bytes);
}

// Two panels of the page made animations: the first flips between two states every
// tenth of a second, the second holds one state for three seconds, so the first repeats
// and the timeline has 31 instants: 30 frames.
void make_animations()
{
    ObjectRecHandle owners[2] = { gTopObjectHandle, lv::next_of(gTopObjectHandle) };
    const int stateCount[2] = { 2, 1 };
    const SInt16 durations[2] = { 10, 300 };
    for (int a = 0; a < 2; ++a) {
        Handle series = NewHandleClear(AlternateStateRecSize(UInt32(stateCount[a])));
        auto* rec = reinterpret_cast<AlternateStateRec*>(*series);
        rec->numOfAlternateStates = UInt32(stateCount[a]);
        rec->set_imageSeriesType(2);
        rec->states[0] = owners[a];
        if (stateCount[a] == 2) {
            // The second state: a copy of the panel with another outline width.
            const Rect r = (*owners[a])->rect;
            NewObject(r, kPanelObject, nullptr, false, 0);
            ObjectRecHandle copy = gTopObjectHandle;
            style(copy);
            lv::styled_prefix(copy)->style.mainOutlineThickness = 8;
            UnlinkObject(copy);
            rec->states[1] = copy;
        }
        for (int i = 0; i < stateCount[a]; ++i) {
            ObjectRecHandle h = rec->states[i];
            (*h)->alternateStatesH = TypedHandle<AlternateStateRec>(series);
            (*h)->set_imageSeriesType(2);
            (*h)->set_durationSliderVal(UInt16(SliderFromDuration(durations[a])));
        }
    }
}

void BM_ThirtyFrameAnimationMovie(benchmark::State& state)
{
    LetterPage page;
    make_animations();
    const FSSpec fsSpec = page.file_spec("animation.mp4");
    for (auto _ : state) {
        if (ExportAnimationMovie(&fsSpec, lv::MovieCodec::H264, 100) != noErr)
            state.SkipWithError("export failed");
    }
    state.counters["bytes"] = double(std::filesystem::file_size(page.folder / "animation.mp4"));
}

} // namespace

BENCHMARK(BM_ThirtyFrameAnimationMovie)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LetterPagePngAt300Dpi)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LetterPagePhotoshopAt300Dpi)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LetterPageWebExport)->Unit(benchmark::kMillisecond)->Iterations(3);
