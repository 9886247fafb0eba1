/*
 * Draws what the current tool needs to show over the page: the active objects' frames and state
 * tabs, the work rectangle with its handles, the rotation centre, or the shaper's envelope.
 * DrawOverlayFeedback is the entry and chooses by gCurrentTool; the shaper tools get the envelope
 * alone, while for other tools the parts can add up. Turned text frames and the envelope use the
 * Quartz context, and the rest goes to the current QuickDraw port, which the caller must have set.
 * Colours, pen and gCurDistortion are changed on the way and not restored as found.
 */
#include "render/feedback/SelectionFeedback.h"

#include "foundation/ResetRegistry.h"
#include "model/CurrentObject.h"
#include "model/FixedGeometry.h"
#include "model/ImageSeries.h"
#include "model/ObjectAccess.h"
#include "model/ObjectKinds.h"
#include "model/ObjectList.h"
#include "model/SeriesBadges.h"
#include "render/feedback/ShapeEdgeFeedback.h"
#include "render/StateBadges.h"
#include "paths/ShapeEnvelopes.h"
#include "shell/pageview/PageViewLayout.h"
#include "shell/pageview/ScalingScroller.h"
#include "foundation/geometry/ArcBands.h"
#include "foundation/ToolSelection.h"

#include <cmath>
#include <initializer_list>

void lv::reset_selection_feedback() { lv::reset_selection_feedback_state(); }
const lv::RegisterReset g_reset_selection_feedback("selection feedback", 210, lv::reset_selection_feedback);

namespace {

bool is_selection_tool(SInt32 t) { return t == 9 || t == 30 || t == 42; }
bool is_path_editing_tool(SInt32 t) { return t == 12 || (t >= 21 && t <= 29) || t == 31 || (t >= 43 && t <= 45); }
bool is_rotate_tool(SInt32 t) { return t >= 36 && t <= 39; }
bool is_shaper_tool(SInt32 t) { return t == 10 || t == 41; }
// The tools for which active objects are marked. The shaper tools are absent because
// DrawOverlayFeedback has returned before asking.
bool takes_objects(SInt32 t)
{
    return t == 9 || is_path_editing_tool(t) || t == 1 || t == 30 || t == 34 || t == 35 || is_rotate_tool(t) || t == 42;
}

// Quartz colour components are the 16-bit ones over 65536.
CGFloat component(UInt16 c) { return CGFloat(c) / 65536.0; }

Rect moved(Rect r, SInt32 dh, SInt32 dv)
{
    OffsetRect(&r, SInt16(dh), SInt16(dv));
    return r;
}

bool rulers_shown()
{
    // Without a document, or when its scroller data cannot be resolved, the rulers count as hidden
    // and the rotation centre is not shifted.
    if (!gCurDocControlBlock)
        return false;
    const ScalingScrollerData* view = ResolveScalingScrollerData(gCurDocControlBlock->wDocumentWindow.wScalingScrollerData);
    return view && view->wRulersShown;
}

// A 7 x 7 handle centred on the point: painted, then erased inside 1 pixel.
void ring_handle(SInt32 h, SInt32 v)
{
    Rect r = { SInt16(v - 3), SInt16(h - 3), SInt16(v + 4), SInt16(h + 4) };
    PaintRect(&r);
    InsetRect(&r, 1, 1);
    EraseRect(&r);
}

void state_tabs(ObjectRecHandle h, const Rect& frame, bool groupsToo)
{
    SInt16 count = 0, current = 0, index = -1;
    unsigned series = 0;
    // An object's own states come first. Failing that, a group's begin marker may stand for the
    // member that has states, and the series type is then read from that member.
    if (HasAlternateStates(h)) {
        index = SInt16(GetAlternateStateIndex(h, &count, &current));
        series = GetAlternateSeriesType(h);
    } else if (groupsToo && lv::kind_of(h) == kGroupBeginMarker) {
        ObjectRecHandle member = nullptr;
        SInt16 stateIndex = 0;
        SInt32 stateCount = 0;
        if (!GetGroupAlternateStates(h, &member, &stateIndex, &stateCount))
            return;
        index = stateIndex;
        count = SInt16(stateCount);
        series = GetAlternateSeriesType(member);
    } else {
        return;
    }
    Rect label, left, right;
    // The index is passed plus one, so index 0 is given as 1. The three rectangles are filled in
    // by the call and not used here.
    DrawAlternateStateTabs(&frame, SInt16(index + 1), count, series == 1, &label, &left, &right, true);
}

// A text container's text turned by its rotation: the frame stroked about the text's
// centre, with 4 x 4 corner squares.
void rotated_container_frame(CGContextRef ctx, ObjectRecHandle text, const Rect& frame, SInt32 dh, SInt32 dv)
{
    const Rect t = moved((*text)->totalImageRect, dh, dv);
    // The pivot is the middle of the text's rectangle, while the frame being turned is the
    // group's, so the two need not share a centre.
    const CGFloat cx = (CGFloat(t.left) + t.right) / 2, cy = (CGFloat(t.top) + t.bottom) / 2;
    CGContextSaveGState(ctx);
    // Quartz applies the last transform to the points first: they move so that the pivot is at the
    // origin, turn, and move back. The factor converts degrees to radians, and the minus sign
    // reverses the direction, so 90 becomes about -1.57.
    CGContextTranslateCTM(ctx, cx, cy);
    CGContextRotateCTM(ctx, -CGFloat((*text)->rotateDegrees) * 0.017453292);
    CGContextTranslateCTM(ctx, -cx, -cy);
    CGContextSetRGBFillColor(ctx, component(gSelectionColor.red), component(gSelectionColor.green),
        component(gSelectionColor.blue), 1);
    CGContextSetRGBStrokeColor(ctx, component(gSelectionColor.red), component(gSelectionColor.green),
        component(gSelectionColor.blue), 1);
    CGContextSetLineWidth(ctx, 1);
    const CGRect r = CGRectMake(frame.left, frame.top, SInt32(frame.right) - frame.left, SInt32(frame.bottom) - frame.top);
    CGContextStrokeRect(ctx, r);
    for (CGPoint p : { CGPointMake(CGRectGetMinX(r), CGRectGetMinY(r)), CGPointMake(CGRectGetMaxX(r), CGRectGetMinY(r)),
             CGPointMake(CGRectGetMinX(r), CGRectGetMaxY(r)), CGPointMake(CGRectGetMaxX(r), CGRectGetMaxY(r)) })
        CGContextFillRect(ctx, CGRectMake(p.x - 2, p.y - 2, 4, 4));
    CGContextRestoreGState(ctx);
}

// The shaper edits the active object's envelope: its view-space shape, drawn where the
// page view shows it, glowing when standing and filled while a drag tracks it.
void shaper_envelope(CGContextRef ctx, Boolean fill, Boolean glow)
{
    if (EmptyRect(&gWorkRect))
        return;
    PenSize(1, 1);
    // The stored shape of a text or panel object replaces gCurDistortion, so a change held in that
    // global alone is lost here. For an object of another kind the global is drawn as it stands.
    if (gCurObjectHandle) {
        if (const TextObjectData* t = lv::text_data(gCurObjectHandle))
            gCurDistortion = t->shape;
        else if (const PanelObjectData* p = lv::panel_data(gCurObjectHandle))
            gCurDistortion = p->shape;
    }
    // Mapping works on a copy, which leaves gCurDistortion in its own coordinates. Its bounds are
    // converted to the page view and shifted by the scroll origin, and the shape is then fitted
    // from the old bounds to the new.
    DistortionRec envelope = gCurDistortion;
    Rect bounds;
    GetDistortionRecBounds(&envelope, &bounds);
    Rect inView = bounds;
    MapRectToPageView(&inView);
    SInt32 h = 0, v = 0;
    GetPageViewScrollOrigin(&h, &v);
    OffsetRect(&inView, SInt16(h), SInt16(v));
    MapDistortion(&envelope, bounds, inView);
    DrawShapeRecordFeedback(ctx, &envelope, fill, glow);
}

void object_feedback(CGContextRef ctx, ObjectRecHandle h, SInt32 tool, SInt32 dh, SInt32 dv)
{
    if (IsTextOnPath(h) || IsPathPanel(h)) {
        // The path tools see the editable outline and its points instead, which the
        // standing overlay draws from the path engine.
        if (is_path_editing_tool(tool))
            return;
        // Objects on a path get a frame with small handles. Those handled further down get no
        // plain frame here, just the turned text frame where it applies and the state tabs.
        RGBForeColor(&gSelectionColor);
        const Rect frame = moved((*h)->totalImageRect, dh, dv);
        DrawSelectionFrameWithHandles(&frame, true);
        if (HasAlternateStates(h))
            state_tabs(h, frame, false);
        return;
    }
    Rect frame = moved((*h)->totalImageRect, dh, dv);
    RGBForeColor(&gSelectionColor);
    if (IsTextContainerGroup(h) && is_rotate_tool(tool) && ctx) {
        // The container's text is expected directly after the container in the object list;
        // anything else there is passed over.
        ObjectRecHandle text = lv::next_of(h);
        if (text && IsContainedPureTypeText(text))
            rotated_container_frame(ctx, text, frame, dh, dv);
    }
    state_tabs(h, frame, true);
}

}

void DrawSelectionFrameWithHandles(const Rect* rect, Boolean small)
{
    // The frame uses the caller's pen size and mode, so both must be set before the call.
    // PenNormal at the end resets them.
    FrameRect(rect);
    PenMode(patCopy);
    Pattern black;
    PenPat(GetQDGlobalsBlack(&black));
    const Rect& r = *rect;
    // The right and bottom edges are exclusive, hence the different offsets. With left 10 and
    // right 50, small squares cover columns 9 to 12 and 48 to 51; large ones are 6 pixels wide
    // with a 4 pixel erased middle.
    const SInt16 lo = small ? 1 : 2, hi = small ? 3 : 4, ro = small ? 2 : 3;
    const Rect corners[4] = {
        { SInt16(r.top - lo), SInt16(r.left - lo), SInt16(r.top + hi), SInt16(r.left + hi) },
        { SInt16(r.top - lo), SInt16(r.right - ro), SInt16(r.top + hi), SInt16(r.right + (small ? 2 : 3)) },
        { SInt16(r.bottom - ro), SInt16(r.left - lo), SInt16(r.bottom + (small ? 2 : 3)), SInt16(r.left + hi) },
        { SInt16(r.bottom - ro), SInt16(r.right - ro), SInt16(r.bottom + (small ? 2 : 3)), SInt16(r.right + (small ? 2 : 3)) },
    };
    for (Rect c : corners) {
        PaintRect(&c);
        if (!small) {
            InsetRect(&c, 1, 1);
            EraseRect(&c);
        }
    }
    PenNormal();
}

void DrawHighlightedSelectionFrame(const Rect* rect, Boolean small)
{
    RGBForeColor(&gHighlightColor);
    // FrameRect grows inwards, so the band takes the outer 12 pixels of the rectangle's inside.
    // The pen must return to one pixel before the ordinary frame is drawn over it, in the same
    // highlight colour.
    PenSize(12, 12);
    FrameRect(rect);
    PenSize(1, 1);
    DrawSelectionFrameWithHandles(rect, small);
}

void DrawOverlayFeedback(CGContextRef context, SInt32 dh, SInt32 dv, Boolean envelopeFill, Boolean envelopeGlow)
{
    // An empty document shows nothing at all, not even the rotation centre.
    if (lv::list_is_empty())
        return;
    const SInt32 tool = gCurrentTool;
    dh = SInt16(dh);
    dv = SInt16(dv);
    if (is_shaper_tool(tool)) {
        shaper_envelope(context, envelopeFill, envelopeGlow);
        return;
    }
    if (takes_objects(tool)) {
        for (ObjectRecHandle h = GetLastObject(); h; h = lv::prev_of(h)) {
            const ObjectRec& o = **h;
            if (!o.active() || o.deleted())
                continue;
            // Members of a group are skipped, since the group's begin marker at level 1 stands for
            // them. Markers of groups nested deeper are skipped too.
            if (!(o.groupingLevel() == 0 || (o.type() == kGroupBeginMarker && o.groupingLevel() == 1)))
                continue;
            object_feedback(context, h, tool, dh, dv);
        }
    }
    if (is_selection_tool(tool) && !EmptyRect(&gWorkRect)) {
        PenSize(1, 1);
        const Rect r = moved(gWorkRect, dh, dv);
        RGBForeColor(&gSelectionColor);
        FrameRect(&r);
        // Copy mode makes the handles cover the frame line beneath them, whatever mode the frame
        // was drawn in.
        PenMode(patCopy);
        ring_handle(r.left, r.top);
        ring_handle(r.left, r.bottom);
        ring_handle(r.right, r.top);
        ring_handle(r.right, r.bottom);
        const SInt32 midH = (SInt32(r.left) + r.right) >> 1, midV = (SInt32(r.top) + r.bottom) >> 1;
        // The middle handles depend on the side's length: a width of 11 leaves the corners alone,
        // and 12 adds the top and bottom middles. Height is tested separately.
        if (SInt32(r.right) - r.left > 11) {
            ring_handle(midH, r.top);
            ring_handle(midH, r.bottom);
        }
        if (SInt32(r.bottom) - r.top > 11) {
            ring_handle(r.left, midV);
            ring_handle(r.right, midV);
        }
    }
    if (is_rotate_tool(tool)) {
        Point c = gRotationCentreInView;
        c.h = SInt16(c.h + dh);
        c.v = SInt16(c.v + dv);
        if (rulers_shown()) {
            // The centre has already been moved by dh and dv; visible rulers take their widths off
            // again.
            c.h = SInt16(c.h - gRulerWidthH);
            c.v = SInt16(c.v - gRulerWidthV);
        }
        MoveTo(SInt16(c.h - 6), c.v);
        LineTo(SInt16(c.h + 6), c.v);
        MoveTo(c.h, SInt16(c.v - 6));
        LineTo(c.h, SInt16(c.v + 6));
        // The order matters: erasing the ring's inside also removes the middle of the cross, and
        // the single pixel painted last marks the exact centre.
        Rect ring = { SInt16(c.v - 3), SInt16(c.h - 3), SInt16(c.v + 4), SInt16(c.h + 4) };
        FrameOval(&ring);
        InsetRect(&ring, 1, 1);
        EraseOval(&ring);
        Rect dot = { c.v, c.h, SInt16(c.v + 1), SInt16(c.h + 1) };
        PaintRect(&dot);
    }
}
