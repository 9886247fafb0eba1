/*
 * Reshapes the single selected styled object by its handles, or a circle's angles, band and
 * centre. TrackShaperTool hit-tests the click in page coordinates, records the undo and calls one
 * of four thin Track functions, which all run track_shape_drag. Each step there alters a copy of
 * the shape at the click and hands it to store_shape, which writes it to the object and refreshes
 * the shared gCurDistortion. The loop neither picks the handle nor records an undo, so
 * gShaperHandleCode and PrepareUndo must be dealt with before it starts.
 */
#include "tools/ShaperHandleState.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "model/ActiveObject.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectRegions.h"
#include "model/SelectionQueries.h"
#include "model/ShapeHandles.h"
#include "model/ShapeOperations.h"
#include "model/Undo.h"
#include "paths/ShapeEnvelopes.h"
#include "render/ActiveShape.h"
#include "render/ObjectRendering.h"
#include "render/cache/PictureWorlds.h"
#include "foundation/AutoScrollStep.h"
#include "foundation/Keyboard.h"
#include "model/HandleHitTests.h"
#include "model/PageViewRecord.h"
#include "model/PageViewState.h"
#include "model/WindowTable.h"
#include "model/WindowControlBlock.h"
#include "shell/pageview/PageViewContextMenu.h"
#include "shell/pageview/PageViewEvents.h"
#include "tools/OverlayWindow.h"
#include "tools/SelectionTracking.h"
#include "tools/state/ToolState.h"
#include "tools/TrackingSupport.h"

#include <algorithm>
#include <cmath>

namespace {

// The two circle kinds count even without a styled prefix; a plain panel counts only when its
// prefix exists and its shape is flagged IsCircleRec.
bool circle_shape(ObjectRecHandle h)
{
    const unsigned kind = lv::kind_of(h);
    const PanelObjectData* d = lv::styled_prefix(h);
    return kind == kCircleTextObject || kind == kCirclePanelObject || (kind == kPanelObject && d && d->shape.IsCircleRec);
}

// The working shape into the object: its view shape, the Fixed form and the bounds.
void store_shape(ObjectRecHandle h, const DistortionRec& shape, bool render)
{
    PanelObjectData* d = lv::styled_prefix(h);
    d->shape = shape;
    d->shape.customized = 1;
    ConstrainShapeHandleDrag(true, (*h)->dataHandle);
    // Fetched again because the call above works on the data handle, and a pointer into a handle's
    // block does not survive the block being moved.
    d = lv::styled_prefix(h);
    GetDistortionRecBounds(&d->shape, &d->shape.boundsR);
    // Copied back from the object after the constraint and the new bounds, so the shared shape is
    // what was stored and not what the caller passed in.
    gCurDistortion = d->shape;
    RefreshActiveShapeF();
    // The object's rect is assigned after this call, so it ends as the shape's own bounds whatever
    // the recalculation left there.
    RecalcObjectBounds(h);
    (*h)->rect = lv::styled_prefix(h)->shape.boundsR;
    // With Option the object waits to be rendered until the drag is over.
    gRenderDeferred = render ? 0 : 1;
    if (render)
        MarkObjectChanged(h, true);
    gFeedbackRect = (*h)->totalImageRect;
}

}

namespace {

// A circle record keeps its start angle, arc angle and band thickness (1/20000 of the
// bounds' width, so 10000 is the whole radius) in the first words after `customized`.
SInt16& start_angle(DistortionRec& r) { return r.topPt1.v; }
SInt16& arc_angle(DistortionRec& r) { return r.topPt1.h; }
SInt16& band_thickness(DistortionRec& r) { return r.topPt2.v; }

// 400 of 10000 is 4 percent of the radius: a circle of radius 100 keeps a band at least 4 units
// thick.
constexpr SInt16 kMinBandThickness = 400;
constexpr UInt16 kLinkLetterKey = 0x25;   // "l"
constexpr UInt16 kMirrorLetterKey = 0x2E; // "m"

struct Circle {
    double ch, cv, r;
};

// The radius comes from the width alone; the height only places the centre.
Circle circle_of(const DistortionRec& shape)
{
    const Rect& b = shape.boundsR;
    return { (double(b.left) + b.right) / 2, (double(b.top) + b.bottom) / 2, (double(b.right) - b.left) / 2 };
}

// Angles about the centre as the tracking code measures them (0 straight up, 90 to the
// left), turned to the shape's own direction: clockwise from straight up, 0..359.
SInt16 shape_angle_of(const Circle& c, Point p)
{
    const double a = std::atan2(-(p.h - c.ch), -(p.v - c.cv)) * 180.0 / M_PI;
    // Adding half a degree away from zero before the cast truncates rounds both signs alike. The
    // negation below then makes the angle clockwise and the double remainder brings it into range:
    // a point to the left measures 90, becomes -90 and ends as 270.
    SInt32 whole = SInt32(a + (a >= 0 ? 0.5 : -0.5));
    whole = ((-whole) % 360 + 360) % 360;
    return SInt16(whole);
}

// The inverse of shape_angle_of: angle 90 at radius 100 gives the point 100 to the right of the
// centre. Angles past 360 need no wrapping here. Point lists v before h, hence the cosine first.
Point on_circle(const Circle& c, double radius, double shapeAngle)
{
    const double t = shapeAngle * M_PI / 180.0;
    return { SInt16(std::lround(c.cv - radius * std::cos(t))), SInt16(std::lround(c.ch + radius * std::sin(t))) };
}

double band_middle(const DistortionRec& shape)
{
    // The field accessors take a non-const reference, so a const shape has to be copied to be read
    // through them.
    DistortionRec copy = shape;
    const Circle c = circle_of(shape);
    // Dividing by 20000 takes half the thickness: with radius 100 and thickness 2000 the band runs
    // from 80 to 100 and its middle is 90.
    return c.r - c.r * band_thickness(copy) / 20000.0;
}

SInt16 max_band_thickness(ObjectRecHandle h, DistortionRec& shape)
{
    const PanelObjectData* p = lv::panel_data(h);
    // For this panel shape the limit shrinks with the arc: 40 degrees allow 5000, and from 72
    // degrees on the general 9000 applies. The product is made in 32 bits because 360 * 125 =
    // 45000 does not fit SInt16.
    if (lv::kind_of(h) == kCirclePanelObject && p && p->panelShapeKind == 2)
        return SInt16(std::min<SInt32>(9000, SInt32(arc_angle(shape)) * 125));
    return 9000;
}

// Brings the arc into 1..360 and the start into 0..359. An arc of 0 becomes the full 360, so a
// full circle and an empty arc are not told apart; a start of -30 becomes 330.
void keep_angles_in_range(DistortionRec& shape)
{
    SInt16& start = start_angle(shape);
    SInt16& arc = arc_angle(shape);
    while (arc < 1)
        arc = SInt16(arc + 360);
    while (arc > 360)
        arc = SInt16(arc - 360);
    while (start < 0)
        start = SInt16(start + 360);
    while (start > 359)
        start = SInt16(start - 360);
}

// Distort also depends on gShaperHandleCode to know which handle moves; the other kinds say all
// the loop needs.
enum class ShaperDrag { Distort, Move, OuterBand, InnerBand, StartAngle, EndAngle };

// I: the edges move on their own; M or L: the sides mirror or link; K or J: the top and
// bottom link or mirror.
void apply_letter_keys()
{
    constexpr UInt16 kI = 0x22, kJ = 0x26, kK = 0x28;
    if (IsKeyDown(kI)) {
        gLinkTopAndBot = gLinkLeftAndRight = gMirrorTopAndBot = gMirrorLeftAndRight = 0;
        return;
    }
    if (IsKeyDown(kMirrorLetterKey)) {
        gMirrorLeftAndRight = 1;
        gLinkLeftAndRight = 0;
    } else if (IsKeyDown(kLinkLetterKey)) {
        gLinkLeftAndRight = 1;
        gMirrorLeftAndRight = 0;
    }
    if (IsKeyDown(kK)) {
        gLinkTopAndBot = 1;
        gMirrorTopAndBot = 0;
    } else if (IsKeyDown(kJ)) {
        gMirrorTopAndBot = 1;
        gLinkTopAndBot = 0;
    }
}

// One step of a circle's band or angle drag, from the shape at the click.
void circle_step(ShaperDrag kind, DistortionRec& working, const DistortionRec& start, Point anchorPage, Point m,
    ObjectRecHandle h, bool link, bool mirror)
{
    const Circle c = circle_of(start);
    DistortionRec from = start;
    if (kind == ShaperDrag::OuterBand || kind == ShaperDrag::InnerBand) {
        // The radius of the grabbed edge at the click. The inner one lies the full thickness
        // inside: radius 100 and thickness 2000 give 80.
        const double target = kind == ShaperDrag::OuterBand ? c.r : c.r - c.r * band_thickness(from) / 10000.0;
        const double clickDistance = std::hypot(anchorPage.h - c.ch, anchorPage.v - c.cv);
        // Takes off the distance by which the click missed the edge, so the edge does not jump to
        // the pointer. With the outer edge at 100, a click at 102 and the mouse at 112 give 110.
        const double radius = std::hypot(m.h - c.ch, m.v - c.cv) - (clickDistance - target);
        if (kind == ShaperDrag::OuterBand) {
            // A negative inset enlarges the bounds: radius 100 dragged to 110 gives -10. Holding
            // the radius at 1 or more keeps a drag into the centre from turning the rectangle
            // inside out.
            const SInt16 n = SInt16(std::lround(c.r - std::max(radius, 1.0)));
            InsetRect(&working.boundsR, n, n);
            return;
        }
        // The inner edge's radius turned back into a thickness: radius 100 with the edge at 70
        // gives 3000. A circle without width takes the minimum instead of dividing by zero.
        const SInt32 thickness = c.r > 0 ? SInt32(std::lround((c.r - radius) * 10000.0 / c.r)) : kMinBandThickness;
        band_thickness(working) = SInt16(std::clamp<SInt32>(thickness, kMinBandThickness, max_band_thickness(h, from)));
        return;
    }
    const SInt16 a = shape_angle_of(c, m);
    const SInt16 oldArc = arc_angle(from);
    // May pass 359, as 300 + 90 = 390 does; the loops below and keep_angles_in_range bring the
    // results back.
    const SInt16 end = SInt16(start_angle(from) + oldArc);
    SInt32 s = start_angle(from), arc = oldArc;
    if (kind == ShaperDrag::StartAngle) {
        s = a;
        // Linked, the arc keeps its length and turns as a whole. Otherwise the end stays put: an
        // arc from 0 to 90 with its start dragged to 30 is left with 60. Mirrored, the far end
        // moves in as much, 2 * 60 - 90 = 30, giving 30 to 60.
        if (!link) {
            arc = end - a;
            while (arc < 1)
                arc += 360;
            if (mirror)
                arc = 2 * arc - oldArc;
        }
    } else if (link) {
        s = a - arc;
    } else {
        arc = a - s;
        while (arc < 1)
            arc += 360;
        // The start moves as far as the end, the other way: for 0 to 90 with the end dragged to
        // 100, the arc becomes 2 * 100 - 90 = 110 and the start -10, which is wrapped to 350
        // below.
        if (mirror) {
            arc = 2 * arc - oldArc;
            s = a - arc;
        }
    }
    start_angle(working) = SInt16(s);
    arc_angle(working) = SInt16(arc);
    keep_angles_in_range(working);
    band_thickness(working) = std::max(band_thickness(working), kMinBandThickness);
    // A round-ended band keeps an arc at least as long as its thickness needs for its ends.
    EnsureMinimumRelativeToSize(&working);
}

// The loops of the shaper's handles: every step starts again from the shape at the click,
// so no rounding adds up; a move offsets the whole shape (a circle's centre handle).
OSStatus track_shape_drag(WindowRef window, EventRef event, WindowControlBlock* block, Point click, ShaperDrag kind)
{
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || !lv::styled_prefix(h))
        return eventNotHandledErr;
    Rect inner {};
    // With the button already up the loop is skipped, but the feedback rectangle is still
    // delivered and the tracking still ended.
    const bool down = BeginOverlayTracking(window, &inner, click.h, click.v);
    if (!gOverlayTrackingActive)
        return eventNotHandledErr;
    CGContextRef context = gTrackingOverlayContext;
    const Point anchorPage = lv::window_to_page(block, click);
    // A copy by value, since store_shape overwrites the object's own shape at each step.
    const DistortionRec start = lv::styled_prefix(h)->shape;
    gCurDistortion = start;
    ComputeShapeHandleMidpoints();
    const SInt16 code = gShaperHandleCode;
    // Link and mirror are read once, so letting go of their keys changes nothing in mid-drag, and
    // link wins when both are asked for. Only the angle drags use them. Option, by contrast, is
    // read at each step.
    const bool link = IsKeyDown(kVK_Shift) || IsKeyDown(kLinkLetterKey) || gLinkLeftAndRight;
    const bool mirror = !link && (IsKeyDown(kMirrorLetterKey) || gMirrorLeftAndRight);
    Point mouse = click;
    Point last = anchorPage;
    bool changed = false;
    int pass = 0;
    if (down)
        lv::track_drag(window, &mouse, &inner, [&] {
            gTrackingPoint = mouse;
            const Point m = lv::window_to_page(block, mouse);
            // As the last point starts at the click, a press that never moves stores nothing and
            // leaves the document unmarked. While the page scrolls by itself the step runs even
            // for an unchanged point.
            if (m.h == last.h && m.v == last.v && !gAutoScrollDeltaH && !gAutoScrollDeltaV)
                return;
            DistortionRec working = start;
            if (kind == ShaperDrag::Move)
                OffsetDistortion(&working, SInt16(m.h - anchorPage.h), SInt16(m.v - anchorPage.v));
            else if (kind != ShaperDrag::Distort)
                circle_step(kind, working, start, anchorPage, m, h, link, mirror);
            else if (code == kTopCurveHandle || code == kBottomCurveHandle)
                DragShapeEdges(&working, &start, anchorPage, m, code == kTopCurveHandle);
            else
                DragShapeHandle(&working, &start, SInt16(m.h - anchorPage.h), SInt16(m.v - anchorPage.v), false);
            store_shape(h, working, !IsKeyDown(kVK_Option));
            changed = true;
            BumpDocumentChangeCount();
            lv::clear_overlay(window, context);
            lv::redraw_page_now(block);
            lv::show_overlay(window, context);
            lv::call_tracking_pass_hook(window, pass++);
            last = m;
        });
    // The event gets the rectangle from click to release in page coordinates, not the image
    // rectangle store_shape put in gFeedbackRect.
    lv::put_feedback_rect(event, lv::rect_from_points(anchorPage, lv::window_to_page(block, mouse)));
    if (changed)
        gFileIsDirty = 1;
    EndOverlayTracking(window);
    // The same result as when nothing could be tracked, so callers cannot tell from it whether the
    // shape changed.
    return eventNotHandledErr;
}

}

// The caller sets gShaperHandleCode first; it decides between dragging a curved edge and dragging
// a single handle.
OSStatus TrackShapeDistortDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click)
{
    return track_shape_drag(window, event, block, click, ShaperDrag::Distort);
}

OSStatus TrackShapeMoveDrag(WindowRef window, EventRef event, WindowControlBlock* block, Point click)
{
    return track_shape_drag(window, event, block, click, ShaperDrag::Move);
}

// Band 0 is the outer edge, which resizes the circle; anything else is the inner edge, which
// changes the thickness.
OSStatus TrackCircleBandDrag(WindowRef window, SInt16 band, EventRef event, WindowControlBlock* block, Point click)
{
    return track_shape_drag(window, event, block, click, band ? ShaperDrag::InnerBand : ShaperDrag::OuterBand);
}

OSStatus TrackCircleAngleDrag(WindowRef window, SInt16 handle, EventRef event, WindowControlBlock* block, Point click)
{
    return track_shape_drag(window, event, block, click, handle ? ShaperDrag::EndAngle : ShaperDrag::StartAngle);
}

// The first match wins, so the small angle and centre handles are tested before the bands they may
// overlap. Returns 0 when nothing is near; point and shape are both in page coordinates.
SInt16 HitTestCircleHandles(Point p, const DistortionRec* shape)
{
    DistortionRec r = *shape;
    const Circle c = circle_of(r);
    // Never below 4, however far the view is zoomed in: a gHandleTolerance of 0 gives 4, and 6
    // gives 7.
    const SInt16 tolerance = SInt16(std::max<SInt16>(gHandleTolerance, 3) + 1);
    const double middle = band_middle(r);
    if (PointsAreNear(p, on_circle(c, middle, start_angle(r)), tolerance))
        return kCircleStartHandle;
    if (PointsAreNear(p, on_circle(c, middle, start_angle(r) + arc_angle(r)), tolerance))
        return kCircleEndHandle;
    Point centre {};
    GetRectCenter(&centre, r.boundsR);
    if (PointsAreNear(p, centre, tolerance))
        return kCircleCentreHandle;
    // Only the distance from the centre counts for the bands, so they are hit all the way round,
    // beyond the ends of the arc too.
    const double d = std::hypot(p.h - c.ch, p.v - c.cv);
    if (std::fabs(d - c.r) < tolerance)
        return kCircleOuterBand;
    if (std::fabs(d - (c.r - c.r * band_thickness(r) / 10000.0)) < tolerance)
        return kCircleInnerBand;
    return 0;
}

void TrackShaperTool(WindowRef window, EventRef event, WindowControlBlock* block, Point click)
{
    if (CountSelectedObjects() != 1)
        return;
    ActivateFirstSelectedObject();
    ObjectRecHandle h = gCurObjectHandle;
    if (!h || !*h || !IsStyledKind(lv::kind_of(h)) || !lv::styled_prefix(h))
        return;
    const SInt16 savedTolerance = gHandleTolerance;
    // About three screen pixels in page units: 3 at 100 percent, 6 at 50, and 0 above 300 because
    // the division drops the remainder. Each return from here on has to put the saved value back
    // itself.
    gHandleTolerance = SInt16(300 / (gZoomPercent > 0 ? gZoomPercent : 100));
    // The letter keys choose how the edges follow each other for this click only.
    const UInt8 savedLinks[4] = { gLinkTopAndBot, gLinkLeftAndRight, gMirrorTopAndBot, gMirrorLeftAndRight };
    // The destructor puts the four settings back on whichever return is taken, after the drag has
    // used them.
    struct RestoreLinks {
        const UInt8* saved;
        ~RestoreLinks()
        {
            gLinkTopAndBot = saved[0];
            gLinkLeftAndRight = saved[1];
            gMirrorTopAndBot = saved[2];
            gMirrorLeftAndRight = saved[3];
        }
    } restoreLinks { savedLinks };
    // Control offers the page view's contextual menu first; the click then goes on to the
    // handles unless the menu took it.
    if (IsKeyDown(kVK_Control) && StillDown() && ShowObjectPopupAtClick(window, event, click, block)) {
        gHandleTolerance = savedTolerance;
        return;
    }
    if (!IsKeyDown(kVK_Shift))
        apply_letter_keys();
    // Taken after the menu has had its turn. The hit tests and the inside-or-outside switch work
    // on this copy; only store_shape writes to the object.
    DistortionRec shape = lv::styled_prefix(h)->shape;
    const Point p = lv::window_to_page(block, click);
    SInt16 code = kNoShapeHandle;
    bool move = false;
    SInt16 circleHit = 0;
    if (circle_shape(h)) {
        circleHit = HitTestCircleHandles(p, &shape);
        if (circleHit == kCircleCentreHandle && IsKeyDown(kVK_Shift) && lv::kind_of(h) == kCircleTextObject) {
            // Shift on a circle text's centre sets the text inside or outside the arc.
            PrepareUndo(kUndoShape, 0, 0, 0);
            shape.buildFromTop = shape.buildFromTop ? 0 : 1;
            store_shape(h, shape, !IsKeyDown(kVK_Option));
            gFileIsDirty = 1;
            gHandleTolerance = savedTolerance;
            return;
        }
        move = circleHit == kCircleCentreHandle;
    } else {
        Point* field = nullptr;
        // Handles are tried before the curved edges, so a handle lying on a curve wins.
        code = HitTestShapeHandles(p, &field, &shape);
        if (code == kNoShapeHandle)
            code = HitTestShapeCurves(p, &field, &shape);
    }
    // A button already released starts no drag, so no undo is recorded for a mere click.
    if ((circleHit || code != kNoShapeHandle) && StillDown()) {
        // Must be set before the loop starts, as it reads the code once. For a circle it stays
        // kNoShapeHandle and the hit chooses the loop.
        gShaperHandleCode = code;
        gControlPointsOnly = IsKeyDown(kVK_Shift) ? 1 : 0;
        // One undo for the drag: the shape as it was at the click.
        PrepareUndo(kUndoShape, 0, 0, 0);
        // The drag runs under its own tool number; afterwards both variables are set to the
        // shaper, not to a saved value.
        gCurrentTool = gSelectedPaletteTool = kShaperHandleDragTool;
        // A moved circle is a changed shape too: it is drawn again and the document marked.
        if (move)
            TrackShapeMoveDrag(window, event, block, click);
        else if (circleHit == kCircleStartHandle || circleHit == kCircleEndHandle)
            TrackCircleAngleDrag(window, circleHit == kCircleEndHandle ? 1 : 0, event, block, click);
        else if (circleHit)
            TrackCircleBandDrag(window, circleHit == kCircleInnerBand ? 1 : 0, event, block, click);
        else
            TrackShapeDistortDrag(window, event, block, click);
        gCurrentTool = gSelectedPaletteTool = kShaperTool;
        gControlPointsOnly = 0;
    }
    // A click that hits no handle changes nothing and does not mark the document.
    gHandleTolerance = savedTolerance;
}

// Returns the shared state to rest: no handle, rendering no longer deferred, and the tolerance
// that suits 100 percent zoom.
void lv::reset_shaper_tool()
{
    gShaperHandleCode = 0;
    gControlPointsOnly = 0;
    gHandleTolerance = 3;
    gRenderDeferred = 0;
}
