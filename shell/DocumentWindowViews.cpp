/*
 * Counts layout requests that carry a block, and answers every content-rectangle query from
 * gPageViewRect, whichever window is passed.
 */
#include "shell/DocumentWindowViews.h"

#include "render/RenderServices.h"

namespace {
unsigned s_layouts;
}

void LayoutDocumentWindowViews(WindowControlBlock* block, Boolean)
{
    if (block)
        ++s_layouts;
}

void GetDocumentContentRect(Ref32<OpaqueWindowPtr>, Rect* r)
{
    *r = gPageViewRect;
}

namespace lv {
unsigned document_layout_count() { return s_layouts; }
}
