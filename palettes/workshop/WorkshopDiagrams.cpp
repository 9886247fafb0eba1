/*
 * Draws two small Quartz pictures into a context the caller supplies, taking positions from
 * numbered entries of the caller's layout table. Both drawing functions return early when the
 * context is null or the circle's rectangle is empty, then work between a save and a restore, so
 * colours, widths and dashes do not reach the caller's later drawing. Painting order matters:
 * later shapes cover parts of earlier ones, and the dashed outline goes on last to mark the edge
 * over the strokes.
 */
#include "palettes/workshop/WorkshopDiagrams.h"

#include "render/QuartzPrimitives.h"

namespace {

constexpr CGFloat kBlue[3] = { 0.44f, 0.66f, 0.88f };

CGRect inset_cg(const Rect& r, SInt16 by)
{
    return CGRectMake(r.left + by, r.top + by, r.right - r.left - 2 * by, r.bottom - r.top - 2 * by);
}

bool empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// A thin grey line ending `gap` left of `to`, starting `length` left of it, at height v.
void leader(CGContextRef context, CGFloat v, SInt16 to, SInt16 gap, SInt16 from)
{
    CGContextSetLineWidth(context, 1);
    CGContextSetGrayStrokeColor(context, 0.4f, 1);
    CGContextBeginPath(context);
    // The half unit centres the one-unit line on a row: with v = 20 it covers 20 to 21 instead of
    // straddling two rows.
    CGContextMoveToPoint(context, to - from, v + 0.5f);
    CGContextAddLineToPoint(context, to - gap, v + 0.5f);
    CGContextStrokePath(context);
}

void dashed_outline(CGContextRef context, CGRect oval)
{
    static const CGFloat kDash[2] = { 7, 2 };
    CGContextSetLineWidth(context, 1);
    CGContextSetGrayStrokeColor(context, 0.3f, 1);
    CGContextSetLineDash(context, 0, kDash, 2);
    CGContextStrokeEllipseInRect(context, oval);
    // The dash belongs to the graphics state, so it is cleared here or the next stroke would come
    // out dashed too.
    CGContextSetLineDash(context, 0, nullptr, 0);
}

// The halving is done in integers, so 10 and 25 give 17 and the leader starts from a whole row.
CGFloat middle(const Rect& r) { return CGFloat((r.top + r.bottom) / 2); }

} // namespace

void DrawFillStrokeDiagram(CGContextRef context, const Rect* layout)
{
    const Rect& filled = layout[27];
    const Rect& stroked = layout[29];
    if (!context || empty(filled) || empty(stroked))
        return;
    CGContextSaveGState(context);
    const CGRect a = inset_cg(filled, 3), b = inset_cg(stroked, 3);
    CGContextSetRGBFillColor(context, kBlue[0], kBlue[1], kBlue[2], 1);
    CGContextFillEllipseInRect(context, a);
    CGContextSetRGBStrokeColor(context, kBlue[0], kBlue[1], kBlue[2], 1);
    CGContextSetLineWidth(context, 9);
    CGContextStrokeEllipseInRect(context, b);
    leader(context, middle(filled), layout[28].left, 2, 12);
    leader(context, middle(stroked), layout[28].left, 2, 8);
    dashed_outline(context, a);
    dashed_outline(context, b);
    CGContextRestoreGState(context);
}

void DrawStrokePositionDiagram(CGContextRef context, const Rect* layout, bool isInline)
{
    const Rect& box = layout[20];
    if (!context || empty(box))
        return;
    CGContextSaveGState(context);
    const CGRect oval = inset_cg(box, 4);
    CGContextSetRGBStrokeColor(context, kBlue[0], kBlue[1], kBlue[2], 1);
    CGContextSetGrayFillColor(context, 0.9f, 1);
    // The thick arcs lie across the edge, the thin ones inside or outside it.
    if (isInline) {
        CGContextSetLineWidth(context, 16);
        StrokeCGOvalArc(context, oval, 62, 176, 0);
        // The fill hides the inner half of the arc just drawn, leaving 8 of its 16 units outside
        // the edge. The arcs that follow must come after it to keep their inner parts.
        CGContextFillEllipseInRect(context, oval);
        CGContextSetLineWidth(context, 11);
        StrokeCGOvalArc(context, oval, 184, 286, 0);
        // The clip keeps the inner half of the next arc. Its own save and restore end the clip
        // before the leaders, which run outside the circle.
        CGContextSaveGState(context);
        ClipToCGOval(context, oval);
        CGContextSetLineWidth(context, 16);
        StrokeCGOvalArc(context, oval, 293, 420, 0);
        CGContextRestoreGState(context);
    } else {
        CGContextSetLineWidth(context, 16);
        StrokeCGOvalArc(context, oval, 16, 164, 0);
        CGContextFillEllipseInRect(context, oval);
        CGContextSetLineWidth(context, 11);
        StrokeCGOvalArc(context, oval, 196, 344, 0);
    }
    const SInt16 to = layout[22].left;
    if (isInline) {
        leader(context, middle(layout[21]), to, 1, 12);
        leader(context, middle(layout[22]), to, 1, 9);
        leader(context, middle(layout[23]), to, 1, 12);
    } else {
        leader(context, middle(layout[21]), to, 1, 9);
        leader(context, middle(layout[22]), to, 1, 7);
    }
    dashed_outline(context, oval);
    CGContextRestoreGState(context);
}
