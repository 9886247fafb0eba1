// Building, measuring and painting outline lists: the renderer's copy of an object's
// outline, one part per glyph or shape piece (render/OutlinePointList.h holds the records).
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "model/ObjectRecords.h"
#include "render/OutlinePointList.h"

class CObjectCache;

enum : UInt8 {
    kOutlinePointMove = 1,
    kOutlinePointLine = 2,
    kOutlinePointCurve = 3,
    kOutlinePointControl1 = 4,
    kOutlinePointControl2 = 5,
    kOutlinePointClose = 6,
};
// Set in a record's head when its source node index names a path node.
constexpr UInt32 kOutlinePointNamesNode = 0x200000u;

// While set, every object's outline is built as a panel path.
extern UInt8 gOutlineAsPath;

// Disposes the current list and makes a new empty one (none without memory).
void ResetCurrentOutline();
// Finishes the last part of the current list and sets the list bounds to the union of
// its parts'.
void FinishCurrentOutline();
void RecomputeOutlineListBounds(Handle list);
MyFixedRect OutlineListBounds(Handle list);
// The object's outline as a new list owned by the caller; null when the builder failed.
// The current list is left as it was.
Handle BuildObjectOutlineList(ObjectRecHandle h, SInt32 a, SInt32 b, SInt32 c, SInt32 d);
void DisposeOutlineList(Handle list);
// Bytes of the list with its parts; 0 for none.
UInt32 OutlineListSize(Handle list);
SInt16 GetLastOutlinePartIndex(const CObjectCache* cache);

// Joins the points first..last with MoveTo (subpath starts) and LineTo in the current port.
void StrokePathPointRange(Handle list, SInt32 first, SInt32 last);
void StrokePathPointRangeOffset(Handle list, SInt32 first, SInt32 last, SInt16 dh, SInt16 dv);
void StrokeOutlineParts(const CObjectCache* cache, SInt32 firstPart, SInt32 lastPart);
void FrameOutlinePartRects(const CObjectCache* cache, SInt32 firstPart, SInt32 lastPart);
// The first line or curve end of the range; false when there is none.
Boolean FindFirstSegmentEnd(Handle list, SInt32 first, SInt32 last, Point* out);
Boolean IsSubpathClosed(SInt32 index, SInt32 first, SInt32 last, Handle list);
// Length of the range's segments; each run between path-node ends is written to runs
// when given (runCapacity floats at most).
float MeasureOutlineLength(Handle list, SInt32 first, SInt32 last, float* runs, SInt32 runCapacity);
