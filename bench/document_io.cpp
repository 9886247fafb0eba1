// Opening and saving a document of 1,000 objects (texts, panels, frames and pictures):
// the contents file built and read in memory, and a whole package save through the
// working copy with its flushes (goal: at most 100 ms for each on this machine class).
#include "cocoa/ObjectTextBridge.h"
#include "documents/DocumentContentsFile.h"
#include "documents/DocumentPackage.h"
#include "documents/ImageCatalog.h"
#include "foundation/MessageStrings.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectCreation.h"
#include "model/ObjectDeletion.h"
#include "model/TextObjectFonts.h"
#include "platform/files/PackageSwap.h"
#include "render/ObjectRendering.h"
#include "shell/PageViewState.h"
#include "shell/WindowControlBlock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

struct Document {
    WindowControlBlock block {};
    std::string folder;

    Document()
    {
        GetMessageString(419);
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
                lv::set_object_text(gTopObjectHandle, u"Lettrovane sample text");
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

void BM_SavePackage(benchmark::State& state)
{
    Document& d = document();
    const std::string package = d.folder + "/Bench.zqdx";
    for (auto _ : state)
        if (SaveDocumentPackage(&d.block, package) != noErr)
            state.SkipWithError("save failed");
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
BENCHMARK(BM_OpenPackage)->Unit(benchmark::kMillisecond);

}
