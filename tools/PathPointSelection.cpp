/*
 * Turns page clicks into selections and drags of a path object's nodes. HandleDirectSelectionClick
 * offers a click to one object after another; for each, HandlePathPointClick looks for an anchor,
 * a handle and then a segment, and SelectSubpathAtPoint looks for a closed subpath around the
 * click. What no object takes goes on to the object menu or the marquee. They all work on one
 * shared node list and on gPathEdit, so an object's outline has to be loaded before its nodes are
 * tested, and node numbers must be taken afresh after lv::store_path_and_reload. Edits call
 * PrepareUndo and SavePathForUndo before the store, because the undo copy is made from the
 * object's stored outline and not from the list.
 */
#include "tools/PathPointSelection.h"

#include "foundation/ui/BusyCursor.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/PageViewState.h"
#include "model/PathShapes.h"
#include "model/Undo.h"
#include "paths/PathEditing.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/StoredPaths.h"
#include "platform/toolbox/Cursors.h"
#include "foundation/Keyboard.h"
#include "shell/pageview/PageViewContextMenu.h"
#include "shell/pageview/PageViewLayout.h"
#include "shell/pageview/Rulers.h"
#include "model/WindowTable.h"
#include "model/WindowControlBlock.h"
#include "shell/pageview/PageViewEvents.h"
#include "tools/OverlayWindow.h"
#include "tools/PathCuttingTools.h"
#include "tools/PathNodeMarks.h"
#include "tools/SelectionTracking.h"
#include "tools/state/ToolState.h"
#include "tools/TrackingSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// In page units, and used for nodes only: step_touches has its own limit of 2.0, so a change here
// leaves the segment test as it is.
constexpr SInt16 kHitTolerance = 3;

using namespace lv::path_nodes;

// Null handles and emptied handles drop out before the two kind tests see them.
bool is_path_object(ObjectRecHandle h)
{
    return h && *h && (IsTextOnPath(h) || IsPathPanel(h));
}

// The order counts: is_path_object turns away a null handle before the flags are read through it.
bool usable(ObjectRecHandle h)
{
    return is_path_object(h) && !(*h)->locked() && !(*h)->hidden() && !(*h)->deleted();
}

// Both codes behave alike here, and TrackPathHandleDrag leaves 44 behind for either, so the answer
// stays true after it has run.
bool is_convert_tool() { return gCurrentTool == 44 || gCurrentTool == 45; }

// The points of the segment that ends at anchor `end`, for hit tests: a line, a curve or
// the straight close back to the subpath's start.
int segment_points(SInt32 end, MyFixedPoint out[4])
{
    // MyFixedPoint takes v before h. The lambda reads the node unchecked, so each case below first
    // makes sure that its nodes exist.
    auto at = [](SInt32 i) { return MyFixedPoint { node(i)->v, node(i)->h }; };
    switch (kind_of(end)) {
    case kPathLine:
        if (!node(prev(end)))
            return 0;
        out[0] = at(prev(end));
        out[1] = at(end);
        return 2;
    case kPathCurveEnd: {
        // A curve is stored as control 1, control 2 and end, after the anchor it starts from. With
        // nodes 0 move, 1 control 1, 2 control 2 and 3 curve end, end 3 gives c2 = 2, c1 = 1 and a
        // = 0. A broken order gives no points, hence no hit.
        const SInt32 c2 = prev(end), c1 = prev(c2), a = prev(c1);
        if (kind_of(c2) != kPathControl2 || kind_of(c1) != kPathControl1 || !node(a))
            return 0;
        out[0] = at(a);
        out[1] = at(c1);
        out[2] = at(c2);
        out[3] = at(end);
        return 4;
    }
    case kPathClose: {
        const SInt32 last = prev(end);
        // The closing line runs from the last anchor to the close node's own coordinates; the move
        // node is not consulted.
        if (!is_anchor(kind_of(last)))
            return 0;
        out[0] = at(last);
        out[1] = at(end);
        return 2;
    }
    default:
        return 0;
    }
}

// Whether the straight step from a to b passes through the 4 by 4 square about p.
bool step_touches(double ah, double av, double bh, double bv, Point p)
{
    const double dh = bh - ah, dv = bv - av;
    const double len2 = dh * dh + dv * dv;
    // t is the foot of the perpendicular from p, as a fraction of the step. From (0,0) to (10,0)
    // with p at h 4, v 2, t is 40/100 = 0.4 and the nearest point (4,0) is 2 off, a hit; at v 3 it
    // misses. A step of no length has t = 0, which tests its one point.
    double t = len2 > 0 ? ((p.h - ah) * dh + (p.v - av) * dv) / len2 : 0;
    // Without the clamp, the line's extension beyond a and b would count as hit.
    t = std::clamp(t, 0.0, 1.0);
    const double h = ah + t * dh, v = av + t * dv;
    return std::fabs(h - p.h) <= 2.0 && std::fabs(v - p.v) <= 2.0;
}

// The overlay loop of the point and handle drags: `step` gets the page-unit movement since
// the previous step, then the edited outline is drawn. False without an overlay.
template<typename Step>
bool run_edit_drag(Point start, Step&& step)
{
    WindowRef window = lv::window_from_reference(gFrontDocumentWindow.ref);
    WindowControlBlock* block = nullptr;
    Boolean created = false;
    // `created` is filled in here and has to reach end_overlay_drag unchanged at the end of the
    // drag.
    if (!window || !CreateDocumentOverlay(window, &block, &created))
        return false;
    CGContextRef context = DocumentOverlayContext(block);
    const Rect inner = lv::auto_scroll_rect(window);
    // The mouse is followed in window coordinates and turned into a page point anew on each pass;
    // only page points are compared with each other.
    Point local = lv::page_to_window(block, start);
    Point last = start;
    int pass = 0;
    lv::track_drag(window, &local, &inner, [&] {
        Point page = lv::window_to_page(block, local);
        if (gSnapToGuides && gGuidesAreVisible)
            SnapToGuideH(&page);
        // The step is measured from the last page point that was passed on, after snapping. With
        // start h 100 and passes at 103, 103 and 107 the steps are 3, none and 4, so their sum is
        // the whole movement and rounding cannot build up.
        const SInt32 dh = SInt32(page.h) - last.h, dv = SInt32(page.v) - last.v;
        if (dh || dv) {
            step(Long2Fix(dh), Long2Fix(dv));
            last = page;
        }
        // The overlay is redrawn on passes without movement too, with the origin worked out again
        // each time.
        ClearDocumentOverlay(block, false);
        const Point origin = lv::page_to_window(block, { 0, 0 });
        lv::draw_edited_path(context, origin.h, origin.v, true);
        lv::show_overlay(window, context);
        lv::call_tracking_pass_hook(window, pass++);
    });
    lv::end_overlay_drag(window, block, created);
    return true;
}

// The opposite handle of a smooth anchor follows the dragged one: on the line from the
// dragged handle through the anchor, at the handle length (on the anchor when the dragged
// handle lies on it).
void keep_opposite_handle(SInt32 dragged)
{
    PathNode* a = node(gPathEdit.anchorNode);
    PathNode* o = node(gPathEdit.handleNode);
    PathNode* d = node(dragged);
    // A corner anchor has handleNode set to kNoPathNode, so `o` is null and the dragged handle
    // moves alone.
    if (!a || !o || !d)
        return;
    // With the dragged handle on the anchor there is no direction to mirror, so this case is
    // settled before the vector call.
    if (d->v == a->v && d->h == a->h) {
        o->v = a->v;
        o->h = a->h;
        return;
    }
    MyFixedPoint p {};
    // The direction is anchor minus dragged handle, given as h then v, while the point is given as
    // v then h. With the anchor at h 50, the dragged handle at h 60 on the same v and a length of
    // 20, the opposite handle lands at h 30. If the call returns false the handle stays where it
    // was.
    if (OffsetFixedPointAlongVector(&p, a->v, a->h, gPathEdit.handleLength, a->h - d->h, a->v - d->v)) {
        o->v = p.v;
        o->h = p.h;
    }
}

void invalidate_path_area()
{
    if (gFrontDocumentWindow)
        InvalidateWindowContent(gFrontDocumentWindow);
}

}

// ---- Shared helpers -------------------------------------------------------------------

bool lv::node_is_near(SInt32 index, Point p)
{
    // A node may lie between whole units; it is rounded before the comparison with the whole-unit
    // click. A missing index is simply not near.
    return node(index) && PointsAreNear(rounded_node_point(index), p, kHitTolerance);
}

// Lines and closes are tested in one step, curves as a chain of short chords. A segment for which
// segment_points finds no points is never hit.
bool lv::segment_is_hit(SInt32 end, Point p)
{
    MyFixedPoint pts[4];
    const int count = segment_points(end, pts);
    if (count == 2)
        return step_touches(Fix2X(pts[0].h), Fix2X(pts[0].v), Fix2X(pts[1].h), Fix2X(pts[1].v), p);
    if (count != 4)
        return false;
    double ph = Fix2X(pts[0].h), pv = Fix2X(pts[0].v);
    // The curve is cut into 32 equal steps of t. Testing the chords between the sampled points,
    // not the points alone, leaves no gaps on a long curve.
    constexpr int kSteps = 32;
    for (int s = 1; s <= kSteps; ++s) {
        const double t = double(s) / kSteps, u = 1 - t;
        // The four weights of a cubic curve; they add up to 1. At t = 0.5 they are 0.125, 0.375,
        // 0.375 and 0.125.
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        const double h = b0 * Fix2X(pts[0].h) + b1 * Fix2X(pts[1].h) + b2 * Fix2X(pts[2].h) + b3 * Fix2X(pts[3].h);
        const double v = b0 * Fix2X(pts[0].v) + b1 * Fix2X(pts[1].v) + b2 * Fix2X(pts[2].v) + b3 * Fix2X(pts[3].v);
        if (step_touches(ph, pv, h, v, p))
            return true;
        ph = h;
        pv = v;
    }
    return false;
}

void SavePathForUndo(ObjectRecHandle h)
{
    // An object without a stored outline has nothing to keep, and its earlier undo state is left
    // alone.
    if (!h || !*h || !HasCustomPath(h))
        return;
    (*h)->set_undoIsPathEdit(1);
    (*h)->set_undoHandleIsValid(1);
    Handle source = (*h)->customPathHandle;
    // HandToHand replaces the handle it is given with a duplicate, so `copy` starts out as the
    // source. After a failure it must not stay that way: undoHandle would name the live outline,
    // and the next call would dispose it.
    Handle copy = source;
    if (HandToHand(&copy) != noErr)
        copy = nullptr;
    // There is one undo copy for each object, owned by undoHandle; the former one is released
    // before the new one takes its place.
    if ((*h)->undoHandle)
        DisposeHandle((*h)->undoHandle);
    (*h)->undoHandle = copy;
}

// ---- Clicks and drags ---------------------------------------------------------------------

SInt32 HandlePathPointClick(ObjectRecHandle h, Point click, Boolean shift)
{
    if (!usable(h) || !LoadObjectPathForEditing(h, nullptr))
        return 0;
    SInt32 n = kNoPathNode;
    // The first match in list order wins, so of two anchors on one spot the earlier is taken.
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        if (is_anchor(kind_of(i)) && lv::node_is_near(i, click)) {
            n = i;
            break;
        }
    }
    Boolean converted = false;
    if (n >= 0) {
        (*h)->set_active(1);
        SetActiveObject(h);
        if (shift) {
            // Shift on a selected anchor only takes it out of the selection; no drag follows.
            if (selected(n)) {
                SetPathNodeSelected(n, false);
                SyncPathSelectionToObject(h);
                return 0;
            }
            SetPathNodeSelected(n, true);
        } else if (!selected(n)) {
            // A plain click on an unselected anchor replaces the selection. On an anchor that is
            // already selected this branch is skipped, which is what lets a group of anchors be
            // dragged by one of its members.
            SetObjectPathPointFlags(false, false);
            SetAllPathNodesSelected(false);
            SetPathNodeSelected(n, true);
        }
        // Several selected anchors move together; a close on its start counts once.
        SInt32 count = 0;
        SInt32 start = kNoPathNode;
        for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
            const UInt16 kind = kind_of(i);
            if (kind == kPathMove)
                start = i;
            if (!selected(i) || !(is_anchor(kind) || kind == kPathClose))
                continue;
            // In a closed triangle of move, line, line and close, all selected, the close shares
            // the start's place and the count is 3. With only the start and its close selected the
            // count is 1, so the range flag stays clear.
            if (kind == kPathClose)
                count += same_place(i, start) && selected(start) ? 0 : 1;
            else
                ++count;
        }
        gPathNodeList.stateFlags &= UInt16(~kPathStateRangeSelected);
        if (count > 1)
            gPathNodeList.stateFlags |= kPathStateRangeSelected;
        // The handles on both sides join the selection because the drag moves selected nodes only;
        // otherwise the anchor would leave them behind and bend the curves.
        if (kind_of(prev(n)) == kPathControl2)
            SetPathNodeSelected(prev(n), true);
        if (kind_of(next(n)) == kPathControl1)
            SetPathNodeSelected(next(n), true);
        SyncPathSelectionToObject(h);
        SelectPathPoint(n);
        // The drag's own result is dropped: a click whose button is already up, for which
        // BeginPathPointDrag gives 0, still counts as taken.
        if (!is_convert_tool())
            return BeginPathPointDrag(click, click, shift, h), 1;
        // This is the undo step for the whole conversion. TrackPathHandleDrag is told through
        // `converted` and then makes none of its own.
        PrepareUndo(kUndoPathEdit, 0, 8, 0);
        SavePathForUndo(h);
        const UInt16 kind = kind_of(n);
        if (is_anchor(kind)) {
            node(n)->flags |= kPathNodeSmooth;
            MakePathPointSmoothInList(n);
            gPathNodeList.stateFlags &= UInt16(~kPathStateRangeSelected);
            converted = true;
        }
    }
    if (!LoadObjectPathForEditing(h, nullptr))
        return 0;
    // Reached when no anchor was hit, or when a convert tool has just worked on one; the
    // direct-selection tool has already returned after an anchor.
    if (SInt32 r = TrackPathHandleDrag(click, click, shift, h, converted))
        return r;
    if (converted) {
        // The anchor became smooth without a handle drag: keep what the click made.
        lv::store_path_and_reload(h, n);
        return 1;
    }
    if (is_convert_tool())
        return 0;
    SelectPathSegmentAtPoint(click, h, shift);
    return 0;
}

SInt32 TrackPathHandleDrag(Point start, Point, Boolean, ObjectRecHandle h, Boolean converted)
{
    // The snapped point serves for the handle test as well as for the start of the drag, so near a
    // guide a handle is sought at the guide.
    if (gSnapToGuides && gGuidesAreVisible)
        SnapToGuideH(&start);
    // The tool code changes for the time of the drag. This value is put back at the end, and also
    // when no handle is hit.
    const SInt32 toolAfter = is_convert_tool() ? 44 : kDirectSelectionTool;
    SInt32 hit = kNoPathNode;
    // The search runs from the end of the list, so when both handles lie on their anchor the
    // outgoing one, which follows the anchor, is taken. Handles that are not selected cannot be
    // grabbed.
    for (SInt32 i = LastPathNode(); i >= 0; i = PathNodePrev(i)) {
        const UInt16 kind = kind_of(i);
        if ((kind == kPathControl1 || kind == kPathControl2) && selected(i) && lv::node_is_near(i, start)) {
            hit = i;
            break;
        }
    }
    if (hit < 0) {
        gCurrentTool = toolAfter;
        return 0;
    }
    gMouseTrackingActive = 1;
    gCurrentTool = is_convert_tool() ? 44 : 22;
    // Control 1 comes right after its anchor and control 2 right before it. With 3 anchor, 4
    // control 1, 5 control 2 and 6 curve end, a hit on 4 belongs to anchor 3 and a hit on 5 to
    // anchor 6.
    const SInt32 anchor = kind_of(hit) == kPathControl1 ? prev(hit) : next(hit);
    (*h)->set_active(1);
    if (is_convert_tool()) {
        if (converted) {
            node(anchor)->flags |= kPathNodeSmooth;
        } else {
            PrepareUndo(kUndoPathEdit, 0, 8, 0);
            SavePathForUndo(h);
            // Dragging an existing handle with a convert tool breaks the smooth joint: the anchor
            // becomes a corner, and the check further down then frees the opposite handle.
            node(anchor)->flags &= UInt16(~kPathNodeSmooth);
        }
    } else {
        PrepareUndo(kUndoPathEdit, 0, 8, 0);
        SavePathForUndo(h);
    }
    SelectPathPoint(hit);
    if (converted && is_convert_tool() && gPathEdit.anchorNode >= 0) {
        // Handles pulled out of a corner stay symmetric.
        const SInt32 other = kind_of(hit) == kPathControl1 ? prev(anchor) : next(anchor);
        // An anchor at the end of a subpath may have no handle on its other side, so the
        // neighbour's kind is checked before it becomes the partner.
        if (kind_of(other) == kPathControl1 || kind_of(other) == kPathControl2)
            gPathEdit.handleNode = other;
    }
    // Without a partner keep_opposite_handle does nothing, which is how the two handles of a
    // corner stay independent.
    if (!smooth(anchor))
        gPathEdit.handleNode = kNoPathNode;
    bool moved = false;
    const bool shown = run_edit_drag(start, [&](Fixed dh, Fixed dv) {
        PathNode* d = node(hit);
        d->h += dh;
        d->v += dv;
        moved = true;
        // In a conversion the opposite handle takes the length of the dragged one: pulled 15 units
        // out, it sits 15 units out on the other side. In other drags the length is left alone and
        // only the angle follows.
        if (converted)
            gPathEdit.handleLength = distance(hit, anchor);
        keep_opposite_handle(hit);
    });
    (void)shown; // without an overlay there is no drag; a conversion is still stored
    gCurrentTool = toolAfter;
    // A handle pressed and released without movement writes nothing back, unless the click
    // converted the anchor.
    if (moved || converted) {
        invalidate_path_area();
        lv::store_path_and_reload(h, hit);
    }
    gMouseTrackingActive = 0;
    return 1;
}

SInt32 BeginPathPointDrag(Point start, Point current, Boolean, ObjectRecHandle h)
{
    gMouseTrackingActive = 1;
    if (gSnapToGuides && gGuidesAreVisible) {
        // Compared before snapping, since moving `start` alone would make two equal points look
        // different.
        const bool same = start.h == current.h && start.v == current.v;
        SnapToGuideH(&start);
        if (same)
            current = start;
        SnapToGuideH(&current);
    }
    SInt32 result = 0;
    // With the button already up there is neither a drag nor a store; the selection made by the
    // caller stands.
    if (StillDown())
        result = TrackPathPointDrag(start, current, h);
    gMouseTrackingActive = 0;
    return result;
}

SInt32 TrackPathPointDrag(Point start, Point, ObjectRecHandle h)
{
    // Anchors and their selected handles move together by the same amount, so no opposite handle
    // has to follow.
    gPathEdit.handleNode = kNoPathNode;
    gPathEdit.handleLength = 0;
    // Read before the drag and the store, as the reload at the end may number the nodes
    // differently.
    const SInt32 current = gPathEdit.currentNode;
    if (Button()) {
        gCurrentTool = 22;
        PrepareUndo(kUndoPathEdit, 0, 8, 0);
        SavePathForUndo(h);
        run_edit_drag(start, [](Fixed dh, Fixed dv) { OffsetSelectedPathNodes(dh, dv); });
    }
    gCurrentTool = gSelectedPaletteTool = kDirectSelectionTool;
    // The returned number replaces the old one; a negative one means there is no node to select.
    const SInt32 at = lv::store_path_and_reload(h, current);
    if (at >= 0)
        SelectPathPoint(at);
    return 1;
}

SInt32 SelectSubpathAtPoint(ObjectRecHandle h, Point click, Boolean shift)
{
    if (!usable(h) || !LoadObjectPathForEditing(h, nullptr))
        return 0;
    // On an object that was not active, any node selection left over from earlier is dropped
    // first.
    if (!(*h)->active())
        SetAllPathNodesSelected(false);
    SInt32 first = FirstPathNode();
    SInt32 firstClose = kNoPathNode;
    if (kind_of(first) != kPathMove || !FindSubpathClose(first, &firstClose))
        return 0; // only outlines whose first subpath is closed take part
    bool hit = false, cleared = false;
    for (SInt32 s = first; s >= 0;) {
        SInt32 close = kNoPathNode, last = kNoPathNode;
        if (kind_of(s) != kPathMove || !FindSubpathLastNode(s, &last))
            break;
        // The start of the next subpath, or a negative index after the last one, which ends the
        // loop.
        const SInt32 following = next(last);
        if (FindSubpathClose(s, &close)) {
            // The click is inside when the flattened subpath winds around it.
            RgnHandle rgn = NewRgn();
            // Between OpenRgn and CloseRgn, QuickDraw gathers the lines into the region instead of
            // drawing them.
            OpenRgn();
            MoveTo(lv::rounded_node_point(s).h, lv::rounded_node_point(s).v);
            // Only anchors and the close are joined, so a curve counts by the straight chord
            // between its anchors.
            for (SInt32 i = next(s); i >= 0 && i != following; i = next(i)) {
                if (is_anchor(kind_of(i)) || kind_of(i) == kPathClose)
                    LineTo(lv::rounded_node_point(i).h, lv::rounded_node_point(i).v);
            }
            CloseRgn(rgn);
            const bool inside = PtInRgn(click, rgn);
            DisposeRgn(rgn);
            if (inside) {
                const bool all = IsNodeRangeSelected(s, last, true);
                if (shift && all) {
                    SetNodeRangeSelected(s, last, false);
                    hit = false;
                    break;
                }
                // A plain click in a subpath that is already wholly selected leaves the selection
                // alone, so several selected subpaths can be dragged together.
                if (!all || shift) {
                    SetAllObjectsSelected(false);
                    (*h)->set_active(1);
                    // The old selection is cleared once per click. The loop goes on after a hit,
                    // so a click inside both an outer ring and an inner one selects the two of
                    // them.
                    if (!shift && !cleared) {
                        SetAllPathNodesSelected(false);
                        cleared = true;
                    }
                    SetNodeRangeSelected(s, last, true);
                }
                hit = true;
            }
        }
        s = following;
    }
    if (!hit)
        return 0;
    SyncPathSelectionToObject(h);
    BeginPathPointDrag(click, click, shift, h);
    return 1;
}

SInt32 SelectPathSegmentAtPoint(Point click, ObjectRecHandle h, Boolean)
{
    // Works on the list as it stands: the caller must have loaded this object's outline, as
    // HandlePathPointClick does.
    if (!usable(h))
        return 0;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const UInt16 kind = kind_of(i);
        if (is_anchor(kind) && lv::node_is_near(i, click)) {
            (*h)->set_active(1);
            SetPathNodeSelected(i, true);
            SyncPathSelectionToObject(h);
            return 1;
        }
        if (!(kind == kPathLine || kind == kPathCurveEnd || kind == kPathClose) || !lv::segment_is_hit(i, click))
            continue;
        (*h)->set_active(1);
        // The segment's start anchor: with a curve its outgoing control point.
        SInt32 s = prev(i);
        // Steps back over the control points to the anchor where the segment begins.
        while (node(s) && !is_anchor(kind_of(s)))
            s = prev(s);
        if (kind == kPathClose)
            s = prev(i);
        if (kind_of(s) == kPathCurveEnd && kind_of(prev(s)) == kPathControl2)
            SetPathNodeSelected(prev(s), true);
        else if (node(s))
            SetPathNodeSelected(s, true);
        if (kind == kPathCurveEnd)
            SetPathNodeSelected(next(s), true);
        // The end anchor with its incoming control point, and at a smooth end the
        // outgoing one.
        SetPathNodeSelected(i, true);
        // With 0 move, 1 control 1, 2 control 2 and 3 curve end, a click on the curve selects 0 to
        // 3, and also 4 if 3 is smooth and 4 is its outgoing handle.
        if (kind == kPathCurveEnd) {
            SetPathNodeSelected(prev(i), true);
            if (smooth(i) && kind_of(next(i)) == kPathControl1)
                SetPathNodeSelected(next(i), true);
        } else if (kind == kPathLine && kind_of(next(i)) == kPathControl1) {
            SetPathNodeSelected(next(i), true);
        }
        SyncPathSelectionToObject(h);
        return 1;
    }
    return 0;
}

SInt32 GetPathPointHitKind(ObjectRecHandle h, Point mouse, SInt32* kind)
{
    *kind = 0;
    WindowControlBlock* block = FindWindowControlBlock(lv::window_from_reference(gFrontDocumentWindow.ref));
    // Loading fills the shared list, which is why PathCursorCode turns away before this call while
    // the pen is drawing another path.
    if (!usable(h) || !block || !LoadObjectPathForEditing(h, nullptr))
        return 0;
    // Three screen pixels at the current zoom, in page points.
    const Point page = lv::window_to_page(block, mouse);
    const SInt32 zoom = gZoomPercent > 0 ? gZoomPercent : 100;
    // The tolerance shrinks as the view grows: 3 units at 100 percent, 1 at 300, 6 at 50. At 800
    // percent it would be 0.375, and the floor of 0x8000, half a unit in Fixed, takes over.
    const Fixed tolerance = std::max<Fixed>(Long2Fix(3) * 100 / zoom, 0x8000);
    const MyFixedPoint at { Long2Fix(page.v), Long2Fix(page.h) };
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        if (!is_anchor(kind_of(i)) && kind_of(i) != kPathClose)
            continue;
        const MyFixedPoint p { node(i)->v, node(i)->h };
        if (!FixedPointsAreNear(p, at, tolerance))
            continue;
        SInt32 start = kNoPathNode, close = kNoPathNode;
        FindPrecedingMove(i, &start);
        const bool closed = node(start) && FindSubpathClose(start, &close);
        SInt32 after = next(i);
        while (node(after) && (kind_of(after) == kPathControl1 || kind_of(after) == kPathControl2))
            after = next(after);
        // In an open path of move, line, line the kinds are 1, 3 and 1. With a close added, the
        // start gives 2 and both line anchors give 3, because the close still follows the last
        // one.
        const bool end = kind_of(i) == kPathMove || kind_of(i) == kPathClose || !node(after)
            || kind_of(after) == kPathMove;
        *kind = !end ? 3 : closed ? 2 : 1;
        return 1;
    }
    return 0;
}

OSStatus HandleDirectSelectionClick(WindowRef window, EventRef event, Point click, Boolean shift)
{
    WindowControlBlock* block = FindWindowControlBlock(window);
    if (!block)
        return eventNotHandledErr;
    const Point page = lv::window_to_page(block, click);
    auto offer = [&](ObjectRecHandle h) -> bool {
        if (!usable(h))
            return false;
        const bool wasSelected = (*h)->active();
        if (HandlePathPointClick(h, page, shift))
            return true;
        // An object can become active although HandlePathPointClick returned 0, when a segment was
        // selected. The other objects are then deselected here.
        if (!wasSelected && (*h)->active()) {
            for (ObjectRecHandle o = gTopObjectHandle; o; o = lv::next_of(o))
                if (o != h)
                    (*o)->set_active(0);
        }
        return SelectSubpathAtPoint(h, page, shift) != 0;
    };
    // The active object comes first, so its points win over those of objects that come earlier in
    // the list.
    if (gCurObjectHandle && (*gCurObjectHandle)->active() && offer(gCurObjectHandle))
        return noErr;
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        if (h != gCurObjectHandle && offer(h))
            return noErr;
    }
    // Control on an object offers the object menu, as the mover does; the menu ends the
    // click.
    ObjectRecHandle under = nullptr;
    if (IsKeyDown(kVK_Control) && !shift && StillDown() && FindStyledObjectAtPoint(page, &under) && under) {
        ShowObjectPopupAtClick(window, event, click, block);
        return noErr;
    }
    TrackMarqueeWithOverlay(window, event, &click, nullptr);
    const Rect marquee = gFeedbackRect;
    // Less than 2 units in either direction counts as a plain click: a marquee 40 wide and 1 high
    // clears the selection. With Shift the selection is kept and even a tiny marquee goes on
    // below.
    if (!shift && (marquee.right - marquee.left < 2 || marquee.bottom - marquee.top < 2)) {
        SetAllObjectsSelected(false);
        ResetPathNodeList();
        return noErr;
    }
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        if (!usable(h))
            continue;
        Rect meet;
        const Rect bounds = (*h)->totalImageRect;
        // The test uses the object's whole image rectangle, so an object can become active
        // although its outline does not cross the marquee. Locked, hidden and deleted objects keep
        // the state they had.
        if (SectRect(&bounds, &marquee, &meet))
            (*h)->set_active(1);
        else if (!shift)
            (*h)->set_active(0);
    }
    BeginPathEditingOfObject(&marquee, shift);
    InvalidateWindowContent(window);
    return noErr;
}

SInt32 PathCursorCode(WindowRef window, Point mouse, Boolean segments)
{
    ObjectRecHandle h = gCurObjectHandle;
    WindowControlBlock* block = FindWindowControlBlock(window);
    if (!block || !usable(h))
        return 0;
    // Hovering must not replace a path the pen is still drawing in the list.
    if ((gPathEdit.flags & kPenPathInProgress) && gPathNodeCount > 0 && gPathNodeList.loadedObject != Handle(h))
        return 0;
    SInt32 kind = 0;
    // Anchors are asked before segments, because an anchor also lies on the segments that meet
    // there.
    if (GetPathPointHitKind(h, mouse, &kind))
        return kind;
    if (segments && InsertPointOnPathSegment(lv::window_to_page(block, mouse), h, false, true))
        return 7;
    return 0;
}

namespace {
// The cursor adjustment asks this file for its codes over a path.
const lv::InstallUpwardCall g_install_path_cursor_code(lv::path_cursor_code, PathCursorCode);
}
