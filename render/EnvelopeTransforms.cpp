/*
 * Rotates object shapes, refreshes the geometry derived from them and applies the envelope rules
 * that follow a handle move. Object rotation works on the Fixed shape and derives the integer
 * record from it, while the active-object refresh starts from the integer record's side and ends
 * with the bounds and the global copies. The handle rules compare gCurDistortion with
 * gSavedDistortion, first keeping curve joins smooth and then choosing one constraint routine by
 * handle and envelope flags.
 */
#include "render/EnvelopeTransforms.h"

#include "foundation/ResetRegistry.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "model/ActiveObject.h"
#include "render/ActiveShape.h"
#include "model/CurrentObject.h"
#include "model/EnvelopeConstraints.h"
#include "model/ObjectAccess.h"
#include "model/ShapeConversions.h"
#include "paths/ShapeEnvelopes.h"
#include "render/page/SelectionFeedbackState.h"
#include "styles/CurrentStyle.h"
#include "foundation/ToolSelection.h"

#include <cmath>
#include <initializer_list>

// The smooth-join step and the control restores take their old points from here. This and
// gDragHandleIndex must be set before ApplyEnvelopeHandleConstraints, which reads both and sets
// neither.
DistortionRec gSavedDistortion;
SInt16 gDragHandleIndex;

namespace {

template <typename P>
void for_first_set(DistortionRec& r, P turn)
{
    for (Point* p : { &r.topPt1, &r.topPt2, &r.topCtlPt1, &r.topCtlPt2, &r.botPt1, &r.botPt2, &r.botCtlPt1,
             &r.botCtlPt2 })
        turn(*p);
}

// The start points and the joins topPt2 and botPt2 belong to the first set, so running both sets
// turns each point exactly once.
template <typename P>
void for_second_set(DistortionRec& r, P turn)
{
    for (Point* p : { &r.topPt2_B, &r.botPt2_B, &r.topCtlPt1_B, &r.topCtlPt2_B, &r.botCtlPt1_B, &r.botCtlPt2_B })
        turn(*p);
}

// The smooth-join step for one edge: handle 4 (8) moved the pair before the join,
// handle 13 (17) the pair after it. Without a left-right option the control on the other
// side follows; with one the join itself is put back between its controls.
void keep_join_smooth(DistortionRec& cur, const DistortionRec& saved, bool top, bool pairBeforeJoin, bool joinMode)
{
    Point DistortionRec::*join = top ? &DistortionRec::topPt2 : &DistortionRec::botPt2;
    Point DistortionRec::*before = top ? &DistortionRec::topCtlPt2 : &DistortionRec::botCtlPt2;
    Point DistortionRec::*after = top ? &DistortionRec::topCtlPt1_B : &DistortionRec::botCtlPt1_B;
    if (joinMode) {
        KeepJoinSmooth(&(cur.*join), saved.*join, saved.*before, saved.*after, cur.*before, cur.*after);
        return;
    }
    // For handle 13 on the top edge the moved control is topCtlPt1_B and the adjusted one is
    // topCtlPt2, worked out from the saved points and the current join.
    Point DistortionRec::*adjust = pairBeforeJoin ? after : before;
    Point DistortionRec::*moved = pairBeforeJoin ? before : after;
    KeepJoinSmooth(&(cur.*adjust), saved.*adjust, saved.*moved, saved.*join, cur.*moved, cur.*join);
}

// Undoes changes to the first segment's two top controls, so the constraint routine that follows
// starts from their saved positions. The second segment's controls are not touched.
void restore_top_controls(DistortionRec& cur)
{
    cur.topCtlPt1 = gSavedDistortion.topCtlPt1;
    cur.topCtlPt2 = gSavedDistortion.topCtlPt2;
}

void restore_bottom_controls(DistortionRec& cur)
{
    cur.botCtlPt1 = gSavedDistortion.botCtlPt1;
    cur.botCtlPt2 = gSavedDistortion.botCtlPt2;
}

// Parallel characters: the P routines by handle.
void parallel_constraints(DistortionRec& cur, SInt16 h)
{
    // Handles 1 and 5 share the routine of 3 and 7 but put their edge's controls back first; 9 and
    // 10 need no correction.
    switch (h) {
    case 1:
        restore_top_controls(cur);
        [[fallthrough]];
    case 3:
        EnvelopeConstraintP2(&cur);
        break;
    case 5:
        restore_bottom_controls(cur);
        [[fallthrough]];
    case 7:
        EnvelopeConstraintP4(&cur);
        break;
    case 6:
    case 8:
        EnvelopeConstraintP3(&cur);
        break;
    case 9:
    case 10:
        break;
    default: // 0, 2, 4 and above 10
        EnvelopeConstraintP1(&cur);
        break;
    }
}

// The C routines by handle; `two` picks the double-Bezier handle numbering.
void curve_constraints(DistortionRec& cur, SInt16 h, bool two)
{
    const bool top = cur.curveTop, bottom = cur.curveBottom;
    // The top edge's corner handles (1 and 3) and its middle handles (2 and 4 with double
    // Beziers) differ in the single form, where 2 and 4 take the corner rule with 2 restoring.
    auto top_corner = [&](bool restore) {
        if (restore)
            restore_top_controls(cur);
        bottom ? EnvelopeConstraintC1(&cur) : EnvelopeConstraintC4(&cur);
    };
    auto top_middle = [&](bool restore) {
        if (restore)
            restore_top_controls(cur);
        bottom ? EnvelopeConstraintC2(&cur) : EnvelopeConstraintC3(&cur);
    };
    // The bottom edge looks at curveTop first, so C2 is reached only with curveTop off and
    // curveBottom on; the other combinations take C3. The top edge's rules above depend on
    // curveBottom alone.
    auto bottom_corner = [&](bool restore) {
        if (restore)
            restore_bottom_controls(cur);
        if (top)
            EnvelopeConstraintC3(&cur);
        else
            bottom ? EnvelopeConstraintC2(&cur) : EnvelopeConstraintC3(&cur);
    };
    auto bottom_middle = [&](bool restore) {
        if (restore)
            restore_bottom_controls(cur);
        if (top)
            EnvelopeConstraintC4(&cur);
        else
            bottom ? EnvelopeConstraintC1(&cur) : EnvelopeConstraintC4(&cur);
    };
    switch (h) {
    case 1:
        top_corner(true);
        return;
    case 3:
        top_corner(false);
        return;
    case 2:
        // Handle 2 restores the top controls only in the single form; with double Beziers their
        // current positions are kept. Handle 6 does the same for the bottom. In the single form
        // with curveBottom on, handle 2 thus restores the controls and then runs C2.
        top_middle(!two);
        return;
    case 4:
        top_middle(false);
        return;
    case 5:
        bottom_corner(true);
        return;
    case 7:
        bottom_corner(false);
        return;
    case 6:
        bottom_middle(!two);
        return;
    case 8:
        bottom_middle(false);
        return;
    case 9:
        EnvelopeConstraintC6(&cur, 1);
        return;
    case 10:
        EnvelopeConstraintC5(&cur, 1);
        return;
    case 12:
    case 16:
        // Double Beziers take no constraint for these two handles. In the single form they end in
        // C3 like any unlisted handle.
        if (two)
            return;
        break;
    default:
        break;
    }
    EnvelopeConstraintC3(&cur);
}

}

// Recomputes the integer bounds from the shape's points and loads gWorkRect from the object's
// image rectangle; the object's own rect stays as it was.
void RefreshObjectShapeBounds(ObjectRecHandle object)
{
    PanelObjectData* d = lv::styled_prefix(object);
    if (!d)
        return;
    GetDistortionRecBounds(&d->shape, &d->shape.boundsR);
    gWorkRect = (*object)->totalImageRect;
}

// Turns the Fixed shape about gRotationCenter. Since the integer record is only converted from it
// afterwards, repeated turns build on the fractional points and do not add up integer rounding.
void RotateObjectShape(ObjectRecHandle object, double degrees)
{
    PanelObjectData* d = lv::styled_prefix(object);
    DistortionRecF* f = lv::shape_f_of(object);
    if (!d || !f)
        return;
    const Fixed cv = Long2Fix(gRotationCenter.v), ch = Long2Fix(gRotationCenter.h);
    const Fixed angle = X2Fix(degrees);
    if (!f->IsCircleRec) {
        for (MyFixedPoint* p : { &f->topPt1, &f->topPt2, &f->topCtlPt1, &f->topCtlPt2, &f->botPt1, &f->botPt2,
                 &f->botCtlPt1, &f->botCtlPt2 })
            RotateFixedPointAboutCenter(p, cv, ch, angle);
        if (f->doubleBeziers())
            for (MyFixedPoint* p : { &f->topPt2_B, &f->topCtlPt1_B, &f->topCtlPt2_B, &f->botPt2_B, &f->botCtlPt1_B,
                     &f->botCtlPt2_B })
                RotateFixedPointAboutCenter(p, cv, ch, angle);
    } else {
        // The start angle may leave 0..359 here (the remainder keeps the dividend's sign);
        // the arc drawing and bounds take any whole angle.
        f->arcStartAngle = SInt16((f->arcStartAngle + SInt32(std::lround(degrees))) % 360);
        MyFixedRect& b = f->boundsF;
        // Each side is halved before adding because the sum of two 16.16 values can overflow:
        // 20000 + 20000 is beyond 32767, while 10000 + 10000 fits.
        MyFixedPoint centre = { b.top / 2 + b.bottom / 2, b.left / 2 + b.right / 2 };
        const MyFixedPoint old = centre;
        RotateFixedPointAboutCenter(&centre, cv, ch, angle);
        // A circle's rectangle is not turned, only shifted by as much as its centre moved, so its
        // size is unchanged.
        b.left += centre.h - old.h;
        b.right += centre.h - old.h;
        b.top += centre.v - old.v;
        b.bottom += centre.v - old.v;
    }
    ConvertDistortionRecFToRec(f, &d->shape);
    StyleRecord& style = d->style;
    // Adding 360 keeps the sum positive for turns down to -360 degrees: direction 10 turned by -30
    // gives 340, and 350 turned by 20 gives 730, which wraps to 10. Fractions are dropped.
    style.mainFillDirection = SInt32(style.mainFillDirection + degrees + 360) % 360;
    style.ShadowFillDirection = SInt32(style.ShadowFillDirection + degrees + 360) % 360;
    gCurMainFillDirection = style.mainFillDirection;
    gCurShadowFillDirection = style.ShadowFillDirection;
    // A circle's Fixed bounds were already moved above; other shapes need theirs taken from the
    // turned points.
    if (!f->IsCircleRec)
        GetFixedShapeBounds(f, &f->boundsF);
    GetDistortionRecBounds(&d->shape, &d->shape.boundsR);
    (*object)->rect = d->shape.boundsR;
}

void RotateDistortionRec(DistortionRec* envelope, Point centre, double degrees)
{
    if (!envelope || envelope->IsCircleRec)
        return;
    // The fraction is cut off toward zero, so 12.7 turns by 12 and -12.7 by -12. The envelope's
    // stored bounds are not recomputed here.
    const SInt32 whole = SInt32(degrees);
    auto turn = [&](Point& p) { RotatePointAboutCenter(&p, centre, whole); };
    for_first_set(*envelope, turn);
    if (envelope->doubleBeziers())
        for_second_set(*envelope, turn);
}

void RefreshActiveShapeGeometry()
{
    UpdateActiveContentHandle();
    const ObjectRecHandle h = gCurObjectHandle;
    PanelObjectData* d = lv::styled_prefix(h);
    DistortionRecF* f = lv::shape_f_of(h);
    if (!d || !f)
        return;
    RefreshActiveShapeF();
    // The Fixed bounds follow the points, not the integer record's bounds.
    GetFixedShapeBounds(f, &f->boundsF);
    // Copied only after the bounds are set, so that the global shape carries the new boundsF too.
    gCurDistortionF = *f;
    GetDistortionRecBounds(&d->shape, &d->shape.boundsR);
    (*h)->rect = d->shape.boundsR;
    gWorkRect = (*h)->totalImageRect;
}

void ApplyEnvelopeHandleConstraints()
{
    DistortionRec& cur = gCurDistortion;
    const SInt16 h = gDragHandleIndex;
    const bool two = cur.doubleBeziers();
    // Handles 4 and 8 stand for the controls before the join on the top and bottom edge, 13 and 17
    // for those after it. This step comes first, so the constraint routines below see the adjusted
    // points.
    if (two && cur.smoothCurveJoins() && (h == 4 || h == 8 || h == 13 || h == 17)) {
        const bool joinMode = gMirrorLeftAndRight || gLinkLeftAndRight;
        const bool bothEdges = gMirrorTopAndBot || gLinkTopAndBot;
        const bool top = h == 4 || h == 13, before = h == 4 || h == 8;
        keep_join_smooth(cur, gSavedDistortion, top, before, joinMode);
        // A top-bottom option repeats the step on the other edge at the same side of the join:
        // after handle 4 the bottom edge is treated as if handle 8 had moved.
        if (bothEdges)
            keep_join_smooth(cur, gSavedDistortion, !top, before, joinMode);
    }
    // Without square sides, distorted characters take the parallel rules or, if not parallel, no
    // further constraint. Every other envelope goes on to the curve rules.
    if (!cur.squareShapeSides() && cur.distortChars) {
        if (cur.parallelCharacters())
            parallel_constraints(cur, h);
        return;
    }
    curve_constraints(cur, h, two);
}

void lv::reset_envelope_transforms()
{
    gSavedDistortion = {};
    gDragHandleIndex = 0;
}
const lv::RegisterReset g_reset_envelope_transforms("envelope transforms", 540, lv::reset_envelope_transforms);
