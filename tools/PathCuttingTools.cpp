/*
 * Turns a click into an edit of a path object's outline: a new anchor on a segment, a cut, or the
 * removal of an anchor. The window-level handlers convert the click to page points and offer it to
 * the objects from the top one down until one takes it. An edit loads the object's path into the
 * shared working node list, finds a node there, records undo, changes the list and stores it back.
 * Node indices refer to that list, so loading another object's path makes them meaningless.
 */
#include "tools/PathCuttingTools.h"

#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/Undo.h"
#include "paths/PathEditing.h"
#include "paths/PathNodeList.h"
#include "paths/StoredPaths.h"
#include "model/WindowTable.h"
#include "tools/PathPointSelection.h"
#include "tools/state/ToolState.h"
#include "tools/TrackingSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

PathNode* node(SInt32 i) { return i >= 0 ? GetPathNode(i) : nullptr; }
UInt16 kind_of(SInt32 i)
{
    const PathNode* n = node(i);
    return n ? n->kind : 0;
}
// Relies on move, line and curve end being consecutive kinds; control points and the close node
// fall outside the range.
bool is_anchor(UInt16 kind) { return kind >= kPathMove && kind <= kPathCurveEnd; }
bool same_place(const PathNode& a, const PathNode& b) { return a.v == b.v && a.h == b.h; }

bool usable(ObjectRecHandle h)
{
    return h && *h && (IsTextOnPath(h) || IsPathPanel(h)) && !(*h)->deleted() && !(*h)->locked() && !(*h)->hidden();
}

// The first anchor of the loaded outline within the hit tolerance of the page point.
SInt32 anchor_at(Point p)
{
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i))
        if (is_anchor(kind_of(i)) && lv::node_is_near(i, p))
            return i;
    return kNoPathNode;
}

// Has to run before the first node change, because SavePathForUndo must see the outline as it was.
void record_undo(ObjectRecHandle h)
{
    SetActiveObject(h);
    PrepareUndo(kUndoPathEdit, 0, 8, 0);
    SavePathForUndo(h);
}

// Rewrites the closed subpath start..close as one open subpath that starts at its anchor
// `cut`, runs round through the old start and ends on `cut` again. The closing stretch
// becomes a line back to the old start's place unless the path is already there. The
// index of the new start goes out.
SInt32 open_closed_subpath_at(SInt32 start, SInt32 close, SInt32 cut)
{
    // Gathers the subpath in list order. If the walk never meets the close node, or the cut is not
    // in the run, the function returns before touching the list.
    std::vector<SInt32> nodes;
    for (SInt32 i = start; i >= 0; i = PathNodeNext(i)) {
        nodes.push_back(i);
        if (i == close)
            break;
    }
    const auto at = std::find(nodes.begin(), nodes.end(), cut);
    if (nodes.empty() || nodes.back() != close || at == nodes.end())
        return kNoPathNode;
    // Copies, not pointers, because the originals are removed before the new run is built.
    const PathNode s = *node(start), c = *node(cut);
    // With nodes A (move), B, C, D, close and a cut at C, the order becomes C (move), D, a line to
    // A, B, C. The old move and close nodes drop out, and C is there twice, as start and as end.
    std::vector<PathNode> order;
    PathNode first = c;
    first.kind = kPathMove;
    order.push_back(first);
    for (auto it = at + 1; it != nodes.end() - 1; ++it)
        order.push_back(*node(*it));
    if (!same_place(order.back(), s)) {
        PathNode line = s;
        line.kind = kPathLine;
        line.flags = UInt16(node(close)->flags & ~kPathNodeSelected);
        order.push_back(line);
    }
    // The cut node comes again with its own kind, so a curve arriving at it keeps its control
    // points and its shape.
    for (auto it = nodes.begin() + 1; it != at + 1; ++it)
        order.push_back(*node(*it));
    // The old nodes go; the new run takes their place in the list.
    SInt32 after = PathNodePrev(start);
    for (SInt32 i : nodes)
        RemovePathNode(i);
    SInt32 newStart = kNoPathNode;
    for (const PathNode& n : order) {
        const SInt32 entry = TakePathNodeEntry(n.h, n.v, n.kind, n.flags);
        if (entry == kNoPathNode)
            break;
        InsertNodeAfter(entry, after);
        if (newStart == kNoPathNode)
            newStart = entry;
        after = entry;
    }
    return newStart;
}

// The cubic's parameter nearest the point: a coarse walk, then halving steps about it.
double nearest_parameter(const double ph[4], const double pv[4], Point p)
{
    auto at = [&](double t, double* h, double* v) {
        const double u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        *h = b0 * ph[0] + b1 * ph[1] + b2 * ph[2] + b3 * ph[3];
        *v = b0 * pv[0] + b1 * pv[1] + b2 * pv[2] + b3 * pv[3];
    };
    auto dist2 = [&](double t) {
        double h, v;
        at(t, &h, &v);
        return (h - p.h) * (h - p.h) + (v - p.v) * (v - p.v);
    };
    // The distance to a cubic can have several minima; the 65 samples choose the stretch to
    // refine, so that the halving does not settle in a wrong one.
    double best = 0, bestD = dist2(0);
    for (int i = 1; i <= 64; ++i) {
        const double t = i / 64.0, d = dist2(t);
        if (d < bestD) {
            best = t;
            bestD = d;
        }
    }
    // Runs 17 rounds, from half the sample spacing down to 2^-23. Both candidates come from the
    // best value at the start of the round. Those outside 0 to 1 are skipped, so an end of the
    // curve can be returned exactly.
    for (double step = 1 / 128.0; step > 1e-7; step /= 2) {
        for (double t : { best - step, best + step }) {
            if (t < 0 || t > 1)
                continue;
            const double d = dist2(t);
            if (d < bestD) {
                best = t;
                bestD = d;
            }
        }
    }
    return best;
}

Fixed fix(double d) { return X2Fix(d); }

}

// With dh 30 and dv 20 the ratio is 1.5, so the diagonal is taken and the point lands at (25, 25)
// from the origin; with dh 10 and dv -40 it is 0.25 and the point lands at (0, -40).
void ConstrainPointTo45Degrees(MyFixedPoint* point, const MyFixedPoint* origin, const SInt16* mode)
{
    if (!point || !origin || point == origin)
        return;
    const double dh = Fix2X(point->h) - Fix2X(origin->h), dv = Fix2X(point->v) - Fix2X(origin->v);
    SInt16 m = 0;
    if (mode) {
        m = *mode;
    } else {
        // Already on the horizontal, and the ratio below would divide by zero.
        if (dv == 0)
            return;
        // The ratio is in 16.16 fixed point: 0x8000 is 0.5 and 0x20000 is 2.
        const Fixed r = Fixed(std::fabs(dh / dv) * 65536.0);
        m = r <= 0x8000 ? 2 : r >= 0x20000 ? 1 : 3;
    }
    switch (m) {
    case 1:
        point->v = origin->v;
        break;
    case 2:
        point->h = origin->h;
        break;
    case 3: {
        // The foot of the perpendicular from the point to the diagonal through the origin.
        const double sh = 1.0, sv = (dh >= 0) == (dv >= 0) ? 1.0 : -1.0;
        // The direction (1, sv) has a squared length of 2, hence the divisor.
        const double t = (dh * sh + dv * sv) / 2.0;
        point->h = fix(Fix2X(origin->h) + t * sh);
        point->v = fix(Fix2X(origin->v) + t * sv);
        break;
    }
    default:
        break;
    }
}

// The result 1 does not mean that a split was made: newIndex stays at kNoPathNode when the segment
// cannot be split. The path is loaded again here, so n must still name the node the caller found.
SInt32 SplitPathSegmentAtPoint(SInt32 n, ObjectRecHandle h, Point click, Boolean store, SInt32* newIndex)
{
    if (newIndex)
        *newIndex = kNoPathNode;
    SetAllPathNodesSelected(false);
    (*h)->set_active(1);
    SetActiveObject(h);
    if (!LoadObjectPathForEditing(h, nullptr))
        return 1;
    const bool scissors = gCurrentTool == kScissorsToolID;
    SInt32 start = kNoPathNode, close = kNoPathNode;
    // An open subpath is cut by a second move node at the split; a closed one is instead rewritten
    // as an open run once the anchor is in.
    FindPrecedingMove(n, &start);
    const bool closed = node(start) && FindSubpathClose(start, &close);
    SInt32 anchor = kNoPathNode;
    switch (kind_of(n)) {
    case kPathCurveEnd: {
        const SInt32 p2 = PathNodePrev(n), p1 = PathNodePrev(p2), p0 = PathNodePrev(p1);
        if (kind_of(p2) != kPathControl2 || kind_of(p1) != kPathControl1 || !node(p0))
            return 1;
        double ph[4], pv[4];
        const SInt32 ids[4] = { p0, p1, p2, n };
        for (int i = 0; i < 4; ++i) {
            ph[i] = Fix2X(node(ids[i])->h);
            pv[i] = Fix2X(node(ids[i])->v);
        }
        const double t = nearest_parameter(ph, pv, click);
        // At either end the split would only double an existing anchor.
        if (t <= 0 || t >= 1)
            return 1;
        // De Casteljau's construction: interpolating at t in three rounds gives the control points
        // of two cubics that together trace the old one. For one coordinate 0, 0, 100, 100 and t
        // 0.5 the rounds give 0, 50, 100, then 25, 75, then the split point 50.
        auto lerp = [t](double a, double b) { return a + (b - a) * t; };
        const double q0h = lerp(ph[0], ph[1]), q0v = lerp(pv[0], pv[1]);
        const double q1h = lerp(ph[1], ph[2]), q1v = lerp(pv[1], pv[2]);
        const double q2h = lerp(ph[2], ph[3]), q2v = lerp(pv[2], pv[3]);
        const double r0h = lerp(q0h, q1h), r0v = lerp(q0v, q1v);
        const double r1h = lerp(q1h, q2h), r1v = lerp(q1v, q2v);
        const double sh = lerp(r0h, r1h), sv = lerp(r0v, r1v);
        node(p1)->h = fix(q0h);
        node(p1)->v = fix(q0v);
        node(p2)->h = fix(q2h);
        node(p2)->v = fix(q2v);
        // Each goes in straight after p1, so they are inserted last to first.
        InsertPathNode(fix(r1h), fix(r1v), kPathControl1, true, p1);
        // The list ends up as p1, r0, curve end, move, r1, p2, n, with curve end and move at the
        // same place.
        if (scissors && !closed)
            InsertPathNode(fix(sh), fix(sv), kPathMove, true, p1);
        InsertPathNode(fix(sh), fix(sv), kPathCurveEnd, true, p1);
        // Read before r0 goes in, while the new curve end still directly follows p1.
        anchor = PathNodeNext(p1);
        InsertPathNode(fix(r0h), fix(r0v), kPathControl2, true, p1);
        break;
    }
    case kPathClose:
    case kPathLine: {
        SInt32 end = n;
        if (kind_of(n) == kPathClose) {
            // The closing segment becomes an explicit line back to the start.
            const SInt32 last = PathNodePrev(n);
            if (!node(start) || !InsertPathNode(node(start)->h, node(start)->v, kPathLine, true, last))
                return 1;
            end = PathNodeNext(last);
            node(end)->flags &= UInt16(~kPathNodeSmooth);
        }
        // For a close node, this is the old last node and `end` the new explicit line, so both
        // kinds are split the same way from here.
        const SInt32 a = PathNodePrev(end);
        if (!node(a))
            return 1;
        const double ah = Fix2X(node(a)->h), av = Fix2X(node(a)->v);
        const double bh = Fix2X(node(end)->h), bv = Fix2X(node(end)->v);
        const double dh = bh - ah, dv = bv - av, len2 = dh * dh + dv * dv;
        // A segment without length gives no direction to project on and would divide by zero.
        if (len2 == 0)
            return 1;
        // Projects the click onto the line: for (0, 0) to (100, 0) and a click at (30, 4), t is
        // 3000 / 10000 = 0.3 and the anchor goes to (30, 0).
        const double t = ((click.h - ah) * dh + (click.v - av) * dv) / len2;
        const Fixed fh = fix(ah + t * dh), fv = fix(av + t * dv);
        if (scissors && !closed)
            InsertPathNode(fh, fv, kPathMove, true, a);
        InsertPathNode(fh, fv, kPathLine, true, a);
        anchor = PathNodeNext(a);
        if (!scissors) {
            SetPathNodeSelected(end, true);
            SetPathNodeSelected(anchor, true);
        }
        break;
    }
    default:
        return 1;
    }
    if (scissors && closed)
        open_closed_subpath_at(start, close, anchor);
    if (scissors) {
        SetAllPathNodesSelected(false);
        SetPathNodeSelected(anchor, true);
    }
    SInt32 result = anchor;
    // Without `store` just the working list is changed. Storing reloads it, so the index that
    // comes back replaces the one used so far.
    if (store) {
        result = lv::store_path_and_reload(h, anchor);
        if (result >= 0)
            SelectPathPoint(result);
    }
    if (newIndex)
        *newIndex = result;
    return 1;
}

SInt32 InsertPointOnPathSegment(Point click, ObjectRecHandle h, Boolean, Boolean testOnly)
{
    if (!usable(h) || !LoadObjectPathForEditing(h, nullptr))
        return 0;
    SInt32 hit = kNoPathNode;
    // A segment is found by the node that ends it, so move and control nodes are passed over; the
    // first hit in list order wins.
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const UInt16 kind = kind_of(i);
        if ((kind == kPathLine || kind == kPathCurveEnd || kind == kPathClose) && lv::segment_is_hit(i, click)) {
            hit = i;
            break;
        }
    }
    if (hit < 0)
        return 0;
    // A query ends here, before undo is recorded or the file is marked as changed.
    if (testOnly)
        return 1;
    record_undo(h);
    SInt32 index = kNoPathNode;
    SplitPathSegmentAtPoint(hit, h, click, true, &index);
    gFileIsDirty = 1;
    return 1;
}

SInt32 HandlePathToolClickOnObject(ObjectRecHandle h, Point click, Boolean shift)
{
    if (!usable(h) || !LoadObjectPathForEditing(h, nullptr))
        return 0;
    // Anchors are tried before segments, since a click on an anchor also touches the segments that
    // meet there.
    const SInt32 n = anchor_at(click);
    if (n < 0)
        return InsertPointOnPathSegment(click, h, shift, false);
    if (gCurrentTool != kScissorsToolID)
        return 1; // the add-point tool leaves an anchor as it is
    record_undo(h);
    SInt32 start = kNoPathNode, close = kNoPathNode;
    SInt32 cut = n;
    // An open subpath keeps its nodes; the clicked anchor just becomes the selected one.
    if (FindPrecedingMove(n, &start) && FindSubpathClose(start, &close)) {
        if (n == start) {
            // Opened at its start: the closing stretch stays, as a line when it is not
            // already at the start.
            const SInt32 last = PathNodePrev(close);
            if (node(last) && node(last)->v == node(start)->v && node(last)->h == node(start)->h)
                RemovePathNode(close);
            else
                node(close)->kind = kPathLine;
        } else {
            // The old indices are gone after the rewrite, so the new start stands for the cut.
            cut = open_closed_subpath_at(start, close, n);
        }
    }
    SetAllPathNodesSelected(false);
    SetPathNodeSelected(cut, true);
    const SInt32 at = lv::store_path_and_reload(h, cut);
    if (at >= 0)
        SelectPathPoint(at);
    gFileIsDirty = 1;
    return 1;
}

SInt32 HandlePathToolClick(WindowRef window, EventRef, Point click, Boolean shift)
{
    WindowControlBlock* block = FindWindowControlBlock(window);
    if (!block || !gTopObjectHandle)
        return 0;
    const Point page = lv::window_to_page(block, click);
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        if (usable(h) && HandlePathToolClickOnObject(h, page, shift))
            break;
    }
    InvalidateWindowContent(window);
    return 0;
}

// Returns 0 when no anchor is under the click, which lets the caller offer it to the next object.
SInt32 DeletePathPointAtClick(ObjectRecHandle h, Point click, Boolean)
{
    if (!usable(h) || !LoadObjectPathForEditing(h, nullptr))
        return 0;
    const SInt32 n = anchor_at(click);
    if (n < 0)
        return 0;
    record_undo(h);
    (*h)->set_active(1);
    // The anchor before the removed one becomes the current point.
    SInt32 keep = PathNodePrev(n);
    // Steps over control points and close nodes, and so may end in the subpath before; with no
    // anchor left it stops on a null node.
    while (node(keep) && !is_anchor(kind_of(keep)))
        keep = PathNodePrev(keep);
    DeletePathNodeAt(n);
    if (!node(keep) || keep == n)
        keep = FirstPathNode();
    if (CountPathNodes() == 0)
        return 1;
    const SInt32 at = lv::store_path_and_reload(h, keep);
    if (at >= 0)
        SelectPathPoint(at);
    gFileIsDirty = 1;
    return 1;
}

SInt32 HandleDeletePointToolClick(WindowRef window, EventRef, Point click, Boolean shift)
{
    WindowControlBlock* block = FindWindowControlBlock(window);
    if (!block || !gTopObjectHandle)
        return 0;
    const Point page = lv::window_to_page(block, click);
    for (ObjectRecHandle h = gTopObjectHandle; h; h = lv::next_of(h)) {
        if (usable(h) && DeletePathPointAtClick(h, page, shift))
            break;
    }
    InvalidateWindowContent(window);
    return 0;
}
