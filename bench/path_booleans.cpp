// The path boolean engine: union of two 500-node paths, and of a 40-glyph text outline
// with a star.
#include "model/CurrentObject.h"
#include "paths/BooleanEngine.h"
#include "paths/GlyphOutlines.h"
#include "paths/PathNodeList.h"
#include "platform/fonts/FontRegistry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Shapes are built once, before timing, as plain lists in doubles; load() then copies them into
// the one shared path node list for each operand of every pass.
struct Node {
    UInt16 kind;
    double x, y;
};
using Nodes = std::vector<Node>;

// Converts to 16.16 fixed point, rounding to nearest: 1.5 becomes 98304.
Fixed fx(double x) { return Fixed(std::lround(x * 65536)); }

void load(const Nodes& nodes)
{
    ResetPathNodeList();
    for (const Node& n : nodes)
        AppendPathNode(fx(n.x), fx(n.y), n.kind, false);
}

Nodes wavy_polygon(double cx, double cy, double r, int count, double phase)
{
    Nodes out;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * i / count;
        // The radius swings 15 % either way in nine waves, so r = 80 runs from 68 to 92; a
        // different phase keeps the second outline from being a shifted copy of the first.
        const double rr = r * (1 + 0.15 * std::sin(9 * a + phase));
        out.push_back({ UInt16(i ? kPathLine : kPathMove), cx + rr * std::cos(a), cy + rr * std::sin(a) });
    }
    // The close node repeats the starting point and comes on top of count.
    out.push_back({ kPathClose, out[0].x, out[0].y });
    return out;
}

Nodes star(double cx, double cy, double outer, double inner, int points)
{
    Nodes out;
    for (int i = 0; i < 2 * points; ++i) {
        // Starts straight above the centre and alternates radii, so 5 points give 10 corners.
        const double a = -M_PI / 2 + i * M_PI / points, r = (i & 1) ? inner : outer;
        out.push_back({ UInt16(i ? kPathLine : kPathMove), cx + r * std::cos(a), cy + r * std::sin(a) });
    }
    out.push_back({ kPathClose, out[0].x, out[0].y });
    return out;
}

Nodes text_outline()
{
    Nodes all;
    const SInt16 number = lv::font_number("DejaVu Sans");
    // An empty list tells the caller that the font is missing.
    if (number < 0)
        return all;
    gCurTextFont = number;
    const char16_t* text = u"The quick brown fox jumps over the lazy d";
    for (int i = 0; i < 40; ++i) {
        GetUniCharGlyphOutline(text[i], false);
        for (SInt32 n = FirstPathNode(); n >= 0; n = PathNodeNext(n)) {
            const PathNode* p = GetPathNode(n);
            // Glyphs sit at a fixed 12-unit pitch, whatever their widths: glyph 10 starts at x =
            // 120.
            all.push_back({ p->kind, p->h / 65536.0 * 0.02 + i * 12, p->v / 65536.0 * 0.02 + 40 });
        }
    }
    return all;
}

void run_union(benchmark::State& state, const Nodes& a, const Nodes& b)
{
    for (auto _ : state) {
        BeginBooleanCombination(0.004, kBooleanUnionMode);
        load(a);
        AddBooleanOperand(1, 0, 0);
        // Loading resets the shared list, so the first operand must already have been added.
        load(b);
        AddBooleanOperand(2, 0, 0);
        gBooleanEngine.mergeLikeFaces = 1;
        BuildBooleanResult(3);
        benchmark::DoNotOptimize(gPathNodeCount);
        EndBooleanCombination();
    }
}

void BM_UnionOfTwo500NodePaths(benchmark::State& state)
{
    AllocatePathNodeArrays();
    run_union(state, wavy_polygon(100, 100, 80, 500, 0), wavy_polygon(140, 110, 80, 500, 1));
}
BENCHMARK(BM_UnionOfTwo500NodePaths)->Unit(benchmark::kMicrosecond);

void BM_UnionOf40GlyphsWithAStar(benchmark::State& state)
{
    // Must precede text_outline(), which reads each glyph back from the node list.
    AllocatePathNodeArrays();
    const Nodes text = text_outline();
    if (text.empty()) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    run_union(state, text, star(240, 35, 60, 25, 5));
}
BENCHMARK(BM_UnionOf40GlyphsWithAStar)->Unit(benchmark::kMicrosecond);

}
