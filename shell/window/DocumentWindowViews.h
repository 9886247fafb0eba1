// The layout of a document window's views (the scroll view with the page view and its
// bars, the two rulers and their corner) and the window's drawable content rectangle with
// the three ruler rectangles computed beside it.
#pragma once

#include "shell/window/WindowControlBlock.h"

extern Rect gDocumentContentRect;
extern Rect gHorizRulerRect;
extern Rect gVertRulerRect;
extern Rect gRulerCornerRect;
// The ruler thickness in effect (15, or 0 with the rulers hidden), set by every layout.
extern SInt16 gRulerThicknessInEffect;

// Lays out the window's views and makes its document the current one. Nested calls (from
// the events the document switch sends) return at once.
void LayoutDocumentWindowViews(WindowControlBlock* block, Boolean flag);
// The drawable document area in window coordinates: the port less the scroll bars and,
// with rulers shown, less the rulers. Recomputes the three ruler rectangles.
void GetDocumentContentRect(Ref32<OpaqueWindowPtr> window, Rect* r);

namespace lv {
// Layouts requested since start, for tests.
unsigned document_layout_count();
}
