// Distorted image fills: a 512 × 512 picture warped into an arched envelope at 512 × 512,
// through GL (texture upload, drawing and read-back included) and through the program's
// own filler on one core. Goals: GL ≤ 10 ms, filler ≤ 20 ms a fill. And the start-up
// cost OpenGL adds: EGL, the root context and the renderer survey, ≤ 40 ms.
#include "opengl/DistortionMesh.h"
#include "opengl/RendererSurvey.h"
#include "opengl/TextureRangeRenderer.h"
#include "paths/ShapeEnvelopes.h"
#include "foundation/ResetRegistry.h"
#include "platform/gl/AGL.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSide = 512;

DistortionRecF arch()
{
    DistortionRecF rec {};
    const MyFixedRect box = { 0, 0, kSide << 16, kSide << 16 };
    InitDistortionRecF(&rec, &box);
    rec.curveTop = 1;
    return rec;
}

std::vector<UInt32> picture()
{
    std::vector<UInt32> t(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            t[size_t(y) * kSide + size_t(x)] = 0xFF000000u | UInt32(x / 2) << 16 | UInt32(y / 2) << 8 | UInt32((x ^ y) & 0xFF);
    return t;
}

void fill(benchmark::State& state, DistortedPictureRenderer renderer)
{
    if (renderer == DistortedPictureRenderer::gl && !lv::gl_available()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    const DistortionRecF envelope = arch();
    const std::vector<UInt32> texture = picture();
    std::vector<UInt32> out(size_t(kSide) * kSide);
    gDrawingViaTextureRange = true;
    for (auto _ : state) {
        const auto used = lv::render_distorted_texture(envelope, nullptr, texture.data(), kSide, kSide, out.data(), kSide, kSide,
            0, renderer);
        benchmark::DoNotOptimize(out.data());
        if (used != renderer) {
            state.SkipWithError("the renderer did not draw");
            break;
        }
    }
    gDrawingViaTextureRange = false;
}

void BM_DistortedFill512_GL(benchmark::State& state) { fill(state, DistortedPictureRenderer::gl); }
void BM_DistortedFill512_CPU(benchmark::State& state) { fill(state, DistortedPictureRenderer::cpu); }

// EGL started afresh each time: the display, the root context, then the survey's probe.
void BM_RootContextAndSurvey(benchmark::State& state)
{
    // The renderer's own context goes first: EGL ends under it.
    lv::reset_registered_state();
    for (auto _ : state) {
        lv::gl_shutdown();
        RunRendererSurvey();
        benchmark::DoNotOptimize(gDisplayRendererTable);
    }
}

// The survey alone, over a root context that stands.
void BM_Survey(benchmark::State& state)
{
    lv::gl_available();
    for (auto _ : state) {
        RunRendererSurvey();
        benchmark::DoNotOptimize(gDisplayRendererTable);
    }
}

}

BENCHMARK(BM_DistortedFill512_GL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DistortedFill512_CPU)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Survey)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RootContextAndSurvey)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
