#include "model/ShapeConversions.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentObject.h"
#include "paths/PathServices.h"
#include "foundation/geometry/ArcBands.h"
#include "model/ActiveObject.h"
#include "model/ObjectAccess.h"
#include "model/ShapeOperations.h"
#include "paths/PathTypes.h"
#include "platform/core/SafeMath.h"

using lv::fixed_product;
using lv::saturating_trunc;

DistortionRec* gCurWarpRec;
DistortionRecF* gCurWarpRecF;
UInt8 gWarpCharacters;
UInt8 gWarpPrecise;
UInt8 gSuppressPreciseWarp;
UInt8 gPaintType2Warp;
UInt8 gCirclePanelConverted;

namespace {

Fixed wadd(Fixed a, Fixed b) { return Fixed(UInt32(a) + UInt32(b)); }
Fixed wsub(Fixed a, Fixed b) { return Fixed(UInt32(a) - UInt32(b)); }

MyFixedPoint to_fixed(Point p) { return { Fixed(UInt32(SInt32(p.v)) << 16), Fixed(UInt32(SInt32(p.h)) << 16) }; }
// The integer part (high 16 bits): floors toward negative infinity.
Point to_point(MyFixedPoint p) { return { SInt16(p.v >> 16), SInt16(p.h >> 16) }; }

template<typename From, typename To>
void copy_option_bits(const From& from, To& to)
{
    to.set_linkTopAndBot(from.linkTopAndBot());
    to.set_linkLeftAndRight(from.linkLeftAndRight());
    to.set_mirrorTopAndBot(from.mirrorTopAndBot());
    to.set_mirrorLeftAndRight(from.mirrorLeftAndRight());
    to.set_precisionMapping(from.precisionMapping());
    to.set_parallelCharacters(from.parallelCharacters());
    to.set_squareShapeSides(from.squareShapeSides());
    to.set_curveStraightLines(from.curveStraightLines());
    to.set_shapeHeightChar(from.shapeHeightChar());
}

template<typename From, typename To>
void copy_flag_bytes(const From& from, To& to)
{
    to.distortChars = from.distortChars;
    to.buildFromTop = from.buildFromTop;
    to.curveTop = from.curveTop;
    to.curveBottom = from.curveBottom;
    to.customized = from.customized;
}

// The edge cubic points of one record, in the order the conversions use.
template<typename Rec, typename P>
void for_each_edge_point(Rec& r, P&& fn)
{
    fn(r.topPt1);
    fn(r.topPt2);
    fn(r.topCtlPt1);
    fn(r.topCtlPt2);
    fn(r.botPt1);
    fn(r.botPt2);
    fn(r.botCtlPt1);
    fn(r.botCtlPt2);
    fn(r.topPt2_B);
    fn(r.topCtlPt1_B);
    fn(r.topCtlPt2_B);
    fn(r.botPt2_B);
    fn(r.botCtlPt1_B);
    fn(r.botCtlPt2_B);
}

MyFixedPoint bezier_point(MyFixedPoint p0, MyFixedPoint c1, MyFixedPoint c2, MyFixedPoint p1, Fixed t)
{
    Fixed u = wsub(fixed1, t);
    Fixed three_t = saturating_trunc<SInt32>(double(t) * 3.0);
    Fixed w0 = fixed_product(fixed_product(u, u), u);
    Fixed w1 = fixed_product(fixed_product(three_t, u), u);
    Fixed w2 = fixed_product(fixed_product(three_t, t), u);
    Fixed w3 = fixed_product(fixed_product(t, t), t);
    auto coord = [&](Fixed a, Fixed b, Fixed c, Fixed d) {
        return wadd(wadd(fixed_product(w0, a), fixed_product(w1, b)), wadd(fixed_product(w2, c), fixed_product(w3, d)));
    };
    return { coord(p0.v, c1.v, c2.v, p1.v), coord(p0.h, c1.h, c2.h, p1.h) };
}

// Samples one cubic into points[first + 1 .. first + steps] (the last being its end).
void sample_cubic(MyFixedPoint p0, MyFixedPoint c1, MyFixedPoint c2, MyFixedPoint p1, int steps, int first,
    MyFixedPoint* points, Fixed* lengths, Fixed& total)
{
    for (int i = 1; i <= steps; ++i) {
        MyFixedPoint p = i == steps ? p1 : bezier_point(p0, c1, c2, p1, FixRatio(SInt16(i), SInt16(steps)));
        MyFixedPoint prev = points[first + i - 1];
        total = wadd(total, FixedPointDistance(prev.h, p.h, prev.v, p.v));
        points[first + i] = p;
        lengths[first + i - 1] = total;
    }
}

}

void ConvertDistortionRecToF(const DistortionRec* rec, DistortionRecF* recF, const DistortionRec* circleTemplate)
{
    const DistortionRec r = *rec;
    RectToFixedRect(&r.boundsR, &recF->boundsF);
    recF->IsCircleRec = r.IsCircleRec;
    copy_option_bits(r, *recF);
    if (r.IsCircleRec) {
        recF->distortChars = r.distortChars;
        recF->buildFromTop = r.buildFromTop;
        recF->customized = r.customized;
        recF->arcStartAngle = r.topPt1.v;
        recF->arcExtent = r.topPt1.h;
        recF->arcThickness = r.topPt2.v;
        recF->arcSpare = r.topPt2.h;
    } else {
        copy_flag_bytes(r, *recF);
        recF->set_doubleBeziers(r.doubleBeziers());
        recF->set_smoothCurveJoins(r.smoothCurveJoins());
        MyFixedPoint* out[] = { &recF->topPt1, &recF->topPt2, &recF->topCtlPt1, &recF->topCtlPt2, &recF->botPt1,
            &recF->botPt2, &recF->botCtlPt1, &recF->botCtlPt2, &recF->topPt2_B, &recF->topCtlPt1_B,
            &recF->topCtlPt2_B, &recF->botPt2_B, &recF->botCtlPt1_B, &recF->botCtlPt2_B };
        int i = 0;
        for_each_edge_point(r, [&](const Point& p) { *out[i++] = to_fixed(p); });
    }
    if (circleTemplate) {
        recF->distortChars = circleTemplate->distortChars;
        recF->buildFromTop = circleTemplate->buildFromTop;
        recF->customized = circleTemplate->customized;
        recF->arcStartAngle = circleTemplate->topPt1.v;
        recF->arcExtent = circleTemplate->topPt1.h;
        recF->arcThickness = circleTemplate->topPt2.v;
        recF->arcSpare = circleTemplate->topPt2.h;
    }
}

void ConvertDistortionRecFToRec(const DistortionRecF* recF, DistortionRec* rec)
{
    const DistortionRecF f = *recF;
    FixedRectToRect(&f.boundsF, &rec->boundsR);
    rec->IsCircleRec = f.IsCircleRec;
    copy_option_bits(f, *rec);
    if (f.IsCircleRec) {
        rec->distortChars = f.distortChars;
        rec->buildFromTop = f.buildFromTop;
        rec->customized = f.customized;
        rec->topPt1 = { f.arcStartAngle, f.arcExtent };
        rec->topPt2 = { f.arcThickness, f.arcSpare };
        return;
    }
    copy_flag_bytes(f, *rec);
    rec->set_doubleBeziers(f.doubleBeziers());
    rec->set_smoothCurveJoins(f.smoothCurveJoins());
    Point* out[] = { &rec->topPt1, &rec->topPt2, &rec->topCtlPt1, &rec->topCtlPt2, &rec->botPt1, &rec->botPt2,
        &rec->botCtlPt1, &rec->botCtlPt2, &rec->topPt2_B, &rec->topCtlPt1_B, &rec->topCtlPt2_B, &rec->botPt2_B,
        &rec->botCtlPt1_B, &rec->botCtlPt2_B };
    int i = 0;
    for_each_edge_point(f, [&](const MyFixedPoint& p) { *out[i++] = to_point(p); });
}

Fixed FlattenDistortionRecFEdge(const DistortionRecF* recF, Boolean isTop, MyFixedPoint* points, Fixed* lengths)
{
    int n = gEdgeSampleCount;
    if (n < 2 || n > kMaxEdgeSamples)
        n = kMaxEdgeSamples;
    const DistortionRecF& r = *recF;
    MyFixedPoint p0 = isTop ? r.topPt1 : r.botPt1, p1 = isTop ? r.topPt2 : r.botPt2;
    MyFixedPoint c1 = isTop ? r.topCtlPt1 : r.botCtlPt1, c2 = isTop ? r.topCtlPt2 : r.botCtlPt2;
    Fixed total = 0;
    points[0] = p0;
    if (!r.doubleBeziers()) {
        sample_cubic(p0, c1, c2, p1, n, 0, points, lengths, total);
        return total;
    }
    int half = n / 2;
    sample_cubic(p0, c1, c2, p1, half, 0, points, lengths, total);
    MyFixedPoint q1 = isTop ? r.topPt2_B : r.botPt2_B;
    MyFixedPoint d1 = isTop ? r.topCtlPt1_B : r.botCtlPt1_B, d2 = isTop ? r.topCtlPt2_B : r.botCtlPt2_B;
    sample_cubic(p1, d1, d2, q1, n - half, half, points, lengths, total);
    return total;
}

void SetCharWarpFlags(DistortionRec* rec, DistortionRecF* recF)
{
    gCurWarpRec = rec;
    gCurWarpRecF = recF;
    if (gSuppressPreciseWarp) {
        gWarpPrecise = 0;
        return;
    }
    bool paintAllows = gCurPaintType != 1 && (gCurPaintType != 2 || gPaintType2Warp);
    gWarpCharacters = (rec->curveTop || rec->curveBottom) && gCurveStraightLines && !rec->IsCircleRec
            && rec->distortChars && paintAllows
        ? 1
        : 0;
    gWarpPrecise = gWarpCharacters && gPrecisionMapping ? 1 : 0;
}

void SampleRectOutline(const MyFixedRect* r)
{
    int n = gEdgeSampleCount;
    if (n < 8 || n > kMaxEdgeSamples)
        n = kMaxEdgeSamples;
    Fixed midH = wadd(r->left, wsub(r->right, r->left) >> 1);
    const MyFixedPoint corners[] = { { r->top, midH }, { r->top, r->left }, { r->bottom, r->left },
        { r->bottom, r->right }, { r->top, r->right }, { r->top, midH } };
    const int runs[] = { n / 8, n / 4, n / 4, n / 4, n - n / 8 - 3 * (n / 4) };
    int k = 0;
    gTopEdgePoints[0] = corners[0];
    for (int run = 0; run < 5; ++run) {
        const MyFixedPoint a = corners[run], b = corners[run + 1];
        for (int i = 1; i <= runs[run]; ++i)
            InterpolateFixedPoint(a.v, a.h, b.v, b.h, &gTopEdgePoints[++k], FixRatio(SInt16(i), SInt16(runs[run])));
    }
}

void MakeLineThroughPoint(MyFixedPoint* out1, MyFixedPoint* out2, MyFixedPoint point, MyFixedPoint direction)
{
    *out1 = { wsub(point.v, direction.v), wsub(point.h, direction.h) };
    *out2 = { wadd(point.v, direction.v), wadd(point.h, direction.h) };
}

void SquareShapeSides(MyFixedPoint* p1, MyFixedPoint* p2, MyFixedPoint* p3, MyFixedPoint* p4,
    const DistortionRecF* recF)
{
    bool fromTop = recF->buildFromTop != 0;
    MyFixedPoint S = fromTop ? *p1 : *p2;
    MyFixedPoint E = fromTop ? *p3 : *p4;
    MyFixedPoint O = fromTop ? *p2 : *p1;
    bool straight = fromTop ? !recF->curveTop : !recF->curveBottom;
    Fixed dv, dh, len;
    if (straight) {
        MyFixedPoint a = fromTop ? recF->topPt1 : recF->botPt1, b = fromTop ? recF->topPt2 : recF->botPt2;
        dv = wsub(b.v, a.v);
        dh = wsub(b.h, a.h);
        len = FixedPointDistance(a.h, b.h, a.v, b.v);
        Fixed built = FixedPointDistance(S.h, E.h, S.v, E.v);
        Fixed k = len ? saturating_trunc<SInt32>(double(built) / double(len) * 65536.0) : 0;
        E = { wadd(S.v, saturating_trunc<SInt32>(double(k) * dv / 65536.0)),
            wadd(S.h, saturating_trunc<SInt32>(double(k) * dh / 65536.0)) };
    } else {
        dv = wsub(E.v, S.v);
        dh = wsub(E.h, S.h);
        len = FixedPointDistance(S.h, E.h, S.v, E.v);
    }
    SInt16 s = PointSideOfLineSign(O.v, O.h, S.v, S.h, E.v, E.h);
    Fixed mean = Fixed((SInt64(FixedPointDistance(p1->h, p2->h, p1->v, p2->v))
                           + FixedPointDistance(p3->h, p4->h, p3->v, p4->v))
        / 2);
    Fixed ratio = len ? saturating_trunc<SInt32>(double(mean) / double(len) * 65536.0) : 0;
    MyFixedPoint offset = { Fixed(s * saturating_trunc<SInt32>(double(ratio) * dh / 65536.0)),
        Fixed(-s * saturating_trunc<SInt32>(double(ratio) * dv / 65536.0)) };
    if (fromTop) {
        *p1 = S;
        *p3 = E;
        *p2 = { wadd(S.v, offset.v), wadd(S.h, offset.h) };
        *p4 = { wadd(E.v, offset.v), wadd(E.h, offset.h) };
    } else {
        *p2 = S;
        *p4 = E;
        *p1 = { wadd(S.v, offset.v), wadd(S.h, offset.h) };
        *p3 = { wadd(E.v, offset.v), wadd(E.h, offset.h) };
    }
}

Boolean PrepareObjectShapeRecords(ObjectRecHandle h, DistortionRec* shapeOut, DistortionRecF* recFOut)
{
    if (!IsStyledKind(lv::kind_of(h)))
        return false;
    SetActiveObject(h);
    PanelObjectData* content = lv::styled_prefix(h);
    DistortionRecF* contentF = lv::shape_f_of(h);
    if (!content || !contentF)
        return false;
    DistortionRec shape = content->shape;
    DistortionRecF recF {};
    if (IsPanelKind(lv::kind_of(h)) && shape.IsCircleRec) {
        DistortionRec circle = shape;
        if (gCurPanelShapeKind == 2)
            InsetArcAnglesForThickness(&shape);
        CircleDistortionToBeziers(&shape);
        content->shape = shape;
        ConvertDistortionRecToF(&shape, &recF, &circle);
        *contentF = recF;
        gCirclePanelConverted = 1;
    } else {
        recF = *contentF;
        ConvertDistortionRecFToRec(&recF, &shape);
        content->shape.set_wasCirclePanel(0);
    }
    if (!recF.IsCircleRec) {
        if (recF.curveTop)
            FlattenDistortionRecFEdge(&recF, true, gTopEdgePoints, gTopEdgeLengths);
        if (recF.curveBottom)
            FlattenDistortionRecFEdge(&recF, false, gBottomEdgePoints, gBottomEdgeLengths);
        if (shape.curveTop)
            FlattenDistortionEdgeToPoints(&shape, true, gTopEdgeQDPoints, gTopEdgeQDLengths);
        if (shape.curveBottom)
            FlattenDistortionEdgeToPoints(&shape, false, gBottomEdgeQDPoints, gBottomEdgeQDLengths);
    }
    *shapeOut = shape;
    *recFOut = recF;
    return true;
}

Boolean PrepareObjectDistortion(ObjectRecHandle h)
{
    DistortionRec shape;
    DistortionRecF recF {};
    if (!PrepareObjectShapeRecords(h, &shape, &recF))
        return false;
    // The outline is loaded afresh every time: the path engine's list is shared by every
    // caller, so a list left from an earlier load cannot be trusted to be this object's.
    ResetPathNodeList();
    return LoadActiveObjectPath(&recF) != 0;
}
