#include "tools/GuideTracking.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/DocumentWindowViews.h"
#include "shell/PageViewLayout.h"
#include "shell/Rulers.h"
#include "shell/WindowTable.h"

namespace {

// Page coordinates of a window-local point.
Point page_point(WindowRef window, Point local)
{
    ConvertViewPointToPage(GetWindowControlBlock(window), &local);
    return local;
}

OSStatus track(WindowRef window, Point start, SInt16 slot, bool horizontal)
{
    SInt16* zoomed = horizontal ? gHorGuidesZoomed : gVertGuidesZoomed;
    SInt16* document = horizontal ? gHorGuides : gVertGuides;
    auto place = [&](Point page) {
        const SInt32 at = horizontal ? page.v : page.h;
        zoomed[slot] = SInt16(at);
        document[slot] = SInt16(ZoomedToDocumentCoord(at));
        InvalidateWindowContent(window);
    };
    place(start);
    Point local = {};
    MouseTrackingResult result = kMouseTrackingMouseDragged;
    while (result != kMouseTrackingMouseUp && result != kMouseTrackingUserCancelled) {
        if (TrackMouseLocation(GetWindowPort(window), &local, &result) != noErr)
            break;
        place(page_point(window, local));
    }
    GetDocumentContentRect(lv::window_reference(window) ? Ref32<OpaqueWindowPtr> { lv::window_reference(window) }
                                                        : Ref32<OpaqueWindowPtr> {},
        &gDocumentContentRect);
    // Let go outside the page view (back over a ruler, say), the guide is gone.
    if (result == kMouseTrackingUserCancelled || !PtInRect(local, &gDocumentContentRect)) {
        zoomed[slot] = kNoGuide;
        document[slot] = kNoGuide;
        InvalidateWindowContent(window);
    }
    return noErr;
}

}

OSStatus TrackHorizGuideDrag(WindowRef window, EventRef, Point start, SInt16 slot, Boolean)
{
    return slot >= 0 && slot < kGuideSlots ? track(window, start, slot, true) : paramErr;
}

OSStatus TrackVertGuideDrag(WindowRef window, EventRef, Point start, SInt16 slot, Boolean)
{
    return slot >= 0 && slot < kGuideSlots ? track(window, start, slot, false) : paramErr;
}
