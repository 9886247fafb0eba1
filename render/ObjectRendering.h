// What the object model needs of the renderer: page rectangles, object hit tests and the
// change marks of the render caches.
//
// FIXME: the least the object model needs; the rendering subsystem completes these
// (render caches, pixel hit tests, drawing through offscreen worlds).
#pragma once

#include "foundation/FixedPoint.h"
#include "model/ObjectRecords.h"

// The page at 100 % and at the current zoom, kept by RecomputePageViewRects.
extern Rect gDocPageRect;
extern Rect gViewPageRect;
extern MyFixedRect gDocPageRectF;
extern MyFixedRect gViewPageRectF;
extern SInt32 gObjectCacheMode;

// Recomputes the four page rectangles from the page size and the zoom percentage.
void RecomputePageViewRects();
// True when the pixel under the point in the object's rendering is not transparent.
// Until render caches exist the object's totalImageRect stands for its pixels.
Boolean HitTestObjectPixels(ObjectRecHandle h, Point pt);
// Asks for the object to be rendered again; with `recompute` its bounds are recomputed.
void MarkObjectChanged(ObjectRecHandle h, Boolean recompute);
// Copies the page geometry from the document template and recomputes the view rectangles.
void UpdatePageGeometryFromSetup();
// Adds (dh, dv) to the cached positions of the object's draw and shadow caches.
void OffsetObjectCaches(ObjectRecHandle h, SInt16 dh, SInt16 dv);
// With the alternate states flattened, every deleted, unlocked, visible object is
// undeleted, selected and marked undoApplies.
void UndeleteClearedObjects();
// Every object marked undoApplies (unlocked, visible) is deselected and deleted again.
void RedeleteClearedObjects();
// Extends gSelectionRect over the bounds of the (selected) objects.
void ComputeAllObjectsBounds(Boolean selectedOnly, Boolean unused);
