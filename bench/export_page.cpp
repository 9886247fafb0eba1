// A US Letter page at 300 dpi as a PNG file, beside Inkscape rendering the same design.
// The page holds one styled word: a blend fill, a 3 pt outline, a bevel and a soft drop
// shadow at 60 % opacity. The bench writes the same design as SVG with filters (a
// gradient, a stroke, a lit bevel and a blurred shadow) and times `inkscape` exporting it
// at 300 dpi when Inkscape is installed; the blank page alone is timed both ways too.
// Wall time is the benchmark's time; "cpu_s" is the CPU time of one export (ours: the
// process, every thread; Inkscape's: the child, from wait4). Each is run five times and
// the medians are compared (`--benchmark_report_aggregates_only=true` prints only them).
// The page is composited and encoded on the worker threads, as Inkscape uses several.
//
//   ./build/bench/bench_export_page
#include "BenchDocument.h"
#include "BenchStyles.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "export/PhotoshopLayers.h"
#include "export/RasterExport.h"
#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "render/ObjectRendering.h"
#include "render/page/PageGeometry.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "styles/StyleRecord.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr SInt16 kPageHeight = 792, kPageWidth = 612;
const Rect kWordRect { 300, 86, 400, 526 };

void plain_style(ObjectRecHandle h)
{
    StyleRecord& s = lv::bench::apply_blend_style(h, 0, 0, 0);
    lv::bench::set_slot(s, 0, { 0xFFFF, 0xFFFF, 0xFFFF });
    s.mainOutline = 0;
    s.ShadowFill = 0;
    s.set_mainFillType(1);
    s.set_shadowOnOffSwitch(0);
}

// The word's style: a gold-to-red blend, a navy 3 pt outline, a bevel lit from the upper
// left, and a grey drop shadow 6 pt away, softened and 60 % opaque.
void word_style(ObjectRecHandle h)
{
    StyleRecord& s = lv::bench::apply_blend_style(h, 3, 6, 6);
    s.mainFillDirection = 90;
    s.shadowFillOpacityInfo.set_startValue(60);
    s.shadowFillOpacityInfo.set_endValue(60);
    LightingRec& bevel = s.extraStyleInfo.bevelRecord;
    std::memset(&bevel, 0, sizeof bevel);
    bevel.elevation = 30 << 16;
    bevel.azimuth = 135 << 16;
    bevel.hiLightColor = { 0xFFFF, 0xFFFF, 0xFFFF };
    bevel.loLightColor = { 0, 0, 0 };
    bevel.hiLightWidth = bevel.loLightWidth = 4 << 16;
    bevel.hiLightSaturation = bevel.loLightSaturation = 100;
    bevel.set_bevelShapeIndex(2);
    bevel.set_embossType(1);
    bevel.set_creaseLocation(1);
    bevel.set_drawPriority(3);
    s.extraStyleInfo.set_doBevel(1);
}

struct LetterPage {
    explicit LetterPage(bool withWord)
    {
        lv::reset_object_model_globals();
        GetMessageString(419);
        GetMainDevice();
        gPageSize = { kPageHeight, kPageWidth };
        gZoomPercent = 100;
        RecomputePageViewRects();
        block = std::make_unique<WindowControlBlock>();
        block->wWindowKind = kDocumentWindowKind;
        MakeDocumentCurrent(block.get(), false);
        // The page itself: a white panel the size of the page.
        NewObject(Rect { 0, 0, kPageHeight, kPageWidth }, kPanelObject, nullptr, false, 0);
        plain_style(gTopObjectHandle);
        MarkObjectChanged(gTopObjectHandle, true);
        if (withWord) {
            NewObject(kWordRect, kTextObject, nullptr, false, 0);
            ObjectRecHandle h = gTopObjectHandle;
            lv::set_object_text(h, u"Lettrovane");
            word_style(h);
            (*h)->set_overSampleRate(4);
            MarkObjectChanged(h, true);
        }
        lv::bench::draw_page_once();
        folder = lv::bench::scratch_folder("lettrovane-bench-page");
    }
    ~LetterPage()
    {
        lv::bench::dispose_all_objects();
        std::filesystem::remove_all(folder);
    }
    std::unique_ptr<WindowControlBlock> block;
    std::filesystem::path folder;
};

void export_page(benchmark::State& state, bool withWord)
{
    LetterPage page(withWord);
    FSSpec fsSpec {};
    const std::string path = (page.folder / "page.png").string();
    (void)lv::spec_from_path(path, &fsSpec);
    rusage before {}, after {};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state)
        if (ExportImageFileViaImageIO(FOUR_CHAR_CODE("PNGf"), &fsSpec, false, 300, MapResolutionToScalePercent(300), 0) != noErr)
            state.SkipWithError("export failed");
    getrusage(RUSAGE_SELF, &after);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    const double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
    state.counters["cpu_s"] = cpu / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (std::filesystem::exists(path)) {
        state.counters["bytes"] = double(std::filesystem::file_size(path));
        // LV_BENCH_KEEP=FOLDER keeps the page made, to be looked at or compared.
        if (const char* keep = std::getenv("LV_BENCH_KEEP"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (withWord ? "styled-word.png" : "blank.png"),
                std::filesystem::copy_options::overwrite_existing);
    }
}

// The same design in SVG: the page, and the word with its gradient, stroke, a bevel lit
// by a specular light and a blurred shadow at 60 %.
std::string page_svg(bool withWord)
{
    std::string svg = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="8.5in" height="11in" viewBox="0 0 612 792">
<rect x="0" y="0" width="612" height="792" fill="#ffffff"/>
)svg";
    if (withWord)
        svg += R"svg(<defs>
<linearGradient id="blend" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#f0c030"/><stop offset="1" stop-color="#e02020"/>
</linearGradient>
<filter id="styled" x="-10%" y="-30%" width="130%" height="160%">
<feGaussianBlur in="SourceAlpha" stdDeviation="3" result="soft"/>
<feOffset in="soft" dx="4.2" dy="4.2" result="offset"/>
<feFlood flood-color="#505050" flood-opacity="0.6"/>
<feComposite in2="offset" operator="in" result="shadow"/>
<feGaussianBlur in="SourceAlpha" stdDeviation="2" result="bump"/>
<feSpecularLighting in="bump" surfaceScale="4" specularConstant="1" specularExponent="20" lighting-color="#ffffff" result="light">
<feDistantLight azimuth="225" elevation="30"/>
</feSpecularLighting>
<feComposite in="light" in2="SourceAlpha" operator="in" result="lit"/>
<feComposite in="SourceGraphic" in2="lit" operator="arithmetic" k1="0" k2="1" k3="1" k4="0" result="bevelled"/>
<feMerge><feMergeNode in="shadow"/><feMergeNode in="bevelled"/></feMerge>
</filter>
</defs>
<text x="306" y="385" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="88"
 fill="url(#blend)" stroke="#102070" stroke-width="3" filter="url(#styled)">Lettrovane</text>
)svg";
    svg += "</svg>\n";
    return svg;
}

bool inkscape_installed()
{
    for (const char* dir : { "/usr/bin/inkscape", "/usr/local/bin/inkscape" })
        if (::access(dir, X_OK) == 0)
            return true;
    return false;
}

// One Inkscape export: its wall time and the CPU time of the process (and its children).
bool run_inkscape(const std::string& svg, const std::string& png, double* wall, double* cpu)
{
    std::vector<std::string> args { "inkscape", svg, "--export-type=png", "--export-dpi=300",
        "--export-filename=" + png };
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "inkscape", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    *wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    *cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(png);
}

void inkscape_page(benchmark::State& state, bool withWord)
{
    if (!inkscape_installed()) {
        state.SkipWithError("inkscape is not installed (apt-get install inkscape)");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lettrovane-bench-inkscape";
    std::filesystem::create_directories(folder);
    const std::string svg = (folder / "page.svg").string(), png = (folder / "page.png").string();
    std::ofstream(svg) << page_svg(withWord);
    double cpuTotal = 0;
    for (auto _ : state) {
        double wall = 0, cpu = 0;
        if (!run_inkscape(svg, png, &wall, &cpu)) {
            state.SkipWithError("inkscape failed");
            break;
        }
        state.SetIterationTime(wall);
        cpuTotal += cpu;
    }
    state.counters["cpu_s"] = cpuTotal / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (std::filesystem::exists(png))
        state.counters["bytes"] = double(std::filesystem::file_size(png));
    std::filesystem::remove_all(folder);
}

void BM_StyledWordPage(benchmark::State& state) { export_page(state, true); }
void BM_BlankPage(benchmark::State& state) { export_page(state, false); }
void BM_InkscapeStyledWordPage(benchmark::State& state) { inkscape_page(state, true); }
void BM_InkscapeBlankPage(benchmark::State& state) { inkscape_page(state, false); }

// Five runs of one export each; the medians are the figures to compare.
BENCHMARK(BM_StyledWordPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_InkscapeStyledWordPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_BlankPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_InkscapeBlankPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);

}
