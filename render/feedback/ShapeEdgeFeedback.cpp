/*
 * Draws arc bands and four-sided envelopes twice over, with QuickDraw on the current port and with
 * Quartz in a given context, and tests clicks against an arc band. A record with IsCircleRec set
 * goes to DrawArcBandFeedback or DrawArcBandCG. Other records have their top and bottom edges
 * copied into Edge values, which the QuickDraw code and the Quartz path builder walk forwards or
 * backwards. The arc hit tests reuse the QuickDraw drawing: they lock a small probe world, draw
 * one arc and ask on unlocking whether it was touched. Handle size, white rim and handle
 * visibility come from globals shared with other code.
 */
#include "render/feedback/ShapeEdgeFeedback.h"

#include "foundation/geometry/ArcBands.h"
#include "foundation/geometry/PlaneGeometry.h"
#include "paths/CurveDrawing.h"
#include "platform/files/Resources.h"
#include "render/QuartzPrimitives.h"
#include "render/feedback/HandleFeedback.h"
#include "foundation/PixelHitTest.h"
#include "foundation/files/ApplicationResourceFile.h"
#include "model/HandleHitTests.h"

namespace {

Pattern pattern_of(const Pattern* (*get)(Pattern*))
{
    Pattern p;
    get(&p);
    return p;
}

void pen_pattern(const Pattern* (*get)(Pattern*))
{
    const Pattern p = pattern_of(get);
    PenPat(&p);
}

// The port's pen mode, or patCopy without a port. Drawing code reads it first because PenNormal
// would lose the mode that a caller such as an XOR drag loop has set.
SInt32 current_pen_mode()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    return port ? GetPortPenMode(port) : patCopy;
}

CGRect cg_rect(const Rect& r) { return CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// A 6 x 6 handle centred on p: white (unless drawing in XOR), then 4 x 4 painted.
void arc_handle(Point p, bool xorCase)
{
    // A Rect is top, left, bottom, right: p at v 10, h 20 gives 7, 17, 13, 23, and the inset below
    // leaves 8, 18, 12, 22 to paint.
    Rect r = { SInt16(p.v - 3), SInt16(p.h - 3), SInt16(p.v + 3), SInt16(p.h + 3) };
    // FillRect copies its pattern whatever the pen mode is, so in an XOR port the white square
    // would wipe the background and a second drawing could not bring it back.
    if (!xorCase) {
        const Pattern white = pattern_of(GetQDGlobalsWhite);
        FillRect(&r, &white);
    }
    InsetRect(&r, 1, 1);
    PaintRect(&r);
}

// One arc of the band: the white under-stroke with gHandleWhiteRim, then the 2 x 2 arc.
void band_arc(const Rect& r, SInt16 start, SInt16 extent, bool blackWhenRimmed, SInt32 mode)
{
    if (!gHandleWhiteRim) {
        pen_pattern(GetQDGlobalsDarkGray);
    } else {
        // FrameArc draws inside the rectangle, so the 3 x 3 white stroke shows one pixel inwards
        // of the 2 x 2 arc that follows it.
        PenSize(3, 3);
        pen_pattern(GetQDGlobalsWhite);
        FrameArc(&r, start, extent);
        pen_pattern(blackWhenRimmed ? GetQDGlobalsBlack : GetQDGlobalsGray);
    }
    PenSize(2, 2);
    FrameArc(&r, start, extent);
    // PenNormal also resets the mode to patCopy, so the caller's mode has to be set again after
    // it.
    PenNormal();
    PenMode(SInt16(mode));
}

// The band between the oval and the inner oval, painted light grey over what is there.
void shade_band(const Rect& rect, const Rect& inner, SInt16 start, SInt16 extent, bool xorCase, SInt32 mode)
{
    pen_pattern(GetQDGlobalsLightGray);
    // patOr adds the dark pixels of the pattern and leaves the rest of the picture alone. An XOR
    // port keeps its mode, so that drawing twice still erases.
    if (!xorCase)
        PenMode(patOr);
    RgnHandle saved = NewRgn(), band = NewRgn(), hole = NewRgn();
    GetClip(saved);
    RectRgn(band, &rect);
    // Between OpenRgn and CloseRgn the oval is recorded as a region and not drawn. The rectangle
    // less this hole becomes the clip, so the PaintArc wedge, which reaches to the centre, is left
    // only outside the inner oval.
    OpenRgn();
    FrameOval(&inner);
    CloseRgn(hole);
    DiffRgn(band, hole, band);
    SetClip(band);
    PaintArc(&rect, start, extent);
    // The saved clip goes back before the regions are disposed, and the pen mode last.
    SetClip(saved);
    DisposeRgn(hole);
    DisposeRgn(band);
    DisposeRgn(saved);
    PenMode(SInt16(mode));
}

// Where an edge ends: with double beziers p2 is the joint between the two curves and p2b the end.
Point last_point(Point p2, Point p2b, bool two) { return two ? p2b : p2; }

// One edge of an envelope, copied from the record so that top and bottom share their code. The
// first curve runs p1, c1, c2, p2, the second p2, c1b, c2b, p2b. The second set counts only with
// double beziers, the control points only when curved is set.
struct Edge {
    Point p1, p2, c1, c2, p2b, c1b, c2b;
    bool curved;
};

Edge top_edge(const DistortionRec& r)
{
    return { r.topPt1, r.topPt2, r.topCtlPt1, r.topCtlPt2, r.topPt2_B, r.topCtlPt1_B, r.topCtlPt2_B, r.curveTop != 0 };
}

Edge bottom_edge(const DistortionRec& r)
{
    return { r.botPt1, r.botPt2, r.botCtlPt1, r.botCtlPt2, r.botPt2_B, r.botCtlPt1_B, r.botCtlPt2_B,
        r.curveBottom != 0 };
}

// The edge from its first point, on the current port.
void draw_edge_qd(const Edge& e, bool two)
{
    // A straight edge is a single line from p1 to the last point, even with double beziers; the
    // joint is passed over.
    if (!e.curved) {
        const Point end = last_point(e.p2, e.p2b, two);
        MoveTo(e.p1.h, e.p1.v);
        LineTo(end.h, end.v);
        return;
    }
    // The curve call takes both end points first and then both control points, unlike the Quartz
    // call, which takes the controls before the end.
    DrawCubicBezierQD(e.p1, e.p2, e.c1, e.c2);
    if (two)
        DrawCubicBezierQD(e.p2, e.p2b, e.c1b, e.c2b);
}

void edge_handles_qd(const Edge& e, bool two, bool secondary, SInt16 size)
{
    PenSize(SInt16(size / 2), SInt16(size / 2));
    // Each control point is tied to the end point it bends: c1 to p1, c2 and c1b to the joint p2,
    // c2b to p2b.
    if (e.curved) {
        DrawCrossHandle(e.c1.h, e.c1.v, e.p1.h, e.p1.v);
        DrawCrossHandle(e.c2.h, e.c2.v, e.p2.h, e.p2.v);
        if (two) {
            DrawCrossHandle(e.c1b.h, e.c1b.v, e.p2.h, e.p2.v);
            DrawCrossHandle(e.c2b.h, e.c2b.v, e.p2b.h, e.p2b.v);
        }
    }
    if (secondary)
        return;
    DrawHandleSquare(e.p1.h, e.p1.v, false);
    if (!two) {
        DrawHandleSquare(e.p2.h, e.p2.v, false);
        return;
    }
    // The joint gets a square only on a curved edge, since a straight one does not pass through
    // it.
    if (e.curved)
        DrawHandleSquare(e.p2.h, e.p2.v, false);
    DrawHandleSquare(e.p2b.h, e.p2b.v, false);
}

// The arc of the hit tests, drawn alone on the band's rectangle grown or shrunk by `inset`.
Boolean hit_arc(Point point, const DistortionRec* arc, SInt16 inset, bool active)
{
    if (!arc)
        return false;
    // The inset sign follows the active side, so the active arc is tested 2 pixels into the band
    // and the other arc 1 pixel out of it. With an outer oval from 0 to 100 and a thickness of 20,
    // the active outer arc is drawn on 2 to 98, the other, inner arc on 21 to 79.
    Rect r = arc->boundsR;
    InsetRect(&r, arc->buildFromTop ? SInt16(-inset) : inset, arc->buildFromTop ? SInt16(-inset) : inset);
    // The order matters: locking sets up the probe at the click, the arc is drawn into it, and
    // unlocking gives the answer. One of the two draw flags is set, and handles, radials and shade
    // are off, so that nothing else can count as a hit.
    LockGWorldPixels(point);
    DrawArcBandFeedback(&r, ArcStartOf(*arc), ArcExtentOf(*arc), arc->buildFromTop, ArcBandThicknessPixels(arc), active,
        !active, false, false, false, false, false);
    return UnlockGWorldPixels();
}

// On a hit *outPoint gets the handle's own position, not the click; on a miss it is left
// untouched. A null outPoint is allowed.
Boolean hit_handle(Point point, Point handle, Point* outPoint)
{
    if (!PointNearPoint(point, handle))
        return false;
    if (outPoint)
        *outPoint = handle;
    return true;
}

// The point at this angle on the outer oval. The handles that are drawn on the inner oval are
// therefore not covered by the start and end tests.
Point arc_handle_point(const DistortionRec& arc, SInt32 degrees)
{
    Point c, p;
    GetRectCenter(&c, arc.boundsR);
    MakeRotatedPoint(&p, c, &arc.boundsR, degrees);
    return p;
}

void set_colour(CGContextRef context, const CGFloat (&rgba)[4], bool fill)
{
    if (fill)
        CGContextSetRGBFillColor(context, rgba[0], rgba[1], rgba[2], rgba[3]);
    else
        CGContextSetRGBStrokeColor(context, rgba[0], rgba[1], rgba[2], rgba[3]);
}

constexpr CGFloat kHandleYellow[4] = { 0.98, 0.86, 0.13, 1 };
constexpr CGFloat kHandleViolet[4] = { 0.45, 0.2, 1.0, 1 };
constexpr CGFloat kBandShade[4] = { 0.59, 0.77, 0.76, 0.5 };
constexpr CGFloat kEnvelopeGrey[4] = { 0.39, 0.37, 0.36, 1 };

void add_edge_cg(CGContextRef context, const Edge& e, bool two)
{
    if (!e.curved) {
        const Point end = last_point(e.p2, e.p2b, two);
        CGContextAddLineToPoint(context, end.h, end.v);
        return;
    }
    CGContextAddCurveToPoint(context, e.c1.h, e.c1.v, e.c2.h, e.c2.v, e.p2.h, e.p2.v);
    if (two)
        CGContextAddCurveToPoint(context, e.c1b.h, e.c1b.v, e.c2b.h, e.c2b.v, e.p2b.h, e.p2b.v);
}

// The bottom edge from its last point back to botPt1.
void add_edge_backwards_cg(CGContextRef context, const Edge& e, bool two)
{
    // The path must already stand at the edge's last point, so one line to p1 is enough here.
    if (!e.curved) {
        CGContextAddLineToPoint(context, e.p1.h, e.p1.v);
        return;
    }
    if (two)
        CGContextAddCurveToPoint(context, e.c2b.h, e.c2b.v, e.c1b.h, e.c1b.v, e.p2.h, e.p2.v);
    // Running a curve the other way means swapping its control points as well as its ends.
    CGContextAddCurveToPoint(context, e.c2.h, e.c2.v, e.c1.h, e.c1.v, e.p1.h, e.p1.v);
}

// The QuickDraw counterpart of add_edge_backwards_cg. A straight edge is a bare LineTo, so the pen
// must already be at the edge's last point.
void draw_edge_backwards_qd(const Edge& e, bool two)
{
    if (!e.curved) {
        LineTo(e.p1.h, e.p1.v);
        return;
    }
    if (two)
        DrawCubicBezierQD(e.p2b, e.p2, e.c2b, e.c1b);
    DrawCubicBezierQD(e.p2, e.p1, e.c2, e.c1);
}

}

// The record must not be null; callers test it first. A band 300 wide with a thickness word of
// 5000 is 300 * 5000 / 20000 = 75 pixels thick.
SInt16 ArcBandThicknessPixels(const DistortionRec* arc)
{
    const SInt32 width = SInt32(arc->boundsR.right) - arc->boundsR.left;
    return SInt16(width * ArcThicknessOf(*arc) / 20000);
}

void FillHandleSquareCG(CGFloat x, CGFloat y, CGContextRef context)
{
    CGContextFillRect(context, CGRectMake(x - 2, y - 2, 4, 4));
}

void DrawSquareHandleCG(CGContextRef context, CGFloat h, CGFloat v)
{
    // With h at 10 the square runs from 7.5 to 12.5, so its 1 wide frame covers the whole pixels 7
    // to 8 and 12 to 13 without blurring.
    const CGRect r = CGRectMake(h - 2.5, v - 2.5, 5, 5);
    set_colour(context, kHandleYellow, true);
    CGContextFillRect(context, r);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokeRect(context, r);
}

void DrawEnvelopeHandleCG(CGContextRef context, CGFloat h, CGFloat v, CGFloat anchorH, CGFloat anchorV, Boolean withLine)
{
    // The line goes first so that the dot covers its end. Without a line the anchor is not used.
    if (withLine) {
        set_colour(context, kHandleViolet, false);
        CGContextSetLineWidth(context, 1.5);
        StrokeCGLine(context, h, v, anchorH, anchorV);
    }
    const CGRect r = CGRectMake(h - 2.5, v - 2.5, 5, 5);
    set_colour(context, kHandleYellow, true);
    FillCGOval(context, r);
    CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
    CGContextSetLineWidth(context, 1);
    StrokeCGOval(context, r);
}

void DrawPictureShadowFrame(Boolean highlight, const Rect* rect)
{
    if (!rect)
        return;
    const Rect& r = *rect;
    // GetPicture searches from the current resource file, so the application's file is made
    // current for the loop and the caller's file put back at the end.
    const ResFileRefNum savedResFile = CurResFile();
    UseResFile(gAppResFile);
    ForeColor(blackColor);
    BackColor(whiteColor);
    // In the order of pictures 222 to 226: bottom left corner, bottom strip, bottom right corner,
    // right strip, top right corner. For a frame 200 wide and 100 high at 0, 0 the bottom strip
    // spans h 8 to 199 and the corner 199 to 207, so they meet without a gap.
    const Rect places[5] = {
        { r.bottom, r.left, SInt16(r.bottom + 8), SInt16(r.left + 8) },
        { r.bottom, SInt16(r.left + 8), SInt16(r.bottom + 8), SInt16(r.right - 1) },
        { SInt16(r.bottom - 1), SInt16(r.right - 1), SInt16(r.bottom + 7), SInt16(r.right + 7) },
        { SInt16(r.top + 8), r.right, SInt16(r.bottom - 1), SInt16(r.right + 8) },
        { r.top, r.right, SInt16(r.top + 8), SInt16(r.right + 8) },
    };
    for (SInt16 i = 0; i < 5; ++i)
        if (PicHandle pic = GetPicture(SInt16(222 + i)))
            DrawPicture(pic, &places[i]);
    if (highlight) {
        const RGBColor grey = { 0xAAAA, 0xAAAA, 0xAAAA };
        RGBForeColor(&grey);
        FrameRect(&r);
        ForeColor(blackColor);
    }
    UseResFile(savedResFile);
}

void DrawArcBandFeedback(const Rect* rect, SInt16 start, SInt16 extent, UInt8 innerActive, SInt16 thickness,
    Boolean drawActive, Boolean drawOther, Boolean startHandles, Boolean endHandles, Boolean centreHandle,
    Boolean radials, Boolean shade)
{
    if (!rect)
        return;
    const SInt32 mode = current_pen_mode();
    const bool xorCase = mode == patXor;
    // innerActive swaps the roles: drawActive and drawOther then mean the inner and the outer arc
    // instead of the outer and the inner. The shade goes with the outer arc and is skipped when
    // that arc is not drawn.
    const bool outerActive = innerActive == 0;
    Rect inner = *rect;
    InsetRect(&inner, thickness, thickness);
    Point c;
    GetRectCenter(&c, *rect);

    if (outerActive ? drawActive : drawOther) {
        if (shade)
            shade_band(*rect, inner, start, extent, xorCase, mode);
        band_arc(*rect, start, extent, outerActive, mode);
    }

    // Handles and line for one end of the band. Painting a rectangle does not move the pen, so the
    // LineTo still starts where the pen stood before the handles.
    auto radial = [&](SInt32 degrees, bool handles, bool fromCentre) {
        Point outer, innerPoint;
        MakeRotatedPoint(&outer, c, rect, degrees);
        MakeRotatedPoint(&innerPoint, c, &inner, degrees);
        if (!fromCentre)
            MoveTo(outer.h, outer.v);
        if (handles) {
            arc_handle(outer, xorCase);
            arc_handle(innerPoint, xorCase);
        }
        if (radials) {
            pen_pattern(shade ? GetQDGlobalsGray : GetQDGlobalsBlack);
            // XOR keeps the line visible on light and dark ground; the port's own mode comes back
            // right after it.
            PenMode(patXor);
            LineTo(fromCentre ? outer.h : c.h, fromCentre ? outer.v : c.v);
            PenMode(SInt16(mode));
            pen_pattern(GetQDGlobalsBlack);
        }
    };
    radial(start, startHandles, false);
    // With radials the pen stands at the centre: the end radial goes from there.
    radial(start + extent, endHandles, radials);

    // The inner arc comes after handles and radials and so lies over them, while the outer arc
    // lies beneath.
    if (outerActive ? drawOther : drawActive)
        band_arc(inner, start, extent, !outerActive, mode);

    if (centreHandle) {
        Rect r = { SInt16(c.v - 3), SInt16(c.h - 3), SInt16(c.v + 3), SInt16(c.h + 3) };
        if (!gHandleWhiteRim) {
            InsetRect(&r, 1, 1);
            PaintOval(&r);
        } else {
            const Pattern white = pattern_of(GetQDGlobalsWhite), black = pattern_of(GetQDGlobalsBlack);
            FillOval(&r, &white);
            InsetRect(&r, 1, 1);
            FillOval(&r, &black);
        }
    }
}

// Note the order of the flags: drawOther comes before drawActive here, the reverse of
// DrawArcBandFeedback.
void DrawArcBandCG(CGContextRef context, const Rect* rect, SInt16 start, SInt16 extent, UInt8 innerActive,
    SInt16 thickness, Boolean drawOther, Boolean drawActive, Boolean centreHandle, Boolean shade)
{
    if (!context || !rect)
        return;
    // Record angles count from twelve o'clock, the arc call's from three o'clock, hence the 90: a
    // start of 0 becomes -90.
    const CGFloat a0 = start - 90, a1 = start + extent - 90;
    CGContextBeginPath(context);
    // One stroke as wide as the band, along its middle, covers it: a thickness of 20 insets by 10
    // and paints 10 to each side. The shaded form ends here, without arcs or handles.
    if (shade) {
        Rect mid = *rect;
        InsetRect(&mid, SInt16(thickness / 2), SInt16(thickness / 2));
        CGContextSetLineWidth(context, thickness);
        set_colour(context, kBandShade, false);
        StrokeCGOvalArc(context, cg_rect(mid), a0, a1, 0);
        return;
    }
    Rect inner = *rect;
    InsetRect(&inner, thickness, thickness);
    const bool outerActive = innerActive == 0;
    struct Pass {
        CGFloat width, red, green, blue;
    };
    // Widest and darkest first, so that each narrower, brighter stroke leaves a border of the one
    // beneath it. Reversing the order would hide the bright core.
    static constexpr Pass passes[] = { { 6, 0.17, 0.17, 0.17 }, { 4, 0.3, 1.0, 0.7 }, { 2, 0.7, 1.0, 0.8 } };
    auto glow = [&](const Rect& r) {
        for (const Pass& p : passes) {
            CGContextSetLineWidth(context, p.width);
            CGContextSetRGBStrokeColor(context, p.red, p.green, p.blue, 1);
            StrokeCGOvalArc(context, cg_rect(r), a0, a1, 0);
        }
    };
    if (outerActive ? drawActive : drawOther)
        glow(*rect);
    if (outerActive ? drawOther : drawActive)
        glow(inner);
    Point c, p;
    GetRectCenter(&c, *rect);
    // The outer dot brings the line to the centre, so the inner dot needs none and is drawn after
    // it to stay on top.
    for (SInt32 degrees : { SInt32(start), SInt32(start) + extent }) {
        MakeRotatedPoint(&p, c, rect, degrees);
        DrawEnvelopeHandleCG(context, p.h, p.v, c.h, c.v, true);
        MakeRotatedPoint(&p, c, &inner, degrees);
        DrawEnvelopeHandleCG(context, p.h, p.v, c.h, c.v, false);
    }
    if (centreHandle)
        DrawEnvelopeHandleCG(context, c.h, c.v, c.h, c.v, false);
}

Boolean HitTestActiveArc(Point point, const DistortionRec* arc) { return hit_arc(point, arc, 2, true); }

Boolean HitTestOtherArc(Point point, const DistortionRec* arc) { return hit_arc(point, arc, 1, false); }

Boolean HitTestArcStartHandle(Point point, const DistortionRec* arc, Point* outPoint)
{
    return arc && hit_handle(point, arc_handle_point(*arc, ArcStartOf(*arc)), outPoint);
}

Boolean HitTestArcEndHandle(Point point, const DistortionRec* arc, Point* outPoint)
{
    return arc && hit_handle(point, arc_handle_point(*arc, SInt32(ArcStartOf(*arc)) + ArcExtentOf(*arc)), outPoint);
}

Boolean HitTestArcCentreHandle(Point point, const DistortionRec* arc, Point* outPoint)
{
    if (!arc)
        return false;
    Point c;
    GetRectCenter(&c, arc->boundsR);
    return hit_handle(point, c, outPoint);
}

void DrawEnvelopeQD(const DistortionRec* envelope, Boolean secondary, Boolean drawTop, Boolean drawBottom)
{
    if (!envelope)
        return;
    const DistortionRec& r = *envelope;
    // Keeps the port's pen mode in the shared global before anything here changes the pen.
    gSavedPenMode = SInt16(current_pen_mode());
    const SInt16 s = gHandleSize;
    if (r.IsCircleRec) {
        // An arc record is drawn whole: secondary, drawTop and drawBottom have no effect on it.
        DrawArcBandFeedback(&r.boundsR, ArcStartOf(r), ArcExtentOf(r), r.buildFromTop, ArcBandThicknessPixels(&r), 1, 1,
            1, 1, 1, 1, 0);
        return;
    }
    const bool two = r.doubleBeziers();
    const Edge top = top_edge(r), bottom = bottom_edge(r);
    // Both edges get their white stroke before either gets its grey one, so the white of one edge
    // cannot cut into the grey of the other where they meet. Without the white rim the loop starts
    // at the grey pass.
    for (int pass = gHandleWhiteRim ? 0 : 1; pass < 2; ++pass) {
        if (pass == 0) {
            pen_pattern(GetQDGlobalsWhite);
            // The under-stroke is wider than the line: 4 becomes 5, 6 becomes 8. The global is set
            // back at the end of each pass, since other drawing reads it.
            gHandleSize = SInt16(s > 4 ? s + 2 : s + 1);
        } else {
            pen_pattern(secondary ? GetQDGlobalsDarkGray : GetQDGlobalsGray);
            gHandleSize = s;
        }
        PenSize(gHandleSize, gHandleSize);
        if (drawTop)
            draw_edge_qd(top, two);
        if (drawBottom)
            draw_edge_qd(bottom, two);
        gHandleSize = s;
    }
    pen_pattern(GetQDGlobalsBlack);
    if (!gShowEnvelopeHandles)
        return;
    if (drawTop)
        edge_handles_qd(top, two, secondary, s);
    if (drawBottom)
        edge_handles_qd(bottom, two, secondary, s);
}

void FrameEnvelopeQD(const DistortionRec* envelope)
{
    if (!envelope)
        return;
    const DistortionRec& r = *envelope;
    if (r.IsCircleRec) {
        DrawArcBandFeedback(&r.boundsR, ArcStartOf(r), ArcExtentOf(r), r.buildFromTop, ArcBandThicknessPixels(&r), 1, 1,
            1, 1, 1, 1, 1);
        return;
    }
    const bool two = r.doubleBeziers();
    const Edge bottom = bottom_edge(r);
    // One unbroken run of the pen: along the top, down to the bottom's last point, back along the
    // bottom and up to topPt1. Each step starts where the one before left the pen, so the order is
    // fixed. Pen size and pattern are the caller's.
    draw_edge_qd(top_edge(r), two);
    const Point last = last_point(bottom.p2, bottom.p2b, two);
    LineTo(last.h, last.v);
    draw_edge_backwards_qd(bottom, two);
    LineTo(r.topPt1.h, r.topPt1.v);
}

// Not for arc records, whose topPt1 and topPt2 hold angles and thickness instead of positions;
// callers branch on IsCircleRec first. With one edge the path stays open, fit for stroking; with
// neither it is left empty.
void BuildEnvelopePathCG(CGContextRef context, const DistortionRec* envelope, Boolean includeTop, Boolean includeBottom)
{
    if (!context || !envelope)
        return;
    const DistortionRec& r = *envelope;
    const bool two = r.doubleBeziers();
    const Edge bottom = bottom_edge(r);
    const Point last = last_point(bottom.p2, bottom.p2b, two);
    CGContextBeginPath(context);
    if (includeTop) {
        CGContextMoveToPoint(context, r.topPt1.h, r.topPt1.v);
        add_edge_cg(context, top_edge(r), two);
        if (!includeBottom)
            return;
        CGContextAddLineToPoint(context, last.h, last.v);
    } else if (includeBottom) {
        CGContextMoveToPoint(context, last.h, last.v);
    } else {
        return;
    }
    add_edge_backwards_cg(context, bottom, two);
    if (includeTop) {
        CGContextAddLineToPoint(context, r.topPt1.h, r.topPt1.v);
        CGContextClosePath(context);
    }
}

void FillEnvelopeCG(const DistortionRec* envelope, CGContextRef context)
{
    if (!context || !envelope)
        return;
    const DistortionRec& r = *envelope;
    if (!r.IsCircleRec) {
        BuildEnvelopePathCG(context, envelope, 1, 1);
        set_colour(context, kEnvelopeGrey, true);
        CGContextFillPath(context);
        return;
    }
    // The grey arc is 8 wide whatever the band's thickness: a band of 30 is inset by 15 and
    // painted from 11 to 19 pixels inside the outer oval.
    const SInt16 half = SInt16(ArcBandThicknessPixels(&r) / 2);
    Rect mid = r.boundsR;
    InsetRect(&mid, half, half);
    CGContextSetLineWidth(context, 8);
    set_colour(context, kEnvelopeGrey, false);
    StrokeCGOvalArc(context, cg_rect(mid), ArcStartOf(r) - 90, ArcStartOf(r) + ArcExtentOf(r) - 90, 0);
}

namespace {

void control_line(CGContextRef ctx, Point a, Point b) { StrokeCGLine(ctx, a.h, a.v, b.h, b.v); }

void edge_handles(CGContextRef ctx, bool curved, bool two, Point p1, Point c1, Point p2, Point c2, Point c1b, Point p2b,
    Point c2b)
{
    // Control lines come first so that the squares cover their ends. The control points themselves
    // get no square here.
    if (curved) {
        control_line(ctx, p1, c1);
        control_line(ctx, p2, c2);
        if (two) {
            control_line(ctx, p2, c1b);
            control_line(ctx, p2b, c2b);
        }
    }
    DrawSquareHandleCG(ctx, p1.h, p1.v);
    if (two) {
        if (curved)
            DrawSquareHandleCG(ctx, p2.h, p2.v);
        DrawSquareHandleCG(ctx, p2b.h, p2b.v);
    } else {
        DrawSquareHandleCG(ctx, p2.h, p2.v);
    }
}

}

void DrawShapeRecordFeedback(CGContextRef ctx, const DistortionRec* r, Boolean fill, Boolean glow)
{
    if (!ctx || !r)
        return;
    // For an arc record fill chooses the shaded band, and without it the arcs glow; the glow flag
    // is not looked at.
    if (r->IsCircleRec) {
        SInt32 width = r->boundsR.right - r->boundsR.left;
        DrawArcBandCG(ctx, &r->boundsR, ArcStartOf(*r), ArcExtentOf(*r), r->buildFromTop,
            SInt16(width * ArcThicknessOf(*r) / 20000), 1, 1, 1, fill);
        return;
    }
    if (fill) {
        BuildEnvelopePathCG(ctx, r, 1, 1);
        CGContextSetRGBFillColor(ctx, 0.59, 0.77, 0.76, 0.5);
        CGContextFillPath(ctx);
    }
    if (glow) {
        struct Pass {
            CGFloat width, red, green, blue;
        };
        static constexpr Pass passes[] = { { 6, 0.17, 0.17, 0.17 }, { 4, 0.3, 1.0, 0.7 }, { 2, 0.7, 1.0, 0.8 } };
        // Top and bottom are stroked as separate open paths, so the sides between them do not
        // glow. Stroking uses up the path, which is why it is built anew for each pass.
        for (bool top : { true, false }) {
            for (auto& pass : passes) {
                BuildEnvelopePathCG(ctx, r, top, !top);
                CGContextSetLineWidth(ctx, pass.width);
                CGContextSetRGBStrokeColor(ctx, pass.red, pass.green, pass.blue, 1.0);
                CGContextStrokePath(ctx);
            }
        }
    }
    if (gShowShapeHandles) {
        bool two = r->doubleBeziers();
        CGContextSetRGBStrokeColor(ctx, 0, 0, 0, 1);
        CGContextSetLineWidth(ctx, 1);
        edge_handles(ctx, r->curveTop, two, r->topPt1, r->topCtlPt1, r->topPt2, r->topCtlPt2, r->topCtlPt1_B, r->topPt2_B,
            r->topCtlPt2_B);
        edge_handles(ctx, r->curveBottom, two, r->botPt1, r->botCtlPt1, r->botPt2, r->botCtlPt2, r->botCtlPt1_B,
            r->botPt2_B, r->botCtlPt2_B);
    }
}
