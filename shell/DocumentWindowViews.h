// The views of a document window as the object model reaches them: their layout and the
// drawable document area.
//
// LV_STANDIN("shell") FIXME: the least the object model needs; the application shell completes the views.
#pragma once

#include "shell/WindowControlBlock.h"

// Positions and shows or hides the page view, rulers, scroll bars and object list.
void LayoutDocumentWindowViews(WindowControlBlock* block, Boolean flag);
// The drawable document area in the window's local coordinates. The least form is the
// page at the current zoom.
void GetDocumentContentRect(Ref32<OpaqueWindowPtr> window, Rect* r);

namespace lv {
// Layouts requested since start, for tests.
unsigned document_layout_count();
}
