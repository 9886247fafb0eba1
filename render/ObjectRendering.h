// What the object model needs of the renderer: page rectangles, object hit tests and the
// change marks of the render caches.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "foundation/geometry/FixedPoint.h"
#include "model/ObjectRecords.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/quartz/CGContext.h"
#include "render/page/PageGeometry.h"
#include "render/page/RenderScale.h"

namespace lv {
// Tests of the object model see every DrawStyledObject call instead of a rendering: while
// an observer is set the call renders nothing, marks the caches made and returns the
// observer's result.
using DrawObserver = OSErr (*)(ObjectRecHandle h, void* context);
void set_draw_observer(DrawObserver observer, void* context);
// The current style's stroke and shadow-offset percents for the object about to be drawn:
// with the style's switch on, its envelope's height against 120 at the object's own size
// (the geometry it is drawn at, taken back from an export's scale, which the widths then
// get once: the screen, an export at any resolution and a reopened document give the
// same widths for it); otherwise 100.
void scale_style_with_object(ObjectRecHandle h);
}

