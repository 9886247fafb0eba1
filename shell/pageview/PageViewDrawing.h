// The page view's drawing: the port's origin and clip set for the page, the pasteboard and
// the page background, the document's objects and the guides.
#pragma once

#include "platform/quartz/CGContext.h"
#include "model/WindowControlBlock.h"

// Draws the document of the record into the current port (and the context, which has the
// page view's own coordinates), with the page's scroll position applied. The draw event
// passes skipBackground false; tracking loops pass true and get the objects only.
OSStatus PreparePageViewDrawing(CGContextRef context, WindowControlBlock* block, Boolean skipBackground);

namespace lv {
// Page view draws since start, for tests and the start-up benchmark.
unsigned page_draw_count();
// Page view draws since start that copied the view's kept image instead of drawing the
// objects again (nothing they depend on had changed).
unsigned long page_images_reused();
// Drops the kept image: the next draw of the page view draws every object it shows.
void forget_kept_page_image();
}
