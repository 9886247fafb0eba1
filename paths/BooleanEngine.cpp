/*
 * Turns the path node list into contours of short straight pieces, hands them to
 * AddOperandContours, and owns the storage behind the engine's edges, faces and origin lists.
 * BeginBooleanCombination clears the previous run and sets the tolerances; each AddBooleanOperand
 * then appends to the shared curve table and segment counter in gBooleanEngine, and
 * EndBooleanCombination frees everything. Edges and faces come from block pools whose memory goes
 * back only in ResetBooleanEngine, so plain pointers between them stay valid until then. The small
 * list and direction helpers here are what the loop walks are built on.
 */
#include "paths/BooleanEngine.h"

#include "paths/BooleanInternals.h"
#include "paths/PathEngineState.h"
#include "paths/PathNodeList.h"

#include <cmath>
#include <memory>
#include <new>

SInt16 gPathGeometryError = 0;
BooleanEngine gBooleanEngine;

namespace {

constexpr int kPoolBlock = 20;
// Flattening keeps 16 bits below the Fixed unit: the forward differences lose nothing to
// truncation on long curves, and 64 bits hold the largest Fixed extent times 36 with room.
constexpr int kFlattenShift = 16;
constexpr double kFlattenScale = 65536.0 * 65536.0;

template<typename T>
struct Pool {
    std::vector<std::unique_ptr<T[]>> blocks;
    // Starting at a full block makes the first take() allocate, so an empty pool needs no special
    // case.
    int used = kPoolBlock;
    std::vector<T*> freeList;
    std::vector<T*> waiting; // released during a pass

    T* take()
    {
        if (!freeList.empty()) {
            T* r = freeList.back();
            freeList.pop_back();
            *r = T();
            return r;
        }
        if (used == kPoolBlock) {
            blocks.push_back(std::make_unique<T[]>(kPoolBlock));
            used = 0;
        }
        // Only an item cut from a block raises the limit, since a recycled one was counted on its
        // first take. walk_loop fails beyond the limit, so damaged links end the walk instead of
        // circling forever. Three new edges after a reset allow 121 steps, well above their six
        // sides.
        gBooleanEngine.walkStepLimit += 40;
        return &blocks.back()[used++];
    }
    void clear()
    {
        blocks.clear();
        used = kPoolBlock;
        freeList.clear();
        waiting.clear();
    }
};

Pool<BooleanEdge> s_edges;
Pool<BooleanFace> s_faces;
std::vector<std::unique_ptr<EdgeOriginList>> s_originLists;

} // namespace

namespace lv::boolean {

SInt32 fail(SInt16 status)
{
    gPathGeometryError = status;
    return -1;
}

void compute_edge_bounds(BooleanEdge* e)
{
    e->minX = std::min(e->end[0].x, e->end[1].x);
    e->maxX = std::max(e->end[0].x, e->end[1].x);
    e->minY = std::min(e->end[0].y, e->end[1].y);
    e->maxY = std::max(e->end[0].y, e->end[1].y);
}

BooleanEdge* new_edge()
{
    try {
        return s_edges.take();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void release_edge(BooleanEdge* e)
{
    // While a pass runs, a released edge is parked, because take() would overwrite it with a blank
    // one and a pointer still held by the pass would then see a different edge. end_pass_reuse
    // makes the parked edges available again.
    if (gBooleanEngine.passArrangement)
        s_edges.waiting.push_back(e);
    else
        s_edges.freeList.push_back(e);
}

BooleanFace* new_face()
{
    try {
        return s_faces.take();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void release_face(BooleanFace* f)
{
    s_faces.freeList.push_back(f);
}

void end_pass_reuse()
{
    s_edges.freeList.insert(s_edges.freeList.end(), s_edges.waiting.begin(), s_edges.waiting.end());
    s_edges.waiting.clear();
}

// Origin lists are not recycled one by one; each lives until ResetBooleanEngine, whatever happens
// to the edge that points to it.
EdgeOriginList* new_origin_list()
{
    try {
        s_originLists.push_back(std::make_unique<EdgeOriginList>());
        return s_originLists.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void append_edge(BooleanArrangement* arr, BooleanEdge* e)
{
    // The sentinel closes the ring, so on an empty list head->prev is the head itself and the same
    // four links work without a branch.
    BooleanEdge* head = arr->head();
    e->prev = head->prev;
    e->next = head;
    head->prev->next = e;
    head->prev = e;
    e->inList = true;
    // An edge appended while the pass stands at its last edge is queried next.
    if (gBooleanEngine.passArrangement == arr && gBooleanEngine.queryNext == head)
        gBooleanEngine.queryNext = e;
}

// A half-edge (g, t) runs towards end[t]. The neighbour stored there must touch that point with
// one of its ends, j; the walk continues to the other, so *nt is 1 - j. If m starts at the point
// with end[0], the next half-edge is (m, 1).
SInt32 next_half_edge(BooleanEdge* g, SInt32 t, BooleanEdge** n, SInt32* nt)
{
    const EdgeEndpoint& at = g->end[t];
    BooleanEdge* m = g->nextAt[t];
    if (!m || is_degenerate(m))
        return fail(kPathGeometryInconsistent);
    SInt32 j;
    if (same_point(m->end[0], at))
        j = 0;
    else if (same_point(m->end[1], at))
        j = 1;
    else
        return fail(kPathGeometryInconsistent);
    *n = m;
    *nt = 1 - j;
    return 0;
}

double edge_direction(const BooleanEdge* e, SInt32 at)
{
    const EdgeEndpoint& a = e->end[at];
    const EdgeEndpoint& b = e->end[1 - at];
    return PseudoAngle(b.y - a.y, b.x - a.x);
}

} // namespace lv::boolean

using namespace lv::boolean;

double PseudoAngle(double u, double v)
{
    // The code picks one of eight octants, and the ratio small / large places the direction within
    // it. Odd octants count down from their upper bound so that the value keeps rising around the
    // circle: u = 1, v = 2 gives 0.5, u = 2, v = 1 gives 2 - 0.5 = 1.5, and u = -1, v = 1 gives 8
    // - 1 = 7.
    int code = u < 0 ? 7 : 0;
    if (v < 0)
        code ^= 3;
    double a = std::fabs(u), b = std::fabs(v), small, large;
    if (b < a) {
        code ^= 1;
        small = b;
        large = a;
    } else {
        small = a;
        large = b;
    }
    // A zero vector has no direction; returning 0 here avoids dividing 0 by 0.
    if (large == 0)
        return 0;
    return (code & 1) ? code + 1 - small / large : code + small / large;
}

void ResetBooleanEngine()
{
    BooleanEngine& E = gBooleanEngine;
    // The arrangement goes before the pools because its lists point into their blocks. Curves,
    // mode and tolerances are left alone; Begin and End deal with those.
    if (E.arrangement) {
        release_tree(E.arrangement);
        release_grid(E.arrangement);
        delete E.arrangement;
        E.arrangement = nullptr;
    }
    s_originLists.clear();
    s_edges.clear();
    s_faces.clear();
    E.walkStepLimit = 1;
    E.queryEdge = E.queryNext = nullptr;
    E.passArrangement = nullptr;
}

void BeginBooleanCombination(double epsilon, SInt32 mode)
{
    BooleanEngine& E = gBooleanEngine;
    ResetBooleanEngine();
    E.operandMask = 0;
    E.operandCount = 0;
    E.mergeLikeFaces = 0;
    E.curves.clear();
    E.segmentCounter = 0;
    gPathGeometryError = 0;
    E.mode = mode;
    // A zero or negative epsilon selects the default 0.01. Both branches keep the same ratios: the
    // square, and a quarter for the probe offset, which must stay small beside epsilon.
    if (epsilon > 0) {
        E.epsilon = epsilon;
        E.epsilonSquared = epsilon * epsilon;
        E.probeOffsetBase = epsilon / 4;
    } else {
        E.epsilon = 0.01;
        E.epsilonSquared = 0.0001;
        E.probeOffsetBase = 0.0025;
    }
}

void EndBooleanCombination()
{
    ResetBooleanEngine();
    gBooleanEngine.curves.clear();
    gBooleanEngine.curves.shrink_to_fit();
}

void lv::reset_boolean_engine()
{
    EndBooleanCombination();
    BooleanEngine& E = gBooleanEngine;
    E = BooleanEngine();
    gPathGeometryError = 0;
}

namespace {

// Appends the flattened pieces of one cubic (Fixed coordinates) to the contour: every
// piece but the last by forward differences, the last exactly at the end point.
void flatten_cubic(BooleanContour& contour, const BooleanCurve& c, SInt32 curveIndex, SInt32 segmentId)
{
    using I = SInt64;
    const I p0h = c.h0, p0v = c.v0, p1h = c.h1, p1v = c.v1, p2h = c.h2, p2v = c.v2, p3h = c.h3, p3v = c.v3;
    const double d0h = double(p0h - 2 * p1h + p2h), d0v = double(p0v - 2 * p1v + p2v);
    const double d1h = double(p1h - 2 * p2h + p3h), d1v = double(p1v - 2 * p2v + p3v);
    // Bounds the squared distance between curve and chord: the second derivative is at most 6
    // times the larger control difference, and an eighth of that is 3/4, squared 9/16. The
    // tolerance is about 0.2 units in Fixed.
    double err = std::max(d0h * d0h + d0v * d0v, d1h * d1h + d1v * d1v) * 9.0 / 16.0;
    const double tol = 13107.0 * 13107.0;
    SInt64 n = 1;
    // Halving the step divides the distance by 4 and its square by 16. A difference of one unit
    // gives 49152 squared, and one halving brings it to 12288 squared, under the limit, so n is 2.
    // The cap keeps n at 131072 or less.
    for (int i = 0; i < 17 && err > tol; ++i) {
        err /= 16;
        n *= 2;
    }
    auto diffs = [](I q0, I q1, I q2, I q3, I out[3], SInt64 steps) {
        const I a = (-q0 + 3 * q1 - 3 * q2 + q3) << kFlattenShift;
        const I b = (3 * q0 - 6 * q1 + 3 * q2) << kFlattenShift;
        const I cc = (3 * (q1 - q0)) << kFlattenShift;
        I d3 = 6 * a, d2 = 6 * a + 2 * b, d1 = a + b + cc;
        // Each round converts the differences to half the step. The order matters: d2 needs the
        // new d3, and d1 needs the new d2.
        for (SInt64 k = 1; k < steps; k *= 2) {
            d3 = d3 / 8;
            d2 = d2 / 4 - d3;
            d1 = d1 / 2 - d2 / 2;
        }
        out[0] = d1, out[1] = d2, out[2] = d3;
    };
    I dh[3], dv[3];
    diffs(p0h, p1h, p2h, p3h, dh, n);
    diffs(p0v, p1v, p2v, p3v, dv, n);
    I h = p0h << kFlattenShift, v = p0v << kFlattenShift;
    for (SInt64 k = 1; k < n; ++k) {
        // Each difference is added before it is itself advanced; reversing the order would step
        // with the next interval's values.
        h += dh[0], dh[0] += dh[1], dh[1] += dh[2];
        v += dv[0], dv[0] += dv[1], dv[1] += dv[2];
        BooleanVertex& vx = contour.vertices.emplace_back();
        vx.x = double(h) / kFlattenScale;
        vx.y = double(v) / kFlattenScale;
        vx.curveIndex = curveIndex;
        vx.segmentId = segmentId;
    }
    // Taken from the curve itself, so rounding in the differences can't open a gap to the next
    // segment. With n = 1 this is the only vertex added.
    BooleanVertex& last = contour.vertices.emplace_back();
    last.x = c.h3 / 65536.0;
    last.y = c.v3 / 65536.0;
    last.curveIndex = curveIndex;
    last.segmentId = segmentId;
}

} // namespace

SInt32 AddBooleanOperand(SInt32 operand, SInt32 fillRule, SInt32 onePassPerContour)
{
    BooleanEngine& E = gBooleanEngine;
    SInt32 node = FirstPathNode();
    if (node == kPathListHead || node < 0)
        return -1;
    std::vector<BooleanContour> contours;
    std::vector<BooleanContour> pending; // contours still to hand over
    try {
        MyFixedPoint c1 {}, c2 {};
        UInt16 previousKind = 0;
        bool open = false;
        auto start_contour = [&](Fixed h, Fixed v) {
            // A move directly after a move replaces the earlier start point instead of leaving a
            // one-point contour.
            if (previousKind == kPathMove && open) {
                pending.back().vertices.clear();
            } else {
                // In per-contour mode the finished contour is handed over when the next one
                // starts; the last one is left for the call after the loop.
                if (open && onePassPerContour) {
                    contours.assign(1, std::move(pending.back()));
                    pending.pop_back();
                    if (AddOperandContours(operand, contours, fillRule) < 0)
                        return false;
                    contours.clear();
                }
                pending.emplace_back();
            }
            open = true;
            BooleanVertex& vx = pending.back().vertices.emplace_back();
            vx.x = h / 65536.0;
            vx.y = v / 65536.0;
            vx.curveIndex = -1;
            // The counter isn't advanced here, so the start point shares its id with the first
            // segment: at 5 both get 5, and the next segment gets 6.
            vx.segmentId = E.segmentCounter;
            return true;
        };
        for (; node >= 0; node = PathNodeNext(node)) {
            const PathNode* pn = GetPathNode(node);
            if (!pn)
                break;
            switch (pn->kind) {
            case kPathMove:
                if (!start_contour(pn->h, pn->v))
                    return -1;
                break;
            case kPathLine: {
                // The result can be ignored: with no contour open, start_contour has nothing to
                // hand over and so cannot return false.
                if (!open)
                    start_contour(gPathCurrentPoint.h, gPathCurrentPoint.v);
                BooleanVertex& vx = pending.back().vertices.emplace_back();
                vx.x = pn->h / 65536.0;
                vx.y = pn->v / 65536.0;
                vx.curveIndex = -1;
                vx.segmentId = E.segmentCounter++;
                break;
            }
            case kPathControl1:
                c1 = { pn->v, pn->h };
                break;
            case kPathControl2:
                c2 = { pn->v, pn->h };
                break;
            case kPathCurveEnd: {
                if (!open)
                    start_contour(gPathCurrentPoint.h, gPathCurrentPoint.v);
                BooleanCurve c { gPathCurrentPoint.h, gPathCurrentPoint.v, c1.h, c1.v, c2.h, c2.v, pn->h, pn->v };
                if (E.curves.size() == E.curves.capacity())
                    E.curves.reserve(E.curves.capacity() * 2 + 10);
                E.curves.push_back(c);
                flatten_cubic(pending.back(), c, SInt32(E.curves.size() - 1), E.segmentCounter++);
                break;
            }
            default:
                break;
            }
            // The current point moves only after the node is handled, since a curve needs the old
            // one as its start. Control points leave it alone, and a close node doesn't even
            // change previousKind, so move, close, move still reuses the contour.
            if (pn->kind == kPathMove || pn->kind == kPathLine || pn->kind == kPathCurveEnd) {
                gPathCurrentPoint = { pn->v, pn->h };
                previousKind = pn->kind;
            } else if (pn->kind != kPathClose) {
                previousKind = pn->kind;
            }
        }
        // A trailing move with nothing drawn after it leaves a single vertex, which is no outline.
        if (open && pending.back().vertices.size() <= 1)
            pending.pop_back();
        if (!pending.empty()) {
            if (AddOperandContours(operand, pending, fillRule) < 0)
                return -1;
        }
    } catch (const std::bad_alloc&) {
        return fail(kPathGeometryNoMemory);
    }
    // Leaves a gap in the ids between operands: if the last segment had id 7, the next operand
    // starts at 10.
    E.segmentCounter += 2;
    return 0;
}
