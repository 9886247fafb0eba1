/*
 * Shared steps of the mouse drags that draw in an overlay: waiting for the mouse, auto-scrolling,
 * converting between page and window coordinates, drawing the feedback and cleaning up. A drag
 * loop calls next_drag_step until it answers End or Left, then end_overlay_drag stops the
 * scrolling and removes the overlay. The auto-scroll deltas are globals shared with the tracking
 * timer, so they are zeroed whenever that timer is stopped.
 */
#include "tools/TrackingSupport.h"

#include "model/SizeLimits.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Cursors.h"
#include "shell/pageview/PageViewLayout.h"
#include "shell/pageview/ScalingScroller.h"
#include "foundation/AutoScrollStep.h"
#include "model/WindowTable.h"
#include "shell/pageview/PageViewEvents.h"
#include "tools/OverlayWindow.h"

#include <algorithm>

namespace {
Point view_point_to_page(WindowControlBlock* block, Point local)
{
    ConvertViewPointToPage(block, &local);
    return local;
}
}

// Built during static initialisation, so the conversion is registered before main runs.
const lv::InstallUpwardCall g_install_window_to_page(lv::window_to_page_call, view_point_to_page);

namespace lv {

MouseTrackingResult next_tracking_step(WindowRef window, Point* mouse)
{
    MouseTrackingResult result = kMouseTrackingTimedOut;
    UInt32 modifiers = 0;
    // The short timeout keeps the loop turning while the mouse rests, which auto-scroll needs. An
    // error ends the drag as a cancel.
    if (TrackMouseLocationWithOptions(GetWindowPort(window), 0, 0.001, mouse, &modifiers, &result) != noErr)
        return kMouseTrackingUserCancelled;
    // A release may not arrive as a tracking result, so on a timeout the button itself is asked;
    // otherwise the drag could go on with the button up.
    if (result == kMouseTrackingTimedOut && !Button())
        return kMouseTrackingMouseUp;
    return result;
}

DragStep next_drag_step(WindowRef window, Point* mouse, const Rect* inner, MouseTrackingResult* result, const Rect* area)
{
    const MouseTrackingResult r = next_tracking_step(window, mouse);
    if (result)
        *result = r;
    // Tested before any scrolling, so leaving the area doesn't also scroll the page. A button
    // released outside still gives End, not Left.
    if (area && !ends_tracking(r) && !PtInRect(*mouse, area)) {
        SetTrackingTimer(window, false);
        gAutoScrollDeltaH = gAutoScrollDeltaV = 0;
        return DragStep::Left;
    }
    if (inner) {
        UpdateAutoScroll(window, *mouse, inner);
        // The tracking timer fires from the event loop, which a drag does not run: each
        // pass of the drag takes the timer's scroll step itself.
        if (gAutoScrollDeltaH || gAutoScrollDeltaV)
            TrackingTimerProc(nullptr, window);
    }
    if (ends_tracking(r))
        return DragStep::End;
    return r == kMouseTrackingMouseDragged || r == kMouseTrackingTimedOut ? DragStep::Step : DragStep::Wait;
}

void end_overlay_drag(WindowRef window, WindowControlBlock* block, bool created)
{
    SetTrackingTimer(window, false);
    gAutoScrollDeltaH = gAutoScrollDeltaV = 0;
    // A context made for this drag is released; one that was there before is only cleared, so it
    // stays usable.
    if (created)
        DisposeOverlayWindow(block);
    else
        ClearDocumentOverlay(block, false);
    SetThemeCursor(kThemeArrowCursor);
}

void put_feedback_rect(EventRef event, const Rect& r)
{
    if (event)
        (void)SetEventParameter(event, kZoomRectParam, typeQDRectangle, sizeof r, &r); // the caller may not read it
}

Point page_to_window(WindowControlBlock* block, Point page)
{
    // Goes through an empty rectangle at the point, so points and rectangles share one conversion.
    Rect r { page.v, page.h, page.v, page.h };
    OffsetPageRectToWindow(WindowOfBlock(block), &r);
    return { r.top, r.left };
}

Rect page_rect_to_window(WindowControlBlock* block, Rect page)
{
    OffsetPageRectToWindow(WindowOfBlock(block), &page);
    return page;
}

// Puts the corners in order whichever way the mouse went: v 50, h 10 and v 20, h 40 give top 20,
// left 10, bottom 50, right 40.
Rect rect_from_points(Point a, Point b)
{
    return { std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h) };
}

void draw_rubber_band(CGContextRef context, Rect r, bool fill)
{
    const CGRect band = CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (fill) {
        CGContextSetRGBFillColor(context, 0.0, 0.45, 0.95, 0.5);
        CGContextFillRect(context, band);
    }
    CGContextSetRGBStrokeColor(context, 0.4, 0.0, 1.0, 1.0);
    CGContextSetLineWidth(context, 1.5);
    CGContextStrokeRect(context, band);
}

void redraw_page_now(WindowControlBlock* block)
{
    // The page view draws the objects where they are now on the window's next paint,
    // which the tracking loop's wait for the mouse lets happen.
    if (WindowRef window = WindowOfBlock(block))
        InvalidateWindowContent(window);
}

void redraw_page_area(WindowControlBlock* block, const Rect& before, const Rect& after)
{
    WindowRef window = WindowOfBlock(block);
    if (!window)
        return;
    Rect area {};
    UnionRect(&before, &after, &area);
    // Must come before the margin, which would turn an empty rectangle into one 16 wide.
    if (EmptyRect(&area))
        return;
    area = page_rect_to_window(block, area);
    // Selection handles and frames stand a few points outside the objects' images, and a
    // zoomed page rounds its points.
    constexpr SInt16 kMargin = 8;
    // Negative insets enlarge. Applied after the conversion, the margin is 8 window units at any
    // zoom: 100 to 200 becomes 92 to 208.
    InsetRect(&area, -kMargin, -kMargin);
    InvalWindowRect(window, &area);
}

void show_overlay(WindowRef window, CGContextRef context)
{
    // Pending drawing is flushed first, so the window is told of the change only once it has been
    // sent on.
    if (context)
        CGContextFlush(context);
    window_overlay_changed(window);
}

void clear_overlay(WindowRef window, CGContextRef context)
{
    CGrafPtr port = window_overlay_port(window);
    if (!port || !context)
        return;
    Rect bounds {};
    GetPortBounds(port, &bounds);
    CGContextClearRect(context, CGRectMake(0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top));
}

bool new_path_object(bool stroked)
{
    // The setting is global, so it is put back whether or not the object was made.
    const UInt8 saved = gKeepStyleStrokeSettings;
    gKeepStyleStrokeSettings = stroked ? 0 : 1;
    const bool made = NewPathObject();
    gKeepStyleStrokeSettings = saved;
    return made;
}

}
