// Playing small pictures whose shapes cost far more than their bytes: an arc of an oval
// 64000 pixels across, a line drawn with a 32767-pixel pen, a polygon of 2000 vertices
// spanning the coordinate space. Each plays into a 64 × 64 world (as the picture fuzz target
// does) and into a 1024 × 1024 one, the frame matching the world; the cost should follow
// the pixels the world can show.
#include "platform/quickdraw/QDOffscreen.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Picture {
    std::vector<std::uint8_t> bytes;
    explicit Picture(int side)
    {
        w(0).w(0).w(0).w(side).w(side); // size, frame
        w(0x0011).w(0x02FF);
    }
    Picture& w(int v)
    {
        bytes.push_back(std::uint8_t((v >> 8) & 0xFF));
        bytes.push_back(std::uint8_t(v & 0xFF));
        return *this;
    }
    std::vector<std::uint8_t> done()
    {
        w(0x00FF);
        return bytes;
    }
};

std::vector<std::uint8_t> huge_arc(int side) { return Picture(side).w(0x0061).w(-32000).w(-32000).w(32000).w(32000).w(135).w(90).done(); }

std::vector<std::uint8_t> tall_pen_line(int side)
{
    return Picture(side).w(0x0007).w(32767).w(4).w(0x0020).w(-32000).w(-32000).w(32000).w(32000).done();
}

std::vector<std::uint8_t> huge_polygon(int side)
{
    Picture p(side);
    std::mt19937 rng(99);
    p.w(0x0071).w(10 + 4 * 2000).w(-32000).w(-32000).w(32000).w(32000);
    for (int i = 0; i < 2000; ++i) {
        bool far = i % 2 == 0;
        p.w(far ? (i % 4 == 0 ? -32000 : 32000) : int(rng() % unsigned(side))).w(far ? int(rng() % 64001) - 32000 : int(rng() % unsigned(side)));
    }
    return p.done();
}

void play(benchmark::State& state, std::vector<std::uint8_t> (*make)(int))
{
    short side = short(state.range(0));
    std::vector<std::uint8_t> pic = make(side);
    Rect r = { 0, 0, side, side };
    GWorldPtr world = nullptr;
    NewGWorld(&world, 32, &r, nullptr, nullptr, 0);
    SetGWorld(world, nullptr);
    for (auto _ : state) {
        OSErr err = lv::play_picture_bytes(pic.data(), pic.size(), &r);
        benchmark::DoNotOptimize(err);
    }
    state.counters["picture_bytes"] = double(pic.size());
    state.counters["plays_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    DisposeGWorld(world);
}

void BM_HugeArc(benchmark::State& s) { play(s, huge_arc); }
void BM_TallPenLine(benchmark::State& s) { play(s, tall_pen_line); }
void BM_HugePolygon(benchmark::State& s) { play(s, huge_polygon); }

BENCHMARK(BM_HugeArc)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TallPenLine)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HugePolygon)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

}
