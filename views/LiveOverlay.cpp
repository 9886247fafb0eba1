/*
 * Shows the page in the window's overlay layer while the content view's own drawing is switched
 * off. BeginLiveOverlay records the document and window, RedrawLiveOverlay repaints after each
 * change, and EndLiveOverlay must follow to give the content view its drawing back. A non-null
 * s_block is what marks the overlay as open.
 */
#include "views/LiveOverlay.h"

#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/pageview/PageViewDrawing.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowTable.h"
#include "tools/OverlayWindow.h"

namespace {

WindowControlBlock* s_block = nullptr;
WindowRef s_window = nullptr;
unsigned s_draws = 0;

HIViewRef content_view(WindowRef window)
{
    HIViewRef content = nullptr;
    if (window && HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content) != noErr)
        return nullptr;
    return content;
}

}

Boolean BeginLiveOverlay()
{
    WindowControlBlock* block = gCurDocControlBlock;
    WindowRef window = block ? WindowOfBlock(block) : nullptr;
    if (s_block || gOverlayTrackingActive || !window || block->wWindowKind != kDocumentWindowKind
        || !ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData))
        return false;
    DisableScreenUpdates();
    (void)BeginOverlayTracking(window, nullptr, 0, 0);
    // Whether tracking really started is read from the shared flag, not from the call's result.
    // Screen updates must be enabled again on this path too, to balance the call above.
    if (!gOverlayTrackingActive) {
        EnableScreenUpdates();
        return false;
    }
    s_block = block;
    s_window = window;
    // The page is drawn into the overlay before the content view stops drawing, and screen updates
    // stay off until both are done, so no half-finished state shows.
    RedrawLiveOverlay();
    if (HIViewRef content = content_view(window)) {
        HIViewSetNeedsDisplay(content, false);
        HIViewSetDrawingEnabled(content, false);
    }
    EnableScreenUpdates();
    return true;
}

void RedrawLiveOverlay()
{
    if (!s_block || !gTrackingOverlayContext)
        return;
    CGrafPtr port = lv::window_overlay_port(s_window);
    if (!port)
        return;
    Rect bounds {};
    GetPortBounds(port, &bounds);
    // The cleared area is one larger than the port each way: a port 800 wide is cleared over 801.
    CGContextClearRect(gTrackingOverlayContext,
        CGRectMake(0, 0, bounds.right - bounds.left + 1, bounds.bottom - bounds.top + 1));
    if (const ScalingScrollerData* data = ResolveScalingScrollerData(s_block->wDocumentWindow.wScalingScrollerData)) {
        // The page covers the window's stale content: background, objects and guides. The
        // objects draw into the port in window coordinates, the rest into the context in
        // the page view's own.
        StSaveGWorld saved;
        SetGWorld(port, nullptr);
        CGContextSaveGState(gTrackingOverlayContext);
        // Moves the origin to the page view's corner for the parts drawn in its own coordinates.
        // The saved state is restored afterwards, so the shift doesn't add up from one redraw to
        // the next.
        CGContextTranslateCTM(gTrackingOverlayContext, data->pageViewBounds.left, data->pageViewBounds.top);
        (void)PreparePageViewDrawing(gTrackingOverlayContext, s_block, false);
        CGContextRestoreGState(gTrackingOverlayContext);
    }
    CGContextFlush(gTrackingOverlayContext);
    lv::window_overlay_changed(s_window);
    ++s_draws;
}

void EndLiveOverlay()
{
    if (!s_block)
        return;
    WindowRef window = s_window;
    // The state is cleared first, so the overlay already counts as closed during the steps below;
    // the local copy keeps the window for them.
    s_block = nullptr;
    s_window = nullptr;
    DisableScreenUpdates();
    if (HIViewRef content = content_view(window)) {
        // Drawing is enabled before the view is marked for display, so that the request falls on a
        // view that can draw again.
        HIViewSetDrawingEnabled(content, true);
        HIViewSetNeedsDisplay(content, true);
    }
    EndOverlayTracking(window);
    EnableScreenUpdates();
}

Boolean LiveOverlayOpen() { return s_block != nullptr; }

namespace lv {

unsigned live_overlay_draw_count() { return s_draws; }

// The canvas tools' reset has closed the overlay itself by then.
void reset_live_overlay()
{
    s_block = nullptr;
    s_window = nullptr;
    s_draws = 0;
}

}
