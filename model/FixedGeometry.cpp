/*
 * Carries points, rectangles and shape records from one reference rectangle to another, and places
 * points in quadrilaterals by interpolating between the corners. Small per-axis helpers do the
 * Fixed arithmetic, while the integer shape mapping leans on QuickDraw. MapObjectGeometry chains
 * the shape mapping with record conversions to rebuild view geometry from document geometry, and
 * reads the global page rectangles, which must be set first. The list functions apply point
 * operations through two walkers over the global outline lists, changing coordinates in place and
 * leaving links and kinds alone.
 */
#include "model/FixedGeometry.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "paths/PathServices.h"
#include "platform/core/SafeMath.h"
#include "paths/PathTypes.h"
#include "model/ObjectAccess.h"
#include "model/ShapeConversions.h"
#include "render/RenderServices.h"
#include "platform/quickdraw/Quickdraw.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

using lv::fixed_product;
using lv::fixed_quotient;

namespace {

// Adding as unsigned makes overflow wrap modulo 2^32; the same sum in signed arithmetic would be
// undefined.
Fixed wadd(Fixed a, Fixed b) { return Fixed(UInt32(a) + UInt32(b)); }
Fixed wsub(Fixed a, Fixed b) { return Fixed(UInt32(a) - UInt32(b)); }
// The difference keeps only 16 bits, so an extent above 32767 turns negative: 20000 − (−20000)
// gives −25536, not 40000.
SInt16 diff16(SInt16 a, SInt16 b) { return SInt16(UInt16(UInt16(a) - UInt16(b))); }

Fixed map_rect_coordinate(Fixed x, SInt16 srcLow, SInt16 srcHigh, SInt16 dstLow, SInt16 dstHigh)
{
    // The extents form one ratio, applied to the distance from the source's low side. With source
    // 10 to 110, destination 20 to 70 and x = 40.0, the ratio is 0.5 and the result 20 + 0.5 × 30
    // = 35.0.
    Fixed ratio = FixRatio(diff16(dstHigh, dstLow), diff16(srcHigh, srcLow));
    return wadd(Long2Fix(dstLow), fixed_product(ratio, wsub(x, Long2Fix(srcLow))));
}

Fixed map_coordinate(Fixed x, Fixed srcLow, Fixed srcHigh, Fixed dstLow, Fixed dstHigh)
{
    // Rounding the ratio to 16 fraction bits can leave the far side slightly off. Mapping extent
    // 3.0 to 1.0 gives the ratio 0x5555, so x at the source's high side lands 0xFFFF above dstLow
    // instead of 0x10000.
    Fixed ratio = fixed_quotient(wsub(dstHigh, dstLow), wsub(srcHigh, srcLow));
    return wadd(dstLow, fixed_product(ratio, wsub(x, srcLow)));
}

// Here the fraction of the source extent is found first and then scaled by the destination extent,
// in float. The source extent is a divisor and must not be zero.
Fixed map_float_side(Fixed side, Fixed srcLow, Fixed srcHigh, Fixed dstLow, Fixed dstHigh, Boolean reduced)
{
    float srcExtent = float(Fix2X(srcHigh) - Fix2X(srcLow));
    float dstExtent = float(Fix2X(dstHigh) - Fix2X(dstLow));
    float ratio = float(Fix2X(side) - Fix2X(srcLow)) / srcExtent;
    // The low side is scaled down along with the offset, before conversion to Fixed: dstLow 256.0,
    // extent 512.0 and ratio 0.5 give 512 / 256 = 2.0.
    if (reduced)
        return X2Fix((Fix2X(dstLow) + double(dstExtent * ratio)) * 0.00390625);
    return wadd(dstLow, X2Fix(double(dstExtent * ratio)));
}

}

Boolean EqualFixedPoint(const MyFixedPoint* a, const MyFixedPoint* b) { return a->h == b->h && a->v == b->v; }

Boolean EqualFixedRect(const MyFixedRect* a, const MyFixedRect* b)
{
    return a->top == b->top && a->left == b->left && a->bottom == b->bottom && a->right == b->right;
}

void MapFixedPointRect(MyFixedPoint* pt, const Rect* src, const Rect* dst)
{
    pt->h = map_rect_coordinate(pt->h, src->left, src->right, dst->left, dst->right);
    pt->v = map_rect_coordinate(pt->v, src->top, src->bottom, dst->top, dst->bottom);
}

void MapFixedPoint(MyFixedPoint* pt, const MyFixedRect* src, const MyFixedRect* dst)
{
    pt->h = map_coordinate(pt->h, src->left, src->right, dst->left, dst->right);
    pt->v = map_coordinate(pt->v, src->top, src->bottom, dst->top, dst->bottom);
}

void MapFixedRect(MyFixedRect* r, const MyFixedRect* src, const MyFixedRect* dst)
{
    // Sides are written one at a time while src and dst are still being read. If r were src, the
    // new left would already spoil the mapping of right.
    r->left = map_coordinate(r->left, src->left, src->right, dst->left, dst->right);
    r->top = map_coordinate(r->top, src->top, src->bottom, dst->top, dst->bottom);
    r->right = map_coordinate(r->right, src->left, src->right, dst->left, dst->right);
    r->bottom = map_coordinate(r->bottom, src->top, src->bottom, dst->top, dst->bottom);
}

void MapFixedRectByRects(MyFixedRect* r, const Rect* src, const Rect* dst)
{
    r->left = map_rect_coordinate(r->left, src->left, src->right, dst->left, dst->right);
    r->top = map_rect_coordinate(r->top, src->top, src->bottom, dst->top, dst->bottom);
    r->right = map_rect_coordinate(r->right, src->left, src->right, dst->left, dst->right);
    r->bottom = map_rect_coordinate(r->bottom, src->top, src->bottom, dst->top, dst->bottom);
}

void MapFixedRectFloat(MyFixedRect* result, const MyFixedRect* r, const MyFixedRect* src, const MyFixedRect* dst,
    Boolean reduced)
{
    // The copy lets result and r be the same rectangle. Result must still differ from src and dst,
    // whose top is read again for bottom after result's top is written.
    MyFixedRect in = *r;
    result->top = map_float_side(in.top, src->top, src->bottom, dst->top, dst->bottom, reduced);
    result->bottom = map_float_side(in.bottom, src->top, src->bottom, dst->top, dst->bottom, reduced);
    result->left = map_float_side(in.left, src->left, src->right, dst->left, dst->right, reduced);
    result->right = map_float_side(in.right, src->left, src->right, dst->left, dst->right, reduced);
}

void MapFloatPoint(float* h, float* v, const MyFixedRect* src, const MyFixedRect* dst)
{
    float srcHeight = float(Fix2X(src->bottom) - Fix2X(src->top));
    float dstHeight = float(Fix2X(dst->bottom) - Fix2X(dst->top));
    *v = float(Fix2X(dst->top)) + dstHeight * (*v - float(Fix2X(src->top))) / srcHeight;
    float srcWidth = float(Fix2X(src->right) - Fix2X(src->left));
    float dstWidth = float(Fix2X(dst->right) - Fix2X(dst->left));
    // Without this test a zero width would divide by zero. The height has no such branch, so
    // callers must supply a source of non-zero height.
    if (srcWidth <= 0)
        *h = float(Fix2X(dst->left)) + dstWidth;
    else
        *h = float(Fix2X(dst->left)) + dstWidth * (*h - float(Fix2X(src->left))) / srcWidth;
}

void MapPointToQuad(Point* pt, Rect r, Point topLeft, Point bottomLeft, Point topRight, Point bottomRight)
{
    // The fractions stay as numerator and denominator, so nothing is rounded before interpolation.
    // For r 0 to 100 both ways and the point h 25, v 50, a lies a quarter along the top edge, b a
    // quarter along the bottom edge, and the result halfway from a to b.
    SInt16 numH = diff16(pt->h, r.left), denH = diff16(r.right, r.left);
    SInt16 numV = diff16(pt->v, r.top), denV = diff16(r.bottom, r.top);
    Point a, b;
    InterpolatePoint(topLeft, topRight, &a, numH, denH);
    InterpolatePoint(bottomLeft, bottomRight, &b, numH, denH);
    InterpolatePoint(a, b, pt, numV, denV);
}

void MapRectCornersThroughQuad(Point* newTopLeft, Point* newBottomRight, Rect r, Point* topLeft, Point* bottomLeft,
    Point* topRight, Point* bottomRight)
{
    // The corner pointers bring in the quadrilateral and carry out the mapped corners. The old
    // values must be saved first, because the pointers are overwritten with the new rectangle's
    // corners before any mapping.
    Point oldTL = *topLeft, oldBL = *bottomLeft, oldTR = *topRight, oldBR = *bottomRight;
    *topLeft = *newTopLeft;
    *bottomRight = *newBottomRight;
    *topRight = { newTopLeft->v, newBottomRight->h };
    *bottomLeft = { newBottomRight->v, newTopLeft->h };
    for (Point* p : { topLeft, bottomLeft, topRight, bottomRight })
        MapPointToQuad(p, r, oldTL, oldBL, oldTR, oldBR);
}

void MapFixedPointToQuad(MyFixedPoint* pt, MyFixedRect r, MyFixedPoint topLeft, MyFixedPoint bottomLeft,
    MyFixedPoint topRight, MyFixedPoint bottomRight)
{
    // Both fractions are taken before pt is overwritten: 0 at the left or top side, 0x10000 at the
    // right or bottom.
    Fixed th = fixed_quotient(wsub(pt->h, r.left), wsub(r.right, r.left));
    Fixed tv = fixed_quotient(wsub(pt->v, r.top), wsub(r.bottom, r.top));
    MyFixedPoint a, b;
    InterpolateFixedPoint(topLeft.v, topLeft.h, topRight.v, topRight.h, &a, th);
    InterpolateFixedPoint(bottomLeft.v, bottomLeft.h, bottomRight.v, bottomRight.h, &b, th);
    InterpolateFixedPoint(a.v, a.h, b.v, b.h, pt, tv);
}

void ScalePointFromCorner(Point* p, Point o, Point a, Point b)
{
    auto scale = [](SInt16 x, SInt16 o, SInt16 a, SInt16 b) -> SInt16 {
        SInt32 span = SInt32(a) - o;
        // A zero span offers no scale, so the coordinate collapses onto the corner. Otherwise o =
        // 10, a = 110, b = 60 and x = 50 give 10 + 50 × 40 / 100 = 30.
        if (span == 0)
            return o;
        // The product of two 16-bit spans can pass 32 bits.
        const SInt64 scaled = SInt64(o) + (SInt64(b) - o) * (SInt64(x) - o) / span;
        // A short span can magnify far past 16 bits: o = 0, a = 1, b = 1000, x = 100 gives 100000,
        // held at 32767 where a plain cast would wrap to −31072.
        return SInt16(std::clamp<SInt64>(scaled, INT16_MIN, INT16_MAX));
    };
    p->h = scale(p->h, o.h, a.h, b.h);
    p->v = scale(p->v, o.v, a.v, b.v);
}

void MapFixedShape(DistortionRecF* r, const MyFixedRect* src, const MyFixedRect* dst)
{
    // Equal rectangles leave before the circle branch, so in that case the bounds are not squared
    // up either.
    if (EqualFixedRect(src, dst) || IsFixedRectEmpty(src) || IsFixedRectEmpty(dst))
        return;
    if (r->IsCircleRec) {
        MapFixedRect(&r->boundsF, src, dst);
        // Each axis has its own ratio, so a 100 by 100 square can come out 100 by 50; squaring up
        // restores a circle's bounds.
        SquareUpFixedRect(&r->boundsF);
        return;
    }
    for (MyFixedPoint* p : { &r->topPt1, &r->topPt2, &r->topCtlPt1, &r->topCtlPt2, &r->botPt1, &r->botPt2,
             &r->botCtlPt1, &r->botCtlPt2 })
        MapFixedPoint(p, src, dst);
    // Without doubleBeziers the second set of points is left as it was.
    if (r->doubleBeziers()) {
        for (MyFixedPoint* p :
            { &r->topPt2_B, &r->topCtlPt1_B, &r->topCtlPt2_B, &r->botPt2_B, &r->botCtlPt1_B, &r->botCtlPt2_B })
            MapFixedPoint(p, src, dst);
    }
    MapFixedRect(&r->boundsF, src, dst);
}

void MapDistortion(DistortionRec* r, Rect src, Rect dst)
{
    // Equal rectangles are not singled out here, so a circle record is still squared up for them.
    if (EmptyRect(&src) || EmptyRect(&dst))
        return;
    if (r->IsCircleRec) {
        MapRect(&r->boundsR, &src, &dst);
        SquareUpRect(&r->boundsR);
        return;
    }
    for (Point* p : { &r->topPt1, &r->topPt2, &r->topCtlPt1, &r->topCtlPt2, &r->botPt1, &r->botPt2, &r->botCtlPt1,
             &r->botCtlPt2 })
        MapPt(p, &src, &dst);
    if (r->doubleBeziers()) {
        for (Point* p :
            { &r->topPt2_B, &r->topCtlPt1_B, &r->topCtlPt2_B, &r->botPt2_B, &r->botCtlPt1_B, &r->botCtlPt2_B })
            MapPt(p, &src, &dst);
    }
    MapRect(&r->boundsR, &src, &dst);
}

void MapObjectGeometry(ObjectRecHandle h, const Rect* src, const Rect* dst, const Rect* imageSrc)
{
    ObjectRec* o = *h;
    // Starting from the document rectangle on each call keeps rounding in the view rectangle from
    // building up.
    o->rect = o->actualRect;
    MapRect(&o->rect, src, dst);
    if (!IsStyledKind(o->type())) {
        // For these kinds the page globals decide the final rect, replacing the value just mapped
        // from src and dst; imageSrc plays no part.
        RectToFixedRect(&o->actualRect, &o->displayRect_F);
        MapFixedRect(&o->displayRect_F, &gPageFixedRect, &gPageViewFixedRect);
        FixedRectToRect(&o->displayRect_F, &o->rect);
        o->totalImageRect = o->rect;
        return;
    }
    Handle content = o->dataHandle;
    // If either pointer is null, the function returns with rect already updated but the view
    // shapes and totalImageRect unchanged.
    PanelObjectData* d = lv::styled_prefix(h);
    DistortionRecF* f = lv::shape_f_of(h);
    if (!d || !f)
        return;
    HLock(content);
    // The shape is mapped in Fixed and goes back to integers only at the end, so docShape stays
    // the source for the next call.
    ConvertDistortionRecToF(&d->docShape, f, nullptr);
    MapFixedShape(f, &gPageFixedRect, &gPageViewFixedRect);
    ConvertDistortionRecFToRec(f, &d->shape);
    // Goes through the handle again instead of using o, since only content is locked and the
    // object's own block may have moved.
    MapRect(&(*h)->totalImageRect, imageSrc, dst);
    HUnlock(content);
}

namespace {

template<typename Fn>
void each_path_node(Fn&& fn)
{
    // The successor is read before the node changes.
    for (SInt32 i = FirstPathNode(); i >= 0;) {
        SInt32 next = PathNodeNext(i);
        if (PathNode* n = GetPathNode(i))
            fn(*n);
        // A node linked to itself ends the walk, which would otherwise never finish.
        if (next == i)
            break;
        i = next;
    }
}

template<typename Fn>
void each_qd_node(Fn&& fn)
{
    for (SInt32 i = FirstQDOutlineNode(); i >= 0;) {
        SInt32 next = QDOutlineNext(i);
        if (QDOutlineNode* n = GetQDOutlineNode(i))
            fn(*n);
        if (next == i)
            break;
        i = next;
    }
}

SInt16 scale_coordinate(SInt16 x, SInt32 num, SInt32 den)
{
    SInt64 product = SInt64(num) * x;
    if (den == -1)
        return SInt16(-product);
    if (den == 0)
        return x; // no scale can be had from a zero denominator: the node stays
    // Division truncates toward zero, so 3/2 takes 5 to 7 and −5 to −7. The cast does not clamp,
    // so the scale must keep results within 16 bits.
    return SInt16(product / den);
}

}

void TransformPathNodeList(Fixed centerV, Fixed centerH, Fixed degrees)
{
    each_path_node([&](PathNode& n) {
        MyFixedPoint p { n.v, n.h };
        RotateFixedPointAboutCenter(&p, centerV, centerH, degrees);
        n.v = p.v;
        n.h = p.h;
    });
}

void MapPathNodeListToQuad(MyFixedRect r, MyFixedPoint topLeft, MyFixedPoint bottomLeft, MyFixedPoint topRight,
    MyFixedPoint bottomRight)
{
    // Control points are mapped like any other node, not the curve between them, so the curve
    // follows the mapping exactly only when the quadrilateral is a parallelogram.
    each_path_node([&](PathNode& n) {
        MyFixedPoint p { n.v, n.h };
        MapFixedPointToQuad(&p, r, topLeft, bottomLeft, topRight, bottomRight);
        n.v = p.v;
        n.h = p.h;
    });
}

void RotateQDOutlineList(Point center, SInt32 degrees)
{
    // Results are stored as 16-bit integers, so several small turns gather more rounding than one
    // turn by the total angle.
    each_qd_node([&](QDOutlineNode& n) {
        Point p { n.v, n.h };
        RotatePointAboutCenter(&p, center, degrees);
        n.v = p.v;
        n.h = p.h;
    });
}

void OffsetQDOutlineList(SInt16 dh, SInt16 dv)
{
    // Nodes move whatever their kind, unlike in OffsetQDSubpath.
    each_qd_node([&](QDOutlineNode& n) {
        n.h = SInt16(n.h + dh);
        n.v = SInt16(n.v + dv);
    });
}

void OffsetQDSubpath(SInt32 first, SInt32 last, SInt16 dh, SInt16 dv)
{
    if (FirstQDOutlineNode() < 0)
        return;
    // Follows the links from `first`; stops after `last`, at the head, or at a node that
    // is not part of the list, so a bad pair of indexes cannot run away.
    for (SInt32 i = first, steps = 0; i >= 0 && steps <= gQDOutlineCount; ++steps) {
        QDOutlineNode* n = GetQDOutlineNode(i);
        if (!n)
            break;
        SInt32 next = QDOutlineNext(i);
        if (n->kind >= kPathMove && n->kind <= kPathControl2) {
            n->h = SInt16(n->h + dh);
            n->v = SInt16(n->v + dv);
            if (n->kind == kPathMove)
                gQDOutlineList.subpathStartNode = i;
        }
        // Tested after the offset, so last itself moves, and first equal to last moves a single
        // node.
        if (i == last)
            break;
        i = next;
    }
}

void ScaleQDOutlineList(SInt32 num, SInt32 den)
{
    each_qd_node([&](QDOutlineNode& n) {
        n.v = scale_coordinate(n.v, num, den);
        n.h = scale_coordinate(n.h, num, den);
    });
}

void TransformQDOutlineList(Rect r, Point topLeft, Point bottomLeft, Point topRight, Point bottomRight)
{
    each_qd_node([&](QDOutlineNode& n) {
        Point p { n.v, n.h };
        MapPointToQuad(&p, r, topLeft, bottomLeft, topRight, bottomRight);
        n.v = p.v;
        n.h = p.h;
    });
}
