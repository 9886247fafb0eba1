// The visualizer's frames. Goals: a full 1024 × 768 frame (backdrop, the box with its
// artwork, the floor and the mirrored reflection pass, read back) ≤ 33 ms median; an idle
// render tick (nothing changed) ≤ 2 ms; the artwork texture of a letter page ≤ 150 ms;
// exporting the view as an H.264 movie at 640 × 480, drawing included: ≥ 30 frames/s.
// Run with LP_NUM_THREADS=2 beside the default to see llvmpipe on two cores; the context
// prints the thread count it ran with.
#include "documents/records/DocTemplate.h"
#include "model/CurrentDocument.h"
#include "platform/gl/AGL.h"
#include "visualizer/ArtworkTexture.h"
#include "visualizer/FrameExport.h"
#include "visualizer/OpenGLView.h"
#include "visualizer/ZQVisualizer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void set_up_box_page()
{
    gCurDocTemplate.overallBounds = { 0, 0, 792, 612 };
    gCurDocTemplate.docSetupDocKind = 6;
    ConstructionDescription& c = gCurDocTemplate.foldUpDescription;
    c.templateType = 1;
    c.foldUpWidth = 2;
    c.foldUpHeight = 3;
    c.foldUpDepth = 1;
}

void note_threads(benchmark::State& state)
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "default"));
}

void BM_VisualizerFrame1024x768(benchmark::State& state)
{
    if (!lv::gl_available()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    set_up_box_page();
    OpenGLView view;
    view.mainExhibit()->setSelectedModel(2, 0);
    view.renderFrame(1024, 768);
    for (auto _ : state) {
        view.angle += 1;
        if (!view.renderFrame(1024, 768)) {
            state.SkipWithError("no frame");
            break;
        }
        benchmark::DoNotOptimize(view.frameWords().data());
    }
    note_threads(state);
    view.releaseGL();
}

// A tick of the render loop while nothing changed: the document check and no drawing.
void BM_VisualizerIdleTick(benchmark::State& state)
{
    ZQVisualizer* v = ZQVisualizer::sharedZQVisualizer();
    for (auto _ : state)
        benchmark::DoNotOptimize(v->docTextureNeedsToBeRemade());
}

void BM_ArtworkTextureLetterPage(benchmark::State& state)
{
    set_up_box_page();
    for (auto _ : state) {
        ArtworkImage image = DrawCurrentDocumentArtwork(false);
        benchmark::DoNotOptimize(image.words.data());
    }
}

// Each frame drawn, read back one frame late (as the export reads while the next one
// draws) and written to the movie; the movie is finished after the timing.
void BM_ExportMovieFrames(benchmark::State& state)
{
    if (!lv::gl_available()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    set_up_box_page();
    OpenGLView view;
    view.mainExhibit()->setSelectedModel(2, 0);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "lv-bench-export.mov";
    std::unique_ptr<FrameReader> reader = FrameReader::create(640, 480, true);
    std::unique_ptr<FrameMovieExporter> movie = FrameMovieExporter::create(path.string(), ExportCodec::h264, 640, 480, 30);
    if (!reader || !movie) {
        state.SkipWithError("no movie");
        return;
    }
    std::int64_t frames = 0;
    for (auto _ : state) {
        view.angle += 2;
        if (!view.renderFrame(640, 480)) {
            state.SkipWithError("no frame");
            break;
        }
        if (auto frame = reader->readFrame(view.frameWords(), 640, 480)) {
            if (movie->exportFrame(*frame) != noErr) {
                state.SkipWithError("a frame was refused");
                break;
            }
        }
        ++frames;
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    movie->finish();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    view.releaseGL();
}

}

BENCHMARK(BM_VisualizerFrame1024x768)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_VisualizerIdleTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArtworkTextureLetterPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportMovieFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
