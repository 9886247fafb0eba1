/*
 * Finds where subpaths of the active path object cross, marks the places and puts anchors there.
 * The path is loaded into the working node list, flattened into straight steps grouped by subpath,
 * and the steps of different subpaths are intersected in pairs. Each hit keeps the nodes that end
 * its two segments. Splitting comes last, after all hits are gathered, because it changes the list
 * the steps were read from. The other functions count moves in that same list or forward to
 * existing path calls.
 */
#include "tools/SubpathCrossings.h"

#include "model/CurrentObject.h"
#include "paths/PathNodeList.h"
#include "platform/quickdraw/Quickdraw.h"
#include "tools/PathCuttingTools.h"
#include "tools/PathPointSelection.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Subpaths are compared in pairs, so the work grows with the square of their number: 999 still
// pass and give 498,501 pairs, while 1000 are refused.
constexpr SInt32 kMostSubpaths = 1000;

struct Step {
    double ah, av, bh, bv;
    SInt32 end; // the anchor that ends the segment the step belongs to
};

struct Subpath {
    std::vector<Step> steps;
    // The bounds start inside out, so the first step added replaces all four; a subpath without
    // steps keeps them and overlaps nothing.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    bool overlaps = false;
};

void add_step(Subpath& s, double ah, double av, double bh, double bv, SInt32 end)
{
    s.steps.push_back({ ah, av, bh, bv, end });
    s.left = std::min({ s.left, ah, bh });
    s.right = std::max({ s.right, ah, bh });
    s.top = std::min({ s.top, av, bv });
    s.bottom = std::max({ s.bottom, av, bv });
}

// The working list as straight steps, one group per subpath (curves in 8 steps).
std::vector<Subpath> flatten()
{
    std::vector<Subpath> out;
    // h, v is the point reached so far; sh, sv is the subpath's start, which a close node needs as
    // the target of its step.
    double h = 0, v = 0, sh = 0, sv = 0;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        const double nh = Fix2X(n->h), nv = Fix2X(n->v);
        switch (n->kind) {
        case kPathMove:
            out.emplace_back();
            h = sh = nh;
            v = sv = nv;
            break;
        case kPathLine:
        case kPathClose:
            if (!out.empty())
                add_step(out.back(), h, v, n->kind == kPathClose ? sh : nh, n->kind == kPathClose ? sv : nv, i);
            h = nh;
            v = nv;
            break;
        case kPathCurveEnd: {
            // A curve is handled at its end node, with the two control points read backwards from
            // it; the control nodes themselves add no step when the loop passes them.
            const PathNode* c2 = GetPathNode(PathNodePrev(i));
            const PathNode* c1 = c2 ? GetPathNode(PathNodePrev(PathNodePrev(i))) : nullptr;
            if (out.empty() || !c1 || !c2)
                break;
            double ph = h, pv = v;
            for (int k = 1; k <= 8; ++k) {
                // Bernstein weights of the cubic: at k = 4 they are 1/8, 3/8, 3/8 and 1/8. At k =
                // 8 only the end point counts, so the next segment joins without a gap.
                const double t = k / 8.0, u = 1 - t;
                const double qh = u * u * u * h + 3 * u * u * t * Fix2X(c1->h) + 3 * u * t * t * Fix2X(c2->h) + t * t * t * nh;
                const double qv = u * u * u * v + 3 * u * u * t * Fix2X(c1->v) + 3 * u * t * t * Fix2X(c2->v) + t * t * t * nv;
                add_step(out.back(), ph, pv, qh, qv, i);
                ph = qh;
                pv = qv;
            }
            h = nh;
            v = nv;
            break;
        }
        default:
            break;
        }
    }
    return out;
}

// Solves p.a + t * r = q.a + u * s by cross products. For (0,0)-(10,10) and (0,10)-(10,0), d is
// -200 and t and u are both 0.5, giving (5,5). Parallel steps have d = 0 and never cross; t and u
// must lie strictly between 0 and 1, so steps that merely touch at an end don't count.
bool cross(const Step& p, const Step& q, double* h, double* v)
{
    const double rh = p.bh - p.ah, rv = p.bv - p.av, sh = q.bh - q.ah, sv = q.bv - q.av;
    const double d = rh * sv - rv * sh;
    if (d == 0)
        return false;
    const double t = ((q.ah - p.ah) * sv - (q.av - p.av) * sh) / d;
    const double u = ((q.ah - p.ah) * rv - (q.av - p.av) * rh) / d;
    if (t <= 0 || t >= 1 || u <= 0 || u >= 1)
        return false;
    *h = p.ah + t * rh;
    *v = p.av + t * rv;
    return true;
}

void draw_cross(Point p, short colour)
{
    ForeColor(colour);
    MoveTo(SInt16(p.h - 3), SInt16(p.v - 3));
    LineTo(SInt16(p.h + 3), SInt16(p.v + 3));
    MoveTo(SInt16(p.h - 3), SInt16(p.v + 3));
    LineTo(SInt16(p.h + 3), SInt16(p.v - 3));
}

}

SInt32 CountOutlineSubpaths()
{
    SInt32 count = 0;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i))
        count += GetPathNode(i)->kind == kPathMove ? 1 : 0;
    return count;
}

void ConstrainQDPointTo45Degrees(Point* point, Point origin, const SInt16* mode)
{
    if (!point)
        return;
    // Both point types take v before h, and the constraint works in fixed point, so the result is
    // rounded back to whole units.
    MyFixedPoint p { Long2Fix(point->v), Long2Fix(point->h) };
    const MyFixedPoint o { Long2Fix(origin.v), Long2Fix(origin.h) };
    ConstrainPointTo45Degrees(&p, &o, mode);
    point->v = SInt16(FixRound(p.v));
    point->h = SInt16(FixRound(p.h));
}

OSStatus HandleDirectSelectionClickQD(WindowRef window, EventRef event, Point click, Boolean shift)
{
    return HandleDirectSelectionClick(window, event, click, shift);
}

SInt32 AnalyseSubpathCrossings()
{
    ObjectRecHandle h = gCurObjectHandle;
    // The load fills the node list that everything below reads, so it must succeed first. A result
    // of 0 can mean no crossing as well as no usable object.
    if (!h || !*h || !(*h)->active() || !LoadObjectPathForEditing(h, nullptr))
        return 0;
    if (CountOutlineSubpaths() >= kMostSubpaths)
        return 0;
    std::vector<Subpath> subpaths = flatten();
    for (size_t a = 0; a < subpaths.size(); ++a)
        for (size_t b = a + 1; b < subpaths.size(); ++b) {
            const Subpath &p = subpaths[a], &q = subpaths[b];
            if (p.left <= q.right && q.left <= p.right && p.top <= q.bottom && q.top <= p.bottom)
                subpaths[a].overlaps = subpaths[b].overlaps = true;
        }
    struct Crossing {
        Point at;
        SInt32 first, second;
    };
    std::vector<Crossing> found;
    for (size_t a = 0; a < subpaths.size(); ++a)
        for (size_t b = a + 1; b < subpaths.size(); ++b) {
            // The flag belongs to a subpath, not to a pair: if A meets B and B meets C, A and C
            // are compared too, which costs time but adds no false crossing.
            if (!subpaths[a].overlaps || !subpaths[b].overlaps)
                continue;
            for (const Step& p : subpaths[a].steps)
                for (const Step& q : subpaths[b].steps) {
                    double ch = 0, cv = 0;
                    if (cross(p, q, &ch, &cv))
                        found.push_back({ { SInt16(std::lround(cv)), SInt16(std::lround(ch)) }, p.end, q.end });
                }
        }
    const short colours[] = { redColor, greenColor, cyanColor, magentaColor };
    for (size_t i = 0; i < found.size(); ++i)
        draw_cross(found[i].at, colours[i % 4]);
    ForeColor(blackColor);
    // Anchors go in at every crossing, on both segments; each split leaves the segment's
    // end node in place, so the ends found above stay valid.
    for (const Crossing& c : found) {
        SplitPathSegmentAtPoint(c.first, h, c.at, false, nullptr);
        SplitPathSegmentAtPoint(c.second, h, c.at, false, nullptr);
    }
    return SInt32(found.size());
}
