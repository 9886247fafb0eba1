/*
 * Turns zoom, scroll and refresh requests into Carbon events for a document window or its page
 * view, so that the handlers installed there do the work. Zoom requests travel as command events
 * with a rectangle attached, scroll requests as events with the wanted origin. One timer, shared
 * by the whole program, repeats the scroll request while tracking is on. The functions that take a
 * control block do nothing when it is null or not a document window's.
 */
#include "shell/pageview/PageViewEvents.h"

#include "foundation/AutoScrollStep.h"
#include "platform/core/PascalStrings.h"
#include "platform/toolbox/Events.h"
#include "shell/pageview/PageZoom.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowTable.h"

#include <string>

namespace {

EventLoopTimerRef g_trackingTimer = nullptr;

ScalingScrollerData* scroller_of(WindowControlBlock* block)
{
    return block && block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
}

}

UInt32 ZoomCommandForPercent(SInt32 percent)
{
    for (SInt32 step : kZoomSteps) {
        if (step == percent) {
            // Adding 1000 before cutting the first digit keeps leading zeros: 25 becomes "1025",
            // then "025", and so the command 'S025'.
            const std::string digits = std::to_string(1000 + percent).substr(1);
            return UInt32('S') << 24 | UInt32(digits[0]) << 16 | UInt32(digits[1]) << 8 | UInt32(digits[2]);
        }
    }
    return 0;
}

// Inverts ZoomCommandForPercent by trying each step, so the two directions cannot disagree. The
// relative commands kZoomInCommand and kZoomOutCommand match no step and give 0.
SInt32 PercentForZoomCommand(UInt32 command)
{
    for (SInt32 step : kZoomSteps)
        if (ZoomCommandForPercent(step) == command)
            return step;
    return 0;
}

void SendZoomCommandEvent(WindowControlBlock* block, UInt32 command, const Point* pt)
{
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(), 0, &e);
    HICommand cmd {};
    cmd.commandID = command;
    SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof cmd, &cmd);
    // The point travels as an empty rectangle, so kZoomRectParam has the same type here as in
    // SetPageZoomCentered. pt must not be null.
    const Rect at = { pt->v, pt->h, pt->v, pt->h };
    SetEventParameter(e, kZoomRectParam, typeQDRectangle, sizeof at, &at);
    SendEventToEventTarget(e, GetWindowEventTarget(WindowOfBlock(block)));
    ReleaseEvent(e);
}

void SetPageZoomCentered(WindowControlBlock* block, double factor, const Rect* r)
{
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return;
    // Adds 20 percentage points before choosing the step: a factor of 1.5 gives 170, which is what
    // ZoomStepAtOrBelow receives. The resulting zoom can therefore lie above the factor asked for.
    const SInt32 p = SInt32((factor + 0.2) * 100);
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(), 0, &e);
    HICommand cmd {};
    cmd.commandID = ZoomCommandForPercent(ZoomStepAtOrBelow(p));
    SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof cmd, &cmd);
    SetEventParameter(e, kZoomRectParam, typeQDRectangle, sizeof *r, r);
    SendEventToEventTarget(e, GetWindowEventTarget(WindowOfBlock(block)));
    ReleaseEvent(e);
}

void SetWindowTitleWithZoom(WindowControlBlock* block)
{
    const ScalingScrollerData* data = scroller_of(block);
    if (!data)
        return;
    // A Pascal string: byte 0 is the length and the characters start at byte 1.
    const UInt8* name = block->wDocumentWindow.wDocumentName;
    const std::string title = std::string(reinterpret_cast<const char*>(name + 1), name[0]) + " @ "
        + std::to_string(data->wZoomPercent) + "%";
    Str255 text;
    lv::set_pstring(text, title);
    SetWTitle(WindowOfBlock(block), text);
}

void SetTrackingTimer(WindowRef window, Boolean on)
{
    if (!on) {
        if (g_trackingTimer)
            RemoveEventLoopTimer(g_trackingTimer);
        g_trackingTimer = nullptr;
        return;
    }
    // A timer that already runs is only made to fire at once; it keeps the window it was installed
    // with, so switch tracking off before moving it to another window.
    if (g_trackingTimer)
        SetEventLoopTimerNextFireTime(g_trackingTimer, 0);
    else
        InstallEventLoopTimer(GetMainEventLoop(), 0, 0.001, TrackingTimerProc, window, &g_trackingTimer);
}

void TrackingTimerProc(EventLoopTimerRef, void* window)
{
    // The block is looked up again at each firing, so a window that no longer has one ends the
    // step here.
    WindowControlBlock* block = FindWindowControlBlock(static_cast<WindowRef>(window));
    ScalingScrollerData* data = scroller_of(block);
    if (!data)
        return;
    UpdateScrollerBounds(data);
    const CGPoint origin { CGFloat(data->wCurHVal + gAutoScrollDeltaH), CGFloat(data->wCurVVal + gAutoScrollDeltaV) };
    SendScrollEventToView(&origin, data->wPageView);
}

void SendScrollEventToView(const CGPoint* origin, HIViewRef view)
{
    if (!view)
        return;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassScrollable, kEventScrollableScrollTo, GetCurrentEventTime(), kEventAttributeUserEvent, &e);
    const HIPoint p { float(origin->x), float(origin->y) };
    SetEventParameter(e, kEventParamOrigin, typeHIPoint, sizeof p, &p);
    SendEventToEventTarget(e, GetControlEventTarget(view));
    ReleaseEvent(e);
}

void SendScrollerRefreshEvent(HIViewRef view)
{
    if (!view)
        return;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassScrollable, kEventScrollableInfoChanged, GetCurrentEventTime(), 0, &e);
    SendEventToEventTarget(e, GetControlEventTarget(view));
    ReleaseEvent(e);
}
