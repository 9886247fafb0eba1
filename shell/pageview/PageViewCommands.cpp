/*
 * Turns a document window's commands and content clicks into calls on the page view. A zoom
 * command becomes a percent, and zoom_to then changes the scale and picks a scroll position,
 * asking zoom_centre when the event names a rectangle. Both handlers take the control block as
 * userData and decline one that is null or not a document window's. Page globals such as
 * gPageViewRect are read along the way, so the order of calls matters.
 */
#include "shell/pageview/PageViewCommands.h"

#include "foundation/strings/MessageStrings.h"
#include "model/CurrentObject.h"
#include "model/ObjectBounds.h"
#include "model/PageViewState.h"
#include "model/WindowTable.h"
#include "palettes/PaletteServices.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/Menus.h"
#include "render/RenderServices.h"
#include "shell/pageview/PageViewClicks.h"
#include "shell/pageview/PageViewLayout.h"
#include "shell/pageview/PageZoom.h"
#include "shell/pageview/ScalingScroller.h"
#include "tools/ToolServices.h"

namespace {

constexpr MenuID kViewMenuID = 131;
constexpr MenuItemIndex kRulersMenuItem = 12;

ScalingScrollerData* scroller_of(WindowControlBlock* block)
{
    return block && block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
}

Rect as_rect(const CGRect& r)
{
    // Each far edge is summed before it is truncated: x 10.6 with width 20.6 gives left 10 and
    // right 31.
    return { SInt16(r.origin.y), SInt16(r.origin.x), SInt16(r.origin.y + r.size.height), SInt16(r.origin.x + r.size.width) };
}

Point centre_of(const Rect& r) { return { SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2) }; }

// The point to keep in view after a zoom: a tiny rectangle is a point, the whole content
// area means the selection (or the page), any other rectangle its centre.
Point zoom_centre(Rect keep, UInt32 command, const Rect& oldScaled)
{
    if (keep.bottom - keep.top <= 2 && keep.right - keep.left <= 2) {
        Point p = { keep.top, keep.left };
        // A zoom-out point is measured on the page as scaled before the zoom, any other on the
        // unscaled page. With gPageRect 400 high and gPageViewRect 800 high, both from 0, a point
        // at 100 lands at 200.
        MapPt(&p, command == kZoomOutCommand ? &oldScaled : &gPageRect, &gPageViewRect);
        return p;
    }
    if (EqualRect(&keep, &gDocumentContentRect)) {
        Rect bounds {};
        if (!gTopObjectHandle || !*gTopObjectHandle || !GetSelectedObjectsBounds(&bounds))
            return centre_of(gPageViewRect);
        return centre_of(bounds);
    }
    MapRect(&keep, &gPageRect, &gPageViewRect);
    return centre_of(keep);
}

OSStatus zoom_to(WindowControlBlock* block, ScalingScrollerData* data, SInt32 percent, UInt32 command, EventRef event)
{
    percent = FitZoomToPage(percent);
    if (percent == data->wZoomPercent)
        return noErr;
    // Copied before SetPageViewZoom, because zoom_centre needs the bounds of the old scale.
    const Rect oldScaled = as_rect(data->wScaledPageBounds);
    SetPageViewZoom(block, percent);
    // Refreshed before zoom_centre compares the event's rectangle with it to recognise the whole
    // content area.
    GetDocumentContentRect(block->wWindow, &gDocumentContentRect);
    Rect keep {};
    const bool hasRect = event
        && GetEventParameter(event, kZoomRectParam, typeQDRectangle, nullptr, sizeof keep, nullptr, &keep) == noErr;
    // Both comparisons are strict, so a page exactly as wide or as high as the content area does
    // not count as fitting and is still scrolled to the centre point.
    const bool pageFits = gZoomedPageSize.h < gDocumentContentRect.right - gDocumentContentRect.left
        && gZoomedPageSize.v < gDocumentContentRect.bottom - gDocumentContentRect.top;
    if (!hasRect || pageFits) {
        ConvertDocumentRectToView(block, data);
        return noErr;
    }
    const Point p = zoom_centre(keep, command, oldScaled);
    ScrollPageViewToCenterPoint(data->wPageView, p.h, p.v);
    return noErr;
}

void toggle_rulers(WindowControlBlock* block, ScalingScrollerData* data)
{
    data->wRulersShown = !data->wRulersShown;
    gRulersVisible = data->wRulersShown;
    if (MenuRef view = GetMenuHandle(kViewMenuID)) {
        // The text goes into gMessageString, which the next call reads: message 25 while the
        // rulers show, 26 while they are hidden.
        GetMessageString(data->wRulersShown ? 25 : 26);
        SetMenuItemText(view, kRulersMenuItem, gMessageString);
    }
    LayoutDocumentWindowViews(block, false);
    ConvertDocumentRectToView(block, data);
    InvalidateWindowContent(block->wWindow);
}

}

OSStatus HandleDocumentWindowCommand(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* block = static_cast<WindowControlBlock*>(userData);
    HICommand command {};
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr, &command))
        return eventNotHandledErr;
    ScalingScrollerData* data = scroller_of(block);
    if (!data)
        return eventNotHandledErr;
    const UInt32 id = command.commandID;
    // Zero means the command is no zoom; the two step commands replace it with the next step from
    // the current factor.
    SInt32 percent = PercentForZoomCommand(id);
    if (id == kZoomInCommand)
        percent = NextZoomStepIn(data->wPageZoomFactor);
    else if (id == kZoomOutCommand)
        percent = NextZoomStepOut(data->wPageZoomFactor);
    if (percent)
        return zoom_to(block, data, percent, id, event);
    if (id == kToggleRulersCommand || id == kToggleRulersCommand2)
        toggle_rulers(block, data);
    if (id == kToggleWorkshopCommand)
        ToggleStyleWorkshopWindow(false);
    if (id == kTrashCommand || id == kRulerViewCommand) {
        Point mouse {};
        GetGlobalMouse(&mouse);
        // The poof is centred on a point 20 above the mouse: v 300 becomes 280.
        mouse.v = SInt16(mouse.v - 20);
        PlayPoofAnimation(mouse);
    }
    // Reached even after the rulers, workshop or poof commands have acted, so the event still
    // passes on to other handlers; only a zoom returns zoom_to's noErr.
    return eventNotHandledErr;
}

OSStatus HandleContentSubviewClick(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* block = static_cast<WindowControlBlock*>(userData);
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return eventNotHandledErr;
    LayoutDocumentWindowViews(block, true);
    // The layout above runs on every such event, but without the button down there is no click to
    // pass on.
    if (!Button())
        return noErr;
    HIPoint where {};
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    Point local = { SInt16(where.y), SInt16(where.x) };
    Rect content;
    GetWindowBounds(WindowOfBlock(block), kWindowContentRgn, &content);
    // The event's mouse location is global, so the content area's corner is subtracted: h 500 with
    // content left at 120 becomes 380.
    local.h = SInt16(local.h - content.left);
    local.v = SInt16(local.v - content.top);
    return HandlePageViewContentClick(local, event, block);
}
