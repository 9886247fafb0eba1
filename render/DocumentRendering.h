// Rendering the whole current document into an offscreen world, as the exports and the
// pre-rendering pass ask for it.
//
// LV_STANDIN("render") FIXME: the least the object model needs (the page at the scale, objects drawn back to
// front); the rendering subsystem completes it with the page background and templates.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"

// Creates a world of the page at scalePercent and depth, draws the document into it and
// hands it out (the caller disposes of it); 0 or the QuickDraw error, *world then 0.
OSErr RenderDocumentToPort(GWorldPtr* world, SInt32 scalePercent, SInt16 depth);

namespace lv {
// Times a document was rendered, for tests.
unsigned document_render_count();
}
