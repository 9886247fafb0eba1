// Building the planar arrangement: edges meet only at their end points, no two overlap,
// points closer than epsilon are one point, and around every point the edges are ordered
// by direction.
#include "paths/BooleanInternals.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace lv::boolean {

namespace {

BooleanEngine& E = gBooleanEngine;

// The slot of neighbour n at its end lying at (x, y) that refers to `target`: its
// nextAt (next = true) or prevAt. Null when n has no such slot.
BooleanEdge** slot_referring(BooleanEdge* n, const EdgeEndpoint& at, BooleanEdge* target, bool next)
{
    for (int j = 0; j < 2; ++j)
        if (same_point(n->end[j], at) && (next ? n->nextAt[j] : n->prevAt[j]) == target)
            return next ? &n->nextAt[j] : &n->prevAt[j];
    return nullptr;
}

// Joins predecessor p and successor s of e's end `at` to each other.
SInt32 join_around(BooleanEdge* e, const EdgeEndpoint& at, BooleanEdge* p, BooleanEdge* s)
{
    if (s == e || p == e)
        return 0;
    BooleanEdge** sp = slot_referring(s, at, e, false);
    BooleanEdge** pn = slot_referring(p, at, e, true);
    if (!sp || !pn)
        return fail(kPathGeometryInconsistent);
    *sp = p;
    *pn = s;
    return 0;
}

bool PointNearSegment(const EdgeEndpoint& p, const BooleanEdge* e)
{
    if (dist2(p.x, p.y, e->end[0].x, e->end[0].y) <= E.epsilonSquared
        || dist2(p.x, p.y, e->end[1].x, e->end[1].y) <= E.epsilonSquared)
        return true;
    const double dx = e->end[1].x - e->end[0].x, dy = e->end[1].y - e->end[0].y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0)
        return false;
    const double t = ((p.x - e->end[0].x) * dx + (p.y - e->end[0].y) * dy) / len2;
    if (!(t > 0 && t < 1))
        return false;
    return dist2(p.x, p.y, e->end[0].x + t * dx, e->end[0].y + t * dy) <= E.epsilonSquared;
}

double project(const EdgeEndpoint& p, const BooleanEdge* e)
{
    const double dx = e->end[1].x - e->end[0].x, dy = e->end[1].y - e->end[0].y;
    const double len2 = dx * dx + dy * dy;
    return len2 == 0 ? 0 : ((p.x - e->end[0].x) * dx + (p.y - e->end[0].y) * dy) / len2;
}

// Folds the classified sides of f (running against e when `against`) into e's, and takes
// e's masks, windings and change of winding from the result.
//
// Two pieces of one pass were apart when that pass was classified: meeting now, they are
// the two walls of a thin region the snapping closed, and the region's value lies on the
// inner side of both. What stays is the outer side of each wall. The walls say which side
// is inner: the region between them has one value, so when only one placement of the two
// pieces agrees with it, that placement holds. When both agree and give different outer
// sides (a spike the pass runs out and back along, or a thin gap between two parts of
// it), that pass bounds nothing along the edge: the faces on its two sides take their
// values from their other edges. Adding the two walls instead would put the closed
// region's inside on both sides, and a face outside the operand would take it from this
// one short edge.
void merge_pass_sides(BooleanEdge* e, const BooleanEdge* f, bool against)
{
    auto& mine = e->origins->passes;
    for (PassSides theirs : f->origins->passes) {
        if (against) {
            std::swap(theirs.mask[0], theirs.mask[1]);
            std::swap(theirs.wind[0], theirs.wind[1]);
        }
        auto same = std::find_if(mine.begin(), mine.end(), [&](const PassSides& p) { return p.pass == theirs.pass; });
        if (same == mine.end()) {
            mine.push_back(theirs);
            continue;
        }
        const PassSides a = *same, &b = theirs;
        // b on a's side 1: the closed region was a's side 1 and b's side 0; or the mirror.
        const bool bOnSide1 = a.mask[1] == b.mask[0];
        const bool bOnSide0 = a.mask[0] == b.mask[1];
        const PassSides outer1 { a.pass, { a.mask[0], b.mask[1] }, { a.wind[0], b.wind[1] } };
        const PassSides outer0 { a.pass, { b.mask[0], a.mask[1] }, { b.wind[0], a.wind[1] } };
        const bool sameOuter = outer1.mask[0] == outer0.mask[0] && outer1.mask[1] == outer0.mask[1];
        if (bOnSide1 && (!bOnSide0 || sameOuter)) {
            *same = outer1;
        } else if (bOnSide0 && !bOnSide1) {
            *same = outer0;
        } else if (bOnSide0 && bOnSide1) {
            *same = PassSides { a.pass, { 0, 0 }, { 0, 0 } };
        } else {
            // The walls disagree (the pass was inconsistent there): keep what either says.
            for (int s = 0; s < 2; ++s) {
                same->mask[s] = a.mask[s] | b.mask[s];
                same->wind[s] = std::max(a.wind[s], b.wind[s]);
            }
        }
    }
    e->mask[0] = e->mask[1] = 0;
    e->wind[0] = e->wind[1] = 0;
    for (const PassSides& p : mine) {
        for (int s = 0; s < 2; ++s) {
            e->mask[s] |= p.mask[s];
            e->wind[s] += p.wind[s];
        }
    }
    if (E.mode != kBooleanOperandSetMode)
        e->delta = e->wind[1] - e->wind[0];
}

// Takes f's end j out of its rotation, leaving it alone there.
SInt32 detach_end(BooleanEdge* f, SInt32 j)
{
    BooleanEdge* s = f->nextAt[j];
    BooleanEdge* p = f->prevAt[j];
    if (s != f && join_around(f, f->end[j], p, s) < 0)
        return -1;
    f->nextAt[j] = f->prevAt[j] = f;
    return 0;
}

// The end of edge g that lies at v (exactly), or -1.
SInt32 end_at(const BooleanEdge* g, const EdgeEndpoint& v)
{
    if (is_degenerate(g))
        return -1;
    if (same_point(g->end[0], v))
        return 0;
    if (same_point(g->end[1], v))
        return 1;
    return -1;
}

// Appends f's origin pairs that e does not hold yet. An edge carries each input segment
// once: copies made by splits meet again when the halves are merged back.
void add_origin_pairs(EdgeOriginList* to, const EdgeOriginList* from)
{
    for (const OriginPair& p : from->pairs) {
        const bool held = std::any_of(to->pairs.begin(), to->pairs.end(),
            [&](const OriginPair& q) { return q.curveIndex == p.curveIndex && q.segmentId == p.segmentId; });
        if (!held)
            to->pairs.push_back(p);
    }
}

// Two edges from one point V whose far ends P and Q lie farther apart than epsilon, each
// within epsilon of the other edge, with V itself within epsilon of the segment from P to
// Q: a triangle smaller than the snap distance whose three points stay apart. Merging
// one edge onto the other splits it at the far end and leaves the same triangle again,
// so such a pair is left as it is, a tiny face of its own.
bool is_small_triangle(const BooleanEdge* e, const BooleanEdge* f)
{
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            if (!same_point(e->end[i], f->end[j]))
                continue;
            BooleanEdge far;
            far.end[0] = e->end[1 - i];
            far.end[1] = f->end[1 - j];
            if (same_point(far.end[0], far.end[1]))
                return false;
            return PointNearSegment(e->end[i], &far);
        }
    return false;
}

} // namespace

void begin_growth_budget(SInt32 edges)
{
    // Every pair of edges may cross once, and each crossing splits two edges; the floor
    // leaves room for the merges and re-splits of small inputs.
    constexpr SInt64 kFloor = 4096, kCeiling = 4'000'000;
    const SInt64 n = std::max<SInt32>(edges, 0);
    E.growthBudget = std::min(kCeiling, kFloor + 16 * n + n * n);
}

SInt32 spend_growth()
{
    if (--E.growthBudget < 0)
        return fail(kPathGeometryNoMemory);
    return 0;
}

SInt32 RemoveBooleanEdge(BooleanEdge* e, BooleanArrangement* arr)
{
    if (!e->inList)
        return fail(kPathGeometryInconsistent);
    if (E.queryEdge == e)
        E.queryEdge = nullptr;
    if (E.queryNext == e)
        E.queryNext = e->next;
    if (remove_from_tree(arr, e) < 0)
        return -1;
    if (remove_from_grid(&e->end[0], arr) < 0 || remove_from_grid(&e->end[1], arr) < 0)
        return -1;
    arr->endpointRefs -= 2;
    arr->edgeCount -= 1;
    if (is_degenerate(e)) {
        // A degenerate edge bridges two rotations at one point; removing it joins them.
        BooleanEdge *s0 = e->nextAt[0], *p0 = e->prevAt[0], *s1 = e->nextAt[1], *p1 = e->prevAt[1];
        if (s0 != e && p1 != e && s1 != e && p0 != e) {
            BooleanEdge** a = slot_referring(s0, e->end[0], e, false);
            BooleanEdge** b = slot_referring(p1, e->end[1], e, true);
            BooleanEdge** c = slot_referring(s1, e->end[1], e, false);
            BooleanEdge** d = slot_referring(p0, e->end[0], e, true);
            if (!a || !b || !c || !d)
                return fail(kPathGeometryInconsistent);
            *a = p1, *b = s0, *c = p0, *d = s1;
        } else {
            for (int i = 0; i < 2; ++i)
                if (e->nextAt[i] != e && join_around(e, e->end[i], e->prevAt[i], e->nextAt[i]) < 0)
                    return -1;
        }
    } else {
        for (int i = 0; i < 2; ++i)
            if (join_around(e, e->end[i], e->prevAt[i], e->nextAt[i]) < 0)
                return -1;
    }
    e->prev->next = e->next;
    e->next->prev = e->prev;
    e->prev = nullptr;
    e->next = nullptr;
    e->inList = false;
    release_edge(e);
    return 0;
}

SInt32 remove_degenerate_edges(BooleanArrangement* arr)
{
    for (BooleanEdge* e = arr->first(); e != arr->head();) {
        BooleanEdge* next = e->next;
        if (is_degenerate(e) && RemoveBooleanEdge(e, arr) < 0)
            return -1;
        e = next;
    }
    return 0;
}

SInt32 SplitEdgeAt(BooleanEdge* e, double x, double y, BooleanArrangement* arr, SInt32 which, BooleanEdge** first,
    BooleanEdge** second)
{
    if (first)
        *first = nullptr;
    if (second)
        *second = nullptr;
    if (dist2(x, y, e->end[0].x, e->end[0].y) <= E.epsilonSquared
        || dist2(x, y, e->end[1].x, e->end[1].y) <= E.epsilonSquared) {
        BooleanEdge** slot = which ? second : first;
        if (slot)
            *slot = e;
        return 0;
    }
    if (spend_growth() < 0 || remove_from_tree(arr, e) < 0 || remove_from_grid(&e->end[0], arr) < 0
        || remove_from_grid(&e->end[1], arr) < 0)
        return -1;
    BooleanEdge* c = new_edge();
    EdgeOriginList* origins = new_origin_list();
    if (!c || !origins)
        return fail(kPathGeometryNoMemory);
    *c = *e;
    for (int i = 0; i < 2; ++i) {
        if (c->nextAt[i] == e)
            c->nextAt[i] = c;
        if (c->prevAt[i] == e)
            c->prevAt[i] = c;
    }
    try {
        origins->pairs = e->origins->pairs;
        origins->passes = e->origins->passes;
    } catch (const std::bad_alloc&) {
        return fail(kPathGeometryNoMemory);
    }
    c->origins = origins;
    c->treeNext = nullptr;
    c->treeNode = nullptr;
    c->inList = false;
    append_edge(arr, c);
    arr->edgeCount += 1;
    arr->endpointRefs += 2;

    BooleanEdge* a = which ? c : e; // the first half
    BooleanEdge* b = which ? e : c; // the second half
    // Before the halves take X: the neighbours at the outer ends are told which record
    // they now meet (the one whose original end lies there).
    const EdgeEndpoint outer0 = a->end[0], outer1 = b->end[1];
    a->end[1] = EdgeEndpoint { x, y, nullptr, nullptr };
    b->end[0] = EdgeEndpoint { x, y, nullptr, nullptr };
    BooleanEdge* oldAtStart = which ? e : nullptr; // record the neighbours at end 0 refer to
    BooleanEdge* oldAtEnd = which ? nullptr : e;
    auto relink = [&](BooleanEdge* half, SInt32 i, const EdgeEndpoint& at, BooleanEdge* old) -> SInt32 {
        if (!old)
            return 0;
        BooleanEdge* s = half->nextAt[i];
        BooleanEdge* p = half->prevAt[i];
        if (s == half && p == half)
            return 0;
        for (int k = 0; k < 2; ++k) {
            BooleanEdge* n = k == 0 ? s : p;
            if (n == half)
                continue;
            if (is_degenerate(n))
                return fail(kPathGeometryInconsistent);
            // The successor's prevAt and the predecessor's nextAt refer to the old record.
            BooleanEdge** slot = slot_referring(n, at, old, k == 1);
            if (!slot)
                return fail(kPathGeometryInconsistent);
            *slot = half;
        }
        return 0;
    };
    if (relink(a, 0, outer0, oldAtStart) < 0 || relink(b, 1, outer1, oldAtEnd) < 0)
        return -1;
    a->prevAt[1] = a->nextAt[1] = b;
    b->nextAt[0] = b->prevAt[0] = a;
    a->sideFlags[1] &= ~kSideMayProbe;
    b->sideFlags[0] &= ~kSideMayProbe;

    for (BooleanEdge* half : { a, b })
        for (int i = 0; i < 2; ++i)
            if (SnapPoint(&half->end[i], arr) < 0)
                return -1;
    for (BooleanEdge* half : { a, b }) {
        if (is_degenerate(half)) {
            if (RemoveBooleanEdge(half, arr) < 0)
                return -1;
            continue;
        }
        compute_edge_bounds(half);
        if (arr->tree && insert_in_tree(arr, half) < 0)
            return -1;
    }
    if (first)
        *first = a->inList ? a : nullptr;
    if (second)
        *second = b->inList ? b : nullptr;
    return 0;
}

SInt32 MergeOverlappingEdges(double t0, double t1, BooleanEdge* e, BooleanEdge* f, BooleanArrangement* arr)
{
    double lo = std::min(t0, t1), hi = std::max(t0, t1);
    const bool reversed = t1 < t0;
    auto point_at = [&](double t, double* x, double* y) {
        *x = e->end[0].x + t * (e->end[1].x - e->end[0].x);
        *y = e->end[0].y + t * (e->end[1].y - e->end[0].y);
    };
    double x, y;
    point_at(lo, &x, &y);
    if (dist2(x, y, e->end[1].x, e->end[1].y) > E.epsilonSquared && lo >= 1)
        return 0;
    point_at(hi, &x, &y);
    if (dist2(x, y, e->end[0].x, e->end[0].y) > E.epsilonSquared && hi < 0)
        return 0;
    auto f_lo = [&]() -> EdgeEndpoint& { return f->end[reversed ? 1 : 0]; };
    auto f_hi = [&]() -> EdgeEndpoint& { return f->end[reversed ? 0 : 1]; };
    if (same_point(e->end[1], f_lo()) || same_point(e->end[0], f_hi()))
        return 0;
    if (lo >= 1 || hi <= 0)
        return fail(kPathGeometryInconsistent);
    if (spend_growth() < 0)
        return -1;

    BooleanEdge *first = nullptr, *second = nullptr;
    if (!same_point(f_lo(), e->end[0])) {
        if (lo > 0) {
            const EdgeEndpoint at = f_lo();
            if (SplitEdgeAt(e, at.x, at.y, arr, 1, &first, &second) < 0)
                return -1;
            if (second != e)
                return fail(kPathGeometryInconsistent);
            hi = (hi - lo) / (1 - lo);
        } else {
            const SInt32 keep = reversed ? 0 : 1;
            if (SplitEdgeAt(f, e->end[0].x, e->end[0].y, arr, keep, &first, &second) < 0)
                return -1;
            if ((keep ? second : first) != f)
                return fail(kPathGeometryInconsistent);
        }
    }
    if (!same_point(f_hi(), e->end[1])) {
        if (hi < 1) {
            const EdgeEndpoint at = f_hi();
            if (SplitEdgeAt(e, at.x, at.y, arr, 0, &first, &second) < 0)
                return -1;
            if (first != e)
                return fail(kPathGeometryInconsistent);
        } else {
            const SInt32 keep = reversed ? 1 : 0;
            if (SplitEdgeAt(f, e->end[1].x, e->end[1].y, arr, keep, &first, &second) < 0)
                return -1;
            if ((keep ? second : first) != f)
                return fail(kPathGeometryInconsistent);
        }
    }
    if (!e->inList || !f->inList)
        return fail(kPathGeometryInconsistent);
    if (detach_end(f, 0) < 0 || detach_end(f, 1) < 0)
        return -1;
    bool against;
    if (same_point(f->end[0], e->end[0]) && same_point(f->end[1], e->end[1]))
        against = false;
    else if (same_point(f->end[0], e->end[1]) && same_point(f->end[1], e->end[0]))
        against = true;
    else
        return fail(kPathGeometryInconsistent);
    e->delta += against ? -f->delta : f->delta;
    for (int s = 0; s < 2; ++s)
        e->sideFlags[s] |= f->sideFlags[against ? 1 - s : s];
    try {
        add_origin_pairs(e->origins, f->origins);
        if (e->origins->passes.empty() || f->origins->passes.empty()) {
            for (int s = 0; s < 2; ++s) {
                e->wind[s] += f->wind[against ? 1 - s : s];
                e->mask[s] |= f->mask[against ? 1 - s : s];
            }
        } else {
            merge_pass_sides(e, f, against);
        }
    } catch (const std::bad_alloc&) {
        return fail(kPathGeometryNoMemory);
    }
    return RemoveBooleanEdge(f, arr);
}

SInt32 IntersectEdgePair(BooleanEdge* e, BooleanEdge* f, BooleanArrangement* arr)
{
    const bool same = same_point(e->end[0], f->end[0]) && same_point(e->end[1], f->end[1]);
    const bool reverse = same_point(e->end[0], f->end[1]) && same_point(e->end[1], f->end[0]);
    if (same)
        return MergeOverlappingEdges(0, 1, e, f, arr);
    if (reverse)
        return MergeOverlappingEdges(1, 0, e, f, arr);
    int shared = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            shared += same_point(e->end[i], f->end[j]) ? 1 : 0;
    int k = shared == 1 ? 3 : 2;
    for (int i = 0; i < 2; ++i) {
        k -= PointNearSegment(e->end[i], f) ? 1 : 0;
        k -= PointNearSegment(f->end[i], e) ? 1 : 0;
    }
    if (k <= 0) {
        if (shared == 1 && is_small_triangle(e, f))
            return 0;
        return MergeOverlappingEdges(project(f->end[0], e), project(f->end[1], e), e, f, arr);
    }
    if (shared)
        return 0;
    const double d1x = e->end[1].x - e->end[0].x, d1y = e->end[1].y - e->end[0].y;
    const double d2x = f->end[1].x - f->end[0].x, d2y = f->end[1].y - f->end[0].y;
    const double ddx = e->end[0].x - f->end[0].x, ddy = e->end[0].y - f->end[0].y;
    const double den = d1y * d2x - d1x * d2y;
    if (den == 0)
        return 0;
    const double t = (ddx * d2y - ddy * d2x) / den;
    const double u = (ddx * d1y - ddy * d1x) / den;
    auto at = [](const BooleanEdge* g, double s, double* x, double* y) {
        if (s == 0) {
            *x = g->end[0].x, *y = g->end[0].y;
        } else if (s == 1) {
            *x = g->end[1].x, *y = g->end[1].y;
        } else {
            *x = g->end[0].x + s * (g->end[1].x - g->end[0].x);
            *y = g->end[0].y + s * (g->end[1].y - g->end[0].y);
        }
    };
    double ex, ey, fx, fy;
    at(e, t, &ex, &ey);
    at(f, u, &fx, &fy);
    auto outside = [](const BooleanEdge* g, double s, double x, double y) {
        return (s < 0 && dist2(x, y, g->end[0].x, g->end[0].y) > E.epsilonSquared)
            || (s >= 1 && dist2(x, y, g->end[1].x, g->end[1].y) > E.epsilonSquared) || !std::isfinite(s);
    };
    if (outside(e, t, ex, ey) || outside(f, u, fx, fy))
        return 0;
    // Nearly parallel edges give a crossing that is numerically anywhere: the two
    // computed points must agree before either edge is split.
    if (dist2(ex, ey, fx, fy) > E.epsilonSquared)
        return 0;
    const double x = (ex + fx) / 2, y = (ey + fy) / 2;
    const SInt32 edgesBefore = arr->edgeCount;
    if (SplitEdgeAt(e, x, y, arr, 0, nullptr, nullptr) < 0)
        return -1;
    if (f->inList && SplitEdgeAt(f, x, y, arr, 0, nullptr, nullptr) < 0)
        return -1;
    // Positive only when something was split: the query then scans the node again.
    return arr->edgeCount != edgesBefore ? 1 : 0;
}

SInt32 SpliceRotations(BooleanEdge* e, SInt32 i, BooleanEdge* f, SInt32 j)
{
    if (e == f && i == j)
        return 0;
    const EdgeEndpoint v = e->end[i];
    // Already in one rotation?
    {
        BooleanEdge* g = e;
        SInt32 gi = i;
        SInt32 steps = 0;
        do {
            BooleanEdge* n = g->nextAt[gi];
            SInt32 ni = n ? end_at(n, v) : -1;
            if (ni < 0 || ++steps > E.walkStepLimit)
                return fail(kPathGeometryInconsistent);
            if (n == f && ni == j)
                return 0;
            g = n, gi = ni;
        } while (!(g == e && gi == i));
    }
    // Collect f's rotation, then move each member into e's in direction order.
    std::vector<std::pair<BooleanEdge*, SInt32>> members;
    {
        BooleanEdge* g = f;
        SInt32 gj = j;
        SInt32 steps = 0;
        do {
            members.emplace_back(g, gj);
            BooleanEdge* n = g->nextAt[gj];
            SInt32 nj = n ? end_at(n, v) : -1;
            if (nj < 0 || ++steps > E.walkStepLimit)
                return fail(kPathGeometryInconsistent);
            g = n, gj = nj;
        } while (!(g == f && gj == j));
    }
    for (auto [g, gj] : members) {
        if (detach_end(g, gj) < 0)
            return -1;
        const double alphaG = edge_direction(g, gj);
        BooleanEdge* a = e;
        SInt32 ai = i;
        SInt32 steps = 0;
        for (;;) {
            BooleanEdge* b = a->nextAt[ai];
            SInt32 bi = end_at(b, v);
            if (bi < 0)
                return fail(kPathGeometryInconsistent);
            const double alphaA = edge_direction(a, ai);
            double alphaB = edge_direction(b, bi);
            if (alphaB <= alphaA)
                alphaB += 8;
            const double alpha = alphaG < alphaA ? alphaG + 8 : alphaG;
            if ((alphaA <= alpha && alpha <= alphaB) || ++steps > E.walkStepLimit) {
                if (steps > E.walkStepLimit)
                    return fail(kPathGeometryInconsistent);
                g->prevAt[gj] = a;
                g->nextAt[gj] = b;
                a->nextAt[ai] = g;
                b->prevAt[bi] = g;
                break;
            }
            a = b, ai = bi;
        }
    }
    return 0;
}

SInt32 JoinCoincidentEnds(BooleanEdge* e, BooleanEdge* f, BooleanArrangement*)
{
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (same_point(e->end[i], f->end[j]) && SpliceRotations(e, i, f, j) < 0)
                return -1;
    return 0;
}

void release_arrangement(BooleanArrangement* arr)
{
    release_tree(arr);
    release_grid(arr);
    while (arr->first() != arr->head()) {
        BooleanEdge* e = arr->first();
        e->prev->next = e->next;
        e->next->prev = e->prev;
        e->inList = false;
        release_edge(e);
    }
    delete arr;
}

namespace {

SInt32 intersection_iterations(BooleanArrangement* arr, int iterations)
{
    for (int n = 0; n < iterations && (arr->flags & kArrangementMoved); ++n) {
        arr->flags &= ~kArrangementMoved;
        if (BuildEdgeTree(arr) < 0 || run_pass(arr, IntersectEdgePair) < 0 || remove_degenerate_edges(arr) < 0)
            return -1;
    }
    return 0;
}

SInt32 check_counts(BooleanArrangement* arr)
{
    SInt32 points = 0, edges = 0;
    for (BooleanEdge* e = arr->first(); e != arr->head(); e = e->next) {
        ++edges;
        points += 2;
        for (auto& end : e->end)
            end.ringNext = nullptr, end.cellNext = nullptr;
    }
    if (arr->contours)
        for (BooleanContour& c : *arr->contours)
            for (BooleanVertex& v : c.vertices)
                ++points, v.ringNext = nullptr, v.cellNext = nullptr;
    return points == arr->endpointRefs && edges == arr->edgeCount ? 0 : -1;
}

} // namespace

SInt32 AddOperandContours(SInt32 operand, std::vector<BooleanContour>& contours, SInt32 fillRule)
{
    if (E.mode == kBooleanOperandSetMode) {
        if (UInt32(operand) & E.operandMask)
            return fail(kPathGeometryInconsistent);
        E.operandMask |= UInt32(operand);
    }
    auto* local = new (std::nothrow) BooleanArrangement;
    if (!local)
        return fail(kPathGeometryNoMemory);
    local->contours = &contours;
    auto failed = [&]() {
        release_arrangement(local);
        return SInt32(-1);
    };
    SInt32 vertexCount = 0;
    bool emptyBox = true;
    for (BooleanContour& contour : contours) {
        BooleanEdge* firstEdge = nullptr;
        BooleanEdge* lastEdge = nullptr;
        const BooleanVertex* kept = nullptr;
        SInt32 edgesOfContour = 0;
        auto make_edge = [&](const BooleanVertex& from, const BooleanVertex& to, SInt32 curve, SInt32 segment) {
            BooleanEdge* e = new_edge();
            EdgeOriginList* origins = new_origin_list();
            if (!e || !origins)
                return false;
            e->end[0] = EdgeEndpoint { from.x, from.y, nullptr, nullptr };
            e->end[1] = EdgeEndpoint { to.x, to.y, nullptr, nullptr };
            e->sideFlags[0] = e->sideFlags[1] = kSideMayProbe;
            e->delta = 1;
            e->origins = origins;
            origins->pairs.push_back({ curve, segment });
            compute_edge_bounds(e);
            append_edge(local, e);
            local->edgeCount += 1;
            local->endpointRefs += 2;
            e->nextAt[0] = e->prevAt[0] = e->nextAt[1] = e->prevAt[1] = e;
            if (lastEdge) {
                lastEdge->nextAt[1] = lastEdge->prevAt[1] = e;
                e->nextAt[0] = e->prevAt[0] = lastEdge;
            } else {
                firstEdge = e;
            }
            lastEdge = e;
            ++edgesOfContour;
            return true;
        };
        try {
            for (BooleanVertex& v : contour.vertices) {
                ++vertexCount;
                if (emptyBox) {
                    local->minX = local->maxX = v.x;
                    local->minY = local->maxY = v.y;
                    emptyBox = false;
                } else {
                    local->minX = std::min(local->minX, v.x);
                    local->maxX = std::max(local->maxX, v.x);
                    local->minY = std::min(local->minY, v.y);
                    local->maxY = std::max(local->maxY, v.y);
                }
                if (kept && (kept->x != v.x || kept->y != v.y)) {
                    if (!make_edge(*kept, v, v.curveIndex, v.segmentId))
                        return (void)failed(), fail(kPathGeometryNoMemory);
                }
                if (!kept || kept->x != v.x || kept->y != v.y)
                    kept = &v;
            }
            if (kept && firstEdge && !same_point(*kept, firstEdge->end[0])) {
                BooleanVertex start;
                start.x = firstEdge->end[0].x;
                start.y = firstEdge->end[0].y;
                if (!make_edge(*kept, start, -1, kept->segmentId + 1))
                    return (void)failed(), fail(kPathGeometryNoMemory);
            }
        } catch (const std::bad_alloc&) {
            return (void)failed(), fail(kPathGeometryNoMemory);
        }
        if (edgesOfContour == 1) {
            firstEdge->nextAt[0] = firstEdge->prevAt[0] = firstEdge->nextAt[1] = firstEdge->prevAt[1] = firstEdge;
            if (RemoveBooleanEdge(firstEdge, local) < 0)
                return failed();
        } else if (firstEdge) {
            lastEdge->nextAt[1] = lastEdge->prevAt[1] = firstEdge;
            firstEdge->nextAt[0] = firstEdge->prevAt[0] = lastEdge;
        }
    }
    local->endpointRefs += vertexCount;
    if (local->edgeCount == 0) {
        release_arrangement(local);
        return 0;
    }
    begin_growth_budget(local->edgeCount);
    if (BuildSnapGrid(local) < 0 || remove_degenerate_edges(local) < 0 || intersection_iterations(local, 4) < 0
        || run_pass(local, JoinCoincidentEnds) < 0)
        return failed();
    release_tree(local);
    release_grid(local);
    if (check_counts(local) < 0) {
        fail(kPathGeometryInconsistent);
        return failed();
    }
    if (ClassifyOperandSides(local, operand, fillRule) < 0)
        return failed();
    if (local->edgeCount == 0) {
        release_arrangement(local);
        return 0;
    }
    E.operandCount += 1;
    local->endpointRefs -= vertexCount;
    local->contours = nullptr;

    if (!E.arrangement && !(E.arrangement = new (std::nothrow) BooleanArrangement))
        return failed(), fail(kPathGeometryNoMemory);
    BooleanArrangement* global = E.arrangement;
    if (global->faces)
        return failed(), fail(kPathGeometryInconsistent);
    const bool wasEmpty = global->first() == global->head();
    if (!wasEmpty && !global->grid.empty())
        return failed(), fail(kPathGeometryInconsistent);
    // Move the local edges to the end of the global list.
    BooleanEdge* head = local->head();
    if (head->next != head) {
        BooleanEdge* firstLocal = head->next;
        BooleanEdge* lastLocal = head->prev;
        BooleanEdge* gh = global->head();
        firstLocal->prev = gh->prev;
        gh->prev->next = firstLocal;
        lastLocal->next = gh;
        gh->prev = lastLocal;
        head->next = head->prev = head;
    }
    if (wasEmpty) {
        global->minX = local->minX, global->minY = local->minY;
        global->maxX = local->maxX, global->maxY = local->maxY;
        global->endpointRefs = local->endpointRefs;
        global->edgeCount = local->edgeCount;
        global->flags = local->flags;
    } else {
        global->minX = std::min(global->minX, local->minX);
        global->minY = std::min(global->minY, local->minY);
        global->maxX = std::max(global->maxX, local->maxX);
        global->maxY = std::max(global->maxY, local->maxY);
        global->endpointRefs += local->endpointRefs;
        global->edgeCount += local->edgeCount;
        global->flags |= kArrangementMerged;
    }
    delete local;
    return 0;
}

SInt32 ResolveBooleanArrangement()
{
    BooleanArrangement* arr = E.arrangement;
    if (!(arr->flags & kArrangementMerged))
        return 0;
    begin_growth_budget(arr->edgeCount);
    if (BuildSnapGrid(arr) < 0 || remove_degenerate_edges(arr) < 0 || BuildEdgeTree(arr) < 0
        || run_pass(arr, IntersectEdgePair) < 0 || remove_degenerate_edges(arr) < 0)
        return -1;
    if (intersection_iterations(arr, 4) < 0 || run_pass(arr, JoinCoincidentEnds) < 0)
        return -1;
    release_tree(arr);
    release_grid(arr);
    if (check_counts(arr) < 0)
        gPathGeometryError = kPathGeometryInconsistent;
    if (DropInteriorEdges(arr) < 0)
        return -1;
    arr->flags &= ~kArrangementMerged;
    return 0;
}

} // namespace lv::boolean
