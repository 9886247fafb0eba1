/*
 * Draws a shape record's edges with the pen of the current QuickDraw port and then puts the
 * caller's pen back. Arc records become one or two framed arcs, while other records become
 * straight lines or cubic curves, chosen separately for top and bottom.
 */
#include "render/ShapeEdgeLines.h"

#include "paths/CurveDrawing.h"
#include "platform/core/SafeMath.h"
#include "platform/quickdraw/Quickdraw.h"

namespace {

void draw_edge(Point start, Point c1, Point c2, Point end, bool curved)
{
    if (curved) {
        DrawCubicCurve(start, end, c1, c2);
    } else {
        MoveTo(start.h, start.v);
        LineTo(end.h, end.v);
    }
}

void draw_arc_band(const DistortionRec& d, bool top, bool bottom)
{
    // The arc's start angle, sweep and band thickness sit in the first point slots.
    SInt16 start = d.topPt1.v, sweep = d.topPt1.h, thickness = d.topPt2.v;
    Rect outer = d.boundsR;
    if (top)
        FrameArc(&outer, start, sweep);
    if (bottom) {
        SInt32 width = SInt32(outer.right) - outer.left;
        // Thickness counts in 20000ths of the width: a width of 200 and a thickness of 5000 give a
        // band of 50, leaving an inner rectangle 100 wide.
        SInt32 band = lv::saturating_trunc<SInt32>(double(width) * thickness / 20000.0);
        Rect inner = outer;
        InsetRect(&inner, SInt16(band), SInt16(band));
        // A band of half the width or more leaves no inner rectangle, so only the outer arc can
        // appear.
        if (!EmptyRect(&inner))
            FrameArc(&inner, start, sweep);
    }
}

}

void DrawSolidShapeEdges(const DistortionRec* rec, Boolean inverting, Boolean top, Boolean bottom)
{
    if (!rec)
        return;
    const DistortionRec d = *rec;
    PenState saved;
    GetPenState(&saved);
    // This resets size, mode and pattern together, so it must precede the two calls that set the
    // mode and the pattern.
    PenNormal();
    PenMode(inverting ? patXor : patCopy);
    Pattern pat;
    PenPat(GetQDGlobalsBlack(&pat));
    if (d.IsCircleRec) {
        draw_arc_band(d, top, bottom);
    } else {
        bool doubles = d.doubleBeziers();
        if (top) {
            if (!doubles) {
                draw_edge(d.topPt1, d.topCtlPt1, d.topCtlPt2, d.topPt2, d.curveTop);
            } else if (!d.curveTop) {
                // The end points merely fill the control point parameters, which a straight edge
                // ignores.
                draw_edge(d.topPt1, d.topPt1, d.topPt2_B, d.topPt2_B, false);
            } else {
                // The two cubics meet at topPt2, the end of the first and the start of the second.
                draw_edge(d.topPt1, d.topCtlPt1, d.topCtlPt2, d.topPt2, true);
                draw_edge(d.topPt2, d.topCtlPt1_B, d.topCtlPt2_B, d.topPt2_B, true);
            }
        }
        if (bottom) {
            if (!doubles) {
                draw_edge(d.botPt1, d.botCtlPt1, d.botCtlPt2, d.botPt2, d.curveBottom);
            } else if (!d.curveBottom) {
                draw_edge(d.botPt1, d.botPt1, d.botPt2_B, d.botPt2_B, false);
            } else {
                draw_edge(d.botPt1, d.botCtlPt1, d.botCtlPt2, d.botPt2, true);
                draw_edge(d.botPt2, d.botCtlPt1_B, d.botCtlPt2_B, d.botPt2_B, true);
            }
        }
    }
    SetPenState(&saved);
}
