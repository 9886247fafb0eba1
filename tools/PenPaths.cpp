/*
 * Draws a path click by click in the shared node list. Each TrackPenTool call takes up an open
 * end, starts a path or adds a curve; run_pen_drag then shapes the handles through
 * UpdatePenDragHandles, and the result is stored in the object. gPathEdit carries the state from
 * one click to the next: its flags tell the phase, and its node numbers are set anew after each
 * store. A single anchor lives only in the list, and an object is made once the path has a
 * segment.
 */
#include "tools/PenPaths.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/SizeLimits.h"
#include "model/Undo.h"
#include "paths/PathNodeList.h"
#include "paths/StoredPaths.h"
#include "paths/SubpathReversal.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "foundation/Keyboard.h"
#include "shell/pageview/Rulers.h"
#include "model/WindowTable.h"
#include "tools/OverlayWindow.h"
#include "tools/PathCuttingTools.h"
#include "tools/PathNodeMarks.h"
#include "tools/PathPointSelection.h"
#include "tools/SelectionTracking.h"
#include "tools/state/ToolState.h"
#include "tools/TrackingSupport.h"

// 1 only while the loop in run_pen_drag is running; without an overlay it is not set at all.
UInt8 gPenTrackingActive;

namespace {

// Takes kNoPathNode and other negative numbers and gives null, so the helpers below can be called
// with fields of gPathEdit that are not set.
PathNode* node(SInt32 i) { return i >= 0 ? GetPathNode(i) : nullptr; }
UInt16 kind_of(SInt32 i)
{
    const PathNode* n = node(i);
    return n ? n->kind : 0;
}
// A missing node gives the point 0, 0, so callers that must tell the two apart test the node
// first.
MyFixedPoint place(SInt32 i)
{
    const PathNode* n = node(i);
    return n ? MyFixedPoint { n->v, n->h } : MyFixedPoint {};
}
void move_node(SInt32 i, MyFixedPoint p)
{
    if (PathNode* n = node(i)) {
        n->v = p.v;
        n->h = p.h;
    }
}
// Gives 0 when either node is missing; UpdatePenDragHandles reads a length of 0 as no handle to
// turn.
Fixed distance(SInt32 a, SInt32 b)
{
    const PathNode *p = node(a), *q = node(b);
    return p && q ? FixedPointDistance(p->h, q->h, p->v, q->v) : 0;
}
// The pen keeps its object's handle between clicks, and the object may have gone in the meantime.
// It therefore has to be found in the object list again before it is used.
bool live_path_object(ObjectRecHandle h)
{
    if (!h || !*h)
        return false;
    for (ObjectRecHandle o = gTopObjectHandle; o; o = lv::next_of(o))
        if (o == h)
            return !(*h)->deleted() && HasCustomPath(h);
    return false;
}

// The open subpath end of a path object under the click: its object and node, the node
// loaded in the working list (a start is reversed so that the path goes on from its end).
bool pick_open_end(Point click, ObjectRecHandle* picked, SInt32* hit)
{
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        if ((*h)->deleted() || !HasCustomPath(h) || (*h)->locked() || (*h)->hidden())
            continue;
        // Each load replaces the list's contents. On success the picked object's outline stays
        // loaded, as the caller needs; after a failed search TrackPenTool resets the list.
        if (!LoadObjectPathForEditing(h, nullptr))
            continue;
        for (SInt32 s = FirstPathNode(); s >= 0;) {
            SInt32 last = kNoPathNode, close = kNoPathNode;
            if (kind_of(s) != kPathMove || !FindSubpathLastNode(s, &last))
                break;
            const SInt32 following = PathNodeNext(last);
            // Closed subpaths have no end to go on from, and a subpath of a single point is passed
            // over.
            if (!FindSubpathClose(s, &close) && last != s) {
                if (lv::node_is_near(last, click)) {
                    *picked = h;
                    *hit = last;
                    return true;
                }
                if (lv::node_is_near(s, click)) {
                    SInt32 reversed = kNoPathNode;
                    // New segments are added after the last node, so a picked start has to become
                    // the end. With anchors A, B, C and a click on A, the order becomes C, B, A
                    // and drawing goes on from A.
                    ReverseSubpath(s, last, &reversed);
                    *picked = h;
                    *hit = node(reversed) ? reversed : s;
                    return true;
                }
            }
            s = following;
        }
    }
    return false;
}

// Gives a node's position in list order, which differs from its number once nodes have been
// inserted: in the order 0, 1, 4, 2 node 4 is at position 2. A node that is not in the list gives
// -1.
SInt32 index_in_list(SInt32 n)
{
    SInt32 k = 0;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i), ++k)
        if (i == n)
            return k;
    return -1;
}

// Keeps the handle's place and length before the drag turns it. The place is put back when the
// mouse returns to the anchor, and the length is held while the angle changes.
void take_handle(SInt32 anchor, SInt32 handle)
{
    gPathEdit.anchorNode = anchor;
    gPathEdit.handleNode = handle;
    gPathEdit.savedHandle = place(handle);
    gPathEdit.handleLength = distance(anchor, handle);
}

// The closed path is filled: its object no longer strokes its fill.
void fill_closed_path(ObjectRecHandle h)
{
    if (PanelObjectData* d = lv::styled_prefix(h)) {
        d->style.extraStyleInfo.set_fillIsStroke(0);
        d->style.extraStyleInfo.set_shadowFillIsStroke(0);
    }
}

// The nodes of the segments that meet at the current node are marked (their handles show).
void mark_around_current()
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i)
        GetPathNode(i)->flags &= UInt16(~kPathNodeFocused);
    const SInt32 n = gPathEdit.currentNode;
    auto mark = [](SInt32 i) {
        if (PathNode* p = node(i))
            p->flags |= kPathNodeFocused;
    };
    mark(n);
    // Four nodes back and three ahead cover the curves on either side. Around curve end 6 these
    // are 5, 4, 3 and 2, the last being the incoming handle of anchor 3, and then 7, 8 and 9.
    for (SInt32 i = PathNodePrev(n), k = 0; k < 4 && node(i); ++k, i = PathNodePrev(i))
        mark(i);
    for (SInt32 i = PathNodeNext(n), k = 0; k < 3 && node(i); ++k, i = PathNodeNext(i))
        mark(i);
}

// Appends a cubic curve as control 1, control 2 and end, and a close node if the path is finished.
// Each insertion is followed by PathNodeNext, since the new node's number is known only from its
// place after the former one.
void add_segment(MyFixedPoint at, bool closing)
{
    SInt32 after = gPathEdit.insertionIndex;
    if (!node(after))
        after = LastPathNode();
    // The outgoing handle left by the previous click's drag becomes the first control point. If
    // that click did not move, the handle lies on its anchor and the curve starts without a bend.
    const MyFixedPoint out = gPathEdit.pendingOut;
    if (!InsertPathNode(out.h, out.v, kPathControl1, true, after))
        return;
    const SInt32 c1 = PathNodeNext(after);
    // The second control point starts on the new anchor; the drag that follows moves it through
    // inHandleNode.
    if (!InsertPathNode(at.h, at.v, kPathControl2, true, c1))
        return;
    const SInt32 c2 = PathNodeNext(c1);
    if (!InsertPathNode(at.h, at.v, kPathCurveEnd, true, c2))
        return;
    const SInt32 e = PathNodeNext(c2);
    SetAllPathNodesSelected(false);
    for (SInt32 i : { c1, c2, e })
        SetPathNodeSelected(i, true);
    gPathEdit.inHandleNode = c2;
    gPathEdit.currentNode = e;
    if (closing) {
        // The close becomes the current node only if it could be inserted; otherwise the curve end
        // stays current. In either case the path is no longer in progress.
        if (InsertPathNode(at.h, at.v, kPathClose, true, e))
            gPathEdit.currentNode = PathNodeNext(e);
        gPathEdit.flags &= UInt16(~kPenPathInProgress);
        if (gPathEdit.penObject)
            fill_closed_path(gPathEdit.penObject);
    }
    gPathEdit.flags &= UInt16(~kPenContinueEnd);
}

// The drag of the pen: the handles follow the mouse until the button is let go. False
// when the drag was cancelled.
bool run_pen_drag(WindowRef window, Point clickPage)
{
    WindowControlBlock* block = nullptr;
    Boolean created = false;
    // Without an overlay there is no drag, and the click still counts as committed.
    if (!CreateDocumentOverlay(window, &block, &created))
        return true;
    gPenTrackingActive = 1;
    CGContextRef context = DocumentOverlayContext(block);
    gTrackingAnchor = clickPage;
    const Rect inner = lv::auto_scroll_rect(window);
    // More than drawing: UpdatePenDragHandles also moves the handle nodes and the pending handles,
    // so each call changes the path.
    auto draw = [&](Point mousePage) {
        ClearDocumentOverlay(block, false);
        const Point origin = lv::page_to_window(block, { 0, 0 });
        UpdatePenDragHandles(context, clickPage, mousePage, origin.h, origin.v);
        lv::show_overlay(window, context);
    };
    // A click released without moving leaves the handles on the anchor.
    draw(clickPage);
    Point mouse = lv::page_to_window(block, clickPage);
    bool committed = true;
    int pass = 0;
    for (;;) {
        MouseTrackingResult r = kMouseTrackingTimedOut;
        const lv::DragStep step = lv::next_drag_step(window, &mouse, &inner, &r);
        if (step == lv::DragStep::End) {
            // Only a cancel by the user gives false; any other end of the tracking commits the
            // click.
            committed = r != kMouseTrackingUserCancelled;
            break;
        }
        if (step == lv::DragStep::Wait)
            continue;
        Point page = lv::window_to_page(block, mouse);
        if (gSnapToGuides && gGuidesAreVisible)
            SnapToGuideH(&page);
        draw(page);
        lv::call_tracking_pass_hook(window, pass++);
    }
    lv::end_overlay_drag(window, block, created);
    gPenTrackingActive = 0;
    return committed;
}

}

void UpdatePenDragHandles(CGContextRef context, Point anchor, Point mouse, SInt32 originH, SInt32 originV)
{
    const MyFixedPoint A { Long2Fix(anchor.v), Long2Fix(anchor.h) };
    const MyFixedPoint P { Long2Fix(mouse.v), Long2Fix(mouse.h) };
    // The mirror image of the mouse through the anchor. With the anchor at h 100 and the mouse at
    // h 120, the mirror lies at h 80.
    const MyFixedPoint M { 2 * A.v - P.v, 2 * A.h - P.h };
    const bool still = A.v == P.v && A.h == P.h;
    PathEditState& s = gPathEdit;
    s.dragAnchor = A;
    s.pendingOut = P;
    // On the first anchor there is no curve yet, so no node moves. The outgoing handle waits in
    // pendingOut until the next click turns it into a control point.
    if (s.flags & kPenFirstAnchor) {
        s.flags |= kPenShowMirrorHandle | kPenShowOutHandle;
        s.pendingMirror = M;
        s.firstIndex = s.insertionIndex = s.currentNode;
    } else {
        s.flags |= kPenShowOutHandle;
        s.flags &= UInt16(~kPenShowMirrorHandle);
        if (s.flags & kPenClosing) {
            // When closing, the last curve's incoming handle mirrors the mouse, while the start's
            // outgoing handle turns towards the mouse and keeps its length: with a length of 30
            // and the mouse 10 to the right, it sits 30 to the right.
            move_node(s.inHandleNode, M);
            if (kind_of(s.handleNode) == kPathControl1 && node(s.anchorNode)) {
                // A click on the start without a drag leaves its outgoing handle exactly as it was
                // drawn.
                if (still)
                    move_node(s.handleNode, s.savedHandle);
                else {
                    MyFixedPoint p {};
                    const PathNode* a = node(s.anchorNode);
                    if (OffsetFixedPointAlongVector(&p, a->v, a->h, s.handleLength, P.h - A.h, P.v - A.v))
                        move_node(s.handleNode, p);
                }
            }
            s.insertionIndex = s.currentNode;
        } else if (s.flags & kPenContinueEnd) {
            s.flags |= kPenShowMirrorHandle | kPenShowOutHandle;
            s.insertionIndex = s.currentNode;
            // The picked end already has an incoming handle: it keeps its length and turns away
            // from the mouse, so the joint stays straight. With a length of 0 it is left alone and
            // only the mirror mark is shown.
            if (node(s.anchorNode) && node(s.handleNode) && s.handleLength != 0) {
                const PathNode* a = node(s.anchorNode);
                if (still)
                    move_node(s.handleNode, s.savedHandle);
                else {
                    MyFixedPoint p {};
                    if (OffsetFixedPointAlongVector(&p, a->v, a->h, s.handleLength, A.h - P.h, A.v - P.v))
                        move_node(s.handleNode, p);
                }
                // The mark has to show where the handle really lies, which need not be as far from
                // the anchor as the mouse is.
                s.pendingMirror = place(s.handleNode);
            } else {
                s.pendingMirror = M;
            }
        } else {
            // The usual case: the new curve's second control point mirrors the mouse, so the curve
            // passes smoothly through the anchor.
            if (node(s.inHandleNode))
                move_node(s.inHandleNode, M);
            else
                s.insertionIndex = s.currentNode;
        }
    }
    // The area the drag changes: the path about the current node and the pending handles.
    Rect area { SInt16(FixRound(A.v)), SInt16(FixRound(A.h)), SInt16(FixRound(A.v)), SInt16(FixRound(A.h)) };
    // Each point counts as a square of one unit, because a rectangle without width or height is
    // empty.
    auto add = [&](MyFixedPoint p) {
        const SInt16 v = SInt16(FixRound(p.v)), h = SInt16(FixRound(p.h));
        Rect one { v, h, SInt16(v + 1), SInt16(h + 1) };
        UnionRect(&area, &one, &area);
    };
    if (s.flags & (kPenShowMirrorHandle | kPenClosing))
        add(s.pendingMirror);
    if ((s.flags & kPenShowOutHandle) && !(s.flags & kPenClosing))
        add(s.pendingOut);
    for (SInt32 i = PathNodePrev(s.currentNode), k = 0; k < 4 && node(i); ++k, i = PathNodePrev(i))
        add(place(i));
    // A negative inset enlarges the area, here by 4 units on each side.
    InsetRect(&area, -4, -4);
    gFeedbackRect = area;
    // TrackPenTool passes no context when the button is already up; the handles and the area are
    // then set without any drawing.
    if (!context)
        return;
    lv::draw_edited_path(context, originH, originV, false);
    const float ah = float(Fix2X(A.h) + originH), av = float(Fix2X(A.v) + originV);
    // When closing, the outgoing handle is a node of the path itself, so no pending handle is
    // drawn.
    if ((s.flags & kPenShowOutHandle) && !(s.flags & kPenClosing))
        DrawPathNodeMarkCG(context, float(Fix2X(P.h) + originH), float(Fix2X(P.v) + originV), ah, av, 1.0f,
            kPathControl1, false, true);
    if (s.flags & kPenShowMirrorHandle)
        DrawPathNodeMarkCG(context, float(Fix2X(s.pendingMirror.h) + originH), float(Fix2X(s.pendingMirror.v) + originV),
            ah, av, 1.0f, kPathControl2, false, true);
}

void TrackPenTool(WindowRef window, EventRef, Point click)
{
    WindowControlBlock* block = FindWindowControlBlock(window);
    if (!block)
        return;
    gMouseTrackingActive = 1;
    Point page = lv::window_to_page(block, click);
    if (gSnapToGuides && gGuidesAreVisible)
        SnapToGuideH(&page);
    PathEditState& s = gPathEdit;
    // A lone first anchor has no object yet, so a null penObject must not end that path. In any
    // other phase the loss of the object ends it, and the click starts afresh.
    if (!live_path_object(s.penObject)) {
        s.penObject = nullptr;
        if (!(s.flags & kPenFirstAnchor))
            s.flags &= UInt16(~kPenPathInProgress);
    }
    // A path closed by the last click is finished: the next click starts another.
    s.flags &= UInt16(~kPenClosing);
    bool picked = false;
    SInt32 hit = kNoPathNode;
    if (!(s.flags & kPenPathInProgress)) {
        ObjectRecHandle object = nullptr;
        if (pick_open_end(page, &object, &hit)) {
            SetAllObjectsSelected(false);
            (*object)->set_active(1);
            SetActiveObject(object);
            s.penObject = object;
            s.flags |= kPenPathInProgress;
            // The outline may have been reversed in the list, so it is stored at once and the
            // end's new number is taken from the reload.
            hit = lv::store_path_and_reload(object, hit);
            picked = node(hit) != nullptr;
            if (!picked)
                s.flags &= UInt16(~kPenPathInProgress);
        }
    } else if (s.penObject) {
        // The list is shared with the other point tools, so the pen's own outline is loaded again
        // before the node numbers in gPathEdit are used.
        LoadObjectPathForEditing(s.penObject, nullptr);
    }
    // A path that has only its first anchor has no object, hence no stored outline to keep for
    // undo.
    if (s.penObject && HasCustomPath(s.penObject)) {
        SetActiveObject(s.penObject);
        PrepareUndo(kUndoPenTool, 0, 8, 0);
        SavePathForUndo(s.penObject);
    }
    MyFixedPoint at { Long2Fix(page.v), Long2Fix(page.h) };
    if (!(s.flags & kPenPathInProgress)) {
        ResetPathNodeList();
        AppendPathNodeWithFlags(at.h, at.v, kPathMove, kPathNodeSelected);
        s.currentNode = s.subpathStartNode = LastPathNode();
        s.inHandleNode = s.anchorNode = s.handleNode = kNoPathNode;
        s.handleLength = 0;
        s.penObject = nullptr;
        s.insertionIndex = s.currentNode;
        // kPenFirstAnchor stays set until the next click adds a segment; until then no object is
        // made and nothing is stored.
        s.flags |= kPenNewPath | kPenPathInProgress | kPenFirstAnchor;
        s.flags &= UInt16(~(kPenContinueEnd | kPenClosing));
    } else {
        if (picked) {
            at = place(hit); // the path goes on from the end itself
            s.currentNode = s.anchorNode = hit;
            s.handleNode = s.inHandleNode = kNoPathNode;
            s.handleLength = 0;
            s.insertionIndex = hit;
            SInt32 start = kNoPathNode;
            if (FindPrecedingMove(hit, &start))
                s.subpathStartNode = start;
            SetAllPathNodesSelected(false);
            SetPathNodeSelected(hit, true);
            const SInt32 before = PathNodePrev(hit);
            // If the picked end closes a curve, its incoming handle is taken along, so that the
            // drag can turn it in line with the new outgoing one.
            if (kind_of(before) == kPathControl2) {
                SetPathNodeSelected(before, true);
                SetPathNodeSelected(PathNodePrev(before), true);
                take_handle(hit, before);
            }
            s.flags |= kPenContinueEnd;
            s.flags &= UInt16(~kPenClosing);
        } else {
            const SInt32 start = s.subpathStartNode;
            const bool closing = kind_of(start) == kPathMove && lv::node_is_near(start, page);
            if (closing) {
                s.flags |= kPenClosing;
                // The end goes exactly onto the start, however far off the click was within the
                // tolerance.
                at = place(start);
                if (kind_of(PathNodeNext(start)) == kPathControl1)
                    take_handle(start, PathNodeNext(start));
            } else if (IsKeyDown(kVK_Shift)) {
                // dragAnchor still holds the previous click's anchor here; it is replaced only
                // when the drag below begins.
                ConstrainPointTo45Degrees(&at, &s.dragAnchor, nullptr);
            }
            add_segment(at, closing);
            if (closing) {
                // The drag pulls the closing anchor's handles: the incoming handle of the
                // closing curve mirrors the mouse, the start's outgoing one follows it.
                s.inHandleNode = PathNodePrev(PathNodePrev(s.currentNode));
                // Asked again after add_segment: if only the first anchor was down, the start gets
                // its control 1 from the closing curve itself.
                if (kind_of(PathNodeNext(start)) == kPathControl1)
                    take_handle(start, PathNodeNext(start));
            } else {
                s.anchorNode = s.handleNode = kNoPathNode;
                s.handleLength = 0;
            }
        }
        s.flags &= UInt16(~kPenFirstAnchor);
    }
    mark_around_current();

    // The drag, from the anchor as placed (a closing click sits on the first anchor): a
    // release commits the click's path, a cancel deselects.
    const Point anchor { SInt16(FixRound(at.v)), SInt16(FixRound(at.h)) };
    bool committed = false;
    if (StillDown()) {
        committed = run_pen_drag(window, anchor);
    } else {
        // Released already: the handles stay on the anchor.
        UpdatePenDragHandles(nullptr, anchor, anchor, 0, 0);
        committed = true;
    }
    // True from the second click of a new path on, until it has an object; picked-up paths already
    // have one.
    if (committed && !s.penObject && (s.flags & kPenFirstAnchor) == 0 && PathHasSegments()) {
        // The new object's path is loaded afresh, in list order.
        const SInt32 listIndex = index_in_list(s.currentNode);
        const bool open = (s.flags & kPenPathInProgress) != 0;
        // An open path is stroked until it is closed.
        if (lv::new_path_object(true)) {
            s.penObject = gCurObjectHandle;
            // After a load the nodes are numbered in list order, so the position found before can
            // serve as the node number.
            if (LoadObjectPathForEditing(s.penObject, nullptr))
                s.currentNode = listIndex;
            if (!open)
                fill_closed_path(s.penObject);
        } else {
            // Without an object there is nowhere to store the path, so the next click begins a new
            // one.
            s.flags &= UInt16(~kPenPathInProgress);
        }
    }
    if (!committed)
        SetAllObjectsSelected(false);
    // Unless only the first anchor is down, the path goes into its object.
    if (!(s.flags & kPenFirstAnchor) && PathHasSegments() && s.penObject) {
        // Read before the store and set again after it, so that an unfinished path can still be
        // continued by the next click.
        const bool open = (s.flags & kPenPathInProgress) != 0;
        const SInt32 listIndex = index_in_list(s.currentNode);
        SInt32 current = lv::store_path_and_reload(s.penObject, s.currentNode);
        // If the store gives no node, the position taken beforehand is used.
        if (current < 0)
            current = listIndex;
        s.currentNode = s.insertionIndex = current;
        // The handle and start numbers are looked up again as well, since the reload may have
        // changed them all.
        s.inHandleNode = kind_of(PathNodePrev(current)) == kPathControl2 ? PathNodePrev(current) : kNoPathNode;
        SInt32 start = kNoPathNode;
        if (FindPrecedingMove(current, &start))
            s.subpathStartNode = start;
        if (open)
            s.flags |= kPenPathInProgress;
        (*s.penObject)->set_active(1);
        gFileIsDirty = 1;
    }
    SetThemeCursor(kThemeArrowCursor);
    gMouseTrackingActive = 0;
}

void CancelLonePenPoint()
{
    // Other tools may be using the shared list for a path of their own, so it is left alone for
    // them.
    if (gCurrentTool != kPenTool && gCurrentTool != 25 && gCurrentTool != kDeletePointToolID && gCurrentTool != 29)
        return;
    // Exactly one node means a first anchor with no segment.
    if (CountPathNodes() != 1)
        return;
    ResetPathNodeList();
    gPathEdit.penObject = nullptr;
    // With these flags cleared, the next pen click searches for an open end or starts a new path.
    gPathEdit.flags &= UInt16(~(kPenPathInProgress | kPenFirstAnchor | kPenContinueEnd));
}

void PenToolClickHook() { }
void PenToolLeaveHook() { }
