/*
 * Fits points drawn in a plain rectangle into an envelope: a point's fraction across the rectangle
 * picks a place on the top and on the bottom edge, and its fraction down blends between the two.
 * Curved edges are read from the shared edge tables, so PrepareEnvelopeEdges must have run for the
 * same envelope before a point is mapped. The list mappings change the working nodes in place. The
 * rest ties the working path to objects: it stores the path with an envelope around it, counts
 * selected path objects and moves the focus mark.
 */
#include "paths/PendingServices.h"

#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "platform/core/SafeMath.h"

#include <algorithm>
#include <cmath>

// A circular record has no edges to sample and leaves the tables as they were. So does a straight
// edge, because MapPointIntoShape tests the same curve flags and reads a table only for a curved
// edge.
void PrepareEnvelopeEdges(const DistortionRecF* recF)
{
    if (recF->IsCircleRec)
        return;
    if (recF->curveTop)
        FlattenDistortionRecFEdge(recF, true, gTopEdgePoints, gTopEdgeLengths);
    if (recF->curveBottom)
        FlattenDistortionRecFEdge(recF, false, gBottomEdgePoints, gBottomEdgeLengths);
}

// With r 100 wide and 100 high and a straight envelope 200 wide and 50 high at the origin, the
// point h 25, v 50 has fractions 0.25 and 0.5. The edge points lie at h 50, and halfway between
// them gives h 50, v 25. Points outside r have fractions outside 0 to 1 and land beyond the edges.
void MapPointIntoShape(MyFixedPoint* p, MyFixedRect r, const DistortionRecF* shape)
{
    Fixed th = lv::fixed_quotient(p->h - r.left, r.right - r.left);
    Fixed tv = lv::fixed_quotient(p->v - r.top, r.bottom - r.top);
    MyFixedPoint top {}, bottom {};
    if (shape->curveTop) {
        PointAtPolylineFraction(&top, gTopEdgeLengths, gTopEdgePoints, shape->topCtlPt1, shape->topCtlPt2, th);
    } else {
        // On an edge of two curves topPt2 is only the joint in the middle, so the far end is
        // topPt2_B.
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
    // Only the nodes change here; the handles kept in the list head stay as they are.
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        PathNode* n = GetPathNode(i);
        MyFixedPoint p { n->v, n->h };
        MapPointIntoShape(&p, r, shape);
        n->v = p.v;
        n->h = p.h;
    }
}

// Goes by array index, not by links, and includes `last`; it stops early at an index that has no
// entry.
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
    // A node index of -1 means that the head holds no such handle. A handle that is present is
    // mapped whether or not its node lies in the range.
    if (gPathNodeList.inHandleNode != -1)
        MapPointIntoShape(&gPathNodeList.inHandle, r, shape);
    if (gPathNodeList.outHandleNode != -1)
        MapPointIntoShape(&gPathNodeList.outHandle, r, shape);
}

// ---- Object model services (least forms) ----------------------------------------------

#include "paths/ShapeEnvelopes.h"
#include "paths/StoredPaths.h"

#include <cstring>

namespace {

// Finds both envelope forms inside the object's data block. The pointers hold only while that
// block is neither moved nor resized. On null, `shape` has not been set.
DistortionRecF* content_shapeF(ObjectRecHandle o, DistortionRec** shape)
{
    Handle data;
    std::memcpy(&data, &(*o)->dataHandle, sizeof data);
    unsigned kind = (*o)->type();
    if (!data || !*data)
        return nullptr;
    // The size is checked before the cast, so a block too short for the record gives null instead
    // of a read past its end.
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


}

void SetObjectShapeFromPath(ObjectRecHandle object, Boolean, SInt32 markIndex)
{
    // At most one entry keeps the mark; a markIndex outside the array clears it everywhere.
    for (SInt32 i = 0; i < gPathNodeCount; ++i) {
        PathNode* n = GetPathNode(i);
        n->flags = UInt16(i == markIndex ? (n->flags | kPathNodeMark) : (n->flags & ~kPathNodeMark));
    }
    auto record = TypedHandle<CustomPathRecord>(NewHandle(0));
    if (!record)
        return;
    // The old path is still attached at this point, so a failed store costs only the new record.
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
        // NewDistortionRecs built the Fixed form from the rounded box. Building it again from the
        // stored bounds brings the fractions back: a left side of 10.4 stays 10 in the integer
        // record but becomes 10.4 here.
        InitDistortionRecF(shapeF, &b);
    }
    (*object)->set_dirty(1);
}

SInt32 CountSelectedPathObjects()
{
    SInt32 n = 0;
    for (ObjectRecHandle o = gTopObjectHandle; o; o = (*o)->NextObjectRecH)
        n += ((*o)->active() && HasCustomPath(o)) ? 1 : 0;
    return n;
}

// An index without an entry leaves no node focused.
void SelectPathPoint(SInt32 index)
{
    for (SInt32 i = 0; i < gPathNodeCount; ++i)
        GetPathNode(i)->flags &= UInt16(~kPathNodeFocused);
    if (PathNode* n = GetPathNode(index))
        n->flags |= kPathNodeFocused;
}
