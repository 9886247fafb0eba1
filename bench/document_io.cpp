// Opening and saving a document of 1,000 objects (texts labelling a grid, panels, circle
// panels, frames and pictures in the default style): the contents file built and read in
// memory, and a whole package save through the working copy with its flushes and thumbnail (goal: at most 100 ms for
// each on this machine class), also for a document no window has drawn yet.
#include "cocoa/CocoaController.h"
#include "cocoa/text/ObjectTextBridge.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "foundation/strings/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/DrawObjects.h"
#include "foundation/QDStateSavers.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "render/DrawObject.h"
#include "model/ObjectCreation.h"
#include "model/ObjectDeletion.h"
#include "model/TextObjectFonts.h"
#include "platform/files/PackageSwap.h"
#include "render/DrawObjectRegistry.h"
#include "render/ObjectRendering.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"
#include "styles/DefaultStyleSet.h"
#include "styles/StyleLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The text of a grid's cell: a letter and a digit ("A0" … "Z9"), as a user labels a grid of
// small boxes. Two letters fill a box of 20 × 16 at their own proportions; a sentence
// squeezed into the box would pile its letters on top of one another, which no user makes
// for a label.
std::u16string grid_label(int i) { return { char16_t(u'A' + (i / 10) % 26), char16_t(u'0' + i % 10) }; }

struct Document {
    WindowControlBlock block {};
    std::string folder;

    Document()
    {
        GetMessageString(419);
        // What start-up gives every new object: the first style of the default library,
        // and texts laid out by the Cocoa layer. Without them the objects are blank and
        // a save would measure drawing nothing.
        gStyleLibrary = NewDefaultStyleSet();
        GetMainDevice();
        StartCocoaLayer();
        block.wWindowKind = kDocumentWindowKind;
        block.wWindow = Ref32<OpaqueWindowPtr> { 1 };
        gPageSize = { 792, 612 };
        gZoomPercent = 100;
        RecomputePageViewRects();
        MakeDocumentCurrent(&block, false);
        NewImageCatalog(&block);
        gUsedFontTable = NewHandleClear(kEmptyUsedFontTableSize);
        const unsigned kinds[] = { kTextObject, kPanelObject, kFrameObject, kCirclePanelObject, kPictureObject };
        for (int i = 0; i < 1000; ++i) {
            SInt16 v = SInt16(10 + (i % 40) * 18), h = SInt16(10 + (i / 40) * 22);
            unsigned kind = kinds[i % 5];
            NewObject(Rect { v, h, SInt16(v + 16), SInt16(h + 20) }, kind, nullptr, false, 0);
            if (kind == kTextObject)
                lv::set_object_text(gTopObjectHandle, grid_label(i / 5));
            if (kind == kPictureObject) {
                Handle pic = NewHandleClear(256);
                (*gTopObjectHandle)->thePicHandle = pic;
            }
        }
        CollectUsedFonts(gUsedFontTable, false, true);
        CreateTemporaryFolder();
        char tmpl[] = "/tmp/lv-bench-XXXXXX";
        folder = ::mkdtemp(tmpl);
        static const UInt8 kName[] = "\x05" "Bench";
        InitNewDocumentPackage(kName);
    }
    // What the window of an open document does first: draw every object, which gives
    // each its render caches.
    void show()
    {
        GWorldPtr page = nullptr;
        const Rect pageRect { 0, 0, 792, 612 };
        if (NewGWorld(&page, 32, &pageRect, nullptr, nullptr, 0) != noErr)
            return;
        {
            StSaveGWorld saved(page);
            EraseRect(&pageRect);
            DrawAllObjects(0, 0, page, nullptr, 0, false, false, nullptr, Point {}, 0, nullptr);
        }
        DisposeGWorld(page);
    }
    // A document no window has drawn yet (a save right after a script made it).
    static void forget_render_caches()
    {
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH)
            if (IsStyledKind((*h)->type()))
                DeleteObjectRenderCachesNow(h, true, true);
    }
    ~Document()
    {
        lv::release_temporary_folder();
        (void)lv::delete_item_recursively(folder); // a scratch folder: what stays is harmless
    }
};

Document& document()
{
    static Document d;
    return d;
}

void BM_BuildContentsFile(benchmark::State& state)
{
    document();
    std::string bytes;
    for (auto _ : state) {
        if (lv::build_document_contents(&bytes, false, 0) != noErr)
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_ReadContentsFile(benchmark::State& state)
{
    document();
    std::string bytes;
    if (lv::build_document_contents(&bytes, false, 0) != noErr) {
        state.SkipWithError("build failed");
        return;
    }
    WindowControlBlock other {};
    other.wWindowKind = kDocumentWindowKind;
    for (auto _ : state) {
        MakeDocumentCurrent(&other, false);
        if (lv::read_document_contents(bytes, false) != kReadSucceeded)
            state.SkipWithError("read failed");
        DeleteAllObjects();
        MakeDocumentCurrent(&document().block, false);
    }
}

// The save of a document open in its window: the thumbnail is drawn from the render
// caches the window's drawing left.
void BM_SavePackage(benchmark::State& state)
{
    Document& d = document();
    d.show();
    const std::string package = d.folder + "/Bench.zqdx";
    for (auto _ : state)
        if (SaveDocumentPackage(&d.block, package) != noErr)
            state.SkipWithError("save failed");
}

// The same document saved before anything drew it: every object is rendered for the
// thumbnail, once each (the picture's bounds come from that render, and the picture is
// drawn from the renders it left). "renders_per_save" counts the styled objects and
// shadows rendered by one save: 600 and 600 here (texts, panels and circle panels, each
// with its shadow), the work the thumbnail's pixels need and no more.
void BM_SavePackageUnshown(benchmark::State& state)
{
    Document& d = document();
    const std::string package = d.folder + "/Bench.zqdx";
    const lv::RenderCounters before = lv::render_counters();
    for (auto _ : state) {
        state.PauseTiming();
        Document::forget_render_caches();
        state.ResumeTiming();
        if (SaveDocumentPackage(&d.block, package) != noErr)
            state.SkipWithError("save failed");
    }
    const lv::RenderCounters& after = lv::render_counters();
    const double saves = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["renders_per_save"] = double(after.objectsRendered - before.objectsRendered) / saves;
    state.counters["shadow_renders_per_save"] = double(after.shadowsRendered - before.shadowsRendered) / saves;
}

void BM_OpenPackage(benchmark::State& state)
{
    Document& d = document();
    const std::string package = d.folder + "/Bench.zqdx";
    FSRef item;
    if (SaveDocumentPackage(&d.block, package) != noErr || lv::ref_from_path(package, &item) != noErr) {
        state.SkipWithError("no package to open");
        return;
    }
    for (auto _ : state)
        if (OpenDocumentFile(nullptr, &item, false, true, true) != noErr)
            state.SkipWithError("open failed");
}

BENCHMARK(BM_BuildContentsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadContentsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePackage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavePackageUnshown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPackage)->Unit(benchmark::kMillisecond);

}
