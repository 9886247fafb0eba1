// Point editing of path objects (text on a path, panels with a stored path): loading an
// object's outline into the working node list, selecting its anchors, handles, segments
// and subpaths, dragging them live in the overlay, converting anchors between smooth and
// corner, and storing the edited outline back with one undo step.
//
// Hits are tested in page points against the outline as loaded through the object's
// envelope, with a tolerance of 3 (strictly: at most 2 units off on each axis).
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "model/ObjectRecords.h"
#include "tools/state/PathEditSelection.h"
#include "paths/DistortionRec.h"
#include "platform/core/MacTypes.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

// Keeps the object's stored outline in its undo copy before a path edit.
void SavePathForUndo(ObjectRecHandle h);

// The click of the direct-selection and convert-point tools on a path object (page
// point): a vertex is selected and dragged (or converted); a selected handle is dragged;
// with the direct-selection tool a click on a segment selects it. 1 when a vertex or a
// handle took the click.
SInt32 HandlePathPointClick(ObjectRecHandle h, Point click, Boolean shift);
// Drags the selected handle under `start`; 1 when one was hit.
SInt32 TrackPathHandleDrag(Point start, Point current, Boolean shift, ObjectRecHandle h, Boolean converted);
// Drags the selected nodes from `start`; stores the outline once at the end, moved or not.
SInt32 BeginPathPointDrag(Point start, Point current, Boolean shift, ObjectRecHandle h);
SInt32 TrackPathPointDrag(Point start, Point current, ObjectRecHandle h);
// A click inside a closed subpath selects the whole subpath and drags it. 1 when it did.
SInt32 SelectSubpathAtPoint(ObjectRecHandle h, Point click, Boolean shift);
// A click on a segment selects its end anchors with the segment's control points.
SInt32 SelectPathSegmentAtPoint(Point click, ObjectRecHandle h, Boolean shift);

// The cursor's question: 1 with kind 3 over an inner anchor, 2 over an anchor of a closed
// subpath's ends, 1 over an end of an open subpath; 0 and kind 0 elsewhere. `mouse` is
// window-local.
SInt32 GetPathPointHitKind(ObjectRecHandle h, Point mouse, SInt32* kind);

// The cursor's code over the active path object (`mouse` window-local): the anchor kind
// of GetPathPointHitKind, else with `segments` 7 over a segment, else 0. A pen path
// that is not the active object's is never disturbed: then 0.
SInt32 PathCursorCode(WindowRef window, Point mouse, Boolean segments);

namespace lv {
// What the point tools share. Whether the node lies within the hit tolerance of the page point.
bool node_is_near(SInt32 index, Point p);
// The segment ending at anchor `end` passes within 2 units of the page point.
bool segment_is_hit(SInt32 end, Point p);
}
