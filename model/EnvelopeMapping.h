// Mapping of outline points from a reference rectangle into an envelope: each point keeps
// its horizontal fraction along the top and bottom edges (by arc length on curved edges,
// sampled in the edge tables) and its vertical fraction between them. Circle records wrap
// the reference rectangle around an arc instead (angles and quadrilaterals below).
//
// The sampled edge tables and the current warp records must describe the shape being
// mapped (PrepareObjectDistortion, SetCharWarpFlags) before any walk.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "paths/PathTypes.h"

// A node taken out of the list by the straight-curve clean-up; it stays in the array.
constexpr UInt16 kPathNodeRemoved = 7;

void MapPointIntoShape(MyFixedPoint* p, MyFixedRect r, const DistortionRecF* shape);
void MapPathNodeListIntoShape(MyFixedRect r, const DistortionRecF* shape);
void MapPathNodeRangeIntoShape(MyFixedRect r, const DistortionRecF* shape, SInt32 first, SInt32 last);

// Glyph outlines: coordinates 256 times finer than the reference rectangle.
void MapScaledPointIntoShape(MyFixedPoint* p, const MyFixedRect* r, const DistortionRecF* shape);
// Vertical strokes stay parallel to the left side; `side` is the walk's side sign.
void MapScaledPointIntoShapeParallel(MyFixedPoint* p, const MyFixedRect* r, const DistortionRecF* shape, SInt16 side);
// The whole working list into the current warp record, warped or plain.
void MapGlyphOutlineIntoShape(const MyFixedRect* r);
// With repair of implied on-curve points (flag 0x8000) / without.
void WarpPathNodeListIntoShape(const MyFixedRect* r, const DistortionRecF* shape);
void MapPathNodeListIntoShapeScaled(const MyFixedRect* r, const DistortionRecF* shape);
// Cubics whose control points lie on their chord become lines; their control nodes get
// kind kPathNodeRemoved and are unlinked.
void StraightenFlatPathCurves();

// The angle (Fixed degrees, below 720) on a circle record of a point of the reference
// rectangle; a saturated fraction leaves `angle` unchanged.
void GetShapeAngleAtPoint(MyFixedPoint p, const MyFixedRect* r, const DistortionRecF* shape, Fixed* angle,
    Boolean fromTop);
// The four corners of `rect` placed in the envelope, in the order top-left, bottom-left,
// top-right, bottom-right.
void GetShapeQuadOfRect(const DistortionRecF* shape, MyFixedRect rect, MyFixedRect ref, MyFixedPoint* topLeft,
    MyFixedPoint* bottomLeft, MyFixedPoint* topRight, MyFixedPoint* bottomRight, Boolean parallel);

// Integer twins.
// The angle on an integer circle record; only the saturated fraction 0x80000000 leaves
// `angle` unchanged.
void GetDistortionAngleAtPoint(MyFixedPoint p, const MyFixedRect* r, const DistortionRec* shape, Fixed* angle,
    Boolean fromTop);
void StraightenFlatQDCurves();
// A 32-bit reference rectangle in Rect order: top, left, bottom, right.
void MapPointIntoDistortion(Point* p, Rect r, const DistortionRec* shape);
void MapPointIntoDistortionLong(Point* p, const SInt32 r[4], const DistortionRec* shape);
// `side` is PointSideOfLine(topPt2, topPt1, botPt1), computed once per walk.
void MapPointIntoDistortionParallel(Point* p, const SInt32 r[4], const DistortionRec* shape, SInt16 side);
void MapQDOutlineListIntoDistortion(Rect r, const DistortionRec* shape);
// The whole integer list into the current warp record, warped or plain.
void MapQDOutlineListIntoCurrentDistortion(const SInt32 r[4]);
void WarpQDOutlineIntoDistortion(const SInt32 r[4], const DistortionRec* shape);
void MapQDOutlineIntoCurrentDistortionPlain(const SInt32 r[4]);
// Corners in the order top-left, bottom-left, top-right, bottom-right.
void GetDistortionQuadOfRect(const DistortionRec* shape, MyFixedRect rect, MyFixedRect ref, Point* topLeft,
    Point* bottomLeft, Point* topRight, Point* bottomRight, Boolean parallel);
// Places a in c as it lies in the frame b; 32-bit result in Rect order.
void MapFixedRectIntoRect(SInt32 result[4], const MyFixedRect* a, const MyFixedRect* b, const Rect* c);

// ---- Rectangle corners into the envelope ----
// The rectangle spanned by topLeft and bottomRight (top-right takes the top-left's v and
// the bottom-right's h, bottom-left the other way) with each corner mapped; results in
// the order top-left, bottom-left, top-right, bottom-right.
void MapRectCornersIntoShape(MyFixedPoint topLeft, MyFixedPoint bottomRight, MyFixedRect r,
    const DistortionRecF* shape, MyFixedPoint* outTopLeft, MyFixedPoint* outBottomLeft, MyFixedPoint* outTopRight,
    MyFixedPoint* outBottomRight);
void MapRectCornersIntoDistortion(Point topLeft, Point bottomRight, Rect r, const DistortionRec* shape,
    Point* outTopLeft, Point* outBottomLeft, Point* outTopRight, Point* outBottomRight);
// MapPointIntoShape on the sampled edges of the prepared shape whatever its curve flags;
// beyond the reference rectangle both edges continue straight along their end segments.
void MapPointIntoExtendedShape(MyFixedPoint* p, MyFixedRect r);
void MapRectCornersIntoExtendedShape(MyFixedPoint topLeft, MyFixedPoint bottomRight, MyFixedRect r,
    MyFixedPoint* outTopLeft, MyFixedPoint* outBottomLeft, MyFixedPoint* outTopRight, MyFixedPoint* outBottomRight);
