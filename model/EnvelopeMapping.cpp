#include "model/EnvelopeMapping.h"

#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/SampledEdges.h"
#include "platform/core/SafeMath.h"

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
