/*
 * Mirrors the current object's envelope within its own bounds, top to bottom or left to right.
 * Both public functions go through flip_active, which mirrors a copy of the shape, rearranges its
 * points on request, and stores the copy in the object and in gCurDistortion before the derived
 * geometry is refreshed. Circle shapes are left alone.
 */
#include "render/EnvelopeMirroring.h"

#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "paths/ShapeEnvelopes.h"
#include "render/EnvelopeTransforms.h"

#include <initializer_list>
#include <utility>

namespace {

// Every point of the edges: the first set, and the second set of a two-segment envelope.
template <typename F>
void for_each_edge_point(DistortionRec& r, F mirror)
{
    for (Point* p : { &r.topPt1, &r.topPt2, &r.topCtlPt1, &r.topCtlPt2, &r.botPt1, &r.botPt2, &r.botCtlPt1,
             &r.botCtlPt2 })
        mirror(*p);
    if (r.doubleBeziers())
        for (Point* p : { &r.topPt2_B, &r.topCtlPt1_B, &r.topCtlPt2_B, &r.botPt2_B, &r.botCtlPt1_B, &r.botCtlPt2_B })
            mirror(*p);
}

void exchange_edges(DistortionRec& r)
{
    std::swap(r.topPt1, r.botPt1);
    std::swap(r.topPt2, r.botPt2);
    std::swap(r.topCtlPt1, r.botCtlPt1);
    std::swap(r.topCtlPt2, r.botCtlPt2);
    if (r.doubleBeziers()) {
        std::swap(r.topPt2_B, r.botPt2_B);
        std::swap(r.topCtlPt1_B, r.botCtlPt1_B);
        std::swap(r.topCtlPt2_B, r.botCtlPt2_B);
    }
    // The curve flags describe the edges, so they have to move along with the points.
    std::swap(r.curveTop, r.curveBottom);
    r.buildFromTop = !r.buildFromTop;
}

// Reverses the running order of one edge. With two segments that order is p1, c1, c2, p2, c1b,
// c2b, p2b, so the join p2 is the middle and stays put.
void reverse_edge(Point& p1, Point& c1, Point& c2, Point& p2, Point& c1b, Point& c2b, Point& p2b, bool two)
{
    if (!two) {
        std::swap(p1, p2);
        std::swap(c1, c2);
        return;
    }
    std::swap(p1, p2b);
    std::swap(c1, c2b);
    std::swap(c2, c1b);
}

void flip_active(bool horizontally, bool rearrange)
{
    PanelObjectData* d = lv::styled_prefix(gCurObjectHandle);
    if (!d || d->shape.IsCircleRec)
        return;
    DistortionRec r = d->shape;
    Rect b;
    GetDistortionRecBounds(&r, &b);
    // The exact mirror about the middle of the bounds: an odd size keeps its place
    // however often it is flipped.
    const SInt32 axis = horizontally ? SInt32(b.left) + b.right : SInt32(b.top) + b.bottom;
    // With left 10 and right 21 the axis is 31: a point at 10 goes to 21 and one at 12 goes to 19.
    for_each_edge_point(r, [&](Point& p) {
        if (horizontally)
            p.h = SInt16(axis - p.h);
        else
            p.v = SInt16(axis - p.v);
    });
    // After a vertical mirror the points named top lie where the bottom ones were; the exchange
    // gives each edge its name back.
    if (rearrange && !horizontally)
        exchange_edges(r);
    if (rearrange && horizontally) {
        const bool two = r.doubleBeziers();
        reverse_edge(r.topPt1, r.topCtlPt1, r.topCtlPt2, r.topPt2, r.topCtlPt1_B, r.topCtlPt2_B, r.topPt2_B, two);
        reverse_edge(r.botPt1, r.botCtlPt1, r.botCtlPt2, r.botPt2, r.botCtlPt1_B, r.botCtlPt2_B, r.botPt2_B, two);
    }
    r.customized = 1;
    d->shape = r;
    gCurDistortion = r;
    RefreshActiveShapeGeometry();
}

} // namespace

void FlipActiveShapeVertically(Boolean exchangeEdges) { flip_active(false, exchangeEdges); }

void FlipActiveShapeHorizontally(Boolean reverseEdges) { flip_active(true, reverseEdges); }
