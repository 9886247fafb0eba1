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
// The share of the object, in percent, that lies over what is drawn below it: its opacity
// (at most 100). The web export's slices hold no object quite opaque: while it renders
// them the share is at most 99.
unsigned object_drawing_opacity(ObjectRecHandle h);
// Text the text system lays out (DrawObjectCocoaText, the arguments passed on) drawn into
// the context at the object's drawing opacity, as one picture: the page shows through the
// words as through a styled object's image. Nothing without a context or at 0 %.
void draw_cocoa_text_at_opacity(ObjectRecHandle h, CGrafPtr port, CGContextRef context, Boolean rebuild, Boolean offscreen);
}

