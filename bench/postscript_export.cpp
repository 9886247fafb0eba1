// A 200-object document (blended, outlined, shadowed panels of several shapes, and text)
// written as EPS in the program's own form and in the Illustrator form: milliseconds per
// document in wall time (the file is flushed before it is renamed into place), objects per
// second and the bytes written per object.
#include "BenchStyles.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectCreation.h"
#include "model/TextObjectFonts.h"
#include "paths/ShapeOutlines.h"
#include "platform/files/Resources.h"
#include "postscript/PostScriptExport.h"
#include "render/page/PageGeometry.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kObjects = 200;

struct Document {
    WindowControlBlock block {};
    std::string folder;

    Document()
    {
        GetMessageString(419);
        Str255 item;
        GetIndString(item, 270, 1);
        block.wWindowKind = kDocumentWindowKind;
        block.wWindow = Ref32<OpaqueWindowPtr> { 1 };
        gPageSize = { 792, 612 };
        gZoomPercent = 100;
        RecomputePageViewRects();
        MakeDocumentCurrent(&block, false);
        gUsedFontTable = NewHandleClear(kEmptyUsedFontTableSize);
        const SInt16 shapes[] = { kShapeEnvelope, kShapeOval, kShapeStar, kShapeRoundRect };
        for (int i = 0; i < kObjects; ++i) {
            const SInt16 v = SInt16(10 + (i % 20) * 36), h = SInt16(10 + (i / 20) * 58);
            const bool text = i % 10 == 9;
            NewObject(Rect { v, h, SInt16(v + 30), SInt16(h + 52) }, text ? kTextObject : kPanelObject, nullptr,
                false, 0);
            ObjectRecHandle object = gTopObjectHandle;
            if (text)
                lv::set_object_text(object, u"Lv");
            else
                lv::panel_data(object)->panelShapeKind = shapes[i % 4];
            lv::bench::apply_blend_style(object, 2, 0, 4);
            (*object)->totalImageRect = (*object)->rect;
        }
        CollectUsedFonts(gUsedFontTable, false, true);
        char tmpl[] = "/tmp/lv-bench-XXXXXX";
        folder = ::mkdtemp(tmpl);
    }
    ~Document() { std::filesystem::remove_all(folder); }
};

Document& document()
{
    static Document d;
    return d;
}

void export_document(benchmark::State& state, OSType type, PostScriptForm form)
{
    Document& d = document();
    const std::string file = d.folder + "/bench.eps";
    for (auto _ : state)
        if (ExportDocumentPostScript(file, type, form) != noErr)
            state.SkipWithError("export failed");
    const double bytes = double(std::filesystem::file_size(file));
    state.counters["bytes_per_object"] = bytes / kObjects;
    // Objects written per second of wall time: 1000 over it is milliseconds per object.
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}

void BM_ExportEPS(benchmark::State& state) { export_document(state, lv::fourcc("EPSF"), PostScriptForm::Program); }

void BM_ExportIllustrator(benchmark::State& state)
{
    export_document(state, lv::fourcc("TEXT"), PostScriptForm::Illustrator);
}

BENCHMARK(BM_ExportEPS)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportIllustrator)->Unit(benchmark::kMillisecond)->UseRealTime();

}
