// Point editing of path objects (text on a path, panels with a stored path): loading an
// object's outline into the working node list, selecting its anchors, handles, segments
// and subpaths, dragging them live in the overlay, converting anchors between smooth and
// corner, and storing the edited outline back with one undo step.
//
// Hits are tested in page points against the outline as loaded through the object's
// envelope, with a tolerance of 3 (strictly: at most 2 units off on each axis).
#pragma once

#include "model/ObjectRecords.h"
#include "paths/DistortionRec.h"
#include "platform/core/MacTypes.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"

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

// The page view's click with the direct-selection (21) and convert-point (44, 45) tools:
// offered to the active path object, then to every path object from the front; nothing
// taken, a marquee selects points. `click` is window-local.
OSStatus HandleDirectSelectionClick(WindowRef window, EventRef event, Point click, Boolean shift);

namespace lv {
// What the point tools share. A node's place rounded to whole page points.
Point rounded_node_point(SInt32 index);
// Whether the node lies within the hit tolerance of the page point.
bool node_is_near(SInt32 index, Point p);
// Stores the list into the object with the current-point bit on node n, reloads it through
// the object's new envelope and answers n's index in the reloaded list (or -1).
SInt32 store_path_and_reload(ObjectRecHandle h, SInt32 n);
// The segment ending at anchor `end` passes within 2 units of the page point.
bool segment_is_hit(SInt32 end, Point p);
// The pen and point-editing state back to idle (the program-state reset).
void reset_path_edit_state();
}
