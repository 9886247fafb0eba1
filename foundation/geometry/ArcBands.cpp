/*
 * Turns shape data into drawable outlines: QuickDraw regions from a DistortionRec, and Quartz
 * paths from radii and angles. A circle record becomes a ring cut by a wedge, with caps added for
 * the round-ended kinds, while other records are traced edge by edge between OpenRgn and CloseRgn.
 * Whether a region gets round ends depends on the global gCurPanelShapeKind and not on the record;
 * the path builder is told by its caller. The angular inset shortens an arc at both ends to make
 * room for such caps.
 */
#include "foundation/geometry/ArcBands.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/ModelServices.h"
#include "paths/PathServices.h"
#include "platform/core/FixMath.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

// A circle record reuses the envelope's corner fields: topPt1.v, topPt1.h and topPt2.v then hold
// angles and a thickness, not coordinates, so check IsCircleRec before reading them as points.
SInt16 ArcStartOf(const DistortionRec& r) { return r.topPt1.v; }
SInt16 ArcExtentOf(const DistortionRec& r) { return r.topPt1.h; }
SInt16 ArcThicknessOf(const DistortionRec& r) { return r.topPt2.v; }

UInt8 gShowShapeHandles = 0;

namespace {

bool round_ended_kind() { return gCurPanelShapeKind == 2 || gCurPanelShapeKind == 8; }

// The band width as Fixed: width × thickness / 20000.
Fixed band_width(SInt32 width, SInt16 thickness) { return X2Fix(width * double(thickness) / 20000.0); }

// The region of an oval, as FrameOval records it.
RgnHandle oval_region(const Rect& r)
{
    RgnHandle rgn = NewRgn();
    OpenRgn();
    FrameOval(&r);
    CloseRgn(rgn);
    return rgn;
}

// Start moved in by the inset, extent reduced by twice it (16-bit results).
void inset_angles(SInt16& start, SInt16& extent, Fixed inset)
{
    // Only whole degrees are applied: with an inset of 12, start 350 wraps to 2 and extent 90
    // becomes 66. The extent can reach zero or less, which is left to the caller.
    long a = Fix2Long(inset);
    start = SInt16((start + a) % 360);
    extent = SInt16(extent - 2 * a);
}

}

void ArcBandAngle(Fixed* result, Fixed R, Fixed t)
{
    // A cap of radius t/2 has its centre (R - t)/2 from the middle of a circle of diameter R, so
    // this is the angle at which it just touches the original end ray. It needs t to be at most
    // half of R, where the result is 90 degrees; beyond that asin has no value.
    if (result)
        *result = X2Fix(std::asin(Fix2X(t) / Fix2X(R - t)) * 57.2957795);
}

void ArcBandAngleForRect(Fixed* result, Rect r, SInt32 bandWidth)
{
    ArcBandAngle(result, Long2Fix(r.right - r.left), Long2Fix(bandWidth));
}

void InsetArcAnglesForThickness(DistortionRec* rec)
{
    if (!rec)
        return;
    SInt32 width = rec->boundsR.right - rec->boundsR.left;
    // Width 200 and thickness 2000 give a band of 20, and asin(20 / 180) then gives an inset of
    // about 6.4 degrees.
    Fixed t = band_width(width, ArcThicknessOf(*rec));
    if (ArcExtentOf(*rec) > 359)
        return; // a full ring has no ends
    Fixed a;
    ArcBandAngle(&a, Long2Fix(width), t);
    SInt16 start = rec->topPt1.v, extent = rec->topPt1.h;
    inset_angles(start, extent, a);
    rec->topPt1.v = start;
    // At least one degree is kept, so a short arc under a thick band does not vanish or turn
    // negative.
    rec->topPt1.h = extent <= 0 ? 1 : extent;
}

void InsetArcAnglesForThicknessF(DistortionRecF* rec)
{
    if (!rec)
        return;
    // The same steps as for the integer record, but the width keeps its fraction and the arc has
    // fields of its own.
    Fixed width = rec->boundsF.right - rec->boundsF.left;
    Fixed t = X2Fix(Fix2X(width) * rec->arcThickness / 20000.0);
    if (rec->arcExtent > 359)
        return;
    Fixed a;
    ArcBandAngle(&a, width, t);
    SInt16 start = rec->arcStartAngle, extent = rec->arcExtent;
    inset_angles(start, extent, a);
    rec->arcStartAngle = start;
    rec->arcExtent = extent <= 0 ? 1 : extent;
}

void ArcBandRegion(RgnHandle region, const DistortionRec* rec)
{
    if (!region || !rec)
        return;
    Rect bounds = rec->boundsR;
    SInt32 width = bounds.right - bounds.left;
    Fixed t = band_width(width, ArcThicknessOf(*rec));
    short tw = FixRound(t);
    short half = short(tw / 2);
    // Local copies, so the inset below leaves the record unchanged.
    SInt16 start = ArcStartOf(*rec), extent = ArcExtentOf(*rec);
    if (round_ended_kind()) {
        Fixed a;
        ArcBandAngle(&a, Long2Fix(width), t);
        inset_angles(start, extent, a);
    }
    Point center;
    GetRectCenter(&center, bounds);
    RgnHandle ring = oval_region(bounds);
    Rect inner = bounds;
    InsetRect(&inner, tw, tw);
    RgnHandle hole = oval_region(inner);
    DiffRgn(ring, hole, ring);
    DisposeRgn(hole);

    // A full ring needs no cutting, but a round-ended one has just had its extent reduced.
    if (extent != 360 || round_ended_kind()) {
        // A wedge reaching 40 beyond the rectangle, its arc made of 10-degree steps.
        Point first, p, last;
        MakeRotatedPoint(&first, center, &bounds, start);
        Rect big = bounds;
        // The negative inset enlarges the rectangle. The margin gives room for the straight
        // 10-degree chords, which cut inside a true arc by about 0.4% of the radius.
        InsetRect(&big, -40, -40);
        MakeRotatedPoint(&p, center, &big, start);
        RgnHandle wedge = NewRgn();
        OpenRgn();
        MoveTo(first.h, first.v);
        for (SInt32 i = 0; i < extent; i += 10) {
            LineTo(p.h, p.v);
            RotatePointAboutCenter(&p, center, 10);
        }
        // The loop leaves p one step past the last point drawn: for extent 95 it draws 0 to 90 and
        // this line goes to 100, after which the outline returns to the exact end on the bounds.
        LineTo(p.h, p.v);
        MakeRotatedPoint(&last, center, &bounds, (start + extent) % 360);
        LineTo(last.h, last.v);
        LineTo(center.h, center.v);
        LineTo(first.h, first.v);
        CloseRgn(wedge);
        SectRgn(ring, wedge, ring);
        DisposeRgn(wedge);
    }

    // The caps are added after the wedge cut, which would otherwise trim them off. They are
    // centred on the band's middle line.
    if (round_ended_kind()) {
        Rect mid = bounds;
        InsetRect(&mid, half, half);
        for (SInt32 angle : { SInt32(start), SInt32(start) + extent }) {
            Point q;
            MakeRotatedPoint(&q, center, &mid, angle);
            Rect dot = { short(q.v - half), short(q.h - half), short(q.v + half), short(q.h + half) };
            RgnHandle cap = oval_region(dot);
            UnionRgn(ring, cap, ring);
            DisposeRgn(cap);
        }
    }
    CopyRgn(ring, region);
    DisposeRgn(ring);
}

void BuildShapeOutlineRgn(const DistortionRec* r, RgnHandle region)
{
    if (!r || !region)
        return;
    if (r->IsCircleRec) {
        ArcBandRegion(region, r);
        return;
    }
    OpenRgn();
    // The outline runs along the top from topPt1, across to the bottom's last point, back along
    // the bottom to botPt1 and home. As the bottom is walked backwards, its second control point
    // is passed before its first. The calls ending in To take no start point, so each piece must
    // begin where the last one ended.
    if (r->doubleBeziers()) {
        if (r->curveTop) {
            DrawCubicCurve(r->topPt1, r->topPt2, r->topCtlPt1, r->topCtlPt2);
            DrawCubicCurveTo(r->topPt2_B, r->topCtlPt1_B, r->topCtlPt2_B);
        } else {
            MoveTo(r->topPt1.h, r->topPt1.v);
            LineTo(r->topPt2_B.h, r->topPt2_B.v);
        }
        TrackedLineTo(r->botPt2_B.h, r->botPt2_B.v);
        if (r->curveBottom) {
            DrawCubicCurveTo(r->botPt2, r->botCtlPt2_B, r->botCtlPt1_B);
            DrawCubicCurveTo(r->botPt1, r->botCtlPt2, r->botCtlPt1);
        } else {
            LineTo(r->botPt1.h, r->botPt1.v);
        }
    } else {
        if (r->curveTop) {
            DrawCubicCurve(r->topPt1, r->topPt2, r->topCtlPt1, r->topCtlPt2);
        } else {
            MoveTo(r->topPt1.h, r->topPt1.v);
            LineTo(r->topPt2.h, r->topPt2.v);
        }
        TrackedLineTo(r->botPt2.h, r->botPt2.v);
        if (r->curveBottom)
            DrawCubicCurveTo(r->botPt1, r->botCtlPt2, r->botCtlPt1);
        else
            LineTo(r->botPt1.h, r->botPt1.v);
    }
    LineTo(r->topPt1.h, r->topPt1.v);
    CloseRgn(region);
}

CGMutablePathRef CreateArcBandPath(float centerH, float centerV, float innerRadius, float outerRadius, double startDeg,
    double endDeg, const DistortionRecF* rec, Boolean roundEnds)
{
    float start = float(startDeg * std::numbers::pi / 180);
    float end = float(endDeg * std::numbers::pi / 180);
    bool clockwise = !rec || rec->buildFromTop == 0;
    CGAffineTransform rs = CGAffineTransformMakeRotation(start), re = CGAffineTransformMakeRotation(end);
    CGPoint outerStart = CGPointApplyAffineTransform(CGPointMake(outerRadius, 0), rs);
    CGPoint innerEnd = CGPointApplyAffineTransform(CGPointMake(innerRadius, 0), re);
    outerStart.x += centerH, outerStart.y += centerV;
    innerEnd.x += centerH, innerEnd.y += centerV;
    // The difference is cut to whole degrees, so 360.4 still counts as a full ring but 359.9 does
    // not.
    long turn = long(endDeg - startDeg);
    CGMutablePathRef path = CGPathCreateMutable();
    if (turn == 360 || turn == -360) {
        double extra = 0.001 * std::numbers::pi / 180;
        CGPathMoveToPoint(path, nullptr, outerStart.x, outerStart.y);
        CGPathAddArc(path, nullptr, centerH, centerV, outerRadius, start, end + extra, clockwise);
        CGPathMoveToPoint(path, nullptr, innerEnd.x, innerEnd.y);
        // The inner circle runs the opposite way to the outer one, so a winding fill leaves the
        // hole open too.
        CGPathAddArc(path, nullptr, centerH, centerV, innerRadius, end, start - extra, !clockwise);
        return path;
    }
    if (!roundEnds) {
        CGPathMoveToPoint(path, nullptr, outerStart.x, outerStart.y);
        CGPathAddArc(path, nullptr, centerH, centerV, outerRadius, start, end, clockwise);
        CGPathAddLineToPoint(path, nullptr, innerEnd.x, innerEnd.y);
        CGPathAddArc(path, nullptr, centerH, centerV, innerRadius, end, start, !clockwise);
        CGPathAddLineToPoint(path, nullptr, outerStart.x, outerStart.y);
        CGPathCloseSubpath(path);
        return path;
    }
    // Round ends: the outline of the middle arc stroked with round caps, as wide as the
    // band: the outer arc, a half circle round the end, the inner arc back and a half
    // circle round the start. Built from its arcs, so the outline keeps few, smooth nodes.
    const float middle = (outerRadius + innerRadius) / 2, half = (outerRadius - innerRadius) / 2;
    // The sign follows the outer arc's direction, so that each cap bulges away from the band. With
    // radii 100 and 80, middle is 90 and half is 10: the end cap runs from 100 to 80, just where
    // the inner arc starts. The caps reach beyond the given angles, so a band that must stop at
    // them needs inset angles.
    const float turn180 = clockwise ? -float(std::numbers::pi) : float(std::numbers::pi);
    CGPathMoveToPoint(path, nullptr, outerStart.x, outerStart.y);
    CGPathAddArc(path, nullptr, centerH, centerV, outerRadius, start, end, clockwise);
    CGPathAddArc(path, nullptr, centerH + middle * std::cos(end), centerV + middle * std::sin(end), half, end,
        end + turn180, clockwise);
    CGPathAddArc(path, nullptr, centerH, centerV, innerRadius, end, start, !clockwise);
    CGPathAddArc(path, nullptr, centerH + middle * std::cos(start), centerV + middle * std::sin(start), half,
        start + turn180, start + 2 * turn180, clockwise);
    CGPathCloseSubpath(path);
    return path;
}

SInt16 QuadrantOfAngle(SInt32 angle)
{
    static constexpr SInt16 quadrants[] = { 0, 1, 2, 3, 4, 1, 2, 3 };
    // Shifted by 90, angle 0 falls in slot 1 and -45 in slot 0, while 315 falls in slot 4, the
    // same corner as 0.
    SInt32 q = (angle + 90) % 720;
    if (q < 0)
        return 3;
    return quadrants[q / 90];
}

void CornerLabelPoint(Point* result, SInt16 quadrant, const Rect* r)
{
    if (!result || !r)
        return;
    // Point takes v before h: for a rectangle with bottom 50 and right 100, quadrant 1 gives v 60
    // and h 110. Quadrant 3 and unlisted values use the top left corner.
    switch (quadrant) {
    case 0:
    case 4: *result = { short(r->top - 10), short(r->right + 10) }; break;
    case 1:
    case 5: *result = { short(r->bottom + 10), short(r->right + 10) }; break;
    case 2:
    case 6: *result = { short(r->bottom + 10), short(r->left - 10) }; break;
    default: *result = { short(r->top - 10), short(r->left - 10) }; break;
    }
}
