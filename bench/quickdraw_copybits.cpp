// CopyBits speed on a 4000 × 4000 32-bit world: srcCopy, blend, CopyDeepMask, a region
// paint and an oval paint, each beside the same composite done by pixman (or, for the oval,
// cairo filling the same ellipse without antialiasing) on the same memory.
//
// Each comparison alternates our call and theirs and keeps the best time of each; the
// benchmark's time is ours, and the counters give theirs (`pixman_ms`, `cairo_ms`) and
// `ours_over_theirs` (goal: at most 1.2). srcCopy is measured against memcpy of the same
// bytes (`memcpy_ms`; goal: at most 2).
#include "platform/quickdraw/QDOffscreen.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 4000;

struct Worlds {
    GWorldPtr src = nullptr, dst = nullptr, mask = nullptr;
    pixman_image_t *pSrc = nullptr, *pDst = nullptr, *pMask = nullptr;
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
        // A disc with a soft edge: black (copy) inside, white (keep) outside. In the grey
        // table index i is the darkness, so the byte is pixman's a8 coverage as it stands.
        auto* m = reinterpret_cast<UInt8*>(GetPixBaseAddr(GetGWorldPixMap(mask)));
        long mrb = GetPixRowBytes(GetGWorldPixMap(mask));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                double d = std::hypot(x - kSide / 2.0, y - kSide / 2.0) - kSide * 0.4;
                double cover = std::clamp(0.5 - d / 16.0, 0.0, 1.0);
                m[y * mrb + x] = UInt8(std::lround(cover * 255));
            }
        pSrc = wrap(src, PIXMAN_a8r8g8b8);
        pDst = wrap(dst, PIXMAN_a8r8g8b8);
        pMask = wrap(mask, PIXMAN_a8);
    }
    static pixman_image_t* wrap(GWorldPtr w, pixman_format_code_t format)
    {
        PixMapHandle pm = GetGWorldPixMap(w);
        return pixman_image_create_bits(format, kSide, kSide, reinterpret_cast<uint32_t*>(GetPixBaseAddr(pm)),
            int(GetPixRowBytes(pm)));
    }
    ~Worlds()
    {
        pixman_image_unref(pSrc);
        pixman_image_unref(pDst);
        pixman_image_unref(pMask);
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
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Ours and theirs in turn; the iteration time is ours.
void compare(benchmark::State& state, const char* theirName, auto&& ours, auto&& theirs)
{
    Worlds& w = worlds();
    SetGWorld(w.dst, nullptr);
    double bestOurs = 1e9, bestTheirs = 1e9;
    for (auto _ : state) {
        double t = seconds_of(ours);
        bestTheirs = std::min(bestTheirs, seconds_of(theirs));
        state.SetIterationTime(t);
        bestOurs = std::min(bestOurs, t);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kSide) * kSide);
    state.counters["ours_ms"] = bestOurs * 1e3;
    state.counters[theirName] = bestTheirs * 1e3;
    state.counters["ours_over_theirs"] = bestOurs / bestTheirs;
}

void BM_CopyBitsSrcCopy(benchmark::State& state)
{
    Worlds& w = worlds();
    compare(
        state, "memcpy_ms",
        [&] {
            Rect r = { 0, 0, kSide, kSide };
            CopyBits(GetPortBitMapForCopyBits(w.src), GetPortBitMapForCopyBits(w.dst), &r, &r, srcCopy, nullptr);
        },
        [&] {
            std::memcpy(GetPixBaseAddr(GetGWorldPixMap(w.dst)), GetPixBaseAddr(GetGWorldPixMap(w.src)),
                std::size_t(GetPixRowBytes(GetGWorldPixMap(w.src))) * kSide);
        });
}

// blend with op colour w is OVER of the opaque source through a solid coverage of w.
void BM_CopyBitsBlend(benchmark::State& state)
{
    Worlds& w = worlds();
    RGBColor half = { 0x8080, 0x8080, 0x8080 };
    pixman_color_t cover = { 0, 0, 0, 0x8080 };
    pixman_image_t* solid = pixman_image_create_solid_fill(&cover);
    compare(
        state, "pixman_ms",
        [&] {
            OpColor(&half);
            Rect r = { 0, 0, kSide, kSide };
            CopyBits(GetPortBitMapForCopyBits(w.src), GetPortBitMapForCopyBits(w.dst), &r, &r, blend, nullptr);
        },
        [&] { pixman_image_composite32(PIXMAN_OP_OVER, w.pSrc, solid, w.pDst, 0, 0, 0, 0, 0, 0, kSide, kSide); });
    pixman_image_unref(solid);
}

// CopyDeepMask of an opaque source is OVER through the mask's a8 coverage.
void BM_CopyDeepMask(benchmark::State& state)
{
    Worlds& w = worlds();
    compare(
        state, "pixman_ms",
        [&] {
            Rect r = { 0, 0, kSide, kSide };
            CopyDeepMask(GetPortBitMapForCopyBits(w.src), GetPortBitMapForCopyBits(w.mask), GetPortBitMapForCopyBits(w.dst),
                &r, &r, &r, srcCopy, nullptr);
        },
        [&] { pixman_image_composite32(PIXMAN_OP_OVER, w.pSrc, w.pMask, w.pDst, 0, 0, 0, 0, 0, 0, kSide, kSide); });
}

OSStatus collect_rect(UInt16 message, RgnHandle, const Rect* r, void* refCon)
{
    if (message == kQDRegionToRectsMsgParse)
        static_cast<std::vector<pixman_box32_t>*>(refCon)->push_back({ r->left, r->top, r->right, r->bottom });
    return noErr;
}

// Painting a region (an oval's, one box a row) is pixman filling its boxes.
void BM_PaintRegion(benchmark::State& state)
{
    Worlds& w = worlds();
    SetGWorld(w.dst, nullptr);
    RgnHandle rgn = NewRgn();
    Rect oval = { 0, 0, kSide, kSide };
    OpenRgn();
    FrameOval(&oval);
    CloseRgn(rgn);
    std::vector<pixman_box32_t> boxes;
    QDRegionToRects(rgn, kQDParseRegionFromTopLeft, collect_rect, &boxes);
    pixman_color_t black = { 0, 0, 0, 0xFFFF };
    compare(
        state, "pixman_ms", [&] { PaintRgn(rgn); },
        [&] { pixman_image_fill_boxes(PIXMAN_OP_SRC, w.pDst, &black, int(boxes.size()), boxes.data()); });
    DisposeRgn(rgn);
}

// Painting an oval (scan conversion and fill) is cairo filling the same ellipse, aliased.
void BM_PaintOval(benchmark::State& state)
{
    Worlds& w = worlds();
    PixMapHandle pm = GetGWorldPixMap(w.dst);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(GetPixBaseAddr(pm)),
        CAIRO_FORMAT_ARGB32, kSide, kSide, int(GetPixRowBytes(pm)));
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    compare(
        state, "cairo_ms",
        [&] {
            Rect oval = { 0, 0, kSide, kSide };
            PaintOval(&oval);
        },
        [&] {
            cairo_new_path(cr);
            cairo_arc(cr, kSide / 2.0, kSide / 2.0, kSide / 2.0, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_surface_flush(surface);
        });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

#define LV_COMPARISON(fn) BENCHMARK(fn)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5)
LV_COMPARISON(BM_CopyBitsSrcCopy);
LV_COMPARISON(BM_CopyBitsBlend);
LV_COMPARISON(BM_CopyDeepMask);
LV_COMPARISON(BM_PaintRegion);
LV_COMPARISON(BM_PaintOval);

}
