/*
 * Edits the shared working node list by index and writes the result back into an object. A curve
 * is three nodes in a row (control 1, control 2, end), so edits add or remove nodes in groups to
 * keep every segment complete. A commit stores the list, checks the stored copy, then empties the
 * list and loads it again through the object's new envelope. Node indices taken before a commit
 * must therefore be looked up again afterwards.
 */
#include "paths/PathEditing.h"

#include "foundation/geometry/ArcBands.h"
#include "model/ObjectAccess.h"
#include "model/ShapeConversions.h"
#include "paths/PathNodeList.h"
#include "model/ActiveObject.h"
#include "model/FixedGeometry.h"
#include "model/ObjectDeletion.h"
#include "model/ObjectList.h"
#include "model/PathShapes.h"
#include "model/SelectionQueries.h"
#include "paths/StoredPaths.h"
#include "render/RenderServices.h"
#include "model/WindowRefresh.h"
#include "tools/state/ToolTypes.h"

#include <cstring>
#include <limits>

namespace {

PathNode* node(SInt32 i)
{
    return GetPathNode(i);
}

// Gives 0 for a missing node, so callers can test the kind of a neighbour past either end of the
// list without a null check.
UInt16 kind_of(SInt32 i)
{
    const PathNode* n = node(i);
    return n ? n->kind : 0;
}

// Moves only the coordinates; kind, flags and links stay. A missing target is skipped, but `from`
// must exist.
void set_point(SInt32 i, const PathNode* from)
{
    if (PathNode* n = node(i)) {
        n->v = from->v;
        n->h = from->h;
    }
}

bool same_point(SInt32 a, SInt32 b)
{
    const PathNode *p = node(a), *q = node(b);
    return p && q && p->v == q->v && p->h == q->h;
}

// The subpath's close, when it has one.
SInt32 close_of(SInt32 move)
{
    SInt32 close;
    return FindSubpathClose(move, &close) ? close : kNoPathNode;
}

// Callers collect all indices before the first removal, because PathNodeNext and PathNodePrev give
// other answers once a neighbour is gone. Missing nodes are skipped.
void unlink(std::initializer_list<SInt32> nodes)
{
    for (SInt32 i : nodes)
        if (node(i))
            RemovePathNode(i);
}

// Deletes a move whose first segment is a curve (start M, curve c1 c2 e).
void delete_move_before_curve(SInt32 m)
{
    SInt32 c1 = PathNodeNext(m), c2 = PathNodeNext(c1), e = PathNodeNext(c2);
    if (kind_of(c2) != kPathControl2 || kind_of(e) != kPathCurveEnd)
        return;
    SInt32 close = close_of(m);
    SInt32 last = close == kNoPathNode ? kNoPathNode : PathNodePrev(close);
    if (close == kNoPathNode) {
        // With no close, nothing arrives at the start, so the first curve simply goes and its end
        // becomes the new move: M A, c1 c2 B, L C turns into M B, L C.
        node(e)->kind = kPathMove;
        node(e)->flags &= UInt16(~kPathNodeSmooth);
        unlink({ c1, c2, m });
        return;
    }
    if (kind_of(last) == kPathCurveEnd) {
        // The curves on both sides of the start become one.
        SInt32 lastC2 = PathNodePrev(last);
        // With M A, c1 c2 B, c3 c4 C, c5 c6 A, close, the result is M B, c3 c4 C, c5 c2 B, close.
        // The merged curve keeps the outer control of each old one. The copies must come before
        // the unlink, which removes their sources e and c2.
        set_point(m, node(e));
        set_point(close, node(e));
        set_point(last, node(e));
        set_point(lastC2, node(c2));
        unlink({ c1, c2, e });
        return;
    }
    // Last segment straight: the point goes and its two segments merge; the start moves to
    // the first curve's end.
    set_point(m, node(e));
    set_point(close, node(e));
    unlink({ c1, c2, e });
}

void delete_first_node(SInt32 n)
{
    SInt32 next = PathNodeNext(n);
    if (kind_of(next) == kPathControl1) {
        delete_move_before_curve(n);
        return;
    }
    if (kind_of(next) != kPathLine)
        return;
    SInt32 close = close_of(n);
    if (close == kNoPathNode)
        return; // an open subpath keeps its first point
    SInt32 last = PathNodePrev(close);
    if (kind_of(last) == kPathLine) {
        if (same_point(last, n)) {
            // Explicitly closed: the start moves to the anchor before the closing segment.
            SInt32 anchor = PathNodePrev(last);
            set_point(n, node(anchor));
            set_point(close, node(anchor));
        } else {
            // The closing segment is implied here: M A, L B, L C, close becomes M C, L B, close.
            // The last anchor takes over as start and its own line node is dropped, so the outline
            // still passes through B and C.
            set_point(n, node(last));
            set_point(close, node(last));
        }
        unlink({ last });
        return;
    }
    if (kind_of(last) == kPathCurveEnd) {
        // The final curve must still end on the start, so move, close and curve end all go to the
        // first line's end, and that line is removed.
        set_point(n, node(next));
        set_point(close, node(next));
        set_point(last, node(next));
        unlink({ next });
    }
}

}

// The first node of a longer list has its own repair, since the move, the close and the last
// segment can share its position. Elsewhere, deleting a control point removes its whole curve, and
// the following segment then starts at the previous anchor.
SInt32 DeletePathNodeAt(SInt32 n)
{
    if (!node(n))
        return 1;
    bool first = FirstPathNode() == n;
    bool alsoLast = LastPathNode() == n;
    if (first && !alsoLast) {
        delete_first_node(n);
        return 1;
    }
    SInt32 next = PathNodeNext(n);
    switch (kind_of(n)) {
    case kPathControl1: {
        SInt32 c2 = next, e = PathNodeNext(c2);
        unlink({ n, c2, e });
        break;
    }
    case kPathControl2: {
        SInt32 c1 = PathNodePrev(n), e = next;
        unlink({ c1, n, e });
        break;
    }
    case kPathCurveEnd: {
        SInt32 c2 = PathNodePrev(n);
        // Between two curves the anchor goes with its two adjacent controls: P, c1 c2 n, c3 c4 E
        // becomes P, c1 c4 E. Otherwise the whole incoming curve goes, so that no control is left
        // without a curve end.
        if (kind_of(next) == kPathControl1)
            unlink({ c2, n, next });
        else
            unlink({ PathNodePrev(c2), c2, n });
        break;
    }
    case kPathMove:
        if (kind_of(next) == kPathControl1)
            delete_move_before_curve(n);
        else
            unlink({ n });
        break;
    default:
        unlink({ n });
        break;
    }
    return 1;
}

namespace {

// The object's stored path equals the working list, node for node.
bool object_holds_list(ObjectRecHandle object)
{
    TypedHandle<CustomPathRecord> record = (*object)->customPathHandle;
    if (!record || ValidateCustomPathRecord(record) != noErr)
        return false;
    const CustomPathRecord* rec = *record;
    SInt32 k = 0;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i), ++k) {
        const PathNode* n = node(i);
        // The test on k comes first so that a longer list never reads past the stored nodes. Flags
        // are not compared.
        if (k >= rec->nodeCount || rec->nodes[k].v != n->v || rec->nodes[k].h != n->h || rec->nodes[k].kind != SInt16(n->kind))
            return false;
    }
    // Catches a record longer than the list: 5 matching nodes against a stored count of 6 is still
    // a failure.
    return k == rec->nodeCount;
}

void clear_shape_index(ObjectRecHandle o)
{
    if (PanelObjectData* p = lv::panel_data(o))
        p->shapeIndex = 0;
    else if (TextObjectData* t = lv::text_data(o))
        t->shapeIndex = 0;
}

// Reloads the working list from the object alone, through its envelope.
bool reload(ObjectRecHandle object)
{
    DistortionRecF envelope;
    // The envelope is derived before the list is emptied, so a failure here leaves the list as it
    // was. A failed load afterwards does not.
    if (!DeriveObjectEnvelope(object, &envelope))
        return false;
    ResetPathNodeList();
    return LoadActiveObjectPath(&envelope) != 0;
}

}

Boolean DeriveObjectEnvelope(ObjectRecHandle object, DistortionRecF* envelope)
{
    // The object model's shape preparation gives a circle panel its Bezier form (keeping
    // the circle as template) and samples the curved edges the path is bent along.
    DistortionRec shape;
    DistortionRecF prepared {};
    if (!object || !*object || !PrepareObjectShapeRecords(object, &shape, &prepared))
        return false;
    *envelope = prepared;
    return true;
}

// Stores first and verifies by comparison, then reloads, and deletes other objects last. A result
// of 1 means the store was verified; it is returned even when the reload fails.
SInt32 CommitPathNodeListToObject(ObjectRecHandle object, Boolean deleteOthers)
{
    SInt32 count = CountPathNodes();
    if (count == 0 || !object)
        return 0;
    // A list the stored format cannot hold, or no memory for it: refuse before anything
    // changes.
    if (count > std::numeric_limits<SInt16>::max() || gPathNodeAppendFailed)
        return 0;
    SetActiveObject(object);
    SetObjectShapeFromPath(object, false, CountPathNodes() > 0 ? FirstPathNode() : -1);
    if (!object_holds_list(object))
        return 0; // the store failed: the object and every operand stay as they were
    clear_shape_index(object);
    if (reload(object))
        SyncPathSelectionToObject(object);
    // The target's own flag is cleared first, or the loop would delete it along with the others.
    if (deleteOthers) {
        (*object)->set_tempFlag(0);
        ObjectRecHandle other;
        while (GetFirstTempFlaggedObject(&other))
            DeleteObject(other);
        ObjectRecHandle selected;
        SetActiveObject(GetFirstSelectedObject(&selected) ? selected : gTopObjectHandle);
    }
    return 1;
}

void DeleteSelectedPathNodes()
{
    if (CountSelectedObjects() != 1 || CountSelectedPathObjects() != 1)
        return;
    ObjectRecHandle object;
    if (!GetFirstSelectedObject(&object))
        return;
    if (FirstPathNode() == kPathListHead || CountUnselectedPathNodes() < 2) {
        PurgeDeletedObjects();
        ClearSelectedObjects(true);
        return;
    }
    // The scan starts again after each deletion, because DeletePathNodeAt can also remove
    // neighbours and a remembered next index might no longer be in the list.
    for (;;) {
        SInt32 selected = kNoPathNode;
        for (SInt32 i = PathNodeNext(FirstPathNode()); i >= 0; i = PathNodeNext(i)) {
            if (node(i)->flags & kPathNodeSelected) {
                selected = i;
                break;
            }
        }
        if (selected == kNoPathNode)
            break;
        // Cleared before the call because DeletePathNodeAt may keep the node, for instance a move
        // that takes over another anchor's position. A flag left set would make this loop find it
        // forever.
        node(selected)->flags &= UInt16(~kPathNodeSelected);
        DeletePathNodeAt(selected);
    }
    // A lone node, or a move followed directly by another move, draws no segment.
    if (CountPathNodes() == 1) {
        RemovePathNode(FirstPathNode());
    } else if (kind_of(FirstPathNode()) == kPathMove && kind_of(PathNodeNext(FirstPathNode())) == kPathMove) {
        RemovePathNode(FirstPathNode());
    }
    CommitPathNodeListToObject(object, false);
}

// Walks backwards, so a subpath's close is met first, then its last anchor, then its move, where
// the decision falls. Insertions land behind the walk and are not visited. M (0,0), L (10,0), L
// (10,10) gains L (0,0) and a close; if the last anchor already lies on the start, only the close
// is added.
Boolean CloseOpenSubpathsInList()
{
    bool changed = false;
    bool closed = false;
    SInt32 lastAnchor = kNoPathNode;
    for (SInt32 i = LastPathNode(); i >= 0;) {
        SInt32 before = PathNodePrev(i);
        UInt16 kind = kind_of(i);
        if (kind == kPathClose) {
            closed = true;
        } else if ((kind == kPathLine || kind == kPathCurveEnd) && lastAnchor == kNoPathNode) {
            lastAnchor = i;
        } else if (kind == kPathMove) {
            // A subpath of one straight line is left open: its last anchor directly follows the
            // move, so it encloses nothing.
            if (!closed && lastAnchor != kNoPathNode && PathNodePrev(lastAnchor) != i) {
                PathNode* m = node(i);
                UInt16 smooth = node(lastAnchor)->flags & kPathNodeSmooth;
                SInt32 after = lastAnchor;
                if (!same_point(lastAnchor, i)) {
                    InsertPathNode(m->h, m->v, kPathLine, smooth != 0, after);
                    after = PathNodeNext(after);
                }
                InsertPathNode(m->h, m->v, kPathClose, smooth != 0, after);
                changed = true;
            }
            closed = false;
            lastAnchor = kNoPathNode;
        }
        i = before;
    }
    return changed;
}

void CloseOpenSubpaths(ObjectRecHandle object)
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i)
        node(i)->flags &= UInt16(~kPathNodeSelected);
    SetActiveObject(object);
    if (!reload(object))
        return;
    if (CloseOpenSubpathsInList() && CommitPathNodeListToObject(object, false))
        SelectPathPoint(LastPathNode());
}

// Builds the result step by step: with A, B and C selected, A stores A, B stores A and B, and C
// stores all three. Each commit reloads the list from the object just written, and the next load
// adds to it. Every stored object is flagged, and the last one is unflagged before the flagged
// ones are deleted.
void JoinSelectedPathObjects()
{
    // Selected styled objects without a stored path join with their outlines.
    lv::rebuild_selected_object_paths(false);
    // Stale flags must go first, since the final loop deletes whatever is flagged.
    SetAllTempFlags(false);
    if (CountSelectedPathObjects() < 2)
        return;
    bool first = true;
    ObjectRecHandle last = nullptr;
    for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH) {
        if (!(*o)->active() || !HasCustomPath(o))
            continue;
        SetActiveObject(o);
        DistortionRecF envelope;
        if (!DeriveObjectEnvelope(o, &envelope))
            continue;
        // The first object's path is reused when the list was loaded from it through an identical
        // envelope. A byte difference merely causes a fresh load.
        bool loaded = first && gPathNodeList.loadedObject == Handle(o)
            && std::memcmp(&gPathNodeList.loadEnvelope, &envelope, sizeof envelope) == 0;
        if (!loaded) {
            if (first)
                ResetPathNodeList();
            if (!LoadActiveObjectPath(&envelope))
                continue;
        }
        first = false;
        if (!CommitPathNodeListToObject(o, false)) {
            // Nothing is deleted when the joined path could not be stored.
            SetAllTempFlags(false);
            return;
        }
        SelectPathPoint(LastPathNode());
        (*o)->set_tempFlag(1);
        last = o;
    }
    if (!last)
        return;
    (*last)->set_tempFlag(0);
    ObjectRecHandle other;
    while (GetFirstTempFlaggedObject(&other))
        DeleteObject(other);
    ObjectRecHandle selected;
    SetActiveObject(GetFirstSelectedObject(&selected) ? selected : gTopObjectHandle);
}

namespace {

// The straight segment ending at `end` (a line, or a close drawing back to `start`)
// becomes a curve whose control points lie on its two ends.
void line_to_retracted_curve(SInt32 end, const PathNode* from, const PathNode* to)
{
    SInt32 before = PathNodePrev(end);
    InsertPathNode(from->h, from->v, kPathControl1, true, before);
    InsertPathNode(to->h, to->v, kPathControl2, true, PathNodeNext(before));
    node(end)->kind = kPathCurveEnd;
}

void smooth_outgoing(SInt32 n, SInt32 move)
{
    SInt32 next = PathNodeNext(n);
    switch (kind_of(next)) {
    case kPathLine: {
        PathNode a = *node(n), b = *node(next);
        line_to_retracted_curve(next, &a, &b);
        break;
    }
    case kPathControl1:
        set_point(next, node(n));
        break;
    case kPathClose:
        if (node(move) && !same_point(n, move)) {
            // An implied closing segment gets a curve of its own, ending on the start.
            PathNode a = *node(n), s = *node(move);
            // Each node goes in after the previous one, which puts the complete curve between n
            // and the close.
            InsertPathNode(a.h, a.v, kPathControl1, true, n);
            InsertPathNode(s.h, s.v, kPathControl2, true, PathNodeNext(n));
            InsertPathNode(s.h, s.v, kPathCurveEnd, false, PathNodeNext(PathNodeNext(n)));
        }
        break;
    default:
        break;
    }
}

}

// Treats the segment arriving at n and the one leaving it. For a move, the arriving segment is the
// explicit line before the close, if there is one. Controls and closes are left alone.
void MakePathPointSmoothInList(SInt32 n)
{
    SInt32 move;
    if (!node(n) || !FindPrecedingMove(n, &move))
        return;
    switch (kind_of(n)) {
    case kPathLine: {
        PathNode a = *node(PathNodePrev(n)), b = *node(n);
        line_to_retracted_curve(n, &a, &b);
        smooth_outgoing(n, move);
        break;
    }
    case kPathCurveEnd:
        set_point(PathNodePrev(n), node(n));
        smooth_outgoing(n, move);
        break;
    case kPathMove: {
        smooth_outgoing(n, move);
        SInt32 close;
        if (FindSubpathClose(n, &close)) {
            node(close)->flags |= kPathNodeFocused;
            SInt32 last = PathNodePrev(close);
            if (kind_of(last) == kPathLine && same_point(last, n)) {
                PathNode a = *node(PathNodePrev(last)), b = *node(last);
                line_to_retracted_curve(last, &a, &b);
            }
        }
        break;
    }
    default:
        break;
    }
}

void MakePathPointSmooth(SInt32* n, const DistortionRecF* envelope)
{
    if (!node(*n))
        return;
    MakePathPointSmoothInList(*n);
    SetAllPathNodesSelected(false);
    // The selected flag marks the anchor through the store and reload, which can renumber the
    // nodes; it is the only selected node at that point. On an early return *n keeps its old
    // value.
    node(*n)->flags |= kPathNodeSelected | kPathNodeSmooth;
    ObjectRecHandle object = gCurObjectHandle;
    if (!object)
        return;
    SetObjectShapeFromPath(object, false, -1);
    ResetPathNodeList();
    if (!LoadActiveObjectPath(envelope))
        return;
    SInt32 selected = IndexOfFirstSelectedNode();
    if (selected < 0)
        return;
    // Selects the neighbouring controls only after the anchor was found, since the preceding one
    // would otherwise be the first selected node.
    for (SInt32 side : { PathNodePrev(selected), PathNodeNext(selected) })
        if (PathNode* p = node(side))
            p->flags |= kPathNodeSelected;
    SyncPathSelectionToObject(object);
    SelectPathPoint(selected);
    *n = selected;
}

void RebuildPathsOfShapeKind3Panels()
{
    for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = (*h)->NextObjectRecH) {
        if (IsPanelShapeKind3(h))
            RebuildObjectPathGeometry(h, false, 1);
    }
}
