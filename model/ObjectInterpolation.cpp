/*
 * Blends the shapes and styles of two objects into a third, at a position given as num / den or as
 * a Fixed fraction where 0x10000 is one. InterpolateObjects is the entry for whole objects: it
 * blends the shape through InterpolateDistortionRecs, refreshes the result's geometry and then
 * blends the style through InterpolateStyleRecords. The shape blend looks only at the first shape
 * to decide which fields to treat, so unlike shapes must first pass through
 * MakeDistortionsCompatible. AnimateStyleBlend uses the style blend alone, and the remaining
 * functions are small geometric helpers.
 */
#include "model/ObjectInterpolation.h"

#include "foundation/geometry/FixedPoint.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "model/ObjectRegions.h"
#include "model/ShapeConversions.h"
#include "model/ShapeOperations.h"
#include "paths/PathServices.h"
#include "platform/core/SafeMath.h"
#include "platform/toolbox/Events.h"
#include "render/RenderServices.h"
#include "model/WindowRefresh.h"
#include "foundation/Keyboard.h"
#include "styles/StyleServices.h"

#include <cmath>

// Written each time InterpolateObjects stores a blended geometry: 1 if the Option key was down, in
// which case the result was not marked as changed.
UInt8 gBlendOptionKeyDown;

namespace {

// a + (b − a) × num / den with truncating division; the product is formed in 64 bits so
// a Fixed fraction over a 16-bit difference cannot overflow.
SInt32 blend_int(SInt32 a, SInt32 b, SInt32 num, SInt32 den)
{
    // Truncation pulls the result toward a from either side: halfway from 10 to 13 gives 11,
    // halfway from 13 to 10 gives 12. With num equal to den the result is exactly b.
    return SInt32(a + (SInt64(b) - a) * num / den);
}

template<typename Field>
void blend_field(Field& r, Field a, Field b, SInt32 num, SInt32 den)
{
    // The cast back to the field's type loses nothing while num lies between 0 and den, because
    // the result then lies between a and b.
    r = Field(blend_int(a, b, num, den));
}

void blend_opacity(OpacityInfo& r, const OpacityInfo& a, const OpacityInfo& b, SInt32 num, SInt32 den)
{
    r.set_startValue(unsigned(blend_int(SInt32(a.startValue()), SInt32(b.startValue()), num, den)));
    r.set_endValue(unsigned(blend_int(SInt32(a.endValue()), SInt32(b.endValue()), num, den)));
    r.set_direction(unsigned(blend_int(SInt32(a.direction()), SInt32(b.direction()), num, den)));
}

// The difference is taken whole (truncated toward zero) and scaled with integer division,
// as stored animations were made: 1.5 to 4.0 halfway gives 2.5. Computed in 64 bits so
// that extreme stored values cannot overflow.
Float32 blend_float(Float32 a, Float32 b, SInt32 num, SInt32 den)
{
    SInt64 whole = lv::saturating_trunc<SInt32>(double(b) - double(a));
    // Because only whole units of the difference count, a float need not reach b: 1.5 to 4.0 ends
    // at 3.5 when num equals den, and 1.5 to 2.2 stays at 1.5 throughout.
    return Float32(double(a) + double(whole * num / den));
}

// Null for an object without a styled prefix; InterpolateObjects uses this to turn away unsuitable
// objects.
StyleRecord* style_of(ObjectRecHandle h)
{
    PanelObjectData* d = lv::styled_prefix(h);
    return d ? &d->style : nullptr;
}

DistortionRec* view_shape_of(ObjectRecHandle h)
{
    PanelObjectData* d = lv::styled_prefix(h);
    return d ? &d->shape : nullptr;
}

void interpolate_point(Point& r, Point a, Point b, SInt32 num, SInt32 den) { InterpolatePoint(a, b, &r, num, den); }

}

void InterpolateDistortionRecs(const DistortionRec* a, const DistortionRec* b, DistortionRec* r, SInt32 num,
    SInt32 den)
{
    // Without a usable denominator the shape becomes b's, whereas InterpolateStyleRecords returns
    // a's style in the same case.
    if (den <= 0) {
        *r = *b;
        return;
    }
    // Both inputs are copied first, so r may be the same record as a or b.
    const DistortionRec A = *a;
    const DistortionRec B = *b;
    // Circle records keep angles and sizes in the point fields, so only these few are blended and
    // the other fields of r stay as the caller set them.
    if (A.IsCircleRec) {
        InterpolateRect(&A.boundsR, &B.boundsR, &r->boundsR, num, den);
        // The start angle always goes forward (clockwise) from A's to B's.
        SInt32 d = SInt32(B.topPt1.v) - A.topPt1.v;
        // From 350 to 10 the difference becomes 20, and halfway gives 360; from 90 to 30 it
        // becomes 300, and halfway gives 240. The result is not brought back below 360.
        if (B.topPt1.v < A.topPt1.v)
            d += 360;
        r->topPt1.v = SInt16(A.topPt1.v + SInt32(SInt64(d) * num / den));
        r->topPt1.h = SInt16(blend_int(A.topPt1.h, B.topPt1.h, num, den));
        r->topPt2.v = SInt16(blend_int(A.topPt2.v, B.topPt2.v, num, den));
        return;
    }
    interpolate_point(r->topPt1, A.topPt1, B.topPt1, num, den);
    interpolate_point(r->topPt2, A.topPt2, B.topPt2, num, den);
    interpolate_point(r->topCtlPt1, A.topCtlPt1, B.topCtlPt1, num, den);
    interpolate_point(r->topCtlPt2, A.topCtlPt2, B.topCtlPt2, num, den);
    interpolate_point(r->botPt1, A.botPt1, B.botPt1, num, den);
    interpolate_point(r->botPt2, A.botPt2, B.botPt2, num, den);
    interpolate_point(r->botCtlPt1, A.botCtlPt1, B.botCtlPt1, num, den);
    interpolate_point(r->botCtlPt2, A.botCtlPt2, B.botCtlPt2, num, den);
    // The second set of curve points is blended only if the first shape uses it; otherwise r keeps
    // what it had there.
    if (A.doubleBeziers()) {
        interpolate_point(r->topPt2_B, A.topPt2_B, B.topPt2_B, num, den);
        interpolate_point(r->topCtlPt1_B, A.topCtlPt1_B, B.topCtlPt1_B, num, den);
        interpolate_point(r->topCtlPt2_B, A.topCtlPt2_B, B.topCtlPt2_B, num, den);
        interpolate_point(r->botPt2_B, A.botPt2_B, B.botPt2_B, num, den);
        interpolate_point(r->botCtlPt1_B, A.botCtlPt1_B, B.botCtlPt1_B, num, den);
        interpolate_point(r->botCtlPt2_B, A.botCtlPt2_B, B.botCtlPt2_B, num, den);
    }
}

// Starts from a whole copy of a's style, so whatever is not blended below keeps a's value at every
// position, even at the far end. The copies of both inputs let r be one of them.
void InterpolateStyleRecords(const StyleRecord* a, const StyleRecord* b, StyleRecord* r, SInt32 num, SInt32 den)
{
    const StyleRecord A = *a;
    const StyleRecord B = *b;
    *r = A;
    if (den <= 0)
        return;
    blend_field(r->mainFillThickness, A.mainFillThickness, B.mainFillThickness, num, den);
    blend_field(r->mainOutlineThickness, A.mainOutlineThickness, B.mainOutlineThickness, num, den);
    blend_field(r->mainPinStripeThickness, A.mainPinStripeThickness, B.mainPinStripeThickness, num, den);
    blend_field(r->shadowFillThickness, A.shadowFillThickness, B.shadowFillThickness, num, den);
    blend_field(r->ShadowOutlineThickness, A.ShadowOutlineThickness, B.ShadowOutlineThickness, num, den);
    blend_field(r->ShadowPinStripeThickness, A.ShadowPinStripeThickness, B.ShadowPinStripeThickness, num, den);
    blend_field(r->mainOutlineFuzziness, A.mainOutlineFuzziness, B.mainOutlineFuzziness, num, den);
    blend_field(r->mainPinStripeFuzziness, A.mainPinStripeFuzziness, B.mainPinStripeFuzziness, num, den);
    blend_field(r->ShadowOutlineFuzziness, A.ShadowOutlineFuzziness, B.ShadowOutlineFuzziness, num, den);
    blend_field(r->ShadowPinStripeFuzziness, A.ShadowPinStripeFuzziness, B.ShadowPinStripeFuzziness, num, den);
    blend_opacity(r->mainFillOpacityInfo, A.mainFillOpacityInfo, B.mainFillOpacityInfo, num, den);
    blend_opacity(r->mainOutlineOpacityInfo, A.mainOutlineOpacityInfo, B.mainOutlineOpacityInfo, num, den);
    blend_opacity(r->mainPinStripeOpacityInfo, A.mainPinStripeOpacityInfo, B.mainPinStripeOpacityInfo, num, den);
    blend_opacity(r->shadowFillOpacityInfo, A.shadowFillOpacityInfo, B.shadowFillOpacityInfo, num, den);
    blend_opacity(r->shadowOutlineOpacityInfo, A.shadowOutlineOpacityInfo, B.shadowOutlineOpacityInfo, num, den);
    blend_opacity(
        r->shadowPinStripeOpacityInfo, A.shadowPinStripeOpacityInfo, B.shadowPinStripeOpacityInfo, num, den);
    r->shadowOffsetAngle = blend_float(A.shadowOffsetAngle, B.shadowOffsetAngle, num, den);
    r->shadowOffsetDistance = blend_float(A.shadowOffsetDistance, B.shadowOffsetDistance, num, den);
}

void InterpolateObjects(ObjectRecHandle a, ObjectRecHandle b, Fixed t, ObjectRecHandle result)
{
    if (!a || !b || !result)
        return;
    StyleRecord* styleA = style_of(a);
    StyleRecord* styleB = style_of(b);
    StyleRecord* styleR = style_of(result);
    if (!styleA || !styleB || !styleR)
        return;
    // At or beyond either end the shape and style are copied exactly, so t never extrapolates, and
    // floats that the blend would leave short of b do reach it.
    if (t <= 0 || t >= 0x10000) {
        ObjectRecHandle from = t <= 0 ? a : b;
        *view_shape_of(result) = *view_shape_of(from);
        *style_of(result) = *style_of(from);
        return;
    }
    // Starting from b's shape gives the flags and other fields that the blend does not write b's
    // values.
    DistortionRec work = *view_shape_of(b);
    const DistortionRec shapeA = *view_shape_of(a);
    const DistortionRec shapeB = *view_shape_of(b);
    InterpolateDistortionRecs(&shapeA, &shapeB, &work, t, 0x10000);
    work.customized = 1;
    DistortionRecF workF {};
    ConvertDistortionRecToF(&work, &workF, nullptr);
    // The bounds are taken anew from the blended points, in both the integer and the fixed form,
    // before either shape is stored.
    GetDistortionRecBounds(&work, &work.boundsR);
    GetFixedShapeBounds(&workF, &workF.boundsF);

    unsigned kind = lv::kind_of(result);
    // Only texts and panels receive the blended geometry. Other styled kinds go straight on to the
    // style blend.
    if (kind == kTextObject || kind == kPanelObject) {
        *view_shape_of(result) = work;
        *lv::shape_f_of(result) = workF;
        // Runs after both shape forms are stored, as the object's bounds are derived from them;
        // the selection rectangle below then takes the fresh totalImageRect.
        RecalcObjectBounds(result);
        gBlendOptionKeyDown = IsKeyDown(kVK_Option) ? 1 : 0;
        if (!gBlendOptionKeyDown)
            MarkObjectChanged(result, true);
        (*result)->rect = view_shape_of(result)->boundsR;
        gSelectionRect = (*result)->totalImageRect;
    }
    const StyleRecord A = *style_of(a);
    const StyleRecord B = *style_of(b);
    InterpolateStyleRecords(&A, &B, style_of(result), t, 0x10000);
}

// Changes the shapes in place until both are of the same make, always raising the simpler one:
// circles become curves, straight edges become curved and single curves are split. Two circles can
// be blended as they are and return untouched.
void MakeDistortionsCompatible(DistortionRec* a, DistortionRec* b, Boolean clear)
{
    if (a->IsCircleRec && b->IsCircleRec)
        return;
    // At most one of the two is still a circle here, so a single conversion is enough.
    if (a->IsCircleRec)
        CircleDistortionToBeziers(a);
    else if (b->IsCircleRec)
        CircleDistortionToBeziers(b);

    // Top and bottom are matched separately. The shape that lacked the curve gets its flag and new
    // control points for that edge only, so its other edge is not disturbed.
    if (a->curveTop && !b->curveTop) {
        b->curveTop = 1;
        ResetEdgeControlPoints(b, true, false);
    } else if (b->curveTop && !a->curveTop) {
        a->curveTop = 1;
        ResetEdgeControlPoints(a, true, false);
    }
    if (a->curveBottom && !b->curveBottom) {
        b->curveBottom = 1;
        ResetEdgeControlPoints(b, false, true);
    } else if (b->curveBottom && !a->curveBottom) {
        a->curveBottom = 1;
        ResetEdgeControlPoints(a, false, true);
    }

    // Splitting comes after the curve flags agree, so that it works on edges that already have
    // their control points.
    if (a->doubleBeziers() && !b->doubleBeziers())
        SplitEdgesIntoDoubleBeziers(b);
    else if (b->doubleBeziers() && !a->doubleBeziers())
        SplitEdgesIntoDoubleBeziers(a);

    auto drop_constraints = [](DistortionRec* r) {
        r->set_parallelCharacters(0);
        r->set_squareShapeSides(0);
    };
    // Without clear, a constraint survives only where both shapes can keep it. If just one has
    // parallelCharacters, that one loses both flags; if both have it, squareShapeSides stays only
    // when both have that too.
    if (clear) {
        drop_constraints(a);
        drop_constraints(b);
    } else if (a->parallelCharacters() && !b->parallelCharacters()) {
        drop_constraints(a);
    } else if (a->parallelCharacters() && b->parallelCharacters()) {
        if (b->squareShapeSides() && !a->squareShapeSides())
            b->set_squareShapeSides(0);
        else if (a->squareShapeSides() && !b->squareShapeSides())
            a->set_squareShapeSides(0);
    } else if (!a->parallelCharacters() && b->parallelCharacters()) {
        drop_constraints(b);
    }
}

void InterpolateRectFixed(const Rect* a, const Rect* b, Fixed t, Rect* result)
{
    const Rect A = *a;
    const Rect B = *b;
    // Each side moves on its own: with t at 0x8000, a left side going from 10 to 30 becomes 20. t
    // is not limited here, so a value outside 0 to 0x10000 extrapolates.
    auto side = [t](SInt16 x, SInt16 y) { return SInt16(x + lv::fixed_product(t, SInt32(y) - x)); };
    result->left = side(A.left, B.left);
    result->right = side(A.right, B.right);
    result->top = side(A.top, B.top);
    result->bottom = side(A.bottom, B.bottom);
}

// Passes p and q through and mirrors p about c1 and q about c2, so each centre is the midpoint
// between a point and its reflection.
void ReflectFixedPoints(MyFixedPoint p, MyFixedPoint q, MyFixedPoint c1, MyFixedPoint c2, MyFixedPoint* outP,
    MyFixedPoint* outQ, MyFixedPoint* reflectedP, MyFixedPoint* reflectedQ)
{
    *outP = p;
    *outQ = q;
    // Computes 2c - x, so 3 mirrored about 5 gives 7. Unsigned arithmetic makes large values wrap
    // instead of overflowing a signed type.
    auto reflect = [](Fixed c, Fixed x) { return Fixed(UInt32(c) * 2u - UInt32(x)); };
    reflectedP->v = reflect(c1.v, p.v);
    reflectedP->h = reflect(c1.h, p.h);
    reflectedQ->v = reflect(c2.v, q.v);
    reflectedQ->h = reflect(c2.h, q.h);
}

// Works only on a list of exactly three objects, all styled: the first two supply the styles and
// the third shows the blend. Its shape is not changed.
void AnimateStyleBlend()
{
    if (CountObjects() != 3 || CountLiveStyledObjects() != 3)
        return;
    ObjectRecHandle a = gTopObjectHandle;
    ObjectRecHandle b = lv::next_of(a);
    ObjectRecHandle r = lv::next_of(b);
    // Ten steps from 0/9 to 9/9, so the first shows a's style and the last has the whole-number
    // fields at b's values.
    for (SInt32 i = 0; i <= 9; ++i) {
        const StyleRecord A = *style_of(a);
        const StyleRecord B = *style_of(b);
        InterpolateStyleRecords(&A, &B, style_of(r), i, 9);
        (*r)->set_needsCacheReMade(1);
        (*r)->set_needsShadowCacheReMade(1);
        (*r)->set_needsPictMade(1);
        (*r)->set_dirty(1);
        InvalidateFrontDocumentWindow(0);
        RefreshScreenDepthCache(true, 0);
    }
}

// Replaces the second elements of a and b with the crossing ratio as a fraction over 1024. The
// first elements are neither read nor changed.
void EdgeCrossingFraction(SInt16 a[2], SInt16 b[2])
{
    Fixed height = FixRatio(a[1], b[1]);
    Fixed ratio = 0;
    EdgeCrossingRatio(height, &ratio);
    // Shifting by 6 turns a Fixed one, 0x10000, into 1024, which matches the new denominator; a
    // ratio of 0x8000 gives 512.
    a[1] = SInt16(ratio >> 6);
    b[1] = 1024;
}
