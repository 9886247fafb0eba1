// The working path (PathNodeList) and its integer twin (QDOutlineList).
//
// Every outline of the program passes through one process-wide list of Fixed 16.16 nodes.
// Nodes live in one growable array and refer to each other by array index, never by
// address: growing the array, snapshots and stored node indexes therefore stay valid.
// The list head is index kPathListHead (-1); kNoPathNode (-2) means "none".
//
// Every append is bounds-checked: an append that would need more entries than the array
// can get is refused (returns false, the list is unchanged) and latches
// gPathNodeAppendFailed, which builders and the path store test before trusting a list.
#pragma once

#include "paths/PathServices.h"  // what other folders call here is declared there

#include "foundation/geometry/FixedPoint.h"
#include "paths/PathEngineState.h"
#include "paths/PathNodeTypes.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

#include <cstdint>

// The list heads, counters and pen are in paths/PathEngineState.h.

constexpr SInt32 kInitialNodeArraySize = 24800;
constexpr SInt32 kNodeArrayHeadroom = 1000;
// A ceiling far above any real outline: a damaged input cannot make the program try
// to allocate gigabytes of nodes.
constexpr SInt32 kMaxPathNodes = 4 * 1024 * 1024;

// ---- Node access ---------------------------------------------------------------------

SInt32 LastPathNode();

// ---- Arrays --------------------------------------------------------------------------

// Allocates both arrays (start-up; tests call it to start from a known state).
void AllocatePathNodeArrays(SInt32 entries = kInitialNodeArraySize);
void ReleasePathNodeArrays();

// ---- The working list ----------------------------------------------------------------

Boolean AppendPathNode(Fixed h, Fixed v, UInt16 kind, Boolean smooth);
Boolean AppendPathNodeVH(Fixed v, Fixed h, UInt16 kind);
// The "unchecked" appends of callers that reserved room first; they still check.
Boolean AppendPathNodeUnchecked(Fixed h, Fixed v, UInt16 kind);
Boolean AppendSmoothPathNodeUnchecked(Fixed h, Fixed v, UInt16 kind);
// Appends a node with explicit flags; kinds 1-3 update the working points.
Boolean AppendPathNodeWithFlags(Fixed h, Fixed v, UInt16 kind, UInt16 flags);
Boolean InsertPathNode(Fixed h, Fixed v, UInt16 kind, Boolean smooth, SInt32 after);
// Takes a new entry without linking it (kNoPathNode when refused).
SInt32 TakePathNodeEntry(Fixed h, Fixed v, UInt16 kind, UInt16 flags);
// Returns the predecessor, or kNoPathNode when given the head or an invalid node.
SInt32 RemovePathNode(SInt32 node);
void RemoveLastSubpath();
Boolean FindSubpathClose(SInt32 move, SInt32* close);
Boolean FindSubpathStart(SInt32 close, SInt32* move);
Boolean FindSubpathLastNode(SInt32 move, SInt32* last);
Boolean FindPrecedingMove(SInt32 node, SInt32* move);
void InsertNodeAfter(SInt32 node, SInt32 after);
Boolean PathHasSegments();
// Builds the character's glyph outline into the list (the second value is passed on as
// the subdivide-curves flag); on success remembers the character as the last outlined
// one and answers PathHasSegments.
Boolean GlyphHasSegments(UInt32 charCode, Boolean subdivideCurves);
SInt32 CountUnselectedPathNodes();
SInt32 CountPathNodes();
SInt32 IndexOfFirstSelectedNode();
Boolean AreAllPathNodesSelected();
Boolean IsNodeRangeSelected(SInt32 a, SInt32 b, Boolean state);
void SetNodeRangeSelected(SInt32 a, SInt32 b, Boolean state);
SInt32 CountSelectedPathNodes();
void MarkSmoothCurveJoins();

// Snapshots of the whole list (head and entries); valid across growth.
void SavePathSnapshot();
void RestorePathSnapshot();
void RestorePathSnapshotNodes();
void DisposePathSnapshot();
Boolean HasPathSnapshot();

// ---- The integer list ----------------------------------------------------------------

void ResetQDOutlineList();
void AppendQDOutlineNode(SInt32 node, SInt32 after);
void CopyPathNodesToQDOutline();
// Nodes linked into the integer list (0 when it is empty).
SInt32 CountQDOutlineNodes();
