/*
 * Draws the feedback for path editing and drags the rubber band. Node marks and the edited outline
 * go into a context the caller supplies, while the band lives in the front document window's
 * overlay, which is cleared and redrawn for each frame. TrackRubberBandRect holds one point fixed
 * in page space and rebuilds gFeedbackRect from it and the mouse on each drag step. gFeedbackRect
 * is both input and output: a drag from one of its handles resizes it, and the result stays there
 * after the band is erased.
 */
#include "tools/PathNodeMarks.h"

#include "foundation/geometry/PlaneGeometry.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/ObjectList.h"
#include "model/ObjectListUtilities.h"
#include "paths/PathNodeList.h"
#include "render/feedback/SelectionFeedback.h"
#include "model/HandleHitTests.h"
#include "foundation/Keyboard.h"
#include "shell/pageview/Rulers.h"
#include "model/WindowTable.h"
#include "shell/pageview/PageViewEvents.h"
#include "tools/OverlayWindow.h"
#include "tools/PathPointSelection.h"
#include "tools/SelectionTracking.h"
#include "tools/state/ToolState.h"
#include "tools/TrackingSupport.h"

#include <algorithm>
#include <cstdlib>

Rect gRubberBandShownRect;
UInt8 gRubberBandStanding;
UInt8 gTrackingFromCornerHandle;
Rect gRubberBandReferenceRect;

namespace {

constexpr UInt16 kShiftKey = 56;
constexpr UInt16 kOptionKey = 58;

// Full intensity, 65535, comes out as 0.99998, a shade below 1.
CGFloat component(unsigned short c) { return CGFloat(c) / 65536.0; }

void set_selection_colour(CGContextRef context)
{
    CGContextSetRGBFillColor(context, component(gSelectionColor.red), component(gSelectionColor.green),
        component(gSelectionColor.blue), 1);
    CGContextSetRGBStrokeColor(context, component(gSelectionColor.red), component(gSelectionColor.green),
        component(gSelectionColor.blue), 1);
}

PathNode* node(SInt32 i) { return i >= 0 ? GetPathNode(i) : nullptr; }

CGPoint at(const PathNode* n, SInt32 oh, SInt32 ov)
{
    return CGPointMake(Fix2X(n->h) + oh, Fix2X(n->v) + ov);
}

// The band's surface: the front document window's overlay.
struct BandSurface {
    WindowRef window = nullptr;
    WindowControlBlock* block = nullptr;
    CGContextRef context = nullptr;
};

// Without a window or an overlay the surface comes back with a null context, which is what the
// callers test.
BandSurface band_surface()
{
    BandSurface s;
    s.window = lv::window_from_reference(gFrontDocumentWindow.ref);
    Boolean created = false;
    if (!s.window || !CreateDocumentOverlay(s.window, &s.block, &created))
        return {};
    s.context = DocumentOverlayContext(s.block);
    return s;
}

void frame_band(const BandSurface& s, Rect page)
{
    if (!s.context)
        return;
    // The former frame has to go first, or the frames of a drag would pile up in the overlay.
    ClearDocumentOverlay(s.block, false);
    lv::draw_rubber_band(s.context, lv::page_rect_to_window(s.block, page), false);
    lv::show_overlay(s.window, s.context);
}

}

void DrawPathNodeMarkCG(CGContextRef context, float x, float y, float x2, float y2, float s, UInt16 kind,
    Boolean selected, Boolean withLine)
{
    if (!context)
        return;
    // Set again for each mark, because a hollow anchor leaves the fill colour white.
    set_selection_colour(context);
    // At 200% zoom s is 0.5: the square is 2 units wide and covers 4 on the screen, with a white
    // centre of 1 unit.
    const CGRect square = CGRectMake(x - 2 * s, y - 2 * s, 4 * s, 4 * s);
    switch (kind) {
    case kPathMove:
    case kPathLine:
    case kPathCurveEnd:
    case kPathClose:
        CGContextFillRect(context, square);
        if (!selected) {
            CGContextSetRGBFillColor(context, 1, 1, 1, 1);
            CGContextFillRect(context, CGRectMake(x - s, y - s, 2 * s, 2 * s));
        }
        break;
    case kPathControl1:
    case kPathControl2:
        CGContextFillEllipseInRect(context, square);
        if (withLine) {
            CGContextSetLineWidth(context, s);
            CGContextBeginPath(context);
            CGContextMoveToPoint(context, x, y);
            CGContextAddLineToPoint(context, x2, y2);
            CGContextStrokePath(context);
        }
        break;
    default:
        break;
    }
}

void lv::draw_edited_path(CGContextRef context, SInt32 oh, SInt32 ov, bool selectedHandles)
{
    if (!context || FirstPathNode() < 0)
        return;
    // The outline.
    set_selection_colour(context);
    CGContextSetLineWidth(context, 1);
    CGContextBeginPath(context);
    SInt32 start = kNoPathNode;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = node(i);
        const CGPoint p = at(n, oh, ov);
        switch (n->kind) {
        case kPathMove:
            start = i;
            CGContextMoveToPoint(context, p.x, p.y);
            break;
        case kPathLine:
            CGContextAddLineToPoint(context, p.x, p.y);
            break;
        case kPathCurveEnd: {
            // The two nodes before a curve end are taken as its control points; if the list is too
            // short for both, a straight line stands in.
            const PathNode* c2 = node(PathNodePrev(i));
            const PathNode* c1 = c2 ? node(PathNodePrev(PathNodePrev(i))) : nullptr;
            if (c1 && c2) {
                const CGPoint a = at(c1, oh, ov), b = at(c2, oh, ov);
                CGContextAddCurveToPoint(context, a.x, a.y, b.x, b.y, p.x, p.y);
            } else {
                CGContextAddLineToPoint(context, p.x, p.y);
            }
            break;
        }
        case kPathClose:
            if (node(start))
                CGContextClosePath(context);
            break;
        default:
            break;
        }
    }
    CGContextStrokePath(context);
    // Handles of the shown nodes first, then every anchor.
    const UInt16 shown = selectedHandles ? kPathNodeSelected : kPathNodeFocused;
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = node(i);
        if (n->kind != kPathControl1 && n->kind != kPathControl2)
            continue;
        // A first control point belongs to the anchor before it and a second one to the anchor
        // after it, so each handle line runs to its own end of the curve.
        const SInt32 anchorIndex = n->kind == kPathControl1 ? PathNodePrev(i) : PathNodeNext(i);
        const PathNode* anchor = node(anchorIndex);
        // The flag on either the control point or its anchor is enough to show the handle.
        if (!anchor || !((n->flags | anchor->flags) & shown))
            continue;
        const CGPoint p = at(n, oh, ov), a = at(anchor, oh, ov);
        DrawPathNodeMarkCG(context, float(p.x), float(p.y), float(a.x), float(a.y), 1.0f, n->kind, false, true);
    }
    // Drawn last so that the squares lie over the ends of the handle lines; close nodes get a
    // square as well.
    for (SInt32 i = FirstPathNode(); i >= 0; i = PathNodeNext(i)) {
        const PathNode* n = node(i);
        if (n->kind == kPathControl1 || n->kind == kPathControl2)
            continue;
        const CGPoint p = at(n, oh, ov);
        DrawPathNodeMarkCG(context, float(p.x), float(p.y), 0, 0, 1.0f, n->kind, (n->flags & kPathNodeSelected) != 0,
            false);
    }
}

void FrameRubberBandRect(Boolean drawNew)
{
    const BandSurface s = band_surface();
    if (s.context) {
        if (drawNew)
            frame_band(s, gFeedbackRect);
        else {
            ClearDocumentOverlay(s.block, false);
            lv::show_overlay(s.window, s.context);
        }
    }
    gRubberBandShownRect = gFeedbackRect;
}

void DrawRubberBandRect()
{
    frame_band(band_surface(), gFeedbackRect);
    gRubberBandShownRect = gFeedbackRect;
}

void TrackRubberBandRect(Point start, Point current, Boolean constrain, Boolean eraseAtEnd)
{
    const BandSurface s = band_surface();
    if (!s.context)
        return;
    // Option, like Shift below, is read once at the start; pressing or releasing it during the
    // drag changes nothing.
    const bool fromCentre = IsKeyDown(kOptionKey);
    gMouseTrackingActive = 1;
    Point a = lv::window_to_page(s.block, start);
    Point b = lv::window_to_page(s.block, current);
    const bool snapping = gGuidesAreVisible && gSnapToGuides;
    if (snapping) {
        // Compared before snapping moves the start: on a press without movement both points then
        // snap together, so the band begins empty.
        const bool same = a.h == b.h && a.v == b.v;
        SnapToGuideH(&a);
        if (same)
            b = a;
    }
    gTrackingFromCornerHandle = 0;
    const bool constrained = constrain || IsKeyDown(kShiftKey);
    bool keepAspect = false;
    if (gCurrentTool == kMoverTool || gCurrentTool == kDirectSelectionTool) {
        Point opposite {};
        // The mover may resize whenever a handle is hit; direct selection also needs a current
        // object without a custom path, or none at all, and a rectangle that is not empty.
        const bool eligible = gCurrentTool == kMoverTool
            || (!(gCurObjectHandle && HasCustomPath(gCurObjectHandle)) && !EmptyRect(&gFeedbackRect));
        if (eligible && HitTestRectHandles(&a, gFeedbackRect, &opposite)) {
            gTrackingFromCornerHandle = 1;
            // The grabbed handle becomes the moving point and the opposite one the fixed point, so
            // the drag resizes the old rectangle.
            b = a;
            a = opposite;
            if (constrained) {
                gRubberBandReferenceRect = gFeedbackRect;
                keepAspect = true;
            }
        } else if (!eraseAtEnd) {
            // With these tools a standing band has to start on a handle; otherwise the call ends,
            // and the flag set above must be cleared again.
            gMouseTrackingActive = 0;
            return;
        }
    } else if (constrained) {
        // A reference of 1 by 1 makes the constrained band a square.
        gRubberBandReferenceRect = { a.v, a.h, SInt16(a.v + 1), SInt16(a.h + 1) };
        keepAspect = true;
    }
    if (snapping)
        SnapToGuideH(&b);
    auto rebuild = [&] {
        gFeedbackRect = lv::rect_from_points(a, b);
        if (keepAspect && !EmptyRect(&gFeedbackRect)) {
            Rect shaped {};
            ConstrainRectToAspect(&shaped, &gRubberBandReferenceRect, a, b);
            gFeedbackRect = shaped;
        }
        // Start (100, 100) and mouse (130, 110), as h and v, give left 70, right 130, top 90 and
        // bottom 110.
        if (fromCentre) {
            // Equal growth on both sides of the start point.
            const SInt16 dh = SInt16(std::abs(b.h - a.h)), dv = SInt16(std::abs(b.v - a.v));
            gFeedbackRect = { SInt16(a.v - dv), SInt16(a.h - dh), SInt16(a.v + dv), SInt16(a.h + dh) };
        }
    };
    rebuild();
    DrawRubberBandRect();
    const Rect inner = lv::auto_scroll_rect(s.window);
    Point mouse = lv::page_to_window(s.block, b);
    lv::track_drag(s.window, &mouse, &inner, [&] {
        // Converted anew on each step while the fixed point stays in page points, so the start
        // keeps its place on the page when the view scrolls.
        b = lv::window_to_page(s.block, mouse);
        if (snapping)
            SnapToGuideH(&b);
        rebuild();
        FrameRubberBandRect(true);
    });
    // Erasing takes away the frame only; gFeedbackRect keeps the result for the caller.
    if (eraseAtEnd) {
        FrameRubberBandRect(false);
        gRubberBandStanding = 0;
    } else {
        gRubberBandStanding = 1;
    }
    SetTrackingTimer(s.window, false);
    gMouseTrackingActive = 0;
}

// Forgets the band's state without drawing; gFeedbackRect is left as it is.
void lv::reset_rubber_band()
{
    gRubberBandShownRect = gRubberBandReferenceRect = {};
    gRubberBandStanding = gTrackingFromCornerHandle = 0;
}
