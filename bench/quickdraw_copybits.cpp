// CopyBits speed on a 4000 × 4000 32-bit world: srcCopy, blend, CopyDeepMask and a region
// paint, in pixels per second and as a ratio to memcpy of the same bytes in the same run
// (goals: srcCopy at least 0.5 of memcpy, the masked copies at least 0.25).
#include "platform/quickdraw/QDOffscreen.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 4000;

struct Worlds {
    GWorldPtr src = nullptr, dst = nullptr, mask = nullptr;
    Worlds()
    {
        Rect r = { 0, 0, kSide, kSide };
        NewGWorld(&src, 32, &r, nullptr, nullptr, 0);
        NewGWorld(&dst, 32, &r, nullptr, nullptr, 0);
        NewGWorld(&mask, 8, &r, GetCTable(40), nullptr, 0);
        auto* s = reinterpret_cast<UInt32*>(GetPixBaseAddr(GetGWorldPixMap(src)));
        long words = GetPixRowBytes(GetGWorldPixMap(src)) / 4 * kSide;
        for (long i = 0; i < words; ++i)
            s[i] = 0xFF000000u | UInt32(i * 2654435761u >> 8);
        // A disc with a soft edge: black (copy) inside, white (keep) outside.
        auto* m = reinterpret_cast<UInt8*>(GetPixBaseAddr(GetGWorldPixMap(mask)));
        long mrb = GetPixRowBytes(GetGWorldPixMap(mask));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                double d = std::hypot(x - kSide / 2.0, y - kSide / 2.0) - kSide * 0.4;
                double cover = std::clamp(0.5 - d / 16.0, 0.0, 1.0);
                m[y * mrb + x] = UInt8(std::lround(cover * 255));
            }
    }
    ~Worlds()
    {
        DisposeGWorld(src);
        DisposeGWorld(dst);
        DisposeGWorld(mask);
    }
};

Worlds& worlds()
{
    static Worlds w;
    return w;
}

double seconds_of(auto&& fn)
{
    auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The best memcpy time of the world's bytes, measured once per run.
double memcpy_seconds()
{
    static double best = [] {
        Worlds& w = worlds();
        std::size_t bytes = std::size_t(GetPixRowBytes(GetGWorldPixMap(w.src))) * kSide;
        char* s = GetPixBaseAddr(GetGWorldPixMap(w.src));
        char* d = GetPixBaseAddr(GetGWorldPixMap(w.dst));
        double t = 1e9;
        for (int i = 0; i < 8; ++i)
            t = std::min(t, seconds_of([&] {
                std::memcpy(d, s, bytes);
                benchmark::ClobberMemory();
            }));
        return t;
    }();
    return best;
}

void run(benchmark::State& state, auto&& op)
{
    Worlds& w = worlds();
    SetGWorld(w.dst, nullptr);
    double mc = memcpy_seconds();
    double best = 1e9;
    for (auto _ : state) {
        double t = seconds_of([&] {
            op(w);
            benchmark::ClobberMemory();
        });
        state.SetIterationTime(t);
        best = std::min(best, t);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kSide) * kSide);
    state.counters["ratio_to_memcpy"] = mc / best;
    state.counters["memcpy_Mpx_per_s"] = double(kSide) * kSide / mc / 1e6;
}

void BM_Memcpy(benchmark::State& state)
{
    run(state, [](Worlds& w) {
        std::memcpy(GetPixBaseAddr(GetGWorldPixMap(w.dst)), GetPixBaseAddr(GetGWorldPixMap(w.src)),
            std::size_t(GetPixRowBytes(GetGWorldPixMap(w.src))) * kSide);
    });
}

void BM_CopyBitsSrcCopy(benchmark::State& state)
{
    run(state, [](Worlds& w) {
        Rect r = { 0, 0, kSide, kSide };
        CopyBits(GetPortBitMapForCopyBits(w.src), GetPortBitMapForCopyBits(w.dst), &r, &r, srcCopy, nullptr);
    });
}

void BM_CopyBitsBlend(benchmark::State& state)
{
    RGBColor half = { 0x8000, 0x8000, 0x8000 };
    run(state, [&](Worlds& w) {
        OpColor(&half);
        Rect r = { 0, 0, kSide, kSide };
        CopyBits(GetPortBitMapForCopyBits(w.src), GetPortBitMapForCopyBits(w.dst), &r, &r, blend, nullptr);
    });
}

void BM_CopyDeepMask(benchmark::State& state)
{
    run(state, [](Worlds& w) {
        Rect r = { 0, 0, kSide, kSide };
        CopyDeepMask(GetPortBitMapForCopyBits(w.src), GetPortBitMapForCopyBits(w.mask), GetPortBitMapForCopyBits(w.dst),
            &r, &r, &r, srcCopy, nullptr);
    });
}

void BM_PaintRegion(benchmark::State& state)
{
    RgnHandle rgn = NewRgn();
    Rect oval = { 0, 0, kSide, kSide };
    SetGWorld(worlds().dst, nullptr);
    OpenRgn();
    FrameOval(&oval);
    CloseRgn(rgn);
    run(state, [&](Worlds&) { PaintRgn(rgn); });
    DisposeRgn(rgn);
}

BENCHMARK(BM_Memcpy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_CopyBitsSrcCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_CopyBitsBlend)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_CopyDeepMask)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_PaintRegion)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

}
