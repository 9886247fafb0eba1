#include "paths/PendingServices.h"

#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "platform/core/SafeMath.h"

#include <algorithm>
#include <cmath>

MyFixedPoint gTopEdgePoints[kMaxEdgeSamples + 1];
Fixed gTopEdgeLengths[kMaxEdgeSamples];
MyFixedPoint gBottomEdgePoints[kMaxEdgeSamples + 1];
Fixed gBottomEdgeLengths[kMaxEdgeSamples];

void RotateFixedPointAboutCenter(MyFixedPoint* p, Fixed centreV, Fixed centreH, Fixed angle)
{
    Fixed radians = lv::fixed_degrees_to_radians_precise(angle);
    Fract c = FracCos(radians);
    Fract s = FracSin(radians);
    Fixed dh = p->h - centreH;
    Fixed dv = p->v - centreV;
    p->v = FracMul(dh, s) + centreV + FracMul(dv, c);
    p->h = FracMul(dh, c) + centreH - FracMul(dv, s);
}

Fixed FixedPointDistance(Fixed a1, Fixed a2, Fixed b1, Fixed b2)
{
    float da = float(Fix2X(a2) - Fix2X(a1));
    float db = float(Fix2X(b2) - Fix2X(b1));
    float sum = da * da + db * db;
    return X2Fix(std::sqrt(double(sum)));
}

Fixed OffsetFixedPointAlongVector(MyFixedPoint* result, Fixed v, Fixed h, Fixed distance, Fixed dx, Fixed dy)
{
    Fixed len = FixedPointDistance(0, dx, 0, dy);
    if (len == 0)
        return 0;
    Fixed ux = lv::fixed_quotient(dx, len);
    Fixed uy = lv::fixed_quotient(dy, len);
    result->h = h + lv::fixed_product(ux, distance);
    result->v = v + lv::fixed_product(distance, uy);
    return len;
}

void MapFixedPoint(MyFixedPoint* p, const MyFixedRect* src, const MyFixedRect* dst)
{
    Fixed rh = lv::fixed_quotient(dst->right - dst->left, src->right - src->left);
    p->h = dst->left + lv::fixed_product(rh, p->h - src->left);
    Fixed rv = lv::fixed_quotient(dst->bottom - dst->top, src->bottom - src->top);
    p->v = dst->top + lv::fixed_product(rv, p->v - src->top);
}

namespace {

Fixed bernstein_term(Fixed weight, Fixed coordinate)
{
    return lv::fixed_product(weight, coordinate);
}

void sample_cubic(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint p2, MyFixedPoint p3, int steps, MyFixedPoint* out)
{
    for (int i = 1; i < steps; ++i) {
        Fixed t = FixRatio(SInt16(i), SInt16(steps));
        Fixed u = fixed1 - t;
        Fixed w0 = lv::fixed_product(lv::fixed_product(u, u), u);
        Fixed w1 = lv::fixed_product(lv::fixed_product(3 * t, u), u);
        Fixed w2 = lv::fixed_product(lv::fixed_product(3 * t, t), u);
        Fixed w3 = lv::fixed_product(lv::fixed_product(t, t), t);
        out[i - 1].v = bernstein_term(w0, p0.v) + bernstein_term(w1, p1.v) + bernstein_term(w2, p2.v) + bernstein_term(w3, p3.v);
        out[i - 1].h = bernstein_term(w0, p0.h) + bernstein_term(w1, p1.h) + bernstein_term(w2, p2.h) + bernstein_term(w3, p3.h);
    }
}

bool is_top_curved(const DistortionRecF* r) { return r->curveTop != 0; }

}

Fixed FlattenDistortionRecFEdge(const DistortionRecF* recF, Boolean isTop, MyFixedPoint* points, Fixed* lengths)
{
    int n = std::clamp<int>(gEdgeSampleCount, 1, kMaxEdgeSamples);
    const MyFixedPoint& p0 = isTop ? recF->topPt1 : recF->botPt1;
    const MyFixedPoint& c1 = isTop ? recF->topCtlPt1 : recF->botCtlPt1;
    const MyFixedPoint& c2 = isTop ? recF->topCtlPt2 : recF->botCtlPt2;
    const MyFixedPoint& p3 = isTop ? recF->topPt2 : recF->botPt2;
    points[0] = p0;
    if (recF->doubleBeziers() && n >= 2) {
        int half = n / 2;
        sample_cubic(p0, c1, c2, p3, half, points + 1);
        points[half] = p3;
        const MyFixedPoint& d1 = isTop ? recF->topCtlPt1_B : recF->botCtlPt1_B;
        const MyFixedPoint& d2 = isTop ? recF->topCtlPt2_B : recF->botCtlPt2_B;
        const MyFixedPoint& e = isTop ? recF->topPt2_B : recF->botPt2_B;
        sample_cubic(p3, d1, d2, e, n - half, points + half + 1);
        points[n] = e;
    } else {
        sample_cubic(p0, c1, c2, p3, n, points + 1);
        points[n] = p3;
    }
    Fixed total = 0;
    for (int i = 1; i <= n; ++i) {
        total += FixedPointDistance(points[i - 1].h, points[i].h, points[i - 1].v, points[i].v);
        lengths[i - 1] = total;
    }
    return total;
}

void PrepareEnvelopeEdges(const DistortionRecF* recF)
{
    if (recF->IsCircleRec)
        return;
    if (is_top_curved(recF))
        FlattenDistortionRecFEdge(recF, true, gTopEdgePoints, gTopEdgeLengths);
    if (recF->curveBottom)
        FlattenDistortionRecFEdge(recF, false, gBottomEdgePoints, gBottomEdgeLengths);
}

void MapPointIntoShape(MyFixedPoint* p, MyFixedRect r, const DistortionRecF* shape)
{
    Fixed th = lv::fixed_quotient(p->h - r.left, r.right - r.left);
    Fixed tv = lv::fixed_quotient(p->v - r.top, r.bottom - r.top);
    MyFixedPoint top {}, bottom {};
    if (shape->curveTop) {
        PointAtPolylineFraction(&top, gTopEdgeLengths, gTopEdgePoints, shape->topCtlPt1, shape->topCtlPt2, th);
    } else {
        const MyFixedPoint& far = shape->doubleBeziers() ? shape->topPt2_B : shape->topPt2;
        InterpolateFixedPoint(shape->topPt1.v, shape->topPt1.h, far.v, far.h, &top, th);
    }
    if (shape->curveBottom) {
        PointAtPolylineFraction(&bottom, gBottomEdgeLengths, gBottomEdgePoints, shape->botCtlPt1, shape->botCtlPt2, th);
    } else {
        const MyFixedPoint& far = shape->doubleBeziers() ? shape->botPt2_B : shape->botPt2;
        InterpolateFixedPoint(shape->botPt1.v, shape->botPt1.h, far.v, far.h, &bottom, th);
    }
    InterpolateFixedPoint(top.v, top.h, bottom.v, bottom.h, p, tv);
}

void MapPathNodeListIntoShape(MyFixedRect r, const DistortionRecF* shape)
{
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        PathNode* n = GetPathNode(i);
        MyFixedPoint p { n->v, n->h };
        MapPointIntoShape(&p, r, shape);
        n->v = p.v;
        n->h = p.h;
    }
}

void MapPathNodeRangeIntoShape(MyFixedRect r, const DistortionRecF* shape, SInt32 first, SInt32 last)
{
    for (SInt32 i = first; i <= last; ++i) {
        PathNode* n = GetPathNode(i);
        if (!n)
            break;
        MyFixedPoint p { n->v, n->h };
        MapPointIntoShape(&p, r, shape);
        n->v = p.v;
        n->h = p.h;
    }
    if (gPathNodeList.inHandleNode != -1)
        MapPointIntoShape(&gPathNodeList.inHandle, r, shape);
    if (gPathNodeList.outHandleNode != -1)
        MapPointIntoShape(&gPathNodeList.outHandle, r, shape);
}

ObjectRecHandle gCurObjectHandle;

Boolean HasCustomPath(ObjectRecHandle object)
{
    if (!object || !*object)
        return false;
    unsigned kind = (*object)->type();
    return kind >= 7 && kind <= 10 && bool((*object)->customPathHandle);
}

ObjectRecHandle gTopObjectHandle;

SInt16 gCurTextFont = 1;
SInt16 gCurTextFace = 0;

// ---- Object model services (least forms) ----------------------------------------------

#include "paths/ShapeEnvelopes.h"
#include "paths/StoredPaths.h"

#include <cstring>

namespace {

DistortionRecF* content_shapeF(ObjectRecHandle o, DistortionRec** shape)
{
    Handle data;
    std::memcpy(&data, &(*o)->dataHandle, sizeof data);
    unsigned kind = (*o)->type();
    if (!data || !*data)
        return nullptr;
    if ((kind == 9 || kind == 10) && GetHandleSize(data) >= Size(sizeof(PanelObjectData))) {
        auto* p = reinterpret_cast<PanelObjectData*>(*data);
        *shape = &p->shape;
        return &p->shapeF;
    }
    if ((kind == 7 || kind == 8) && GetHandleSize(data) >= Size(sizeof(TextObjectData))) {
        auto* t = reinterpret_cast<TextObjectData*>(*data);
        *shape = &t->shape;
        return &t->shapeF;
    }
    return nullptr;
}

void unlink_object(ObjectRecHandle o)
{
    ObjectRecHandle prev = (*o)->PrevObjectRecH, next = (*o)->NextObjectRecH;
    if (prev)
        (*prev)->NextObjectRecH = next;
    else
        gTopObjectHandle = next;
    if (next)
        (*next)->PrevObjectRecH = prev;
    if (gCurObjectHandle == o)
        gCurObjectHandle = prev ? prev : next;
}

}

void SetActiveObject(ObjectRecHandle object)
{
    gCurObjectHandle = object;
}

void SetObjectShapeFromPath(ObjectRecHandle object, Boolean, SInt32 markIndex)
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i) {
        PathNode* n = GetPathNode(i);
        n->flags = UInt16(i == markIndex ? (n->flags | kPathNodeMark) : (n->flags & ~kPathNodeMark));
    }
    auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
    if (!record)
        return;
    if (!StoreNodeListInCustomPath(record)) {
        DisposeHandle(record);
        return;
    }
    if ((*object)->customPathHandle)
        DisposeHandle((*object)->customPathHandle);
    (*object)->customPathHandle = record;
    DistortionRec* shape = nullptr;
    if (DistortionRecF* shapeF = content_shapeF(object, &shape)) {
        MyFixedRect b = (*record)->bounds;
        Rect box { FixRound(b.top), FixRound(b.left), FixRound(b.bottom), FixRound(b.right) };
        NewDistortionRecs(shape, shapeF, false, &box);
        shapeF->boundsF = b;
        InitDistortionRecF(shapeF, &b);
    }
    (*object)->set_dirty(1);
}

SInt16 DeleteObject(ObjectRecHandle object)
{
    if (!object)
        return paramErr;
    unlink_object(object);
    if ((*object)->customPathHandle)
        DisposeHandle((*object)->customPathHandle);
    Handle data;
    std::memcpy(&data, &(*object)->dataHandle, sizeof data);
    if (data)
        DisposeHandle(data);
    DisposeHandle(object);
    return noErr;
}

Boolean GetFirstTempFlaggedObject(ObjectRecHandle* found)
{
    for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH)
        if ((*o)->tempFlag()) {
            *found = o;
            return true;
        }
    return false;
}

Boolean GetFirstSelectedObject(ObjectRecHandle* found)
{
    for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH)
        if ((*o)->active()) {
            *found = o;
            return true;
        }
    return false;
}

SInt32 CountSelectedObjects()
{
    SInt32 n = 0;
    for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH)
        n += (*o)->active() ? 1 : 0;
    return n;
}

SInt32 CountSelectedPathObjects()
{
    SInt32 n = 0;
    for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH)
        n += ((*o)->active() && HasCustomPath(o)) ? 1 : 0;
    return n;
}

void PurgeDeletedObjects() { }

void ClearSelectedObjects(Boolean)
{
    ObjectRecHandle o;
    while (GetFirstSelectedObject(&o))
        DeleteObject(o);
}

void SelectPathPoint(SInt32 index)
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i)
        GetPathNode(i)->flags &= UInt16(~kPathNodeFocused);
    if (PathNode* n = GetPathNode(index))
        n->flags |= kPathNodeFocused;
}
