// Classification: which side of every edge lies inside an operand, the edges that
// separate nothing dropped, and the faces of the result with their containment tree and
// the values that say which operands cover them.
#include "paths/BooleanInternals.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace lv::boolean {

namespace {

BooleanEngine& E = gBooleanEngine;

// The probe point of side s and its direction; false for an edge of length 0.
bool side_probe(const BooleanEdge* e, SInt32 s, double* px, double* py, double* theta)
{
    const EdgeEndpoint& a = e->end[s];
    const EdgeEndpoint& b = e->end[1 - s];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len == 0)
        return false;
    const double off = E.probeOffsetBase / 2;
    *px = (a.x + b.x) / 2 + off * -dy / len;
    *py = (a.y + b.y) / 2 + off * dx / len;
    *theta = PseudoAngle(dx, -dy);
    return true;
}

// Calls f(g, t) for every half-edge of the loop of (e, s), starting with (e, s) itself.
template<typename F>
SInt32 walk_loop(BooleanEdge* e, SInt32 s, F f)
{
    BooleanEdge* g = e;
    SInt32 t = s;
    SInt32 steps = 0;
    do {
        if (is_degenerate(g))
            return fail(kPathGeometryInconsistent);
        if (f(g, t) < 0)
            return -1;
        BooleanEdge* n;
        SInt32 nt;
        if (next_half_edge(g, t, &n, &nt) < 0)
            return -1;
        if (++steps > E.walkStepLimit)
            return fail(kPathGeometryInconsistent);
        g = n, t = nt;
    } while (!(g == e && t == s));
    return 0;
}

// Faces of a tree in pre-order: each face before its children, siblings in list order.
template<typename F>
void for_each_face(BooleanFace* top, F f)
{
    std::vector<BooleanFace*> stack;
    for (BooleanFace* x = top; x; x = x->nextSibling)
        stack.push_back(x);
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        BooleanFace* x = stack.back();
        stack.pop_back();
        f(x);
        std::vector<BooleanFace*> kids;
        for (BooleanFace* c = x->firstChild; c; c = c->nextSibling)
            kids.push_back(c);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
}

} // namespace

void CountProbeCrossing(double theta, SInt32* count, double ax, double ay, double bx, double by, double px, double py)
{
    if (py < std::min(ay, by) || py > std::max(ay, by) || ay == by || (ax < px && bx < px))
        return;
    const SInt32 change = ay < by ? -1 : 1;
    const double sx = ay < by ? ax : bx, sy = ay < by ? ay : by;
    const double ex = ay < by ? bx : ax, ey = ay < by ? by : ay;
    bool lineRule = false;
    if (!(sx > px && ex > px)) {
        const double c = (ex - sx) * (sy - py) - (sx - px) * (ey - sy);
        if (c > 0)
            return;
        lineRule = c == 0;
    }
    if (py == sy && !(theta > 0 && theta < 4))
        return;
    if (py == ey && theta > 0 && theta < 4)
        return;
    if (lineRule) {
        const double phi = PseudoAngle(ey - sy, ex - sx);
        const double th = theta < phi ? theta + 8 : theta;
        if (!(th < phi + 4))
            return;
    }
    *count += change;
}

SInt32 PropagateSideWinding(BooleanEdge* e, SInt32 s, SInt32 w)
{
    // An explicit stack: a long chain of faces must not become a deep recursion.
    std::vector<std::tuple<BooleanEdge*, SInt32, SInt32>> stack { { e, s, w } };
    while (!stack.empty()) {
        // Plain locals, not a structured binding: the walks below capture them.
        BooleanEdge* const g0 = std::get<0>(stack.back());
        const SInt32 s0 = std::get<1>(stack.back());
        const SInt32 w0 = std::get<2>(stack.back());
        stack.pop_back();
        if (g0->sideFlags[s0] & kSideClassified) {
            if (g0->wind[s0] != w0)
                return fail(kPathGeometryInconsistent);
            continue;
        }
        g0->wind[s0] = w0;
        g0->sideFlags[s0] |= kSideClassified;
        bool firstStep = true;
        SInt32 r = walk_loop(g0, s0, [&](BooleanEdge* g, SInt32 t) -> SInt32 {
            if (firstStep) {
                firstStep = false;
                return 0;
            }
            if (g->sideFlags[t] & kSideClassified)
                return g->wind[t] == w0 ? 0 : fail(kPathGeometryInconsistent);
            g->wind[t] = w0;
            g->sideFlags[t] |= kSideClassified;
            return 0;
        });
        if (r < 0)
            return -1;
        r = walk_loop(g0, s0, [&](BooleanEdge* g, SInt32 t) -> SInt32 {
            const SInt32 other = t == 0 ? w0 + g->delta : w0 - g->delta;
            if (g->sideFlags[1 - t] & kSideClassified) {
                if (g->wind[1 - t] != other)
                    return fail(kPathGeometryInconsistent);
                return 0;
            }
            stack.emplace_back(g, 1 - t, other);
            return 0;
        });
        if (r < 0)
            return -1;
    }
    return 0;
}

SInt32 ClassifyOperandSides(BooleanArrangement* arr, SInt32 operand, SInt32 fillRule)
{
    for (BooleanEdge* e = arr->first(); e != arr->head(); e = e->next) {
        for (SInt32 s = 0; s < 2; ++s) {
            if (!(e->sideFlags[s] & kSideMayProbe) || (e->sideFlags[s] & kSideClassified))
                continue;
            double px, py, theta;
            if (!side_probe(e, s, &px, &py, &theta))
                continue;
            // The probe counts the operand's own resolved edges, each as often as input
            // segments run along it (its change of winding), not the input contours:
            // snapping and splitting moved those edges by up to epsilon, farther than the
            // probe lies from its edge, and a count taken against the contours could then
            // put the probe on the wrong side of its own edge. The windings the
            // propagation derives from the changes across edges agree with this count.
            SInt32 count = 0;
            for (BooleanEdge* g = arr->first(); g != arr->head(); g = g->next) {
                SInt32 crossing = 0;
                CountProbeCrossing(theta, &crossing, g->end[0].x, g->end[0].y, g->end[1].x, g->end[1].y, px, py);
                count += crossing * g->delta;
            }
            if (PropagateSideWinding(e, s, count) < 0)
                return -1;
        }
    }
    const SInt32 v = E.mode == kBooleanOperandSetMode ? operand : 1;
    for (BooleanEdge* e = arr->first(); e != arr->head(); e = e->next) {
        for (SInt32 s = 0; s < 2; ++s) {
            if (!(e->sideFlags[s] & kSideClassified))
                return fail(kPathGeometryInconsistent);
            const bool inside = fillRule == 0 ? e->wind[s] != 0 : (e->wind[s] & 1) != 0;
            e->wind[s] = inside ? v : 0;
            e->mask[s] = inside ? UInt32(v) : 0;
        }
        if (E.mode != kBooleanOperandSetMode)
            e->delta = e->wind[1] - e->wind[0];
        try {
            e->origins->passes.assign(1, PassSides { E.operandCount, { e->mask[0], e->mask[1] },
                { e->wind[0], e->wind[1] } });
        } catch (const std::bad_alloc&) {
            return fail(kPathGeometryNoMemory);
        }
    }
    return DropInteriorEdges(arr);
}

SInt32 DropInteriorEdges(BooleanArrangement* arr)
{
    for (BooleanEdge* e = arr->first(); e != arr->head();) {
        BooleanEdge* next = e->next;
        const bool interior = e->delta == 0 && (E.mode != kBooleanOperandSetMode || e->mask[0] == e->mask[1]);
        if (interior && RemoveBooleanEdge(e, arr) < 0)
            return -1;
        e = next;
    }
    for (bool removed = true; removed;) {
        removed = false;
        for (BooleanEdge* e = arr->first(); e != arr->head();) {
            BooleanEdge* next = e->next;
            bool dangling = false;
            for (int i = 0; i < 2; ++i) {
                const bool n = e->nextAt[i] == e, p = e->prevAt[i] == e;
                if (n != p)
                    return fail(kPathGeometryInconsistent);
                dangling = dangling || n;
            }
            if (dangling) {
                // Removing e can make its neighbour dangle: the scan repeats until none does.
                if (RemoveBooleanEdge(e, arr) < 0)
                    return -1;
                removed = true;
            }
            e = next;
        }
    }
    return 0;
}

void release_faces(BooleanArrangement* arr)
{
    std::vector<BooleanFace*> all;
    for_each_face(arr->faces, [&](BooleanFace* f) { all.push_back(f); });
    for (BooleanFace* f : all)
        release_face(f);
    arr->faces = nullptr;
}

SInt32 IsFaceInsideFace(BooleanFace* a, BooleanFace* b)
{
    if (a == b || a->minX < b->minX || a->minY < b->minY || a->maxX > b->maxX || a->maxY > b->maxY)
        return 0;
    BooleanEdge* e = a->startEdge;
    const SInt32 s = a->startSide;
    double px, py, theta0;
    if (!side_probe(e, s, &px, &py, &theta0))
        return 0;
    BooleanEdge* n;
    SInt32 nt;
    if (next_half_edge(e, s, &n, &nt) < 0)
        return -1;
    double theta1 = edge_direction(n, 1 - nt);
    if (theta1 < theta0)
        theta1 += 8;
    double theta = (theta0 + theta1) / 2;
    if (theta >= 8)
        theta -= 8;
    SInt32 count = 0;
    if (walk_loop(b->startEdge, b->startSide, [&](BooleanEdge* g, SInt32 t) -> SInt32 {
            const EdgeEndpoint& from = g->end[1 - t];
            const EdgeEndpoint& to = g->end[t];
            CountProbeCrossing(theta, &count, from.x, from.y, to.x, to.y, px, py);
            return 0;
        }) < 0)
        return -1;
    if (count < -1 || count > 1)
        return fail(kPathGeometryInconsistent);
    return count != 0 ? 1 : 0;
}

SInt32 BuildFaceTree(BooleanFace** list)
{
    // Every list to nest, the top level first, then each face's children.
    std::vector<BooleanFace**> work { list };
    while (!work.empty()) {
        BooleanFace** head = work.back();
        work.pop_back();
        // For each face in list order, the first other face of the list that contains it
        // takes it as its first child. Any container will do: the children are nested in
        // turn, so a face ends up under the smallest one.
        BooleanFace** link = head;
        while (*link) {
            BooleanFace* a = *link;
            BooleanFace* container = nullptr;
            for (BooleanFace* b = *head; b; b = b->nextSibling) {
                if (b == a)
                    continue;
                if (a->minX < b->minX || a->minY < b->minY || a->maxX > b->maxX || a->maxY > b->maxY)
                    continue;
                SInt32 r = IsFaceInsideFace(a, b);
                if (r < 0)
                    return -1;
                if (r) {
                    container = b;
                    break;
                }
            }
            if (container) {
                *link = a->nextSibling;
                a->nextSibling = container->firstChild;
                container->firstChild = a;
            } else {
                link = &a->nextSibling;
            }
        }
        for (BooleanFace* f = *head; f; f = f->nextSibling)
            if (f->firstChild)
                work.push_back(&f->firstChild);
    }
    return 0;
}

namespace {

// Hands values down the containment tree (operand-set mode): a bounded region passes its
// operands to the groups of edges nested inside it.
bool tree_step_sets(BooleanFace* top)
{
    bool changed = false;
    std::vector<std::pair<BooleanFace*, UInt32>> stack;
    for (BooleanFace* f = top; f; f = f->nextSibling)
        stack.emplace_back(f, (f->depth & 1) ? UInt32(f->value) : 0u);
    while (!stack.empty()) {
        auto [g, h] = stack.back();
        stack.pop_back();
        const UInt32 old = UInt32(g->value);
        if ((old | h) != old) {
            g->value = SInt32(old | h);
            changed = true;
        }
        const UInt32 down = (g->depth & 1) ? (old | h) : (h & ~old);
        for (BooleanFace* c = g->firstChild; c; c = c->nextSibling)
            stack.emplace_back(c, down);
    }
    return changed;
}

// The count modes: a group nested in a region covers at least what the region covers.
bool tree_step_counts(BooleanFace* top)
{
    for (BooleanFace* f = top; f; f = f->nextSibling) {
        if (!(f->depth & 1) && f->value < 0) {
            f->value = 0;
            return true;
        }
        std::vector<BooleanFace*> stack { f };
        while (!stack.empty()) {
            BooleanFace* g = stack.back();
            stack.pop_back();
            for (BooleanFace* c = g->firstChild; c; c = c->nextSibling) {
                if (!(c->depth & 1) && c->value < g->value) {
                    c->value = g->value;
                    return true;
                }
                stack.push_back(c);
            }
        }
    }
    return false;
}

SInt32 flood(BooleanArrangement* arr, bool* changedAny)
{
    for_each_face(arr->faces, [](BooleanFace* f) { f->faceFlags &= ~2u; });
    for (bool changed = true; changed;) {
        changed = false;
        SInt32 result = 0;
        for_each_face(arr->faces, [&](BooleanFace* f) {
            if (result < 0 || (f->faceFlags & 2u))
                return;
            result = walk_loop(f->startEdge, f->startSide, [&](BooleanEdge* g, SInt32 t) -> SInt32 {
                BooleanFace* n = g->face[1 - t];
                if (!n)
                    return fail(kPathGeometryInconsistent);
                if (E.mode == kBooleanOperandSetMode) {
                    const UInt32 add = UInt32(f->value) & ~g->mask[t] & ~UInt32(n->value);
                    if (add) {
                        n->value = SInt32(UInt32(n->value) | add);
                        n->faceFlags &= ~2u;
                        changed = true;
                    }
                } else {
                    SInt32 candidate = t == 0 ? f->value + g->delta : f->value - g->delta;
                    candidate = std::min(candidate, E.operandCount);
                    if (n->value < candidate) {
                        n->value = candidate;
                        n->faceFlags &= ~2u;
                        changed = true;
                    }
                }
                return 0;
            });
            f->faceFlags |= 2u;
        });
        if (result < 0)
            return -1;
        *changedAny = *changedAny || changed;
    }
    return 0;
}

} // namespace

SInt32 BuildBooleanFaces(BooleanArrangement* arr, bool valuesFromSides)
{
    release_faces(arr);
    const bool sets = E.mode == kBooleanOperandSetMode;
    for (BooleanEdge* e = arr->first(); e != arr->head(); e = e->next) {
        e->face[0] = e->face[1] = nullptr;
        if (!sets)
            e->wind[0] = e->wind[1] = 0;
    }
    for (BooleanEdge* e = arr->first(); e != arr->head(); e = e->next) {
        for (SInt32 s = 0; s < 2; ++s) {
            if (e->face[s])
                continue;
            BooleanFace* f = new_face();
            if (!f)
                return fail(kPathGeometryNoMemory);
            f->startEdge = e;
            f->startSide = s;
            f->nextSibling = arr->faces;
            arr->faces = f;
            f->value = valuesFromSides ? e->sideValue[s] : sets ? SInt32(e->mask[s]) : e->wind[s];
            f->minX = e->minX, f->minY = e->minY, f->maxX = e->maxX, f->maxY = e->maxY;
            if (walk_loop(e, s, [&](BooleanEdge* g, SInt32 t) -> SInt32 {
                    if (g->face[t] && g->face[t] != f)
                        return fail(kPathGeometryInconsistent);
                    g->face[t] = f;
                    f->minX = std::min(f->minX, g->minX);
                    f->minY = std::min(f->minY, g->minY);
                    f->maxX = std::max(f->maxX, g->maxX);
                    f->maxY = std::max(f->maxY, g->maxY);
                    if (valuesFromSides)
                        f->value = std::max(f->value, g->sideValue[t]);
                    else if (sets)
                        f->value = SInt32(UInt32(f->value) | g->mask[t]);
                    else
                        f->value = std::max(f->value, g->wind[t]);
                    return 0;
                }) < 0)
                return -1;
        }
    }
    if (BuildFaceTree(&arr->faces) < 0)
        return -1;
    {
        std::vector<std::pair<BooleanFace*, SInt32>> stack;
        for (BooleanFace* f = arr->faces; f; f = f->nextSibling)
            stack.emplace_back(f, 0);
        while (!stack.empty()) {
            auto [f, d] = stack.back();
            stack.pop_back();
            f->depth = d;
            for (BooleanFace* c = f->firstChild; c; c = c->nextSibling)
                stack.emplace_back(c, d + 1);
        }
    }
    // The merged faces keep their values: the edges left between them no longer give
    // consistent winding changes (a merged edge can step by 2 beside one stepping by 1).
    for (bool changed = !valuesFromSides; changed;) {
        changed = sets ? tree_step_sets(arr->faces) : tree_step_counts(arr->faces);
        if (flood(arr, &changed) < 0)
            return -1;
    }
    return 0;
}

} // namespace lv::boolean
