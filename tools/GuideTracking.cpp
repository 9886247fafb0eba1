/*
 * Runs the mouse loops that drag a page guide or the ruler origin. Both get the document overlay,
 * set shared tracking globals that its standing feedback draws from, and redraw it on each pass of
 * the drag. At the end they clear those globals and invalidate the window. A guide's start is in
 * page coordinates, the origin's in window coordinates.
 */
#include "tools/GuideTracking.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Cursors.h"
#include "render/page/PageGeometry.h"
#include "model/PageViewState.h"
#include "shell/pageview/Rulers.h"
#include "model/WindowTable.h"
#include "model/WindowControlBlock.h"
#include "shell/pageview/PageViewEvents.h"
#include "tools/OverlayWindow.h"
#include "tools/SelectionTracking.h"
#include "tools/TrackingSupport.h"

namespace {

// `slot` indexes both guide arrays unchecked here, so the callers test its range first.
OSStatus track(WindowRef window, EventRef event, Point start, SInt16 slot, bool isNew, bool horizontal)
{
    WindowControlBlock* block = nullptr;
    Boolean created = false;
    if (!CreateDocumentOverlay(window, &block, &created))
        return eventNotHandledErr;
    SInt16* zoomed = horizontal ? gHorGuidesZoomed : gVertGuidesZoomed;
    SInt16* document = horizontal ? gHorGuides : gVertGuides;
    const SInt32 pageEnd = horizontal ? gPageSize.v : gPageSize.h;
    UInt8& active = horizontal ? gHorizontalGuideDragActive : gVerticalGuideDragActive;
    gAutoScrollSuppressed = isNew ? 1 : 0;
    gDraggedGuideIndex = slot;
    active = 1;
    // Keeps the two arrays in step: the zoomed position the overlay draws the line at, and the
    // same place in document units, by which the page limits are judged.
    auto place = [&](Point page) {
        const SInt32 at = horizontal ? page.v : page.h;
        zoomed[slot] = SInt16(at);
        document[slot] = SInt16(ZoomedToDocumentCoord(at));
        ClearDocumentOverlay(block, false);
    };
    place(start);
    const Rect inner = lv::auto_scroll_rect(window);
    Point local = lv::page_to_window(block, start);
    int pass = 0;
    if (StillDown()) {
        lv::track_drag(window, &local, &inner, [&] {
            place(lv::window_to_page(block, local));
            lv::call_tracking_pass_hook(window, pass++);
        });
    } else {
        lv::put_feedback_rect(event, { start.v, start.h, start.v, start.h });
    }
    // Off the page on either side, the guide is gone.
    if (document[slot] < 0 || document[slot] > pageEnd) {
        // Both edges still count as on the page: with a page end of 600, 0 and 600 stay, while -1
        // and 601 empty the slot in both arrays.
        zoomed[slot] = kNoGuide;
        document[slot] = kNoGuide;
    }
    active = 0;
    gDraggedGuideIndex = -1;
    // A new guide that never reached the inner area still has this set; left so, it would hold
    // back auto-scroll in the next drag.
    gAutoScrollSuppressed = 0;
    lv::end_overlay_drag(window, block, created);
    InvalidateWindowContent(window);
    return noErr;
}

}

OSStatus TrackRulerOriginDrag(WindowRef window, Point start)
{
    WindowControlBlock* block = nullptr;
    Boolean created = false;
    if (!CreateDocumentOverlay(window, &block, &created))
        return eventNotHandledErr;
    gTrackingAnchor = start;
    gTrackingPoint = start;
    gTrackingLinesShown = 1;
    ClearDocumentOverlay(block, false);
    const Rect inner = lv::auto_scroll_rect(window);
    Point mouse = start;
    int pass = 0;
    if (StillDown()) {
        lv::track_drag(window, &mouse, &inner, [&] {
            gTrackingPoint = mouse;
            ClearDocumentOverlay(block, false);
            lv::call_tracking_pass_hook(window, pass++);
        });
        // The rulers count from the crosshair's place on the page, in document units (the
        // inverse of the rulers' own mapping of the zero point into the page view).
        const Point page = lv::window_to_page(block, mouse);
        // The test keeps a zero size out of the division. With a view 300 wide and a page 600
        // wide, 150 in the view gives 150 * 600 / 300 = 300.
        if (gPageViewRect.right > 0 && gPageViewRect.bottom > 0) {
            gActualRulerOriginOffset.h = SInt16(SInt32(page.h) * gPageSize.h / gPageViewRect.right);
            gActualRulerOriginOffset.v = SInt16(SInt32(page.v) * gPageSize.v / gPageViewRect.bottom);
        }
    }
    gTrackingLinesShown = 0;
    gAutoScrollSuppressed = 0;
    lv::end_overlay_drag(window, block, created);
    InvalidateWindowContent(window);
    // Returned after a finished drag too, so the result does not tell whether the origin moved.
    return eventNotHandledErr;
}

OSStatus TrackHorizontalGuideDrag(WindowRef window, EventRef event, Point start, SInt16 slot, Boolean isNew)
{
    return slot >= 0 && slot < kGuideSlots ? track(window, event, start, slot, isNew, true) : paramErr;
}

OSStatus TrackVerticalGuideDrag(WindowRef window, EventRef event, Point start, SInt16 slot, Boolean isNew)
{
    return slot >= 0 && slot < kGuideSlots ? track(window, event, start, slot, isNew, false) : paramErr;
}
