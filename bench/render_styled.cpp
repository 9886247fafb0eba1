// Rendering styled objects through DrawAllObjects: a letter page at 300 dpi holding one
// large styled word (blend fill, 3-point outline, bevel, blurred drop shadow), rendered cold (every
// cache made) and redrawn warm (the finished images copied), and a page of 200 styled
// panels at 100 %, also with shadows that draw an outline of their own.
#include "cocoa/CocoaController.h"
#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "model/DrawObjects.h"
#include "model/ObjectAccess.h"
#include "model/ObjectCreation.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "render/DrawObject.h"
#include "render/ObjectRendering.h"
#include "render/page/RenderScale.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"

#include "BenchStyles.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Gradient fill, outline of `outline` points, a bevel, drop shadow blurred by `fuzz`.
void style(ObjectRecHandle h, SInt16 outline, SInt16 fuzz, float distance)
{
    StyleRecord& s = lv::bench::apply_blend_style(h, outline, fuzz, distance);
    LightingRec& bevel = s.extraStyleInfo.bevelRecord;
    bevel.elevation = 30 << 16;
    bevel.azimuth = 135 << 16;
    bevel.hiLightColor = { 0xFFFF, 0xFFFF, 0xFFFF };
    bevel.loLightColor = { 0, 0, 0 };
    bevel.hiLightWidth = 4 << 16;
    bevel.hiLightSaturation = bevel.loLightSaturation = 80;
    s.extraStyleInfo.embossRecord.set_drawPriority(4);
    bevel.set_drawPriority(3);
    s.extraStyleInfo.glossRecord.set_drawPriority(2);
    s.extraStyleInfo.textureRecord.set_drawPriority(1);
    s.extraStyleInfo.set_doBevel(1);
    (*h)->set_overSampleRate(4);
    MarkObjectChanged(h, true);
}

struct Document {
    explicit Document(Point pageSize)
    {
        lv::reset_object_model_globals();
        GetMessageString(419);
        // Text objects are laid out by the Cocoa layer's text system; without it a text
        // object has no glyphs and only its empty box would be rendered.
        GetMainDevice();
        StartCocoaLayer();
        gPageSize = pageSize;
        gZoomPercent = 100;
        RecomputePageViewRects();
        block = std::make_unique<WindowControlBlock>();
        block->wWindowKind = kDocumentWindowKind;
        MakeDocumentCurrent(block.get(), false);
    }
    ~Document()
    {
        while (gTopObjectHandle && *gTopObjectHandle) {
            ObjectRecHandle h = gTopObjectHandle;
            UnlinkObject(h);
            DisposeObject(h);
        }
    }
    std::unique_ptr<WindowControlBlock> block;
};

struct Page {
    Page(SInt16 width, SInt16 height)
    {
        Rect r { 0, 0, height, width };
        NewGWorld(&world, 32, &r, nullptr, nullptr, 0);
        SetGWorld(world, nullptr);
        EraseRect(&r);
    }
    ~Page() { DisposeGWorld(world); }
    GWorldPtr world = nullptr;
};

void draw(GWorldPtr world) { DrawAllObjects(0, 0, world, nullptr, 0, false, false, nullptr, Point {}, 0, nullptr); }

void mark_all()
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
        MarkObjectChanged(h, false);
}

// One 96-point bold word on a letter page at 300 dpi: 2550 x 3300 pixels, every width at
// 300 / 72 of its size.
void word_page(benchmark::State& state, bool warm)
{
    Document doc({ 3300, 2550 });
    lv::ScopedRenderScale scale(417, true);
    Page page(2550, 3300);
    NewObject(Rect { 1200, 300, 1600, 2250 }, kTextObject, nullptr, false, 0);
    style(gTopObjectHandle, 3, 6, 8);
    draw(page.world);
    for (auto _ : state) {
        if (!warm)
            mark_all();
        draw(page.world);
    }
    // The size of the rendered image, so a run shows that the word was really drawn.
    if (CDrawObject* d = GetObjectDrawObject(gTopObjectHandle)) {
        state.counters["image_w"] = d->finishedImageRect.right - d->finishedImageRect.left;
        state.counters["image_h"] = d->finishedImageRect.bottom - d->finishedImageRect.top;
        // 1 when the letters' grown outlines meet and the word is composited letter by letter.
        state.counters["letter_overlap"] = d->letterOverlap;
    }
}

void BM_WordAt300DpiCold(benchmark::State& state) { word_page(state, false); }
void BM_WordAt300DpiWarm(benchmark::State& state) { word_page(state, true); }

// The shadow drawn as parts of its own: a 2-point outline of the shadow's own around it.
void give_shadow_outline(ObjectRecHandle h)
{
    StyleRecord& s = lv::styled_prefix(h)->style;
    s.ShadowOutline = 1;
    s.ShadowOutlineThickness = 2;
    lv::bench::set_slot(s, 8, { 0x1000, 0x2000, 0x7000 });
    MarkObjectChanged(h, true);
}

void panels_page(benchmark::State& state, bool warm, bool shadowOutline = false)
{
    Document doc({ 792, 612 });
    Page page(612, 792);
    for (int i = 0; i < 200; ++i) {
        SInt16 left = SInt16(10 + (i % 10) * 60), top = SInt16(10 + (i / 10) * 38);
        NewObject(Rect { top, left, SInt16(top + 28), SInt16(left + 48) }, kPanelObject, nullptr, false, 0);
        style(gTopObjectHandle, 2, 2, 3);
        if (shadowOutline)
            give_shadow_outline(gTopObjectHandle);
    }
    draw(page.world);
    for (auto _ : state) {
        if (!warm)
            mark_all();
        draw(page.world);
    }
}

void BM_200PanelsCold(benchmark::State& state) { panels_page(state, false); }
void BM_200PanelsWarm(benchmark::State& state) { panels_page(state, true); }
void BM_200PanelsShadowOutlineCold(benchmark::State& state) { panels_page(state, false, true); }

} // namespace

BENCHMARK(BM_WordAt300DpiCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordAt300DpiWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_200PanelsCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_200PanelsWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_200PanelsShadowOutlineCold)->Unit(benchmark::kMillisecond);
