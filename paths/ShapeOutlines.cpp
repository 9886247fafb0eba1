/*
 * Turns the current shape kind into path nodes fitted to an envelope record. BuildShapeOutline
 * empties the shared node list, chooses a builder by gCurShapeKind and passes it the record. A
 * builder either lays its nodes out in a flat source box and then has the whole list mapped into
 * the envelope, or appends points that are already in envelope coordinates. Where one outline
 * mixes both, the flat part must be mapped first, because the mapping works on everything in the
 * list at that moment. Shape kind, style settings, path bounds and outline sense travel through
 * globals, so they must be set before a builder reads them.
 */
#include "paths/ShapeOutlines.h"

#include "foundation/geometry/ArcBands.h"
#include "foundation/BusyCursorState.h"
#include "paths/CurveSubdivision.h"
#include "paths/GlyphOutlines.h"
#include "paths/PathGeometry.h"
#include "paths/PathNodeList.h"
#include "paths/PolygonTween.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/EnvelopeMapping.h"
#include "model/FixedGeometry.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/StoredPaths.h"
#include "platform/core/SafeMath.h"
#include "render/RenderServices.h"
#include "styles/StyleServices.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// The canonical box and the Fixed constants that follow from kappa = 36188/65536.
constexpr Fixed kBox = kCanonicalBoxSize;
constexpr Fixed kHalf = 500 * 65536;
constexpr Fixed kQ1 = 14674000; // 223.90747 = 500 - 500 kappa
constexpr Fixed kK = 36188000;  // 552.18506 = 1000 kappa
constexpr Fixed kQ3 = 50862000; // 776.09253 = 500 + 500 kappa
constexpr Fixed kR = 29348000;  // 447.81494 = 1000 - 1000 kappa
constexpr MyFixedRect kCanonical { 0, 0, kBox, kBox };

// Vertical comes first, as in MyFixedPoint, while AppendPathNode takes horizontal first. The small
// helpers below do the swap, so a literal such as { 0, kHalf } means the middle of the top edge.
struct Node {
    Fixed v, h;
};

void move(Node p, bool smooth) { AppendPathNode(p.h, p.v, kPathMove, smooth); }
void line(Node p, bool smooth) { AppendPathNode(p.h, p.v, kPathLine, smooth); }
// The close node carries a position of its own; callers pass the point where the contour ends, so
// that it coincides with the start.
void close(Node p, bool smooth) { AppendPathNode(p.h, p.v, kPathClose, smooth); }
void cubic(Node c1, Node c2, Node e, bool smooth)
{
    AppendPathNode(c1.h, c1.v, kPathControl1, smooth);
    AppendPathNode(c2.h, c2.v, kPathControl2, smooth);
    AppendPathNode(e.h, e.v, kPathCurveEnd, smooth);
}
Node pt(MyFixedPoint p) { return { p.v, p.h }; }

// Maps every node gathered so far from the 1000-unit box. Nodes appended afterwards stay as given,
// which the half ovals rely on.
void map_canonical(const DistortionRecF* recF)
{
    MapPathNodeListIntoShape(kCanonical, recF);
}

// Four quarter curves run from the top centre through the left, bottom and right middles. Each
// control point lies 500 kappa, about 276 units, from its end point, so 500 - 276 gives kQ1 and
// 500 + 276 gives kQ3.
void build_oval(const DistortionRecF* recF)
{
    move({ 0, kHalf }, true);
    cubic({ 0, kQ1 }, { kQ1, 0 }, { kHalf, 0 }, true);
    cubic({ kQ3, 0 }, { kBox, kQ1 }, { kBox, kHalf }, true);
    cubic({ kBox, kQ3 }, { kQ3, kBox }, { kHalf, kBox }, true);
    cubic({ kQ1, kBox }, { 0, kQ3 }, { 0, kHalf }, true);
    close({ 0, kHalf }, true);
    map_canonical(recF);
    gShapeOutlineSense = 1;
}

// The envelope's own bottom edge from left to right (for the half oval on it).
void bottom_edge_left_to_right(const DistortionRecF* r)
{
    if (!r->curveBottom) {
        line(pt(r->botPt2), false);
        close(pt(r->botPt2), false);
        return;
    }
    cubic(pt(r->botCtlPt1), pt(r->botCtlPt2), pt(r->botPt2), false);
    // Tracks the end of the last curve appended, because a doubled edge finishes at botPt2_B and
    // botPt2 is then only the joint between its halves.
    MyFixedPoint last = r->botPt2;
    if (r->doubleBeziers()) {
        cubic(pt(r->botCtlPt1_B), pt(r->botCtlPt2_B), pt(r->botPt2_B), false);
        last = r->botPt2_B;
    }
    close(pt(last), false);
}

void top_edge_left_to_right(const DistortionRecF* r)
{
    if (!r->curveTop) {
        line(pt(r->topPt2), false);
        close(pt(r->topPt2), false);
        return;
    }
    cubic(pt(r->topCtlPt1), pt(r->topCtlPt2), pt(r->topPt2), false);
    MyFixedPoint last = r->topPt2;
    if (r->doubleBeziers()) {
        cubic(pt(r->topCtlPt1_B), pt(r->topCtlPt2_B), pt(r->topPt2_B), false);
        last = r->topPt2_B;
    }
    close(pt(last), false);
}

// Half ovals: the canonical arch is mapped, then the closing edge comes straight from
// the envelope's own points (not mapped again).
void build_half_oval(const DistortionRecF* r, SInt32 kind)
{
    switch (kind) {
    case kShapeHalfOvalBottom:
        move({ kBox, kBox }, true);
        cubic({ kR, kBox }, { 0, kQ3 }, { 0, kHalf }, true);
        cubic({ 0, kQ1 }, { kR, 0 }, { kBox, 0 }, true);
        // Must come before the bottom edge is appended, since that edge is already in envelope
        // coordinates and would otherwise be distorted a second time.
        map_canonical(r);
        bottom_edge_left_to_right(r);
        break;
    case kShapeHalfOvalRight:
        move({ 0, kBox }, true);
        cubic({ 0, kR }, { kQ1, 0 }, { kHalf, 0 }, true);
        cubic({ kQ3, 0 }, { kBox, kR }, { kBox, kBox }, true);
        map_canonical(r);
        line(pt(r->topPt2), false);
        close(pt(r->topPt2), false);
        break;
    case kShapeHalfOvalTop:
        move({ 0, kBox }, true);
        cubic({ kK, kBox }, { kBox, kQ3 }, { kBox, kHalf }, true);
        cubic({ kBox, kQ1 }, { kK, 0 }, { 0, 0 }, true);
        map_canonical(r);
        top_edge_left_to_right(r);
        break;
    default: // kShapeHalfOvalLeft
        move({ kBox, 0 }, true);
        cubic({ kBox, kK }, { kQ3, kBox }, { kHalf, kBox }, true);
        cubic({ kQ1, kBox }, { 0, kK }, { 0, 0 }, true);
        map_canonical(r);
        line(pt(r->botPt1), false);
        close(pt(r->botPt1), false);
        break;
    }
    gShapeOutlineSense = 1;
}

MyFixedPoint mapped(MyFixedPoint p, const DistortionRecF* r)
{
    MapPointIntoShape(&p, kCanonical, r);
    return p;
}

// Maps point by point instead of mapping the finished list, so the nodes are final as soon as they
// are appended and no list mapping may follow.
void build_diamond(const DistortionRecF* r)
{
    const MyFixedPoint left { kHalf, 0 }, top { 0, kHalf }, right { kHalf, kBox }, bottom { kBox, kHalf };
    // A straight side maps only its end point and stays one line. A curved side also maps two
    // control points taken along the flat side, so it bends with the envelope. The two upper sides
    // follow curveTop and the two lower ones curveBottom.
    auto side = [r](MyFixedPoint from, MyFixedPoint to, bool curved) {
        if (!curved) {
            line(pt(mapped(to, r)), false);
            return;
        }
        MyFixedPoint a, b;
        FixedControlPointsAlongSegment(from, to, &a, &b);
        cubic(pt(mapped(a, r)), pt(mapped(b, r)), pt(mapped(to, r)), false);
    };
    move(pt(mapped(left, r)), false);
    side(left, top, r->curveTop);
    side(top, right, r->curveTop);
    side(right, bottom, r->curveBottom);
    side(bottom, left, r->curveBottom);
    close(pt(mapped(left, r)), false);
    gShapeOutlineSense = -1;
}

// Every vertex is turned from the first one, not from its neighbour, so rounding does not add up
// around the polygon. Five sides give turns of 72, 144, 216 and 288 degrees. The source is the
// whole canonical box, so a triangle, whose lower vertices lie at 750, leaves the bottom quarter
// of the envelope empty.
void build_regular_polygon(const DistortionRecF* r)
{
    SInt32 n = std::max<SInt32>(gCurrentStyleSettings.numOfSides, 3);
    MyFixedPoint first { 0, kHalf };
    move(pt(first), true);
    for (SInt32 k = 1; k < n; ++k) {
        MyFixedPoint p = first;
        RotateFixedPointAboutCenter(&p, kHalf, kHalf, X2Fix(360.0 * double(k) / double(n)));
        line(pt(p), false);
    }
    close(pt(first), false);
    map_canonical(r);
}

void map_from_path_bounds(const DistortionRecF* r, const MyFixedRect& from)
{
    MapPathNodeListIntoShape(from, r);
}

// Rounded rectangle corner cubic from P (end of one side) to Q (start of the next) at the
// corner C; `towardP` and `towardQ` say whether each control point moves toward the
// corner (convex) or inward, perpendicular to its side (concave).
void corner(Node P, Node Q, Node C, Fixed k, bool pTowardCorner, bool qTowardCorner)
{
    auto unit = [](Fixed d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); };
    Node c1 = P, c2 = Q;
    if (pTowardCorner) {
        c1.v += unit(C.v - P.v) * k;
        c1.h += unit(C.h - P.h) * k;
    } else {
        c1.v += unit(Q.v - C.v) * k;
        c1.h += unit(Q.h - C.h) * k;
    }
    if (qTowardCorner) {
        c2.v += unit(C.v - Q.v) * k;
        c2.h += unit(C.h - Q.h) * k;
    } else {
        c2.v += unit(P.v - C.v) * k;
        c2.h += unit(P.h - C.h) * k;
    }
    cubic(c1, c2, Q, true);
}

void build_star(const DistortionRecF* r, MyFixedRect box);

}

// Walks the top edge left to right, drops down the right side and returns along the bottom edge.
// With doubled curves the right-hand ends are topPt2_B and botPt2_B, and topPt2 and botPt2 are the
// joints between the halves.
void BuildEnvelopeOutline(const DistortionRecF* r)
{
    move(pt(r->topPt1), false);
    bool dbl = r->doubleBeziers();
    if (r->curveTop) {
        cubic(pt(r->topCtlPt1), pt(r->topCtlPt2), pt(r->topPt2), false);
        if (dbl)
            cubic(pt(r->topCtlPt1_B), pt(r->topCtlPt2_B), pt(r->topPt2_B), false);
    } else {
        // A straight edge goes directly to its right-hand end and skips the joint.
        line(pt(dbl ? r->topPt2_B : r->topPt2), false);
    }
    line(pt(dbl ? r->botPt2_B : r->botPt2), false);
    // Bottom points are stored left to right but drawn right to left, so the second half comes
    // first and each pair of control points is swapped.
    if (r->curveBottom) {
        if (dbl)
            cubic(pt(r->botCtlPt2_B), pt(r->botCtlPt1_B), pt(r->botPt2), false);
        cubic(pt(r->botCtlPt2), pt(r->botCtlPt1), pt(r->botPt1), false);
    } else {
        line(pt(r->botPt1), false);
    }
    close(pt(r->topPt1), false);
    gShapeOutlineSense = -1;
}

// Laid out in the record's own bounds, not the canonical box, so the radius is in the object's
// units and corners are not stretched by its proportions. The corner style is read from
// gCurShapeKind.
void BuildRoundRectOutline(const DistortionRecF* r, Fixed radius, SInt32 multiplier)
{
    Fixed rad = lv::saturating_trunc<Fixed>(double(radius) * (double(multiplier) * gRenderScalePercent) / 100.0);
    const MyFixedRect& b = r->boundsF;
    // Two corners share each side, so the radius may not exceed half the shorter side: a 40 by 100
    // box limits it to 20.
    Fixed s = std::min(b.bottom - b.top, b.right - b.left);
    if (double(s) < 2.0 * rad)
        rad = s / 2;
    // A radius under one unit, including zero or negative, or one forced down by empty bounds,
    // falls back to the plain envelope.
    if (rad < fixed1) {
        BuildEnvelopeOutline(r);
        return;
    }
    // The factor 2 * 18094 / 65536 is about 0.5522, the usual control distance for a quarter
    // circle, so a radius of 100 gives about 55.2.
    Fixed k = lv::saturating_trunc<Fixed>(2.0 * rad * 18094.0 / 65536.0);
    // Each flag governs one end of the corner curve. Both set gives a convex corner, neither a
    // concave one, and exactly one gives an S-shaped corner.
    bool pToward = gCurShapeKind == kShapeRoundRect || gCurShapeKind == kShapeRoundRectS;
    bool qToward = gCurShapeKind == kShapeRoundRect || gCurShapeKind == kShapeRoundRectReversedS;
    Fixed t = b.top, l = b.left, bo = b.bottom, ri = b.right;
    move({ t, l + rad }, true);
    line({ t, ri - rad }, true);
    corner({ t, ri - rad }, { t + rad, ri }, { t, ri }, k, pToward, qToward);
    line({ bo - rad, ri }, true);
    corner({ bo - rad, ri }, { bo, ri - rad }, { bo, ri }, k, pToward, qToward);
    line({ bo, l + rad }, true);
    corner({ bo, l + rad }, { bo - rad, l }, { bo, l }, k, pToward, qToward);
    line({ t + rad, l }, true);
    corner({ t + rad, l }, { t, l + rad }, { t, l }, k, pToward, qToward);
    close({ t, l + rad }, true);
    MapPathNodeListIntoShape(b, r);
    gShapeOutlineSense = 1;
}

// Draws one of two regular polygons, or a blend of them when the fraction lies strictly between 0
// and 1. `available` records how many vertices were really computed, and nothing beyond it may be
// drawn.
void BuildPolygonPresetOutline(const DistortionRecF* r)
{
    const PolygonTweenRec& shape = gPolygonTween;
    SInt16 n1 = std::clamp<SInt16>(SInt16(shape.lowerSides), 3, 64);
    SInt16 n2 = std::clamp<SInt16>(SInt16(shape.upperSides), 3, 64);
    std::vector<MyFixedPoint> a(std::size_t(std::max(n1, n2)) + 2), b(a.size());
    SInt16 available;
    if (shape.fraction <= 0) {
        RegularPolygonVertices(a.data(), n1, shape.rotation, 0, shape.flag);
        available = n1;
    } else if (shape.fraction >= fixed1) {
        RegularPolygonVertices(a.data(), n2, shape.rotation, 0, shape.flag);
        available = n2;
    } else {
        // The first polygon with one vertex inserted morphs into the second.
        RegularPolygonVertices(a.data(), n1, shape.rotation, 1, shape.flag);
        RegularPolygonVertices(b.data(), n2, shape.rotation, 0, shape.flag);
        // Only vertices present in both polygons can be blended: going from 5 to 6 sides, the
        // inserted vertex gives 6 on each side and all 6 are used.
        available = std::min<SInt16>(SInt16(n1 + 1), n2);
        for (SInt16 i = 0; i < available; ++i)
            InterpolateFixedPoint(a[i].v, a[i].h, b[i].v, b[i].h, &a[i], shape.fraction);
    }
    // The upper limit keeps the loop within the computed vertices. It is at least 3 because both
    // side counts were clamped to 3 or more, so the clamp range is valid.
    SInt16 count = std::clamp<SInt16>(SInt16(shape.sides), 3, available);
    move(pt(a[0]), true);
    for (SInt16 i = 1; i < count; ++i)
        line(pt(a[i]), false);
    close(pt(a[0]), false);
    // The bounds must be measured before mapping. Using them as the source box stretches the
    // polygon to fill the envelope, unlike build_regular_polygon.
    ComputePathBounds();
    map_from_path_bounds(r, PathBounds.boundsRect);
}

void BuildPolygonShapeOutline(const DistortionRecF* r, MyFixedRect box)
{
    build_star(r, box);
}

namespace {

// Alternates n outer tips with n inner points and lets AppendStarEdgeCurves draw between
// neighbouring spikes. R is fixed at 500, so the depth calculation presumes a box 1000 units wide
// and high.
void build_star(const DistortionRecF* r, MyFixedRect box)
{
    SInt32 n = std::max<SInt32>(gCurrentStyleSettings.numOfSpikes, 3);
    SInt32 p = std::clamp<SInt32>(gCurrentStyleSettings.spikePerCent, 1, 99);
    const double R = 500.0;
    SInt32 aDegrees = 180 / n;
    double c = R * std::cos(aDegrees * 3.141592653589793 / 180.0);
    // `c` is the distance from the centre to the middle of a side of the n-sided polygon, and `d`
    // the depth of the inner points below the box edge. With 6 spikes at 50 percent, c is 433 and
    // d is 67 + 216.5 = 283.5, leaving an inner radius of 216.5. Small percentages thus approach
    // the plain polygon and large ones the centre.
    double d = (R - c) + c * p / 100.0;
    Fixed w = FixRatio(gCurrentStyleSettings.spikeWackyPercent, 100);
    gStarWackyFraction = w;
    MyFixedPoint centre;
    GetFixedRectCenter(&centre, &box);
    MyFixedRect outerBox = box;
    double dw = d * Fix2X(w);
    // A negative wacky percentage pulls the outer tips inward: -20 with d = 283.5 insets the box
    // by 56.7. The inner points still use the original box.
    if (dw <= 0) {
        Fixed shrink = X2Fix(std::fabs(dw));
        InsetFixedRect(&outerBox, shrink);
    }
    double width = Fix2X(box.right) - Fix2X(box.left);
    // Each spike's share of the inner and outer circle's circumference. For width 1000, 6 spikes
    // and d = 283.5 these are about 227 and 524, with a mean of about 375.
    gStarInnerEdgeLength = 3.141592653589793 * (width - 2 * d) / n;
    gStarOuterEdgeLength = 3.141592653589793 * width / n;
    gStarEdgeLength = (gStarInnerEdgeLength + gStarOuterEdgeLength) / 2.0;

    std::vector<StarVertex> spikes;
    try {
        spikes.resize(std::size_t(n));
    } catch (const std::bad_alloc&) {
        // Leaves before any node is appended, so the list holds no partial star.
        return;
    }
    std::vector<MyFixedPoint> outer(static_cast<std::size_t>(n)), inner(static_cast<std::size_t>(n));
    MyFixedPoint top { outerBox.top, centre.h };
    MyFixedPoint innerTop { box.top + X2Fix(d), centre.h };
    for (SInt32 k = 0; k < n; ++k) {
        outer[k] = top;
        RotateFixedPointAboutCenter(&outer[k], centre.v, centre.h, X2Fix(double(k) * 360.0 / n));
        inner[k] = innerTop;
        // This reduces to k * 360 / n + 180 / n, placing each inner point halfway between two
        // tips; for 6 spikes that is 30, 90, 150 degrees and so on.
        double angle = double(k) * 360.0 / n + 360.0 / n - 180.0 / n;
        RotateFixedPointAboutCenter(&inner[k], centre.v, centre.h, X2Fix(angle));
    }
    // Adds in floating point, because the sum of two Fixed values could overflow before it is
    // halved.
    auto midpoint = [](MyFixedPoint a, MyFixedPoint b) {
        return MyFixedPoint { lv::saturating_trunc<Fixed>((double(a.v) + b.v) / 2.0), lv::saturating_trunc<Fixed>((double(a.h) + b.h) / 2.0) };
    };
    for (SInt32 k = 0; k < n; ++k) {
        // Wraps around so that the last spike is paired with the first.
        SInt32 next = (k + 1) % n;
        spikes[k] = { outer[k], inner[k], midpoint(outer[k], outer[next]), midpoint(inner[k], inner[next]) };
    }
    move(pt(outer[0]), false);
    for (SInt32 k = 0; k + 1 < n; ++k)
        AppendStarEdgeCurves(spikes.data(), k, k + 1);
    AppendStarEdgeCurves(spikes.data(), n - 1, 0);
    close(pt(outer[0]), false);
    // Measured while the nodes are still in the source box, so gStarBounds holds unmapped
    // coordinates.
    ComputePathBounds();
    gStarSourceBox = box;
    gStarBounds = PathBounds.boundsRect;
    // The inset box is the source here, so tips that were pulled inward still reach the edge of
    // the envelope.
    MapPathNodeListIntoShape(outerBox, r);
}

}

// Returns 1 for every shape kind. `multiplier` affects only rounded rectangles; a non-zero
// `polygonSelector` draws the polygon from the style's side count, zero the one from
// gPolygonTween.
SInt32 BuildShapeOutline(DistortionRecF* recF, SInt32 multiplier, SInt32 polygonSelector)
{
    if (gBusyCursorActive)
        SpinBusyCursor();
    ResetPathNodeList();
    bool requested = gArcOutlineRequest != 0;
    SInt32 savedKind = gCurShapeKind;
    // A pending arc request overrides the shape kind for this build. Both globals are put back
    // after the switch, so a case must not return early.
    if (requested) {
        gArcOutlineRequest = 0;
        gCurShapeKind = kShapeArcBand;
    }
    switch (gCurShapeKind) {
    case kShapeRoundRect:
    case kShapeRoundRectConcave:
    case kShapeRoundRectS:
    case kShapeRoundRectReversedS:
        BuildRoundRectOutline(recF, Long2Fix(gCurCornerRadius), multiplier);
        break;
    case kShapeOval:
        build_oval(recF);
        break;
    case kShapePolygon:
        if (polygonSelector)
            build_regular_polygon(recF);
        else
            BuildPolygonPresetOutline(recF);
        gShapeOutlineSense = -1;
        break;
    case kShapeDiamond:
        build_diamond(recF);
        break;
    case kShapeStar:
        MakeSpikeCountEven();
        BuildPolygonShapeOutline(recF, kCanonical);
        gShapeOutlineSense = -1;
        break;
    case kShapeHalfOvalBottom:
    case kShapeHalfOvalRight:
    case kShapeHalfOvalTop:
    case kShapeHalfOvalLeft:
        build_half_oval(recF, gCurShapeKind);
        break;
    case kShapePathObject:
        if (LoadActiveObjectPath(recF)) {
            // Clears the selection mark on every loaded node, so the outline carries none over.
            for (SInt32 i = 0; i < gPathNodeCount; ++i)
                GetPathNode(i)->flags &= UInt16(~kPathNodeSelected);
        } else {
            BuildEnvelopeOutline(recF);
        }
        break;
    case kShapeArcBand:
        if (requested) {
            // The arc fields may be altered for the drawing, so the four of them are restored from
            // this copy and the caller's record keeps its own angles and thickness. Without a
            // request, an arc band adds no nodes at all.
            DistortionRecF copy = *recF;
            if (savedKind == kShapeOval)
                InsetArcAnglesForThicknessF(recF);
            AppendArcBandOutline(recF, savedKind == kShapeOval);
            recF->arcStartAngle = copy.arcStartAngle;
            recF->arcExtent = copy.arcExtent;
            recF->arcThickness = copy.arcThickness;
            recF->arcSpare = copy.arcSpare;
            gShapeOutlineSense = 1;
        }
        break;
    default:
        BuildEnvelopeOutline(recF);
        break;
    }
    if (requested) {
        gCurShapeKind = savedKind;
        gArcOutlineRequest = 1;
    }
    return 1;
}

// With the ATSUI source and no forced fallback the answer comes from GlyphHasSegments. Otherwise
// the current shape is built in a 1000-unit box as a substitute and the character code plays no
// part.
Boolean BuildGlyphSampleOutline(UInt32 charCode, Boolean subdivide)
{
    if (!gGlyphSampleFallback && gGlyphOutlineSource == kGlyphSourceATSUI)
        return GlyphHasSegments(charCode, subdivide);
    DistortionRec rec;
    DistortionRecF recF;
    Rect box { 0, 0, 1000, 1000 };
    NewDistortionRecs(&rec, &recF, gCurrentArcRecord != nullptr, &box);
    BuildShapeOutline(&recF, 1, 0);
    // Later calls see this source and take the substitute path too, until the source is set back
    // to ATSUI.
    gGlyphOutlineSource = kGlyphSourceFallback;
    return true;
}

// Overwrites the style's side count with 9 and does not restore it. The vertices are 40 degrees
// apart, since 360 / 9 = 40.
void BuildNineSidedTestPolygon(const DistortionRecF* r, MyFixedRect box)
{
    gCurrentStyleSettings.numOfSides = 9;
    ResetPathNodeList();
    MyFixedPoint centre;
    GetFixedRectCenter(&centre, &box);
    MyFixedPoint first { box.top, centre.h };
    move(pt(first), false);
    for (int k = 1; k < 9; ++k) {
        MyFixedPoint p = first;
        RotateFixedPointAboutCenter(&p, centre.v, centre.h, Long2Fix(40 * k));
        // Pushes one vertex right by half the box width, 500 in a 1000-unit box, which makes the
        // polygon deliberately irregular.
        if (k == 4)
            p.h += (box.right - box.left) / 2;
        line(pt(p), false);
    }
    close(pt(first), false);
    MapPathNodeListIntoShape(box, r);
}
