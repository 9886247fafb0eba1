// What the object model needs of the renderer: page rectangles, object hit tests and the
// change marks of the render caches.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "model/ObjectRecords.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/quartz/CGContext.h"
#include "render/page/PageGeometry.h"
#include "render/page/RenderScale.h"

extern SInt32 gObjectCacheMode;

// True when the point hits a visible pixel of the object: its finished image, a click
// within two pixels of its totalImageRect's frame, or its shadow; an object not rendered
// yet answers by its totalImageRect grown by 1, an unstyled object only when it is an
// image.
Boolean HitTestObjectPixels(ObjectRecHandle h, Point pt);
// Asks for the object to be rendered again; with `recompute` its bounds are recomputed.
void MarkObjectChanged(ObjectRecHandle h, Boolean recompute);
// Adds (dh, dv) to the cached positions of the object's draw and shadow caches.
void OffsetObjectCaches(ObjectRecHandle h, SInt16 dh, SInt16 dv);
// With the alternate states flattened, every deleted, unlocked, visible object is
// undeleted, selected and marked undoApplies.
void UndeleteClearedObjects();
// Every object marked undoApplies (unlocked, visible) is deselected and deleted again.
void RedeleteClearedObjects();
// Extends gSelectionRect over the bounds of the (selected) objects.
void ComputeAllObjectsBounds(Boolean selectedOnly, Boolean unused);

// The object's whole image (totalImageRect) outset by 36, then its top raised by 22 % and
// its right side moved out by 16 % of the outset height. A null object leaves `padded`
// as it was.
void GetPaddedObjectRect(ObjectRecHandle h, Rect* padded);
// Adds the object's frame region to `region` (copies it while *isEmpty, then clears it):
// the outline region of its draw object and, when asked, its shadow's, or without render
// caches its totalImageRect (only the one-pixel frame with `frameOnly`). False on a region
// error (kept in gLastRegionError) or an empty result; a null object succeeds.
Boolean MakeObjectFrameRegion(ObjectRecHandle h, RgnHandle region, RgnHandle scratch, Boolean* isEmpty,
    SInt32 includeObject, Boolean includeShadow, Boolean frameOnly);

extern UInt8 gObjectCreationInProgress;
extern UInt8 gCopyEachObjectToWindow;
extern UInt8 gRenderAborted;
extern UInt8 gLastDrawComplete;
// The output option the render caches are made with; 0 renders for the screen.
extern UInt8 gCacheRenderOption;

// Renders a styled object through its render caches into the port (shadow first) and makes
// it the active object. An unchanged object with a finished image is copied without
// rendering. `drawNow` clear only brings the caches up to date; `drawMain` and `drawShadow`
// choose the parts copied to the port (a call without the shadow keeps no shadow cache).
// 0 on success; an error when rendering failed, in which case nothing is drawn.
OSErr DrawStyledObject(ObjectRecHandle h, CGrafPtr port, GWorldPtr maskWorld, SInt32 unused1, SInt32 renderOption,
    SInt32 drawNow, SInt32 drawMain, SInt32 drawShadow, Boolean remakeCache, Boolean remakeShadowCache, SInt32 unused5,
    SInt32 unused6, SInt32 unused7, SInt32 unused8, UInt8 renderFlag, CGContextRef context);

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

// Bytes held by the render caches of all objects: both caches of each styled object and
// 2000 for each other drawable object; 0 without a document.
SInt32 GetObjectCacheMemoryInUse();
