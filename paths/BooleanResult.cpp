// Writing a combination into the PathNodeList: the boundary loops of the chosen faces,
// with the input cubics (or exact pieces of them) wherever a loop follows one.
#include "paths/BooleanInternals.h"
#include "paths/PathEngineState.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "platform/core/SafeMath.h"

#include <climits>

using namespace lv::boolean;

namespace {

// Turns the arrangement into path nodes. Both entry points reset the node list, let prepare_faces
// resolve the arrangement and build its faces, then walk the face tree with parents before
// children. One writes each matching face as a closed subpath and joins neighbouring edges cut
// from the same input cubic back into one curve; the other writes open runs of lines. All of it
// works on the shared engine state, and a failure ends the walk early.
BooleanEngine& E = gBooleanEngine;

// Scales to 16.16 fixed point, so 1.5 becomes 98304.
Fixed to_fixed(double x)
{
    return lv::saturating_round<Fixed>(x * 65536.0);
}

bool append(double x, double y, UInt16 kind)
{
    return AppendPathNode(to_fixed(x), to_fixed(y), kind, true);
}

// Picks the input segment an edge is written from, following one input contour forwards
// or backwards while consecutive edges continue it.
SInt32 ChooseEdgeOrigin(EdgeOriginList* list, SInt32* running)
{
    auto& pairs = list->pairs;
    if (pairs.size() == 1) {
        *running = pairs[0].segmentId;
        return 0;
    }
    // With running at 7 and ids 3 and 8, step 0 finds nothing and step 1 picks 8. The sum is taken
    // in 64 bits because running can be INT_MAX once a used pair has been chosen again.
    for (SInt32 step : { 0, 1, -1 }) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (SInt64(pairs[i].segmentId) == SInt64(*running) + step) {
                *running += step;
                return SInt32(i);
            }
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < pairs.size(); ++i)
        if (pairs[i].segmentId < pairs[best].segmentId)
            best = i;
    *running = pairs[best].segmentId;
    // Marks the pair as used, so a later choice on this edge, such as the one for its other side,
    // prefers another pair. The mark stays in the edge's list after this loop is done.
    pairs[best].segmentId = INT_MAX;
    return SInt32(best);
}

// Appends the piece of input cubic c between A and B (the cubic reversed for
// direction 0).
bool EmitCurvePiece(SInt32 c, double ax, double ay, double bx, double by, SInt32 direction)
{
    if (ax == bx && ay == by)
        return true;
    const BooleanCurve& k = E.curves[std::size_t(c)];
    double x[4] = { k.h0 / 65536.0, k.h1 / 65536.0, k.h2 / 65536.0, k.h3 / 65536.0 };
    double y[4] = { k.v0 / 65536.0, k.v1 / 65536.0, k.v2 / 65536.0, k.v3 / 65536.0 };
    // A half-edge of side 0 runs from end[1] to end[0], so the control points are swapped end for
    // end to put A first.
    if (direction == 0) {
        std::swap(x[0], x[3]), std::swap(x[1], x[2]);
        std::swap(y[0], y[3]), std::swap(y[1], y[2]);
    }
    const bool atStart = ax == x[0] && ay == y[0];
    const bool atEnd = bx == x[3] && by == y[3];
    double lx[4], ly[4], rx[4], ry[4];
    // Each piece ends at B itself, not at the point the split computed, so the next piece starts
    // exactly where this one stops.
    auto emit = [&](const double* px, const double* py) {
        return append(px[1], py[1], kPathControl1) && append(px[2], py[2], kPathControl2)
            && append(bx, by, kPathCurveEnd);
    };
    if (atStart && atEnd)
        return emit(x, y);
    if (!atStart) {
        // The second part from A; a point the curve does not reach gives a straight piece.
        if (!SplitCubicAtNearestPoint(x, y, lx, ly, rx, ry, ax, ay))
            return append(bx, by, kPathLine);
        std::copy(rx, rx + 4, x);
        std::copy(ry, ry + 4, y);
        x[0] = ax, y[0] = ay;
    }
    if (!atEnd) {
        // x and y now hold only the part from A onwards, so the left half of this split is the
        // piece from A to B.
        if (!SplitCubicAtNearestPoint(x, y, lx, ly, rx, ry, bx, by))
            return append(bx, by, kPathLine);
        return emit(lx, ly);
    }
    return emit(x, y);
}

// Appends one closed subpath: the loop of the face, curves rebuilt along input cubics.
SInt32 EmitFaceLoop(BooleanFace* face)
{
    // Half-edge (e, s) runs from end[1 - s] to end[s]. The walk begins at its far end, so the
    // start edge comes last and closes the loop. A cubic that continues through this point is
    // written as two pieces.
    BooleanEdge* e = face->startEdge;
    const SInt32 s = face->startSide;
    const double sx = e->end[s].x, sy = e->end[s].y;
    // The vertical coordinate goes first here, unlike in append.
    gPathSubpathStart = { to_fixed(sy), to_fixed(sx) };
    if (!append(sx, sy, kPathMove))
        return fail(kPathGeometryNoMemory);
    double rx = sx, ry = sy;
    // pending is the cubic being followed but not yet written, starting at (rx, ry); -1 means
    // none. Two edges from cubic 5 followed by a straight edge give one curve, written when the
    // straight edge is reached.
    SInt32 pending = -1, running = -1, previousSide = s;
    BooleanEdge* g = e;
    SInt32 t = s;
    SInt32 steps = 0;
    for (;;) {
        BooleanEdge* n;
        SInt32 nt;
        if (next_half_edge(g, t, &n, &nt) < 0)
            return -1;
        // Ends a walk that does not come back to its start half-edge.
        if (++steps > E.walkStepLimit)
            return fail(kPathGeometryInconsistent);
        const EdgeEndpoint& v = n->end[1 - nt];
        const EdgeEndpoint& w = n->end[nt];
        const SInt32 c = n->origins->pairs[std::size_t(ChooseEdgeOrigin(n->origins, &running))].curveIndex;
        // Edge and side must both match, since one loop can run along both sides of an edge.
        const bool last = n == e && nt == s;
        // Writes the pending cubic up to v, where the current edge begins. The direction comes
        // from previousSide because the piece belongs to the edges before this one.
        auto flush = [&]() {
            bool ok = true;
            if (pending >= 0)
                ok = EmitCurvePiece(pending, rx, ry, v.x, v.y, previousSide);
            pending = -1;
            return ok;
        };
        bool ok = true;
        if (last) {
            // No later step would flush the start edge's cubic, so it is written here, extending
            // the pending piece if both follow the same one.
            if (c >= 0 && c == pending) {
                ok = EmitCurvePiece(c, rx, ry, sx, sy, s);
            } else if (c >= 0) {
                ok = flush() && EmitCurvePiece(c, v.x, v.y, sx, sy, s);
            } else {
                ok = flush() && append(sx, sy, kPathLine);
            }
            if (!ok || !append(sx, sy, kPathClose))
                return fail(kPathGeometryNoMemory);
            return 0;
        }
        // A negative index marks a straight edge, written at once. When c equals pending neither
        // branch runs and the piece simply grows.
        if (c < 0) {
            ok = flush() && append(w.x, w.y, kPathLine);
            rx = w.x, ry = w.y;
        } else if (c != pending) {
            if (pending >= 0) {
                ok = flush();
                rx = v.x, ry = v.y;
            } else {
                rx = v.x, ry = v.y;
            }
            pending = c;
        }
        if (!ok)
            return fail(kPathGeometryNoMemory);
        previousSide = nt;
        g = n, t = nt;
    }
}

bool face_matches(const BooleanFace* f, SInt32 operandSet)
{
    switch (E.mode) {
    case kBooleanOperandSetMode: return f->value == operandSet;
    case kBooleanUnionMode: return f->value > 0;
    default: return f->value == E.operandCount;
    }
}

// Groups values the way face_matches selects them: in union mode 1 and 3 are alike but 0 and 1 are
// not, so an edge between like faces is no part of the outline.
bool like_faces(const BooleanFace* a, const BooleanFace* b)
{
    switch (E.mode) {
    case kBooleanOperandSetMode: return a->value == b->value;
    case kBooleanUnionMode: return (a->value == 0) == (b->value == 0);
    case kBooleanCommonMode: return (a->value == E.operandCount) == (b->value == E.operandCount);
    default: return true;
    }
}

// Resolution, faces and the optional merge of like faces, shared by both writers.
SInt32 prepare_faces()
{
    BooleanArrangement* arr = E.arrangement;
    if (!arr || arr->first() == arr->head())
        return -1;
    if (ResolveBooleanArrangement() < 0 || BuildBooleanFaces(arr) < 0)
        return -1;
    if (E.mergeLikeFaces) {
        // The request is used up here, even if a later step fails.
        E.mergeLikeFaces = 0;
        bool removed = false;
        // Must come before the removals: the second BuildBooleanFaces call takes its values from
        // these sides.
        for (BooleanEdge* e = arr->first(); e != arr->head(); e = e->next)
            for (int s = 0; s < 2; ++s)
                e->sideValue[s] = e->face[s] ? e->face[s]->value : 0;
        for (BooleanEdge* e = arr->first(); e != arr->head();) {
            BooleanEdge* next = e->next;
            if (!e->face[0] || !e->face[1])
                return fail(kPathGeometryInconsistent);
            if (like_faces(e->face[0], e->face[1])) {
                if (RemoveBooleanEdge(e, arr) < 0)
                    return -1;
                removed = true;
            }
            e = next;
        }
        if (removed) {
            // Removing edges between like faces can leave edges that end nowhere.
            for (bool again = true; again;) {
                again = false;
                for (BooleanEdge* e = arr->first(); e != arr->head();) {
                    BooleanEdge* next = e->next;
                    // An edge that is its own neighbour at an end meets nothing there. Removing it
                    // can expose the next one: a chain of three listed from root to tip loses only
                    // its tip in the first pass, so passes repeat until one removes nothing.
                    if ((e->nextAt[0] == e && e->prevAt[0] == e) || (e->nextAt[1] == e && e->prevAt[1] == e)) {
                        if (RemoveBooleanEdge(e, arr) < 0)
                            return -1;
                        again = true;
                    }
                    e = next;
                }
            }
            if (BuildBooleanFaces(arr, true) < 0)
                return -1;
        }
    }
    return 0;
}

// Both fills of the stack are reversed so that faces come out in list order: siblings A and B with
// C and D under A give A, C, D, B. The walk stops as soon as f returns false.
template<typename F>
void faces_in_order(BooleanFace* top, F f)
{
    std::vector<BooleanFace*> stack;
    for (BooleanFace* x = top; x; x = x->nextSibling)
        stack.insert(stack.begin(), x);
    while (!stack.empty()) {
        BooleanFace* x = stack.back();
        stack.pop_back();
        if (!f(x))
            return;
        std::vector<BooleanFace*> kids;
        for (BooleanFace* c = x->firstChild; c; c = c->nextSibling)
            kids.push_back(c);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
}

// Clearing the lowest set bit until nothing is left makes the last non-zero value the highest bit
// itself, not its index: 11 becomes 10, then 8, so the answer is 8. Zero gives 0.
UInt32 highest_bit(UInt32 m)
{
    UInt32 h = 0;
    while (m) {
        h = m;
        m &= m - 1;
    }
    return h;
}

} // namespace

void BuildBooleanResult(SInt32 operandSet)
{
    ResetPathNodeList();
    if (!E.arrangement || E.arrangement->first() == E.arrangement->head())
        return;
    if (prepare_faces() < 0)
        return;
    faces_in_order(E.arrangement->faces, [&](BooleanFace* f) {
        if (face_matches(f, operandSet) && f->startEdge && EmitFaceLoop(f) < 0)
            return false;
        return true;
    });
}

void BuildBooleanBoundaryRuns()
{
    ResetPathNodeList();
    if (!E.arrangement || E.arrangement->first() == E.arrangement->head())
        return;
    if (prepare_faces() < 0)
        return;
    // Each loop is written as runs of half-edges whose side lies inside a higher operand
    // than the other side; a run is written as an open subpath of lines.
    faces_in_order(E.arrangement->faces, [&](BooleanFace* f) {
        BooleanEdge* g = f->startEdge;
        SInt32 t = f->startSide;
        bool inRun = false;
        SInt32 steps = 0;
        do {
            // Masks 6 and 3 compare as 4 against 2, so the half-edge is taken; 6 and 5 compare as
            // 4 against 4, so it is not.
            const UInt32 mine = highest_bit(g->mask[t]), other = highest_bit(g->mask[1 - t]);
            const bool take = mine > other && (g->mask[t] || g->mask[1 - t]);
            if (take) {
                // Only the first half-edge of a run needs a move; later ones start where the
                // previous line ended.
                if (!inRun && !append(g->end[1 - t].x, g->end[1 - t].y, kPathMove))
                    return false;
                if (!append(g->end[t].x, g->end[t].y, kPathLine))
                    return false;
            }
            inRun = take;
            BooleanEdge* n;
            SInt32 nt;
            if (next_half_edge(g, t, &n, &nt) < 0 || ++steps > E.walkStepLimit)
                return false;
            g = n, t = nt;
        } while (!(g == f->startEdge && t == f->startSide));
        return true;
    });
}
