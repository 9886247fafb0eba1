// The document contents reader on arbitrary bytes: every read either succeeds or is
// refused, and the objects it made are freed again.
#include "documents/DocumentContentsFile.h"
#include "model/CurrentDocument.h"
#include "model/ObjectDeletion.h"
#include "render/ObjectRendering.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"

#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static WindowControlBlock* block = [] {
        auto* b = new WindowControlBlock {};
        b->wWindowKind = kDocumentWindowKind;
        MakeDocumentCurrent(b, false);
        return b;
    }();
    (void)block;
    gPageSize = { 792, 612 };
    gZoomPercent = 100;
    RecomputePageViewRects();
    lv::read_document_contents(std::string_view(reinterpret_cast<const char*>(data), size), size % 2);
    DeleteAllObjects();
    return 0;
}
