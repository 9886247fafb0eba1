// Object geometry in Fixed point: the mappings between a pair of reference rectangles
// (document space ↔ view space and every other rectangle-to-rectangle mapping) for
// points, rectangles, shape records and the global outline lists.
//
// A point maps so that its position relative to the source rectangle becomes the same
// relative position in the destination, each axis on its own. Fixed arithmetic follows
// the product and quotient rules; a zero source extent saturates a ratio, never traps.
#pragma once

#include "foundation/geometry/FixedPoint.h"
#include "model/ObjectRecords.h"

Boolean EqualFixedPoint(const MyFixedPoint* a, const MyFixedPoint* b);
Boolean EqualFixedRect(const MyFixedRect* a, const MyFixedRect* b);
// A Fixed point through an integer reference pair (FixRatio ratios).
void MapFixedPointRect(MyFixedPoint* pt, const Rect* src, const Rect* dst);
// A Fixed point through a Fixed reference pair; the ratio is reduced to Fixed first.
void MapFixedPoint(MyFixedPoint* pt, const MyFixedRect* src, const MyFixedRect* dst);
// The four sides as coordinates (left, top, right, bottom); r must not be src or dst.
void MapFixedRect(MyFixedRect* r, const MyFixedRect* src, const MyFixedRect* dst);
// A Fixed rectangle through an integer reference pair (FixRatio ratios), sides in the
// order left, top, right, bottom.
void MapFixedRectByRects(MyFixedRect* r, const Rect* src, const Rect* dst);
// Floating-point rectangle mapping; with `reduced` each result is divided by 256.
void MapFixedRectFloat(MyFixedRect* result, const MyFixedRect* r, const MyFixedRect* src, const MyFixedRect* dst,
    Boolean reduced);
// A source of zero or negative width puts h on the destination's right edge.
void MapFloatPoint(float* h, float* v, const MyFixedRect* src, const MyFixedRect* dst);
// Bilinear mapping of a point of the rectangle onto the quadrilateral of the four corners.
void MapPointToQuad(Point* pt, Rect r, Point topLeft, Point bottomLeft, Point topRight, Point bottomRight);
void MapRectCornersThroughQuad(Point* newTopLeft, Point* newBottomRight, Rect r, Point* topLeft, Point* bottomLeft,
    Point* topRight, Point* bottomRight);
// The Fixed form: fractions by the quotient rule, interpolation by the product rule.
void MapFixedPointToQuad(MyFixedPoint* pt, MyFixedRect r, MyFixedPoint topLeft, MyFixedPoint bottomLeft,
    MyFixedPoint topRight, MyFixedPoint bottomRight);
// Each coordinate of p becomes o + (b − o)·(p − o)/(a − o) (truncating, held to the
// 16-bit range), or o where a equals o: p scaled about the corner o so that a would land
// on b.
void ScalePointFromCorner(Point* p, Point o, Point a, Point b);

struct DistortionRecF;

// Maps a Fixed shape record between the rectangles: a circle record maps only its bounds
// and stays square; others map their edge points (the second Bezier set with
// doubleBeziers) and bounds. Nothing happens for equal or empty rectangles.
void MapFixedShape(DistortionRecF* r, const MyFixedRect* src, const MyFixedRect* dst);

// Derives the object's view geometry (rect, displayRect_F or the view shapes, and
// totalImageRect from the image source) from its document geometry.
void MapObjectGeometry(ObjectRecHandle h, const Rect* src, const Rect* dst, const Rect* imageSrc);
// The integer twin of MapFixedShape; nothing happens for an empty rectangle.
struct DistortionRec;
void MapDistortion(DistortionRec* r, Rect src, Rect dst);

// ---- The global outline lists (every node from the head's successor to the head) ----

// Rotates every PathNodeList node about (centerV, centerH) by degrees (Fixed).
void TransformPathNodeList(Fixed centerV, Fixed centerH, Fixed degrees);
// Maps every PathNodeList node from the rectangle onto the quadrilateral.
void MapPathNodeListToQuad(MyFixedRect r, MyFixedPoint topLeft, MyFixedPoint bottomLeft, MyFixedPoint topRight,
    MyFixedPoint bottomRight);
void RotateQDOutlineList(Point center, SInt32 degrees);
void OffsetQDOutlineList(SInt16 dh, SInt16 dv);
// Offsets the QDOutlineList nodes from `first` through `last` (list order) by (dh, dv),
// kinds 1 to 5 only; each move node passed becomes the list's current subpath start.
void OffsetQDSubpath(SInt32 first, SInt32 last, SInt16 dh, SInt16 dv);
// Every coordinate becomes num × coordinate / den, truncated; den −1 negates instead.
void ScaleQDOutlineList(SInt32 num, SInt32 den);
void TransformQDOutlineList(Rect r, Point topLeft, Point bottomLeft, Point topRight, Point bottomRight);
