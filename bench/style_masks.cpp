// Mask building for one 2000 × 2000 styled object (a ring and a star, oversampled 4×):
// the fill mask, a Gaussian blur of it, the 16-bit blur of a height field made from it
// and the bevel (edge mask plus brush stamps into the height field), each timed beside memcpy of the bytes it produces in the same run
// (goal: every pass at least 0.25 of the memcpy rate).
//
// Like is compared with like: each pass runs twice, once held to the calling thread
// (`/one_thread:1`, against memcpy on one thread) and once over the worker threads
// (`/one_thread:0`, against a memcpy of the same bytes split over as many threads), and
// the label of each run says which. `ratio_to_memcpy` is memcpy's time over the pass's,
// each the best of the run; `median_ratio` the same of their medians. `pass_ms` is the
// best pass itself, so that two builds can be compared by it alone: the best memcpy of a
// shared machine moves from run to run as much as a change to a pass does.
// `rss_mb` is the process's resident memory after the run: what the allocator keeps of the
// blocks the passes freed, beside the scene's worlds.
#include "model/CurrentObject.h"
#include "model/ObjectRecords.h"
#include "render/DrawObject.h"
#include "foundation/ParallelBands.h"
#include "render/OutlinePointList.h"
#include "styles/BevelBrush.h"
#include "styles/BlurConvolution.h"
#include "styles/FillMask.h"
#include "styles/StrokeMask.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kSide = 2000, kFactor = 4;

GWorldPtr new_world(short depth, int side)
{
    Rect r = { 0, 0, SInt16(side), SInt16(side) };
    GWorldPtr w = nullptr;
    NewGWorld(&w, depth, &r, nullptr, nullptr, 0);
    return w;
}

char* base(GWorldPtr w) { return GetPixBaseAddr(GetGWorldPixMap(w)); }
std::size_t bytes(GWorldPtr w) { return std::size_t(GetPixRowBytes(GetGWorldPixMap(w))) * kSide; }

// Appends one contour at the supersampled scale.
void append_contour(Handle list, const std::vector<std::pair<double, double>>& points)
{
    for (std::size_t i = 0; i <= points.size(); ++i) {
        const SInt32 index = OutlineLastIndex(list) + 1;
        SetHandleSize(list, kOutlinePointListHeaderSize + Size(index + 1) * kOutlinePointRecordSize);
        OutlinePointRecord* r = OutlineRecord(list, index);
        std::memset(r, 0, sizeof *r);
        r->head = UInt32(i == 0 ? 1 : 2) << 24;
        const auto& p = points[i % points.size()];
        r->point = MyFixedPoint { Fixed(p.second * kFactor * 65536), Fixed(p.first * kFactor * 65536) };
        SetOutlineLastIndex(list, index);
    }
}

struct Scene {
    Handle outline;
    GWorldPtr target = new_world(1, kSide * kFactor);
    GWorldPtr mask = new_world(8, kSide);
    GWorldPtr edge = new_world(4, kSide);
    GWorldPtr field = new_world(16, kSide);
    GWorldPtr copy = new_world(16, kSide);
    ObjectRecHandle object = ObjectRecHandle(NewHandleClear(sizeof(ObjectRec)));
    CDrawObject owner;
    CDrawObject* drawObject = &owner;

    Scene()
    {
        (*object)->set_overSampleRate(kFactor);
        gCurObjectHandle = object;
        outline = NewOutlinePointList();
        std::vector<std::pair<double, double>> ring, hole, star;
        for (int i = 0; i < 720; ++i) {
            const double a = 2 * M_PI * i / 720;
            ring.emplace_back(700 + 600 * std::cos(a), 700 + 600 * std::sin(a));
            hole.emplace_back(700 + 250 * std::cos(-a), 700 + 250 * std::sin(-a));
        }
        for (int i = 0; i < 10; ++i) {
            const double a = M_PI * i / 5 - M_PI / 2, r = i % 2 ? 250 : 600;
            star.emplace_back(1350 + r * std::cos(a), 1350 + r * std::sin(a));
        }
        append_contour(outline, ring);
        append_contour(outline, hole);
        append_contour(outline, star);
    }
    ~Scene()
    {
        for (GWorldPtr w : { target, mask, edge, field, copy })
            DisposeGWorld(w);
        DisposeOutlinePointList(outline);
        ForgetDrawObjectMaskFields(drawObject);
        gCurObjectHandle = ObjectRecHandle();
        DisposeHandle(object);
    }

    void fill()
    {
        CFillMask m;
        m.Make(outline, target, mask, drawObject, nullptr, 1, PicHandle(), 0, kFactor, 0, 0, 0, 0);
    }
    void blur()
    {
        CBlurMask b;
        b.Init(mask, nullptr);
        b.Blur(8, kBlurGaussian);
    }
    void bevel()
    {
        CBevelMask m;
        m.Make(1, 4, nullptr, outline, target, nullptr, nullptr, nullptr, edge, kFactor, 0);
        const long pitch = GetPixRowBytes(GetGWorldPixMap(field)) / 2;
        auto* heights = reinterpret_cast<UInt16*>(base(field));
        BevelBrush brush;
        Rect r = { 0, 0, kSide, kSide };
        InitBevelBrush(&brush, 6, 100, nullptr, heights, SInt32(pitch * 2), &r);
        if (LockBevelBrush(&brush)) {
            BuildBevelHeightField(&brush, reinterpret_cast<const UInt8*>(base(edge)),
                SInt32(GetPixRowBytes(GetGWorldPixMap(edge))), kSide, kSide);
            UnlockBevelBrush(&brush);
        }
        DisposeBevelBrushWorld(&brush);
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

double seconds_of(auto&& fn)
{
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The resident memory of the process, in MiB.
double resident_mib()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// memcpy of n bytes between the two 16-bit worlds: on the calling thread, or split into
// equal pieces, one for each thread the passes use.
void copy_bytes(std::size_t n, bool threaded)
{
    Scene& s = scene();
    const int pieces = threaded ? lv::parallel_thread_count() : 1;
    if (pieces < 2) {
        std::memcpy(base(s.copy), base(s.field), n);
        return;
    }
    const std::size_t piece = (n + std::size_t(pieces) - 1) / std::size_t(pieces);
    lv::run_in_parallel(pieces, [&](int i) {
        const std::size_t from = std::size_t(i) * piece, to = std::min(n, from + piece);
        if (to > from)
            std::memcpy(base(s.copy) + from, base(s.field) + from, to - from);
    });
}

// Argument 1: the pass on one thread; 0: on every worker thread. Each iteration times the
// pass and then a memcpy of the bytes it produces (the second of two back to back, so that
// both buffers are as warm as the pass's own), so that the pass and its reference meet the
// same moments of a shared machine: a reference taken once, before the pass, moved by a
// fifth from one run to the next. `ratio_to_memcpy` is the best memcpy over the best pass,
// `median_ratio` the median memcpy over the median pass.
void run(benchmark::State& state, std::size_t produced, auto&& op, auto&& prepare)
{
    const bool oneThread = state.range(0) == 1;
    std::optional<lv::SerialBands> serial;
    if (oneThread)
        serial.emplace();
    std::vector<double> passes, copies;
    for (auto _ : state) {
        prepare(scene());
        const double t = seconds_of([&] {
            op(scene());
            benchmark::ClobberMemory();
        });
        state.SetIterationTime(t);
        passes.push_back(t);
        double copy = 0;
        for (int k = 0; k < 2; ++k)
            copy = seconds_of([&] {
                copy_bytes(produced, !oneThread);
                benchmark::ClobberMemory();
            });
        copies.push_back(copy);
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double bestPass = *std::min_element(passes.begin(), passes.end());
    const double bestCopy = *std::min_element(copies.begin(), copies.end());
    state.SetBytesProcessed(state.iterations() * std::int64_t(produced));
    state.SetLabel(oneThread ? "1 thread vs memcpy on 1 thread"
                             : std::to_string(lv::parallel_thread_count()) + " threads vs memcpy on as many");
    state.counters["pass_ms"] = bestPass * 1e3;
    state.counters["memcpy_ms"] = bestCopy * 1e3;
    state.counters["ratio_to_memcpy"] = bestCopy / bestPass;
    state.counters["median_ratio"] = median(copies) / median(passes);
    state.counters["rss_mb"] = resident_mib();
}

void run(benchmark::State& state, std::size_t produced, auto&& op)
{
    run(state, produced, op, [](Scene&) {});
}

void BM_MemcpyMask(benchmark::State& state)
{
    const std::size_t n = bytes(scene().mask);
    run(state, n, [n, &state](Scene&) { copy_bytes(n, state.range(0) != 1); });
}

void BM_FillMask(benchmark::State& state)
{
    run(state, bytes(scene().mask), [](Scene& s) { s.fill(); });
}

void BM_BlurMask(benchmark::State& state)
{
    // Each run blurs the same fill mask, not the blur of the run before.
    Scene& scene0 = scene();
    scene0.fill();
    std::vector<char> filled(base(scene0.mask), base(scene0.mask) + bytes(scene0.mask));
    run(
        state, bytes(scene0.mask), [](Scene& s) { s.blur(); },
        [&filled](Scene& s) { std::memcpy(base(s.mask), filled.data(), filled.size()); });
}

void BM_BlurHeightField(benchmark::State& state)
{
    // The 16-bit blur that softens a bevel's height field: the fill's coverage as heights,
    // 0 outside the shape and the top inside, blurred as each run's own copy.
    Scene& scene0 = scene();
    scene0.fill();
    const long maskRowBytes = GetPixRowBytes(GetGWorldPixMap(scene0.mask));
    const long fieldPitch = GetPixRowBytes(GetGWorldPixMap(scene0.field)) / 2;
    std::vector<UInt16> heights(std::size_t(fieldPitch) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            heights[std::size_t(y) * std::size_t(fieldPitch) + std::size_t(x)]
                = UInt16(257 * (255 - reinterpret_cast<UInt8*>(base(scene0.mask))[y * maskRowBytes + x]));
    run(
        state, bytes(scene0.field),
        [](Scene& s) {
            CBlurDeepMask b;
            b.Init(s.field, nullptr);
            b.Blur(16, kBlurGaussian);
        },
        [&heights](Scene& s) { std::memcpy(base(s.field), heights.data(), heights.size() * sizeof(UInt16)); });
}

void BM_Bevel(benchmark::State& state)
{
    run(state, bytes(scene().field), [](Scene& s) { s.bevel(); });
}

BENCHMARK(BM_MemcpyMask)->UseManualTime()->ArgName("one_thread")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FillMask)->UseManualTime()->ArgName("one_thread")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_BlurMask)->UseManualTime()->ArgName("one_thread")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_BlurHeightField)->UseManualTime()->ArgName("one_thread")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Bevel)->UseManualTime()->ArgName("one_thread")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}
