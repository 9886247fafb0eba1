// Object outlines as flat point lists: the path engine's node list is turned into the
// 28-byte point records the Quartz drawing code consumes, curves flattened into lines.
#pragma once

#include "foundation/FixedPoint.h"
#include "platform/core/Memory.h"
#include "render/OutlinePointList.h"

// +1 appended, -1 a close removed the empty subpath's move instead, 0 out of memory.
SInt32 AppendPointListRecord(Handle list, const OutlinePointRecord* record);
// Flattens the cubic from gPathCurrentPoint into line records; `counter` accumulates the
// records added. False when memory ran out.
Boolean FlattenCubicIntoPointList(Fixed endV, Fixed endH, Fixed c1V, Fixed c1H, Fixed c2V, Fixed c2H, Handle list,
    SInt32* counter);
// Appends the whole node list to `list` as a new outline part.
Boolean NodeListToPointList(Handle list);

struct PathNode;

// A copy of the node array: the count of entries and a handle of that many nodes.
struct SavedNodeList {
    SInt32 count = 0;
    Handle nodes;
};
// False (and an empty snapshot) when the copy cannot be had.
Boolean SavePathNodeArray(SavedNodeList* out);
// Puts the entries back and the count with them; false (nothing changed) when the array
// cannot hold them or the snapshot is damaged.
Boolean RestorePathNodeArray(const SavedNodeList* in);
void DisposeSavedNodeArray(SavedNodeList* saved);
// Draws nodes with the Fixed pen: moves, lines, cubics (the last first and second control
// nodes before a curve end) and closes back to the subpath's start.
void ReplayPathNodes(SInt32 count, const PathNode* nodes);

#include "model/ObjectKinds.h"
#include "paths/PathRecords.h"

// The object's shape outline into the node list (and, when a point list is being built,
// into gOutlinePointList); `flags` selects the polygon variant of the outline generator.
// False only when the outline could not be built.
Boolean BuildObjectShapePath(ObjectRecHandle h, SInt32 flags);
// The same outline stored into `outPath`; the generator's result (true for circles).
SInt32 BuildObjectOutlineCustomPath(ObjectRecHandle h, TypedHandle<CustomPathRecord> outPath, SInt32 flags);

// The text layout's outline builders, which report nothing; true always.
Boolean MakeFlatPathFromCocoaTextChecked(ObjectRecHandle h);
Boolean MakeCustomPathFromCocoaTextChecked(ObjectRecHandle h, Handle path, Boolean flag);
