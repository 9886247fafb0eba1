/*
 * Moves an object's outline into the shared working node list, keeps track of which nodes are
 * selected or affected by a drag, and writes the outline back. Editing starts by deriving the
 * object's envelope and loading the path through it, unless the list already holds that object
 * under the same envelope. Selection lives both in the list and in the object, so it has to be
 * synchronized after a change or a reuse of the list. Node indexes in gPathEdit refer to the
 * current list, and a store and reload can change them.
 */
#include "tools/state/PathEditSelection.h"

#include "foundation/ToolSelection.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/ActiveObject.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/PathShapes.h"
#include "paths/PathEditing.h"
#include "paths/PathEngineState.h"
#include "paths/StoredPaths.h"
#include "platform/core/FixMath.h"
#include "platform/quickdraw/Quickdraw.h"

#include <cstring>

PathEditState gPathEdit;
UInt8 gMouseTrackingActive;

namespace lv::path_nodes {

// Negative indexes give null here, so the helpers below can be chained, as in next(next(s)),
// without a check at each step when a path ends early.
PathNode* node(SInt32 i) { return i >= 0 ? GetPathNode(i) : nullptr; }
UInt16 kind_of(SInt32 i)
{
    const PathNode* n = node(i);
    return n ? n->kind : 0;
}
// This range test relies on the node kinds being numbered so that nothing but anchors lies between
// kPathMove and kPathCurveEnd.
bool is_anchor(UInt16 kind) { return kind >= kPathMove && kind <= kPathCurveEnd; }
bool selected(SInt32 i) { return node(i) && (node(i)->flags & kPathNodeSelected); }
bool smooth(SInt32 i) { return node(i) && (node(i)->flags & kPathNodeSmooth); }
void mark(SInt32 i)
{
    if (PathNode* n = node(i))
        n->flags |= kPathNodeFocused;
}
SInt32 next(SInt32 i) { return node(i) ? PathNodeNext(i) : kNoPathNode; }
SInt32 prev(SInt32 i) { return node(i) ? PathNodePrev(i) : kNoPathNode; }
// The comparison is exact in fixed point, without tolerance, and a missing node matches nothing,
// not even another missing one.
bool same_place(SInt32 a, SInt32 b)
{
    const PathNode *p = node(a), *q = node(b);
    return p && q && p->v == q->v && p->h == q->h;
}
Fixed distance(SInt32 a, SInt32 b)
{
    const PathNode *p = node(a), *q = node(b);
    return p && q ? FixedPointDistance(p->h, q->h, p->v, q->v) : 0;
}

}

using namespace lv::path_nodes;

Point lv::rounded_node_point(SInt32 index)
{
    const PathNode* n = node(index);
    return n ? Point { SInt16(FixRound(n->v)), SInt16(FixRound(n->h)) } : Point {};
}

SInt32 lv::store_path_and_reload(ObjectRecHandle h, SInt32 n)
{
    // The mark must be on node n alone, since after the reload the node is found again by counting
    // the nodes before the flagged one.
    for (SInt32 i = 0; i < gPathNodeCount; ++i)
        GetPathNode(i)->flags &= UInt16(~kPathNodeMark);
    if (PathNode* p = node(n))
        p->flags |= kPathNodeMark;
    // The in-progress bit is saved here and put back after the reset, so that storing an outline
    // in the middle of a pen path does not end it.
    const UInt16 keep = gPathEdit.flags & kPenPathInProgress;
    SetObjectShapeFromPath(h, true, -1);
    ResetPathNodeList();
    gPathEdit.flags = UInt16((gPathEdit.flags & ~kPenPathInProgress) | keep);
    DistortionRecF envelope;
    SetActiveObject(h);
    if (!DeriveObjectEnvelope(h, &envelope) || !LoadActiveObjectPath(&envelope))
        return -1;
    SInt32 index = CountNodesBeforeFlaggedNode();
    // A count that reaches the end of the list means that no node carried the mark, which is
    // reported as -1.
    if (index >= gPathNodeCount)
        index = -1;
    for (SInt32 i = 0; i < gPathNodeCount; ++i)
        GetPathNode(i)->flags &= UInt16(~kPathNodeMark);
    SyncPathSelectionToObject(h);
    return index;
}

void lv::reset_path_edit_state()
{
    gPathEdit = PathEditState {};
    gMouseTrackingActive = 0;
}

// ---- Selecting -------------------------------------------------------------------------

void SelectPathPoint(SInt32 n)
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i)
        GetPathNode(i)->flags &= UInt16(~kPathNodeFocused);
    // The index is stored even when no such node exists; the function then returns with nothing
    // marked and no handle set.
    gPathEdit.currentNode = n;
    gPathEdit.anchorNode = gPathEdit.handleNode = kNoPathNode;
    gPathEdit.handleLength = 0;
    if (!node(n))
        return;
    mark(n);
    // Marks the segment leaving an anchor: one node for a line or close, three for a curve, and
    // those only if the third really is a curve end.
    auto mark_outgoing = [](SInt32 a) {
        const SInt32 s = next(a);
        if (kind_of(s) == kPathLine || kind_of(s) == kPathClose)
            mark(s);
        else if (kind_of(s) == kPathControl1 && kind_of(next(next(s))) == kPathCurveEnd) {
            mark(s);
            mark(next(s));
            mark(next(next(s)));
        }
    };
    // Going back three nodes from a curve end covers its second control point, its first control
    // point and the anchor where the curve starts.
    auto mark_curve_before = [](SInt32 end) {
        for (SInt32 i = prev(end), k = 0; k < 3 && node(i); ++k, i = prev(i))
            mark(i);
    };
    auto take_handle = [](SInt32 anchor, SInt32 handle) {
        if (gPathEdit.anchorNode == kNoPathNode)
            gPathEdit.anchorNode = anchor;
        gPathEdit.handleNode = handle;
        gPathEdit.handleLength = distance(anchor, handle);
    };
    SInt32 close = kNoPathNode;
    switch (kind_of(n)) {
    case kPathMove:
        // In a closed subpath the start point also ends the last segment, so the close node and
        // that segment change with it. When a final line already ends on the start, the node
        // before the line is marked too, as the line's other end.
        if (FindSubpathClose(n, &close)) {
            mark(close);
            const SInt32 last = prev(close);
            if (kind_of(last) == kPathCurveEnd && same_place(last, close)) {
                mark(last);
                mark_curve_before(last);
            } else if (kind_of(last) == kPathLine) {
                mark(last);
                if (same_place(last, close))
                    mark(prev(last));
            }
        }
        mark_outgoing(n);
        break;
    case kPathLine:
        mark(prev(n));
        mark_outgoing(n);
        break;
    case kPathCurveEnd:
        mark_curve_before(n);
        mark_outgoing(n);
        break;
    case kPathControl1: {
        const SInt32 anchor = prev(n);
        gPathEdit.anchorNode = anchor;
        mark(anchor);
        mark(next(n));
        mark(next(next(n)));
        if (kind_of(anchor) == kPathMove) {
            // At the start of a closed subpath the opposite handle is at the far end of the list:
            // the second control point of the closing curve. It counts only if that curve ends
            // exactly on the close node and is smooth there.
            if (FindSubpathClose(anchor, &close)) {
                const SInt32 last = prev(close);
                if (kind_of(last) == kPathCurveEnd && smooth(last) && same_place(last, close)) {
                    take_handle(anchor, prev(last));
                    mark(last);
                    mark_curve_before(last);
                }
            }
        } else if (kind_of(anchor) == kPathCurveEnd) {
            mark_curve_before(anchor);
            if (smooth(anchor))
                take_handle(anchor, prev(anchor));
        }
        break;
    }
    case kPathControl2: {
        const SInt32 anchor = next(n);
        gPathEdit.anchorNode = anchor;
        mark(anchor);
        mark(prev(n));
        mark(prev(prev(n)));
        const SInt32 after = next(anchor);
        if (kind_of(after) == kPathLine)
            mark(after);
        else if (kind_of(after) == kPathClose) {
            mark(after);
            SInt32 start = kNoPathNode;
            // The mirror of the case above: dragging the last curve's second control point pairs
            // it with the first control point after the subpath's start.
            if (FindSubpathStart(after, &start) && kind_of(next(start)) == kPathControl1 && same_place(anchor, after)) {
                if (smooth(anchor))
                    take_handle(anchor, next(start));
                mark(next(start));
                mark(next(next(start)));
                mark(next(next(next(start))));
            }
        } else if (kind_of(after) == kPathControl1 && kind_of(next(next(after))) == kPathCurveEnd) {
            mark(after);
            mark(next(after));
            mark(next(next(after)));
            if (smooth(anchor))
                take_handle(anchor, after);
        }
        break;
    }
    default:
        break;
    }
}

SInt32 SelectPathPointsInRect(const Rect* r, Boolean select, Boolean toggle)
{
    if (!r)
        return 0;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const Point p = lv::rounded_node_point(i);
        const UInt16 kind = kind_of(i);
        // Without toggle the rectangle replaces the selection, as nodes outside it get the
        // opposite state; with toggle they keep theirs.
        if (!PtInRect(p, r)) {
            if (!toggle)
                SetPathNodeSelected(i, !select);
            continue;
        }
        const bool state = toggle ? !selected(i) : select;
        SetPathNodeSelected(i, state);
        // The second control point was visited before its curve end, so its own result is
        // overwritten here and the anchor decides for both.
        if (kind == kPathCurveEnd && kind_of(prev(i)) == kPathControl2)
            SetPathNodeSelected(prev(i), state);
        // The first control point takes the anchor's state and is then stepped over; visiting it
        // again would flip it back under toggle.
        if (is_anchor(kind) && kind_of(next(i)) == kPathControl1) {
            SetPathNodeSelected(next(i), state);
            i = next(i);
        }
    }
    return 0;
}

// ---- Loading ----------------------------------------------------------------------------

Boolean LoadObjectPathForEditing(ObjectRecHandle h, DistortionRecF* out)
{
    if (!h || !*h || !HasCustomPath(h))
        return false;
    DistortionRecF envelope;
    if (!DeriveObjectEnvelope(h, &envelope))
        return false;
    if (out)
        *out = envelope;
    SetActiveObject(h);
    // Any change in the envelope's bytes counts as a different load, so the list is reused only
    // while the object's envelope is unchanged.
    const bool held = gPathNodeList.loadedObject == Handle(h)
        && std::memcmp(&gPathNodeList.loadEnvelope, &envelope, sizeof envelope) == 0 && gPathNodeCount > 0;
    if (held) {
        SyncPathSelectionFromObject(h);
    } else {
        // Read before the reset, so that the test uses the pen object as it was on entry. Loading
        // another object's path ends the pen path in progress.
        const bool own = gPathEdit.penObject == h;
        ResetPathNodeList();
        if (!own)
            gPathEdit.flags &= UInt16(~kPenPathInProgress);
        if (!LoadActiveObjectPath(&envelope))
            return false;
        for (SInt32 i = 0; i < gPathNodeCount; ++i)
            GetPathNode(i)->flags |= kPathNodeFocused;
    }
    const SInt32 at = gPathEdit.insertionIndex;
    if ((gPathEdit.flags & kPenPathInProgress) && gCurrentTool != kLineTool && at > 0 && at < gPathNodeCount
        && selected(at) && kind_of(at) == kPathCurveEnd)
        gPathEdit.flags |= kPenShowOutHandle;
    return true;
}

Boolean BeginPathEditingOfObject(const Rect* marquee, Boolean toggle)
{
    // The pen's first anchor lives only in the list until the second click makes its
    // object: a redraw of the page must not throw it away.
    if ((gPathEdit.flags & kPenFirstAnchor) && !gPathEdit.penObject && gPathNodeCount > 0)
        return false;
    ObjectRecHandle h = nullptr;
    auto none = [] {
        if (!(gPathEdit.flags & kPenPathInProgress))
            SetObjectPathPointFlags(false, false);
        ResetPathNodeList();
        if ((gPathEdit.flags & kPenPathInProgress) && gCurrentTool != kLineTool)
            gPathEdit.flags |= kPenShowOutHandle;
        return Boolean(false);
    };
    if (!GetFirstSelectedStyledObject(&h) || !h || !*h)
        return none();
    (*h)->set_active(1);
    SetActiveObject(h);
    if (!LoadObjectPathForEditing(h, nullptr))
        return none();
    // The marquee's result must be written to the object at once: the next load that finds the
    // list still held takes the selection from the object and would lose it.
    if (marquee) {
        SelectPathPointsInRect(marquee, true, toggle);
        SyncPathSelectionToObject(h);
    }
    if ((gPathEdit.flags & kPenPathInProgress) && gCurrentTool != kLineTool)
        gPathEdit.flags |= kPenShowOutHandle;
    return true;
}
