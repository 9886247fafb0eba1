// The pen's and the point editing's shared state, and the part of point editing the
// object model drives itself: loading an object's outline into the working node list,
// selecting its points and storing the outline back. The tools' clicks and drags over the
// points are in tools/PathPointSelection.h.
#pragma once

#include "model/ObjectRecords.h"
#include "paths/DistortionRec.h"
#include "paths/PathNodeList.h"
#include "platform/core/MacTypes.h"

// Flags of the pen and point-editing state (gPathEdit.flags).
enum : UInt16 {
    kPenNewPath = 0x8000,
    kPenPathInProgress = 0x4000,
    kPenFirstAnchor = 0x2000,
    kPenContinueEnd = 0x1000,
    kPenShowMirrorHandle = 0x0800,
    kPenShowOutHandle = 0x0400,
    kPenSeveralSelected = 0x0200,
    kPenClosing = 0x0100,
};

// The state the pen tool and the point editing share. Nodes are indexes into the working
// node array (kNoPathNode for none).
struct PathEditState {
    UInt16 flags = 0;
    SInt32 currentNode = -2;    // the node being dragged, or the pen's current end
    SInt32 anchorNode = -2;     // the anchor the dragged handle belongs to
    SInt32 handleNode = -2;     // the anchor's other handle, kept collinear
    Fixed handleLength = 0;     // its distance from the anchor when the drag began
    SInt32 inHandleNode = -2;   // the pen: second control point of the segment just added
    SInt32 subpathStartNode = -2;
    ObjectRecHandle penObject;  // the path object the pen draws into
    MyFixedPoint dragAnchor {};
    MyFixedPoint savedHandle {};
    MyFixedPoint pendingMirror {};
    MyFixedPoint pendingOut {};
    SInt32 firstIndex = 0;
    SInt32 insertionIndex = 0;
};
extern PathEditState gPathEdit;
// Set while a point, handle or pen drag runs.
extern UInt8 gMouseTrackingActive;

// Prepares node `index` for a drag: it becomes the current node, the nodes of the
// segments that change with it are marked (kPathNodeFocused), and for a handle its anchor
// and, at a smooth anchor, the opposite handle with its length are found.
void SelectPathPoint(SInt32 index);

// Loads the object's outline into the node list unless the list holds it already (the
// object's selection then comes back from the object). The envelope used goes to `out`
// when given. False when the object has no loadable path.
Boolean LoadObjectPathForEditing(ObjectRecHandle h, DistortionRecF* out);

// Starts point editing of the first selected styled object: makes it active, loads its
// outline and, with a marquee (page points), selects the points inside it (toggle flips
// them instead). 1 when loaded; 0 (the list then empty) when there is nothing to edit.
Boolean BeginPathEditingOfObject(const Rect* marquee, Boolean toggle);

// Selects (or with `toggle` flips) the nodes inside the rectangle; with select clear it
// deselects them. A curve end takes its two control points with it. Always 0.
SInt32 SelectPathPointsInRect(const Rect* r, Boolean select, Boolean toggle);

namespace lv {
// What the point tools share. A node's place rounded to whole page points.
Point rounded_node_point(SInt32 index);
// Stores the list into the object with the current-point bit on node n, reloads it through
// the object's new envelope and answers n's index in the reloaded list (or -1).
SInt32 store_path_and_reload(ObjectRecHandle h, SInt32 n);
// The pen and point-editing state back to idle (the program-state reset).
void reset_path_edit_state();

// The node list as the point tools walk it: a missing node (an index below 0) reads as
// kind 0, unselected and not smooth, and has no neighbours.
namespace path_nodes {
PathNode* node(SInt32 i);
UInt16 kind_of(SInt32 i);
bool is_anchor(UInt16 kind);
bool selected(SInt32 i);
bool smooth(SInt32 i);
// Marks the node as one that changes with the drag (kPathNodeFocused).
void mark(SInt32 i);
SInt32 next(SInt32 i);
SInt32 prev(SInt32 i);
bool same_place(SInt32 a, SInt32 b);
Fixed distance(SInt32 a, SInt32 b);
}
}
