#include "model/ShapeHandles.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentObject.h"
#include "model/ObjectRecords.h"
#include "paths/PathServices.h"
#include "render/RenderServices.h"
#include "foundation/PixelHitTest.h"
#include "model/HandleHitTests.h"
#include "foundation/ToolSelection.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>

Point AxisTop, AxisBottom, AxisLeft, AxisRight;
Point gShapeHitOffset;

namespace {

Point mid(Point a, Point b) { return { SInt16((SInt32(a.v) + b.v) >> 1), SInt16((SInt32(a.h) + b.h) >> 1) }; }
SInt16 low16(SInt32 x) { return SInt16(UInt16(UInt32(x) & 0xFFFF)); }

Point& top_far(DistortionRec* d) { return d->doubleBeziers() ? d->topPt2_B : d->topPt2; }
Point& bot_far(DistortionRec* d) { return d->doubleBeziers() ? d->botPt2_B : d->botPt2; }
Point top_far(const DistortionRec* d) { return d->doubleBeziers() ? d->topPt2_B : d->topPt2; }
Point bot_far(const DistortionRec* d) { return d->doubleBeziers() ? d->botPt2_B : d->botPt2; }

// Whether the edge, drawn solid into the 4 x 4 pixel square centred on the mouse,
// paints any of its pixels.
bool edge_touches_square(const DistortionRec* d, bool top, Point mouse)
{
    LockGWorldPixels(mouse);
    DrawSolidShapeEdges(d, false, top, !top);
    return UnlockGWorldPixels();
}

// The handle that moves with `code` when the top and bottom are linked or mirrored.
SInt16 top_bottom_partner(SInt16 code, bool doubles)
{
    switch (code) {
    case 1: return 5;
    case 2: return 6;
    case 3: return 7;
    case 4: return 8;
    case 5: return 1;
    case 6: return 2;
    case 7: return 3;
    case 8: return 4;
    case 12: return doubles ? 16 : 0;
    case 13: return doubles ? 17 : 0;
    case 14: return doubles ? 18 : 0;
    case 16: return doubles ? 12 : 0;
    case 17: return doubles ? 13 : 0;
    case 18: return doubles ? 14 : 0;
    default: return 0;
    }
}

SInt16 left_right_partner(SInt16 code, bool doubles)
{
    if (!doubles) {
        switch (code) {
        case 1: return 2;
        case 2: return 1;
        case 3: return 4;
        case 4: return 3;
        case 5: return 6;
        case 6: return 5;
        case 7: return 8;
        case 8: return 7;
        default: return 0;
        }
    }
    switch (code) {
    case 1: return 12;
    case 12: return 1;
    case 3: return 14;
    case 14: return 3;
    case 4: return 13;
    case 13: return 4;
    case 5: return 16;
    case 16: return 5;
    case 7: return 18;
    case 18: return 7;
    case 8: return 17;
    case 17: return 8;
    default: return 0;
    }
}

SInt16 diagonal_partner(SInt16 code, bool doubles)
{
    if (!doubles) {
        switch (code) {
        case 1: return 6;
        case 6: return 1;
        case 2: return 5;
        case 5: return 2;
        case 3: return 8;
        case 8: return 3;
        case 4: return 7;
        case 7: return 4;
        default: return 0;
        }
    }
    switch (code) {
    case 1: return 16;
    case 16: return 1;
    case 3: return 18;
    case 18: return 3;
    case 4: return 17;
    case 17: return 4;
    case 5: return 12;
    case 12: return 5;
    case 7: return 14;
    case 14: return 7;
    case 8: return 13;
    case 13: return 8;
    default: return 0;
    }
}

// Moves the working copy's field of `code` to the start shape's field moved along the axes.
void move_partner(DistortionRec* w, const DistortionRec* o, SInt16 code, SInt32 a, SInt32 b)
{
    Point* to = ShapeHandleField(w, code);
    const Point* from = ShapeHandleField(const_cast<DistortionRec*>(o), code);
    if (to && from)
        MoveAlongShapeAxes(to, *from, a, b);
}

// The line through `through` perpendicular to the edge p0-p1, as two points.
void perpendicular_at(Point* a, Point* b, Point p0, Point p1, Point through) { PerpendicularPoints(a, b, p0, p1, through); }

Point foot_on_perpendicular(Point p0, Point p1, Point through, Point p)
{
    Point a, b, r;
    perpendicular_at(&a, &b, p0, p1, through);
    ProjectPointOntoLine(a, b, p, &r);
    return r;
}

// Where the line through `through` parallel to direction `dir` crosses the line e0-e1;
// `fallback` when they are parallel.
Point cross_parallel(Point e0, Point e1, Point through, Point dir, Point fallback)
{
    Point a, b;
    MirrorOffsetPoints(&a, &b, through, dir.v, dir.h);
    SInt32 h, v;
    if (!IntersectLines(&h, &v, e0, e1, a, b))
        return fallback;
    return { low16(v), low16(h) };
}

void set_top_ends(DistortionRec* d, Point first, Point far, bool carry)
{
    if (d->doubleBeziers())
        SetDoubleEdgeEndPoints(&d->topPt1, &d->topCtlPt1, &d->topCtlPt2, &d->topPt2, &d->topCtlPt1_B, &d->topCtlPt2_B,
            &d->topPt2_B, first, far, carry);
    else
        SetEdgeEndPoints(&d->topPt1, &d->topPt2, &d->topCtlPt1, &d->topCtlPt2, first, far, carry);
}

void set_bottom_ends(DistortionRec* d, Point first, Point far, bool carry)
{
    if (d->doubleBeziers())
        SetDoubleEdgeEndPoints(&d->botPt1, &d->botCtlPt1, &d->botCtlPt2, &d->botPt2, &d->botCtlPt1_B, &d->botCtlPt2_B,
            &d->botPt2_B, first, far, carry);
    else
        SetEdgeEndPoints(&d->botPt1, &d->botPt2, &d->botCtlPt1, &d->botCtlPt2, first, far, carry);
}

void keep_controls(DistortionRec* d)
{
    if (d->curveTop)
        KeepTopControlsBetweenSides(d);
    if (d->curveBottom)
        KeepBottomControlsBetweenSides(d);
}

// Moves p onto a side line when it lies across it from `other`, the far end of its edge.
void keep_inside(Point* p, Point l0, Point l1, Point other)
{
    if (PointSideOfLine(*p, l0, l1) != PointSideOfLine(other, l0, l1))
        ProjectPointOntoLine(l0, l1, *p, p);
}

void keep_edge_controls(DistortionRec* d, bool top)
{
    Point first = top ? d->topPt1 : d->botPt1;
    Point far = top ? top_far(d) : bot_far(d);
    Point leftA = d->topPt1, leftB = d->botPt1, rightA = top_far(d), rightB = bot_far(d);
    Point* pts[5] = {
        top ? &d->topCtlPt1 : &d->botCtlPt1,
        top ? &d->topCtlPt2 : &d->botCtlPt2,
        top ? &d->topPt2 : &d->botPt2,
        top ? &d->topCtlPt1_B : &d->botCtlPt1_B,
        top ? &d->topCtlPt2_B : &d->botCtlPt2_B,
    };
    int count = d->doubleBeziers() ? 5 : 2;
    for (int i = 0; i < count; ++i) {
        keep_inside(pts[i], leftA, leftB, far);
        keep_inside(pts[i], rightA, rightB, first);
    }
}

void carry(Point* result, Point c, Point a, Point b, Point a2, Point b2, bool mirror)
{
    SInt32 L = PointDistance(a.h, b.h, a.v, b.v);
    SInt16 s = PointSideOfLine(c, a, b);
    Point pa, pb;
    PerpendicularPoints(&pa, &pb, a, b, a);
    SInt16 s2 = PointSideOfLine(c, pa, pb);
    SInt32 d1 = 1, d2 = 1;
    if (L != 0) {
        Point qa, qb;
        PerpendicularPoints(&qa, &qb, a, b, c);
        SInt32 h = c.h, v = c.v;
        IntersectLines(&h, &v, a, b, qa, qb);
        Point f { low16(v), low16(h) };
        d1 = PointDistance(c.h, f.h, c.v, f.v);
        d2 = PointDistance(a.h, f.h, a.v, f.v);
    } else {
        L = 1;
    }
    Point f2;
    InterpolatePoint(a2, b2, &f2, s2 < 1 ? d2 : -d2, L);
    Point first, second;
    PerpendicularPoints(&first, &second, a2, b2, f2);
    bool take_first = s < 0;
    if (mirror)
        take_first = !take_first;
    InterpolatePoint(f2, take_first ? first : second, result, d1, L);
}

} // namespace

Point* ShapeHandleField(DistortionRec* d, SInt16 code)
{
    switch (code) {
    case 1: return &d->topPt1;
    case 2: return &d->topPt2;
    case 3: return &d->topCtlPt1;
    case 4: return &d->topCtlPt2;
    case 5: return &d->botPt1;
    case 6: return &d->botPt2;
    case 7: return &d->botCtlPt1;
    case 8: return &d->botCtlPt2;
    case 12: return &d->topPt2_B;
    case 13: return &d->topCtlPt1_B;
    case 14: return &d->topCtlPt2_B;
    case 16: return &d->botPt2_B;
    case 17: return &d->botCtlPt1_B;
    case 18: return &d->botCtlPt2_B;
    default: return nullptr;
    }
}

SInt16 HitTestShapeHandles(Point mouse, Point** field, DistortionRec* d)
{
    SInt16 order[14];
    int n = 0;
    for (SInt16 c : { 1, 2, 5, 6 })
        order[n++] = c;
    if (d->curveTop) {
        order[n++] = 3;
        order[n++] = 4;
    }
    if (d->curveBottom) {
        order[n++] = 7;
        order[n++] = 8;
    }
    if (d->doubleBeziers()) {
        order[n++] = 12;
        order[n++] = 16;
        if (d->curveTop) {
            order[n++] = 13;
            order[n++] = 14;
        }
        if (d->curveBottom) {
            order[n++] = 17;
            order[n++] = 18;
        }
    }
    for (int i = 0; i < n; ++i) {
        Point* p = ShapeHandleField(d, order[i]);
        if (PointNearPoint(mouse, *p)) {
            if (field)
                *field = p;
            return order[i];
        }
    }
    return kNoShapeHandle;
}

SInt16 HitTestShapeCurves(Point mouse, Point** field, DistortionRec* d)
{
    if (edge_touches_square(d, true, mouse)) {
        gShapeHitOffset = { SInt16(mouse.v - d->topCtlPt1.v), SInt16(mouse.h - d->topCtlPt1.h) };
        if (field)
            *field = &d->topCtlPt1;
        return kTopCurveHandle;
    }
    if (edge_touches_square(d, false, mouse)) {
        gShapeHitOffset = { SInt16(mouse.v - d->botCtlPt1.v), SInt16(mouse.h - d->botCtlPt1.h) };
        if (field)
            *field = &d->botCtlPt1;
        return kBottomCurveHandle;
    }
    return kNoShapeHandle;
}

void ComputeShapeHandleMidpoints()
{
    const DistortionRec& d = gCurDistortion;
    bool doubles = d.doubleBeziers();
    Point topFar = doubles ? d.topPt2_B : d.topPt2;
    Point botFar = doubles ? d.botPt2_B : d.botPt2;
    if (d.curveTop && d.curveBottom) {
        AxisTop = mid(d.topPt1, topFar);
        AxisBottom = mid(d.botPt1, botFar);
        AxisLeft = mid(d.topPt1, d.botPt1);
        AxisRight = mid(topFar, botFar);
        if (doubles && PointsAreNear(AxisTop, AxisBottom, 2)) {
            // Both edges bend back to their start: the joints carry the vertical axis.
            AxisBottom = d.botPt2;
            AxisTop = d.topPt2;
            Point right, left;
            PerpendicularPoints(&right, &left, d.topPt2, d.botPt2, mid(AxisTop, AxisBottom));
            AxisLeft = left;
            AxisRight = right;
        }
    } else if (d.curveBottom) {
        AxisLeft = d.topPt1;
        AxisRight = topFar;
        PerpendicularPoints(&AxisTop, &AxisBottom, d.topPt1, topFar, mid(d.topPt1, topFar));
    } else {
        AxisLeft = d.botPt1;
        AxisRight = botFar;
        PerpendicularPoints(&AxisTop, &AxisBottom, d.botPt1, botFar, mid(d.botPt1, botFar));
    }
}

void GetShapeAxisDeltas(SInt16* a, SInt16* b, Point previous, Point current)
{
    *a = low16(PointToLineDistance(current, AxisTop, AxisBottom) - PointToLineDistance(previous, AxisTop, AxisBottom));
    *b = low16(PointToLineDistance(current, AxisLeft, AxisRight) - PointToLineDistance(previous, AxisLeft, AxisRight));
}

void MoveAlongShapeAxes(Point* result, Point origin, SInt32 a, SInt32 b)
{
    Point p = origin;
    Point q = p;
    PointAlongVector(&q, p, -a, SInt32(AxisRight.h) - AxisLeft.h, SInt32(AxisRight.v) - AxisLeft.v);
    p = q;
    PointAlongVector(&q, p, -b, SInt32(AxisBottom.h) - AxisTop.h, SInt32(AxisBottom.v) - AxisTop.v);
    *result = q;
}

void DragShapeHandle(DistortionRec* w, const DistortionRec* o, SInt16 dh, SInt16 dv, Boolean verticalLock)
{
    bool doubles = o->doubleBeziers();
    SInt32 sH = -PointSideOfLine(top_far(o), AxisTop, AxisBottom);
    SInt32 sV = PointSideOfLine(o->botPt1, AxisLeft, AxisRight);
    if (sH != sV && PointSideOfLine(bot_far(o), AxisLeft, AxisRight) != sV)
        sV = -sV;

    SInt16 code = gShaperHandleCode;
    Point* field = ShapeHandleField(w, code);
    if (!field) {
        code = doubles ? 18 : 8;
        field = ShapeHandleField(w, code);
    }
    field->v = low16(SInt32(field->v) + dv);
    field->h = low16(SInt32(field->h) + dh);

    SInt16 a, b;
    GetShapeAxisDeltas(&a, &b, *ShapeHandleField(const_cast<DistortionRec*>(o), code), *field);
    SInt32 bl = verticalLock ? 0 : b;

    bool tb = gLinkTopAndBot || gMirrorTopAndBot;
    if (tb)
        move_partner(w, o, top_bottom_partner(code, doubles), sH * a, gMirrorTopAndBot ? sV * bl : sV * -bl);

    if (gLinkLeftAndRight || gMirrorLeftAndRight) {
        move_partner(w, o, left_right_partner(code, doubles), gMirrorLeftAndRight ? sH * -a : sH * a, -b * sV);
        if (doubles && code == 2) {
            move_partner(w, o, 4, sH * a, -b * sV);
            move_partner(w, o, 13, sH * a, -b * sV);
        } else if (doubles && code == 6) {
            move_partner(w, o, 8, sH * a, -b * sV);
            move_partner(w, o, 17, sH * a, -b * sV);
        }
    }

    if (tb) {
        if (doubles && (code == 2 || code == 6)) {
            SInt32 vb = gMirrorTopAndBot ? sV * b : -b * sV;
            static const SInt16 bottomJoint[3] = { 6, 8, 17 }, topJoint[3] = { 2, 4, 13 };
            const SInt16* codes = code == 2 ? bottomJoint : topJoint;
            for (int i = 0; i < 3; ++i)
                move_partner(w, o, codes[i], sH * a, vb);
        } else {
            SInt32 ma, mb;
            if (!gMirrorTopAndBot) {
                ma = gLinkLeftAndRight ? sH * a : -a * sH;
                mb = gLinkLeftAndRight ? -sV * bl : -bl * sV;
            } else {
                ma = gLinkLeftAndRight ? sH * a : -a * sH;
                mb = sV * bl;
            }
            move_partner(w, o, diagonal_partner(code, doubles), ma, mb);
        }
    }
}

void DragShapeEdges(DistortionRec* w, const DistortionRec* o, Point previous, Point current, Boolean topEdge)
{
    Point F = w->doubleBeziers() ? o->topPt2_B : o->topPt2;
    SInt32 s1 = PointSideOfLine(o->topPt1, AxisTop, AxisBottom);
    SInt32 sH = -s1;
    SInt32 sF = PointSideOfLine(F, AxisTop, AxisBottom);
    SInt32 sB = -PointSideOfLine(o->botPt1, AxisTop, AxisBottom);
    if (sH == -sF) {
        if (sH == -1
            && (std::abs(PointToLineDistance(o->topPt1, AxisTop, AxisBottom))
                    > std::abs(PointToLineDistance(F, AxisTop, AxisBottom))
                || sB == -1))
            sH = 1;
    } else if (sH == sB) {
        sH = s1;
    }
    SInt32 sV = -PointSideOfLine(o->botPt1, AxisLeft, AxisRight);
    SInt16 a16, b16;
    GetShapeAxisDeltas(&a16, &b16, previous, current);
    SInt32 a = a16, b = b16;

    bool linked = gLinkTopAndBot || gMirrorTopAndBot;
    bool ends = !gControlPointsOnly;
    auto move = [&](Point* p) { MoveAlongShapeAxes(p, *p, sH * a, sV * b); };
    auto move_edge = [&](bool top) {
        if (ends) {
            move(top ? &w->topPt1 : &w->botPt1);
            move(top ? &w->topPt2 : &w->botPt2);
        }
        move(top ? &w->topCtlPt1 : &w->botCtlPt1);
        move(top ? &w->topCtlPt2 : &w->botCtlPt2);
        if (w->doubleBeziers()) {
            if (ends)
                move(top ? &w->topPt2_B : &w->botPt2_B);
            move(top ? &w->topCtlPt1_B : &w->botCtlPt1_B);
            move(top ? &w->topCtlPt2_B : &w->botCtlPt2_B);
        }
    };

    if (gMirrorTopAndBot && !topEdge)
        b = -b;
    if (linked || topEdge)
        move_edge(true);
    if (gMirrorTopAndBot)
        b = -b;
    if (!linked && topEdge)
        return;
    move_edge(false);
}

void MoveEnvelopeHandle(DistortionRec* envelope, const DistortionRec* saved, Point start, Point mouse, Boolean linked)
{
    if (!envelope || !saved)
        return;
    const UInt8 keep = gLinkTopAndBot;
    if (linked)
        gLinkTopAndBot = 1;
    DragShapeHandle(envelope, saved, low16(SInt32(mouse.h) - start.h), low16(SInt32(mouse.v) - start.v), false);
    gLinkTopAndBot = keep;
}

void MoveEnvelopeWholeEdge(DistortionRec* envelope, const DistortionRec* saved, Point start, Point mouse,
    Boolean topEdge)
{
    if (envelope && saved)
        DragShapeEdges(envelope, saved, start, mouse, topEdge);
}

void ConstrainShapeHandleDrag(Boolean carryControls, Handle content)
{
    // Text and panel content keep their view shape at the same offset.
    static_assert(offsetof(TextObjectData, shape) == offsetof(PanelObjectData, shape));
    if (!content || !*content || GetHandleSize(content) < Size(offsetof(TextObjectData, shape) + sizeof(DistortionRec)))
        return;
    DistortionRec* d = &reinterpret_cast<TextObjectData*>(*content)->shape;
    if (d->wasCirclePanel()) {
        d->set_parallelCharacters(0);
        d->set_squareShapeSides(0);
        gParallelCharacters = 0;
        gSquareShapeSides = 0;
        return;
    }
    bool bottomOnly = d->curveBottom && !d->curveTop;
    if (d->squareShapeSides() && gSquareShapeSides) {
        if (bottomOnly)
            SquareSidesToTop(d, carryControls);
        else
            SquareSidesToBottom(d, carryControls);
    } else if (d->parallelCharacters() && gParallelCharacters) {
        if (bottomOnly)
            ParallelRightSideByBottom(d);
        else
            ParallelRightSideByTop(d);
    }
}

void ParallelRightSideByTop(DistortionRec* d)
{
    Point dir { SInt16(d->botPt1.v - d->topPt1.v), SInt16(d->botPt1.h - d->topPt1.h) };
    Point far = cross_parallel(d->topPt1, top_far(d), bot_far(d), dir, top_far(d));
    set_top_ends(d, d->topPt1, far, false);
    keep_controls(d);
}

void ParallelRightSideByBottom(DistortionRec* d)
{
    Point dir { SInt16(d->botPt1.v - d->topPt1.v), SInt16(d->botPt1.h - d->topPt1.h) };
    Point far = cross_parallel(d->botPt1, bot_far(d), top_far(d), dir, bot_far(d));
    set_bottom_ends(d, d->botPt1, far, false);
    keep_controls(d);
}

void ParallelLeftSideByBottom(DistortionRec* d)
{
    Point dir { SInt16(bot_far(d).v - top_far(d).v), SInt16(bot_far(d).h - top_far(d).h) };
    Point first = cross_parallel(d->botPt1, bot_far(d), d->topPt1, dir, d->botPt1);
    set_bottom_ends(d, first, bot_far(d), false);
    keep_controls(d);
}

void ParallelLeftSideByTop(DistortionRec* d)
{
    Point dir { SInt16(bot_far(d).v - top_far(d).v), SInt16(bot_far(d).h - top_far(d).h) };
    Point first = cross_parallel(d->topPt1, top_far(d), d->botPt1, dir, d->topPt1);
    set_top_ends(d, first, top_far(d), false);
    keep_controls(d);
}

void SquareSidesToBottom(DistortionRec* d, Boolean carry)
{
    Point b0 = d->botPt1, b1 = bot_far(d);
    Point first = foot_on_perpendicular(b0, b1, b0, d->topPt1);
    Point far = foot_on_perpendicular(b0, b1, b1, top_far(d));
    set_top_ends(d, first, far, carry);
    keep_controls(d);
}

void SquareSidesToTop(DistortionRec* d, Boolean carry)
{
    Point t0 = d->topPt1, t1 = top_far(d);
    Point first = foot_on_perpendicular(t0, t1, t0, d->botPt1);
    Point far = foot_on_perpendicular(t0, t1, t1, bot_far(d));
    set_bottom_ends(d, first, far, carry);
    keep_controls(d);
}

void SquareToTopKeepTopLeft(DistortionRec* d)
{
    Point t0 = d->topPt1, t1 = top_far(d);
    d->botPt1 = foot_on_perpendicular(t0, t1, t0, d->botPt1);
    top_far(d) = foot_on_perpendicular(t0, t1, bot_far(d), t1);
    keep_controls(d);
}

void SquareToTopKeepTopRight(DistortionRec* d)
{
    Point t0 = d->topPt1, t1 = top_far(d);
    bot_far(d) = foot_on_perpendicular(t0, t1, t1, bot_far(d));
    d->topPt1 = foot_on_perpendicular(t0, t1, d->botPt1, t0);
    keep_controls(d);
}

void SquareToBottomKeepBottomLeft(DistortionRec* d)
{
    Point b0 = d->botPt1, b1 = bot_far(d);
    d->topPt1 = foot_on_perpendicular(b0, b1, b0, d->topPt1);
    bot_far(d) = foot_on_perpendicular(b0, b1, top_far(d), b1);
    keep_controls(d);
}

void SquareToBottomKeepBottomRight(DistortionRec* d)
{
    Point b0 = d->botPt1, b1 = bot_far(d);
    top_far(d) = foot_on_perpendicular(b0, b1, b1, top_far(d));
    d->botPt1 = foot_on_perpendicular(b0, b1, d->topPt1, b0);
    keep_controls(d);
}

void KeepTopControlsBetweenSides(DistortionRec* d) { keep_edge_controls(d, true); }
void KeepBottomControlsBetweenSides(DistortionRec* d) { keep_edge_controls(d, false); }

void SetEdgeEndPointsMirrored(Point* first, Point* far, Point* ctl1, Point* ctl2, Point newFirst, Point newFar,
    Boolean carryFlag, Boolean mirror)
{
    if (carryFlag) {
        carry(ctl1, *ctl1, *first, *far, newFirst, newFar, mirror);
        carry(ctl2, *ctl2, *first, *far, newFirst, newFar, mirror);
    }
    *first = newFirst;
    *far = newFar;
}

void SetEdgeEndPoints(Point* first, Point* far, Point* ctl1, Point* ctl2, Point newFirst, Point newFar, Boolean c)
{
    SetEdgeEndPointsMirrored(first, far, ctl1, ctl2, newFirst, newFar, c, false);
}

void SetDoubleEdgeEndPointsMirrored(Point* first, Point* ctl1, Point* ctl2, Point* joint, Point* ctl1B, Point* ctl2B,
    Point* far, Point newFirst, Point newFar, Boolean carryFlag, Boolean mirror)
{
    if (carryFlag) {
        for (Point* p : { ctl1, ctl2, joint, ctl1B, ctl2B })
            carry(p, *p, *first, *far, newFirst, newFar, mirror);
    }
    *first = newFirst;
    *far = newFar;
}

void SetDoubleEdgeEndPoints(Point* first, Point* ctl1, Point* ctl2, Point* joint, Point* ctl1B, Point* ctl2B,
    Point* far, Point newFirst, Point newFar, Boolean c)
{
    SetDoubleEdgeEndPointsMirrored(first, ctl1, ctl2, joint, ctl1B, ctl2B, far, newFirst, newFar, c, false);
}

void CarryControlPoint(Point* result, Point c, Point a, Point b, Point a2, Point b2)
{
    carry(result, c, a, b, a2, b2, false);
}

void CarryControlPointMirrored(Point* result, Point c, Point a, Point b, Point a2, Point b2, Boolean mirror)
{
    carry(result, c, a, b, a2, b2, mirror);
}
