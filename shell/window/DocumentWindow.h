// The one factory of the windows that own a window record, and the document window: a
// window with the page view in its scroll view, the rulers, their handlers, an untitled
// name and the zoom in its title.
#pragma once

#include "documents/records/DocumentTypes.h"
#include "foundation/UpwardCall.h"
#include "platform/toolbox/MacWindows.h"
#include "model/WindowControlBlock.h"

// Creates a window of the kind into the first free slot. Kind 44 makes a document window
// (shown with `show`) that becomes the current document; kinds whose windows other parts
// of the program build are left to them (the slot stays free until they store a window).
void CreateDocumentWindow(SInt16 kind, Boolean show);
// Builds the document window into an allocated record; null on failure, with the current
// document put back as it was.
WindowRef CreateDocumentWindowForBlock(WindowControlBlock* block, const DocTemplate* docTemplate, Boolean show);
// The structure bounds of a new document window: the main screen's usable area.
Rect NewDocumentWindowBounds();

namespace lv {
// The window of kind 50 (the texture-range window of the OpenGL layer), made hidden by
// its own code; nil while that code is not linked in or cannot make it.
extern UpwardCall<WindowRef()> new_texture_range_window;
}
