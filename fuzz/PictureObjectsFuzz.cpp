// The collector of objects carried in picture comments, on arbitrary picture bytes:
// every comment is taken or ignored, nothing is read outside its data, and the objects
// it made are freed again.
#include "documents/PictureObjects.h"
#include "model/CurrentDocument.h"
#include "model/ObjectDeletion.h"
#include "render/page/PageGeometry.h"
#include "model/PageViewState.h"
#include "model/WindowControlBlock.h"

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
    (void)lv::objects_from_picture_bytes(data, size);
    lv::reset_picture_object_collection();
    DeleteAllObjects();
    return 0;
}
