// The one-click point tools on path objects: the add-point tool (26) inserts an anchor on
// the clicked segment without changing the outline's shape, the scissors (31) insert one
// the same way and cut the outline there (or open a closed subpath at a clicked anchor),
// and the delete-point tool (28) removes the clicked anchor. Each click is one undo step.
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "foundation/geometry/FixedTypes.h"
#include "model/ObjectRecords.h"
#include "paths/DistortionRec.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

// The click (page point) offered to one path object; 1 when it took it.
SInt32 HandlePathToolClickOnObject(ObjectRecHandle h, Point click, Boolean shift);
// Inserts an anchor on the segment under the click; with testOnly only answers whether a
// segment is there.
SInt32 InsertPointOnPathSegment(Point click, ObjectRecHandle h, Boolean shift, Boolean testOnly);
// Splits the segment that ends at anchor `n` at the point nearest the click; the scissors
// also start a new subpath there. With `store` the outline goes back into the object.
// The new anchor's index goes to newIndex. 1.
SInt32 SplitPathSegmentAtPoint(SInt32 n, ObjectRecHandle h, Point click, Boolean store, SInt32* newIndex);
// Removes the anchor under the click (page point) from the front-most object that has one.
SInt32 DeletePathPointAtClick(ObjectRecHandle h, Point click, Boolean shift);

// The point moved onto the vertical, the horizontal or the 45-degree diagonal through the
// origin, whichever is nearest its direction (|dh/dv| up to one half: vertical; two and
// more: horizontal). A mode forces one: 1 horizontal, 2 vertical, 3 diagonal.
void ConstrainPointTo45Degrees(MyFixedPoint* point, const MyFixedPoint* origin, const SInt16* mode);
