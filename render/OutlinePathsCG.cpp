/*
 * Turns the working path and outline lists into Quartz paths and paints them. The working path is
 * walked node by node into whatever path the context holds, curves included, while an outline list
 * is drawn part by part as straight segments. Each outline part begins a fresh path, so it has to
 * be filled or stroked before the next is added. Both painters save the graphics state first and
 * restore it at the end, which keeps their colours, joins and transforms from reaching the caller.
 */
#include "render/OutlinePathsCG.h"

#include "paths/PathNodeList.h"
#include "model/CurrentObject.h"
#include "model/ObjectRecords.h"
#include "model/PageViewRecord.h"
#include "model/WindowControlBlock.h"
#include "platform/core/FixMath.h"
#include "render/OutlinePointList.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>

namespace {

// The page view's zoom factor (1 without a current document window).
double page_view_zoom()
{
    if (!gCurDocControlBlock)
        return 1.0;
    const ScalingScrollerData* view
        = ResolveScalingScrollerData(gCurDocControlBlock->wDocumentWindow.wScalingScrollerData);
    // A zoom of zero or less counts as 1, so the division in DrawOutlinePathCG gets a positive
    // divisor.
    return view && view->wPageZoomFactor > 0 ? view->wPageZoomFactor : 1.0;
}

// A Fixed coordinate as a Quartz one, v negated first in a flipped context.
CGFloat cg_h(Fixed h) { return CGFloat(float(Fix2X(h))); }
CGFloat cg_v(Fixed v, bool flip) { return CGFloat(float(Fix2X(flip ? -v : v))); }

} // namespace

void AddPathNodeListToCGContext(CGContextRef context, Boolean flip)
{
    if (!context)
        return;
    if (FirstPathNode() < 0) {
        CGContextMoveToPoint(context, 0, 0);
        return;
    }
    // Control points are held until the curve end that uses them arrives. These pointers outlive
    // later GetPathNode calls, so the node list must not change during the walk.
    const PathNode* c1 = nullptr;
    const PathNode* c2 = nullptr;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = GetPathNode(i);
        const CGFloat h = cg_h(n->h), v = cg_v(n->v, flip);
        switch (n->kind) {
        case kPathMove:
            CGContextMoveToPoint(context, h, v);
            break;
        case kPathLine:
            CGContextAddLineToPoint(context, h, v);
            break;
        case kPathControl1:
            c1 = n;
            break;
        case kPathControl2:
            c2 = n;
            break;
        case kPathCurveEnd:
            // A curve end without both controls becomes a straight line. Clearing the pair
            // afterwards keeps the next curve from picking up stale controls.
            if (c1 && c2)
                CGContextAddCurveToPoint(
                    context, cg_h(c1->h), cg_v(c1->v, flip), cg_h(c2->h), cg_v(c2->v, flip), h, v);
            else
                CGContextAddLineToPoint(context, h, v);
            c1 = c2 = nullptr;
            break;
        case kPathClose:
            CGContextClosePath(context);
            break;
        default:
            break;
        }
    }
}

void DrawOutlinePathCG(CGContextRef context, Boolean zoomWidth, Boolean flip, Boolean fill, Boolean emphasis)
{
    if (!context)
        return;
    CGContextSaveGState(context);
    CGContextSetLineJoin(context, kCGLineJoinRound);
    // With zoomWidth the line stays one screen pixel wide at any zoom of the page view.
    CGContextSetLineWidth(context, zoomWidth ? 1.0 / page_view_zoom() : 1.0);
    CGContextSetMiterLimit(context, 20.0);
    CGContextBeginPath(context);
    AddPathNodeListToCGContext(context, flip);
    // CGRectIsEmpty is true for zero width or zero height, so a path that is one point, or a level
    // line, is not painted.
    if (!CGRectIsEmpty(CGContextGetPathBoundingBox(context))) {
        if (fill) {
            if (emphasis)
                CGContextSetRGBFillColor(context, 0.2, 0.2, 0.2, 1.0);
            else
                CGContextSetRGBFillColor(context, 0.4, 0.4, 0.4, 0.6);
            // The even-odd rule leaves a hole where one contour lies inside another, whatever
            // their directions.
            CGContextEOFillPath(context);
        } else {
            CGContextSetRGBStrokeColor(context, 0, 0, 0, 0.6);
            CGContextStrokePath(context);
        }
    }
    CGContextRestoreGState(context);
}

namespace {

// Point kinds: a subpath starts, a subpath closes.
constexpr UInt8 kOutlineMove = 1;
constexpr UInt8 kOutlineClose = 6;

bool same_point(const MyFixedPoint& a, const MyFixedPoint& b) { return a.h == b.h && a.v == b.v; }

void paint_outline_parts(CGContextRef context, Handle outline, bool strokeParts)
{
    // Parts are painted one at a time, so translucent ones add up where they overlap: two at alpha
    // 0.6 cover 1 - 0.4 * 0.4 = 0.84. The fill here uses the nonzero winding rule, so the
    // direction of an inner contour decides whether it cuts a hole.
    for (const auto& [first, last] : VisibleOutlinePartRanges(outline)) {
        if (!AddOutlinePartToCGContext(context, false, 0, outline, first, last))
            continue;
        if (strokeParts)
            CGContextStrokePath(context);
        else
            CGContextFillPath(context);
    }
}

} // namespace

void RenderOutlineIntoMaskCG(CGContextRef context, Handle outline, Point origin, float lineWidth, SInt32 scale,
    SInt32, Boolean fill, Boolean stroke, Boolean opaque)
{
    if (!context || !outline)
        return;
    CGContextSaveGState(context);
    switch (gCurrentStyleSettings.lineJoinType) {
    case 0:
        CGContextSetLineJoin(context, kCGLineJoinMiter);
        // The style holds the miter limit in tenths: 40 gives Quartz 4.0.
        CGContextSetMiterLimit(context, gCurrentStyleSettings.miterLimit / 10.0);
        CGContextSetLineCap(context, kCGLineCapSquare);
        break;
    case 2:
        CGContextSetLineJoin(context, kCGLineJoinBevel);
        CGContextSetLineCap(context, kCGLineCapSquare);
        break;
    default:
        CGContextSetLineJoin(context, kCGLineJoinRound);
        CGContextSetLineCap(context, kCGLineCapRound);
        CGContextSetMiterLimit(context, 4.0);
        break;
    }
    // Edges are smoothed only when there is a current object and its oversampling rate is at least
    // 2; otherwise mask pixels are either on or off.
    CGContextSetShouldAntialias(context, gCurObjectHandle && (*gCurObjectHandle)->overSampleRate() >= 2);
    // Top-left origin, y down, as the mask worlds are laid out.
    CGContextTranslateCTM(context, 0, double(CGBitmapContextGetHeight(context)));
    // Quartz applies the transform added last to a point first, so these calls read from the
    // bottom up. With height 100, scale 2 and origin h 10, v 20, the point h 30, v 60 becomes (20,
    // 40), then (10, 20), then (10, -20), and finally (10, 80), which is 20 rows below the top.
    CGContextScaleCTM(context, 1, -1);
    const double s = scale > 0 ? 1.0 / scale : 1.0;
    CGContextScaleCTM(context, s, s);
    CGContextTranslateCTM(context, -double(origin.h), -double(origin.v));
    // The width is in outline units and shrinks with the transform: 4 at scale 2 strokes 2 pixels
    // wide.
    CGContextSetLineWidth(context, lineWidth);
    const double alpha = opaque ? 1.0 : 0.6;
    if (fill) {
        CGContextSetGrayFillColor(context, 0, alpha);
        paint_outline_parts(context, outline, false);
    }
    if (stroke) {
        CGContextSetGrayFillColor(context, 0, alpha);
        CGContextSetGrayStrokeColor(context, 0, alpha);
        paint_outline_parts(context, outline, true);
    }
    CGContextRestoreGState(context);
}

Boolean AddOutlinePartToCGContext(CGContextRef context, Boolean flip, SInt32, Handle outline, SInt32 first, SInt32 last)
{
    if (!context || !outline || first >= last || first < 0)
        return false;
    last = std::min(last, OutlineLastIndex(outline));
    const OutlinePointRecord* head = OutlineRecord(outline, first);
    // Tested again because the clamp may have pulled last down to first or below it.
    if (!head || first >= last)
        return false;
    // Closed when the part's first point is a close mark, or starts a subpath that a close
    // mark ends before the next subpath.
    bool closed = head->kind() == kOutlineClose;
    if (head->kind() == kOutlineMove)
        for (SInt32 i = first + 1; i <= last; ++i) {
            const OutlinePointRecord* p = OutlineRecord(outline, i);
            if (!p || p->kind() == kOutlineMove)
                break;
            if (p->kind() == kOutlineClose) {
                closed = true;
                break;
            }
        }
    auto y = [flip](Fixed v) { return flip ? Fix2X(-v) : Fix2X(v); };
    CGContextBeginPath(context);
    bool open = false;
    MyFixedPoint start {}, previous {};
    for (SInt32 i = first; i <= last; ++i) {
        const OutlinePointRecord* p = OutlineRecord(outline, i);
        if (!p)
            break;
        // The first record opens a subpath whatever its kind. A later start point closes the
        // subpath before it regardless of `closed`, which decides only how the last subpath ends.
        if (p->kind() == kOutlineMove || !open) {
            if (open) {
                // The line back is added only when the subpath does not already end on its start,
                // which avoids a zero-length segment before the close.
                if (!same_point(previous, start))
                    CGContextAddLineToPoint(context, Fix2X(start.h), y(start.v));
                CGContextClosePath(context);
            }
            start = previous = p->point;
            CGContextMoveToPoint(context, Fix2X(start.h), y(start.v));
            open = true;
            continue;
        }
        CGContextAddLineToPoint(context, Fix2X(p->point.h), y(p->point.v));
        previous = p->point;
    }
    if (open && closed) {
        if (!same_point(previous, start))
            CGContextAddLineToPoint(context, Fix2X(start.h), y(start.v));
        CGContextClosePath(context);
    }
    // The path is left current in the context and unpainted; painting it is up to the caller.
    return true;
}
