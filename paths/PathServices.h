// What earlier folders may call in paths/: the working path and its integer twin (node
// access, room, selection and the walk that serves both), path bounds and the point
// helpers of the outline builders, curves drawn in fixed point, the sampled edges of
// envelopes, the shape kinds and their outlines, stored paths and the field layouts of the
// envelope records. A folder earlier in the subsystem order and in the engine includes
// this header (or PathTypes.h for record types), never the inner headers; the libraries
// above include the inner headers they use (path editing, the combine commands, glyph
// outlines).
#pragma once

#include "paths/PathTypes.h"
#include "platform/core/MacTypes.h"
#include "platform/core/Memory.h"

namespace lv {
struct RecordLayout;
}

// ---- PathNodeList.h ----

// Entry i of the node array, or null when i is not an entry handed out since the reset.
PathNode* GetPathNode(SInt32 index);
// Entry i of the integer list's array, or null as for GetPathNode.
QDOutlineNode* GetQDOutlineNode(SInt32 index);
// Next link of a node or of the head (kPathListHead) of the working list.
SInt32 PathNodeNext(SInt32 index);
// Previous link of a node or of the head of the working list.
SInt32 PathNodePrev(SInt32 index);
// The first node of the working list; kPathListHead when it is empty.
SInt32 FirstPathNode();
// Raises both arrays by 1000 entries; indexes stay valid. False when the arrays cannot
// grow (they then keep their size and contents).
Boolean EnsurePathNodeCapacity();
// Makes room for `extra` more entries beyond gPathNodeCount (growing as often as
// needed). False when that much room cannot be had.
Boolean EnsurePathNodeRoom(SInt32 extra);
// Empties the working list (its head, count and current point start again).
void ResetPathNodeList();
// Selects or deselects every node of the working list.
void SetAllPathNodesSelected(Boolean state);
// Selects or deselects node n of the working list.
void SetPathNodeSelected(SInt32 n, Boolean state);
// Appends a node to the integer list. Refused (false) when the integer list has as many
// entries as the arrays.
Boolean AddQDOutlinePoint(SInt16 h, SInt16 v, SInt16 kind);
// Next link of a node or of the head of the integer list.
SInt32 QDOutlineNext(SInt32 index);
// The first node of the integer list.
SInt32 FirstQDOutlineNode();

// ---- NodeListWalk.h ----

// The Fixed working list and its integer twin seen alike, so that one walk serves both:
// `FixedNodeList` and `IntegerNodeList` name each list's nodes, points and links.
namespace lv {

struct FixedNodeList {
    using Node = PathNode;
    using Pt = MyFixedPoint;
    static SInt32 first() { return FirstPathNode(); }
    static SInt32 next(SInt32 i) { return PathNodeNext(i); }
    static SInt32 prev(SInt32 i) { return PathNodePrev(i); }
    static SInt32 count() { return gPathNodeCount; }
    static Node* node(SInt32 i) { return GetPathNode(i); }
    static PathNodeListHead& head() { return gPathNodeList; }
};

struct IntegerNodeList {
    using Node = QDOutlineNode;
    using Pt = Point;
    static SInt32 first() { return FirstQDOutlineNode(); }
    static SInt32 next(SInt32 i) { return QDOutlineNext(i); }
    static SInt32 prev(SInt32 i)
    {
        const Node* n = node(i);
        return n ? SInt32(n->prev) : kNoPathNode;
    }
    static SInt32 count() { return gQDOutlineCount; }
    static Node* node(SInt32 i) { return GetQDOutlineNode(i); }
    static QDOutlineListHead& head() { return gQDOutlineList; }
};

// Calls visit(index, node) for each node from `first` in list order, through `last` when
// it is given; stops at the end of the list or at a link to no entry.
template <class List, class Visit>
void for_each_node(Visit&& visit, SInt32 first = List::first(), SInt32 last = kNoPathNode)
{
    for (SInt32 i = first; i >= 0; i = List::next(i)) {
        typename List::Node* n = List::node(i);
        if (!n)
            break;
        visit(i, n);
        if (i == last)
            break;
    }
}

// Replaces the node's point by what map_point makes of it.
template <class List, class MapPoint>
void map_node_point(typename List::Node* n, MapPoint&& map_point)
{
    typename List::Pt p { n->v, n->h };
    map_point(&p);
    n->v = p.v;
    n->h = p.h;
}
} // namespace lv

// ---- PathGeometry.h ----

// The bounds of the whole working path, curves by their sampled points, into PathBounds.
void ComputePathBounds();
// True when the rectangle's top is not above its bottom or its left not left of its right.
Boolean IsFixedRectEmpty(const MyFixedRect* r);
// p0 + (p1 - p0) x t per coordinate, in double precision, truncated toward zero.
void InterpolateFixedPoint(Fixed p0v, Fixed p0h, Fixed p1v, Fixed p1h, MyFixedPoint* out, Fixed t);
// The two points a third and two thirds of the way from p0 to p1.
void ThirdPointsOfSegment(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint* a, MyFixedPoint* b);
// The two points set off from `centre` by the segment p0-p1 turned a quarter turn, one
// each way.
void PerpendicularFixedPoints(MyFixedPoint* a, MyFixedPoint* b, MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint centre);
// True when both control points lie exactly on the line through the end points.
Boolean IsCubicStraight(MyFixedPoint p0, MyFixedPoint p1, MyFixedPoint p2, MyFixedPoint p3);
// The cubic p split at t = 1/2 into its two halves (left ends and right starts at the split).
void SplitCubicAtMidpoint(const MyFixedPoint p[4], MyFixedPoint left[4], MyFixedPoint right[4]);
// The point at `fraction` of a sampled edge (gEdgeSampleCount + 1 points and as many
// running lengths as segments), continued along the lines from `start` through the first
// point and from `end` through the last when the fraction lies outside 0..1.
void PointAtPolylineFraction(MyFixedPoint* out, const Fixed* lengths, const MyFixedPoint* points,
    MyFixedPoint start, MyFixedPoint end, Fixed fraction);
// Integer point helpers. The points 0.2761 of the way along the segment p0-p1 from each end.
void ControlPointsAlongSegment(Point p0, Point p1, Point* a, Point* b);
// The integer form of PerpendicularFixedPoints.
void PerpendicularPoints(Point* a, Point* b, Point p0, Point p1, Point centre);
// The points `centre` - (dv, dh) and `centre` + (dv, dh).
void MirrorOffsetPoints(Point* a, Point* b, Point centre, SInt16 dv, SInt16 dh);
// The point at num/den of an integer polyline's length (gEdgeSampleCount segments),
// continued beyond its ends along the lines from `start` and `end`.
void PointAtEdgeFraction(Point* out, const SInt16* lengths, const Point* points, Point start, Point end, SInt32 num,
    SInt32 den);
// Where the line a-b crosses a sampled edge (gEdgeSampleCount segments); `side` picks
// which end to try first (see the definition).
void IntersectEdgeWithLine(MyFixedPoint* out, const MyFixedPoint* points, Fixed av, Fixed ah, Fixed bv, Fixed bh,
    SInt16 side);
// The integer form of IntersectEdgeWithLine.
void IntersectEdgeWithLinePoints(Point* out, const Point* points, Point a, Point b, SInt16 side);
// Where the top edge table is crossed at fraction t of its h extent, as a Fixed fraction
// of its v extent (0 for an edge without extent).
void EdgeCrossingRatio(Fixed t, Fixed* ratio);
// The foot of the perpendicular from p onto the line through a and b (a itself when a
// and b coincide); rounded to the nearest whole unit.
void ProjectPointOntoLine(Point a, Point b, Point p, Point* result);
// The integer counterpart of IsCubicStraight.
Boolean IsQDCubicStraight(Point p0, Point p1, Point p2, Point p3);

// ---- CurveDrawing.h ----

// LineTo in the current port, keeping gQDCurrentPoint in step.
void TrackedLineTo(SInt16 h, SInt16 v);
// The cubic from gQDCurrentPoint as a polyline (the step rule of CubicStepCountFromPoints).
void DrawCubicCurveTo(Point end, Point c1, Point c2);
// The cubic from `start` as a polyline, by the same rule.
void DrawCubicCurve(Point start, Point end, Point c1, Point c2);
// MoveTo the rounded point in the current port; gPathCurrentPoint becomes (h, v).
void FixedMoveTo(Fixed h, Fixed v);
// LineTo the rounded point in the current port; gPathCurrentPoint becomes (h, v).
void FixedLineTo(Fixed h, Fixed v);
// The cubic from gPathCurrentPoint drawn in the current port as a polyline of
// CubicStepCountFromControls steps.
void FixedCurveTo(Fixed endV, Fixed endH, Fixed c1v, Fixed c1h, Fixed c2v, Fixed c2h);

// ---- CurveSubdivision.h ----

// The Fixed step rule of a cubic into gCubicStepCount: one step per 64 units of control
// polygon plus 13 (no halving while dragging, no beep).
void CubicStepCountFromControls(Fixed p0v, Fixed p0h, Fixed p1v, Fixed p1h, Fixed p2v, Fixed p2h, Fixed p3v, Fixed p3h);

// ---- SampledEdges.h ----

// The prepared shape's top and bottom edges sampled into point tables with cumulative
// lengths: gEdgeSampleCount + 1 points and gEdgeSampleCount lengths per edge.
constexpr int kMaxEdgeSamples = 40;
extern SInt16 gEdgeSampleCount; // 40
extern MyFixedPoint gTopEdgePoints[kMaxEdgeSamples + 1];
extern Fixed gTopEdgeLengths[kMaxEdgeSamples];
extern MyFixedPoint gBottomEdgePoints[kMaxEdgeSamples + 1];
extern Fixed gBottomEdgeLengths[kMaxEdgeSamples];
// The same edges in integer form (FlattenDistortionEdgeToPoints), for the integer outline list.
extern Point gTopEdgeQDPoints[kMaxEdgeSamples + 1];
extern SInt16 gTopEdgeQDLengths[kMaxEdgeSamples];
extern Point gBottomEdgeQDPoints[kMaxEdgeSamples + 1];
extern SInt16 gBottomEdgeQDLengths[kMaxEdgeSamples];

// ---- ShapeOutlines.h ----

// The shape kinds.
enum : SInt32 {
    kShapeEnvelope = 0,
    kShapeRoundRect = 1,
    kShapeOval = 2,
    kShapePolygon = 3,
    kShapeDiamond = 4,
    kShapeStar = 5,
    kShapeHalfOvalBottom = 7,
    kShapePathObject = 10,
    kShapeRoundRectConcave = 11,
    kShapeRoundRectS = 12,
    kShapeRoundRectReversedS = 13,
    kShapeHalfOvalRight = 15,
    kShapeHalfOvalTop = 16,
    kShapeHalfOvalLeft = 17,
    kShapeArcBand = 18,
};

// The working path gets the outline of gCurShapeKind in the envelope. Curved edges must
// have been sampled into the edge tables first (see FlattenDistortionRecFEdge). Returns 1.
SInt32 BuildShapeOutline(DistortionRecF* recF, SInt32 multiplier, SInt32 polygonSelector);

// ---- StoredPaths.h ----

// Stores the working path's nodes in the record. 1, or 0 when the record cannot be
// resized or the list holds more than 32,767 nodes; on 0 the record is unchanged.
SInt32 StoreNodeListInCustomPath(TypedHandle<CustomPathRecord> record);
// Appends the active object's stored nodes to the working list mapped into the envelope:
// 0 when the active object has no stored path (or it is refused), else 1.
SInt32 LoadActiveObjectPath(const DistortionRecF* envelope);

// ---- PathRecordLayouts.h ----

namespace lv {
// The field tables of the envelope record and its Fixed form (their stored forms).
extern const RecordLayout kDistortionRecLayout;
extern const RecordLayout kDistortionRecFLayout;
}
