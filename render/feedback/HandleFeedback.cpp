/*
 * Turns points, rectangles and angles into handles, outlines and ring-sector frames in the current
 * QuickDraw port. DrawHandleSquare and DrawCrossHandle take their size, rim and pen mode from
 * shared globals, which a caller may switch for one drawing but has to put back; the reset
 * registered at the end returns them to their starting values. A rectangle to be shown turned goes
 * through RectToQuadrilateral, RotateQuadrilateral and FrameQuadrilateral, in that order.
 */
#include "render/feedback/HandleFeedback.h"

#include "foundation/ResetRegistry.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "paths/PathEngineState.h"
#include "paths/PathGeometry.h"
#include "render/feedback/SelectionFeedback.h"

SInt16 gHandleSize = 2;
UInt8 gHandleWhiteRim = 1;
UInt8 gShowEnvelopeHandles = 1;
SInt16 gSavedPenMode = patCopy;

namespace {

// Returns a getter's pattern by value, so that callers can hold it as a const local and pass its
// address to FillRect or PenPat.
Pattern pattern_of(const Pattern* (*get)(Pattern*))
{
    Pattern p;
    get(&p);
    return p;
}

// The point at twelve o'clock of the rectangle's oval, turned clockwise about the centre.
Point arc_point(const Rect& rect, Point centre, SInt32 degrees)
{
    // The radius is half the rectangle's height, so the result lies on the oval's outline when the
    // rectangle is square.
    Point p = { rect.top, centre.h };
    RotatePointAboutCenter(&p, centre, degrees);
    return p;
}

}

void PaintHandleAt(SInt16 h, SInt16 v)
{
    // Here the point is the square's top left corner, whereas DrawHandleSquare puts its square
    // around the point.
    Rect r = { v, h, SInt16(v + 4), SInt16(h + 4) };
    PaintRect(&r);
}

void FrameHandleAt(SInt16 h, SInt16 v)
{
    Rect r = { v, h, SInt16(v + 6), SInt16(h + 6) };
    PaintRect(&r);
    InsetRect(&r, 1, 1);
    EraseRect(&r);
}

void DrawHandleSquare(SInt16 h, SInt16 v, Boolean dimmed)
{
    const SInt16 s = gHandleSize;
    // With size 2 and v = 100 the rim covers rows 98 to 103, and the inset below leaves rows 99 to
    // 102 for the square.
    Rect r = { SInt16(v - 2), SInt16(h - 2), SInt16(v + s + 2), SInt16(h + s + 2) };
    if (gHandleWhiteRim) {
        const Pattern white = pattern_of(GetQDGlobalsWhite);
        FillRect(&r, &white);
    }
    InsetRect(&r, 1, 1);
    const Pattern fill = dimmed ? pattern_of(GetQDGlobalsGray) : pattern_of(GetQDGlobalsBlack);
    FillRect(&r, &fill);
}

void DrawCrossHandle(SInt16 h, SInt16 v, SInt16 anchorH, SInt16 anchorV)
{
    const SInt16 s = gHandleSize;
    // Size 2 gives r = 2 and o = 1: the cross is centred on (h - 1, v - 1) and spans h - 3 to h +
    // 1, one pixel inside the rim's h - 4 to h + 2.
    const SInt16 r = SInt16((s >> 1) + 1), o = SInt16(r >> 1);
    if (gHandleWhiteRim) {
        Rect rim = { SInt16(v - s - 2), SInt16(h - s - 2), SInt16(v + s + 1), SInt16(h + s + 1) };
        const Pattern white = pattern_of(GetQDGlobalsWhite);
        FillRect(&rim, &white);
    }
    if (gShowEnvelopeHandles) {
        // Drawn after the rim, which would otherwise cover this end of the line. The mode set
        // afterwards comes from gSavedPenMode, not from the port, so a caller drawing in another
        // mode has to store it there first.
        PenMode(patXor);
        MoveTo(h, v);
        LineTo(anchorH, anchorV);
        PenMode(gSavedPenMode);
    }
    MoveTo(SInt16(h - o), SInt16(v - r - o));
    LineTo(SInt16(h - o), SInt16(v + r - o));
    MoveTo(SInt16(h - r - o), SInt16(v - o));
    LineTo(SInt16(h + r - o), SInt16(v - o));
    const Pattern black = pattern_of(GetQDGlobalsBlack);
    PenPat(&black);
}

void RectToQuadrilateral(Point quad[4], const Rect* rect)
{
    quad[0] = { rect->top, rect->left };
    quad[1] = { rect->bottom, rect->left };
    quad[2] = { rect->top, rect->right };
    quad[3] = { rect->bottom, rect->right };
}

void RotateQuadrilateral(Point quad[4], SInt32 degrees)
{
    for (int i = 0; i < 4; ++i)
        RotatePointAboutCenter(&quad[i], gRotationCentreInView, degrees);
}

void FrameQuadrilateral(const Point quad[4])
{
    // The corners are stored column by column, so the outline visits 0, 2, 3, 1; numeric order
    // would cut across the diagonal.
    MoveTo(quad[0].h, quad[0].v);
    LineTo(quad[2].h, quad[2].v);
    LineTo(quad[3].h, quad[3].v);
    LineTo(quad[1].h, quad[1].v);
    LineTo(quad[0].h, quad[0].v);
}

void FramePointQuad(Point p0, Point p1, Point p2, Point p3)
{
    MoveTo(p0.h, p0.v);
    LineTo(p1.h, p1.v);
    LineTo(p3.h, p3.v);
    LineTo(p2.h, p2.v);
    LineTo(p0.h, p0.v);
}

void FrameRectWithShadow(const Rect* r)
{
    // FrameRect stays within the rectangle, its last row being bottom - 1, so both shadow lines
    // lie outside it. Whoever redraws the area must allow two more pixels at the right and bottom.
    MoveTo(SInt16(r->left + 1), r->bottom);
    LineTo(r->right, r->bottom);
    LineTo(r->right, SInt16(r->top + 1));
    MoveTo(SInt16(r->left + 2), SInt16(r->bottom + 1));
    LineTo(SInt16(r->right + 1), SInt16(r->bottom + 1));
    LineTo(SInt16(r->right + 1), SInt16(r->top + 2));
    FrameRect(r);
}

void FrameArcBand(const Rect* rect, SInt16 start, SInt16 extent, SInt16 thickness)
{
    // This drops the caller's pen mode and pattern, XOR included.
    PenNormal();
    Rect inner = *rect;
    InsetRect(&inner, thickness, thickness);
    // A full ring has no ends, and the radial lines drawn below would show as a seam.
    if (extent == 360) {
        FrameOval(rect);
        FrameOval(&inner);
        return;
    }
    Point c;
    GetRectCenter(&c, *rect);
    const Point innerStart = arc_point(inner, c, start), outerStart = arc_point(*rect, c, start);
    const Point outerEnd = arc_point(*rect, c, start + extent), innerEnd = arc_point(inner, c, start + extent);
    MoveTo(innerStart.h, innerStart.v);
    LineTo(outerStart.h, outerStart.v);
    MoveTo(outerEnd.h, outerEnd.v);
    LineTo(innerEnd.h, innerEnd.v);
    FrameArc(rect, start, extent);
    FrameArc(&inner, start, extent);
}

void ComputeArcBandBounds(const Rect* rect, Rect* outRect, SInt16 start, SInt16 extent, SInt16 thickness)
{
    Rect inner = *rect;
    InsetRect(&inner, thickness, thickness);
    Point c;
    GetRectCenter(&c, *rect);
    const Point first = arc_point(*rect, c, start);
    // gShortBounds is a shared accumulator; starting it at the first point discards what an
    // earlier user left in it.
    gShortBounds.minH = gShortBounds.maxH = first.h;
    gShortBounds.minV = gShortBounds.maxV = first.v;
    for (Point p : { arc_point(*rect, c, start + extent), arc_point(inner, c, start), arc_point(inner, c, start + extent) })
        AddPointToShortBounds(p.h, p.v);
    // The twelve, three, six and nine o'clock points that the sweep passes.
    const SInt32 a = 360 - start;
    // The remainder is how far past the start the sweep meets twelve o'clock. Start 300 and extent
    // 90 give 60, so the top counts; three o'clock gives 150 and does not. This needs a start of 0
    // to 360.
    if (a % 360 <= extent)
        AddPointToShortBounds(c.h, rect->top);
    if ((a + 90) % 360 <= extent)
        AddPointToShortBounds(rect->right, c.v);
    if ((a + 180) % 360 <= extent)
        AddPointToShortBounds(c.h, rect->bottom);
    if ((a + 270) % 360 <= extent)
        AddPointToShortBounds(rect->left, c.v);
    SetRect(outRect, gShortBounds.minH, gShortBounds.minV, gShortBounds.maxH, gShortBounds.maxV);
}

void lv::reset_shape_handles()
{
    gHandleSize = 2;
    gHandleWhiteRim = 1;
    gShowEnvelopeHandles = 1;
    gSavedPenMode = patCopy;
}
const lv::RegisterReset g_reset_shape_handles("shape handles", 530, lv::reset_shape_handles);
