/*
 * Keeps the zoom, scroll origin, scroll bars and drawing of a document's page view in step. The
 * class factory allocates a ScalingScrollerData for a new view and registers it in the window
 * record that gWorkControlBlock points to, so that pointer must be set before the view is made.
 * The instance handler answers the scroll view from this record, passes draws to the page drawing
 * code and turns a command-wheel into zoom steps. Bar drags, scroll events and zoom changes end in
 * ScrollPageViewTo, which clamps the origin, then sets the bars and marks the views. The clamp
 * uses the scaled pasteboard size, so the bounds must be recomputed before scrolling.
 */
#include "shell/pageview/ScalingScroller.h"
#include "cocoa/text/EditorCalls.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"

#include "platform/core/PascalStrings.h"
#include "platform/core/SafeMath.h"
#include "platform/toolbox/Debugging.h"
#include "platform/toolbox/Events.h"
#include "render/RenderServices.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/pageview/PageViewDrawing.h"
#include "shell/pageview/PageViewLayout.h"
#include "shell/pageview/PageZoom.h"
#include "model/PageViewState.h"
#include "model/WindowTable.h"
#include "shell/pageview/PageViewEvents.h"
#include "tools/ToolServices.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Filled by the first registration; a non-null value keeps RegisterScalingScrollerClass from
// registering the class again.
HIObjectClassRef g_class = nullptr;

// DebugStr takes a Pascal string, so the C text is converted first.
void report(const char* text)
{
    Str255 message;
    lv::set_pstring(message, text);
    DebugStr(message);
}

CGRect rect_of(double x, double y, double w, double h)
{
    return CGRectMake(CGFloat(x), CGFloat(y), CGFloat(w), CGFloat(h));
}

// The largest origin that still fills the view. A page 612 wide at 100 % makes an image of 612 +
// 6000 = 6612, so a view 800 wide can scroll to 5812. An image smaller than the view gives 0, not
// a negative limit.
SInt32 scroll_limit(double image, double view) { return SInt32(std::max(0.0, image - view)); }

// The bars show the scroll position in the image; their range follows the image and the
// view sizes.
void update_bars(ScalingScrollerData* data)
{
    // Stays empty when there is no page view; the limits are then the full image size.
    HIRect view {};
    if (data->wPageView)
        HIViewGetBounds(data->wPageView, &view);
    const SInt32 maxH = scroll_limit(data->wScaledPasteBoardBounds.size.width, view.size.width);
    const SInt32 maxV = scroll_limit(data->wScaledPasteBoardBounds.size.height, view.size.height);
    if (ControlRef bar = data->wHorizScrollBar) {
        // The maximum goes in before the value, because the Control Manager holds a value within
        // the bar's range: after a zoom in, a larger value set first would be cut to the old
        // maximum.
        SetControl32BitMaximum(bar, maxH);
        SetControl32BitValue(bar, SInt32(data->wScrollOrigin.x));
        SetControlViewSize(bar, SInt32(view.size.width));
    }
    if (ControlRef bar = data->wVertScrollBar) {
        SetControl32BitMaximum(bar, maxV);
        SetControl32BitValue(bar, SInt32(data->wScrollOrigin.y));
        SetControlViewSize(bar, SInt32(view.size.height));
    }
}

// Marks for a later redraw and draws nothing itself. Hidden rulers are skipped, and so are ruler
// views that are still null.
void mark_views(ScalingScrollerData* data)
{
    if (data->wPageView)
        HIViewSetNeedsDisplay(data->wPageView, true);
    if (data->wRulersShown) {
        for (HIViewRef ruler : { data->wHorizRuler, data->wVertRuler, data->wRulerCorner })
            if (ruler)
                HIViewSetNeedsDisplay(ruler, true);
    }
}

// The selection's handles live in the overlay, in window coordinates: they move with the
// page as soon as it scrolls. The page's next draw would not move them while the button
// is held on a scroll bar, and nothing draws them again after its release.
void scroll_and_keep_handles(WindowControlBlock* block, ScalingScrollerData* data, CGPoint origin)
{
    // Compared with the origin after the call, not with the requested one: ScrollPageViewTo
    // clamps, so a request past the end of the image may move nothing.
    const CGPoint before = data->wScrollOrigin;
    ScrollPageViewTo(data, origin);
    const bool moved = before.x != data->wScrollOrigin.x || before.y != data->wScrollOrigin.y;
    if (moved && !gOverlayTrackingActive && block == gCurDocControlBlock)
        RefreshFrontOverlayWindow();
}

// A bar being dragged scrolls the page live.
void scroll_bar_moved(ControlRef bar, ControlPartCode)
{
    // The bar's reference is its window record's slot number (1-based).
    const SInt32 slot = GetControlReference(bar);
    // Slots count from 1, so a bar whose reference is still 0 is rejected here and not taken for
    // the first window record.
    if (slot < 1 || slot > kWindowTableSize)
        return;
    WindowControlBlock* block = &gWindowTable[slot - 1];
    ScalingScrollerData* data = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData);
    if (!data)
        return;
    // Starts from the present origin, so the axis of the other bar keeps its position.
    CGPoint origin = data->wScrollOrigin;
    if (bar == data->wHorizScrollBar)
        origin.x = CGFloat(GetControl32BitValue(bar));
    else
        origin.y = CGFloat(GetControl32BitValue(bar));
    scroll_and_keep_handles(block, data, origin);
}

// Changes the zoom when the data tag is kZoomDataTag; the buffer then points to the new percentage
// as an SInt32. The event is reported as not handled even after the zoom, so other handlers still
// see it.
OSStatus handle_set_data(EventRef event, WindowControlBlock* block)
{
    ResType tag = 0;
    void* buffer = nullptr;
    // The results need no test: a missing parameter leaves the tag 0 or the buffer null, and then
    // nothing is done.
    GetEventParameter(event, kEventParamControlDataTag, typeEnumeration, nullptr, sizeof tag, nullptr, &tag);
    GetEventParameter(event, kEventParamControlDataBuffer, typePtr, nullptr, sizeof buffer, nullptr, &buffer);
    if (tag == kZoomDataTag && buffer)
        SetPageViewZoom(block, *static_cast<SInt32*>(buffer));
    return eventNotHandledErr;
}

// The event carries an absolute origin in image coordinates, not a distance. Like the zoom
// request, it goes on to other handlers after the scroll.
OSStatus handle_scroll_to(EventRef event, WindowControlBlock* block, ScalingScrollerData* data)
{
    HIPoint origin {};
    if (GetEventParameter(event, kEventParamOrigin, typeHIPoint, nullptr, sizeof origin, nullptr, &origin) != noErr)
        return eventNotHandledErr;
    scroll_and_keep_handles(block, data, CGPoint { origin.x, origin.y });
    return eventNotHandledErr;
}

// Command (Control on this desktop) with the wheel zooms by the program's zoom steps, a
// step a notch, and keeps the point under the pointer where it is; the plain wheel goes
// on to the scroll view, which scrolls.
OSStatus handle_wheel(EventRef event, WindowControlBlock* block, ScalingScrollerData* data)
{
    UInt32 modifiers = 0;
    SInt32 delta = 0;
    HIPoint where {};
    // A missing parameter leaves its zero: no modifiers means a plain wheel, and no delta means no
    // notches.
    GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
    GetEventParameter(event, kEventParamMouseWheelDelta, typeSInt32, nullptr, sizeof delta, nullptr, &delta);
    GetEventParameter(event, kEventParamMouseLocation, typeHIPoint, nullptr, sizeof where, nullptr, &where);
    WindowRef window = WindowOfBlock(block);
    if (!(modifiers & cmdKey) || !window)
        return eventNotHandledErr;
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    // The mouse location is global, and taking off the content region's corner makes it local to
    // the window. With the content at left 50, top 100, a pointer at (300, 250) becomes h 250, v
    // 150.
    const Point pointer { SInt16(SInt32(where.y) - content.top), SInt16(SInt32(where.x) - content.left) };
    // One event zooms by at most 8 steps, however large its delta: a delta of -3 gives three steps
    // out, a delta of 20 gives eight in.
    for (SInt32 notch = 0; notch < std::min<SInt32>(std::abs(delta), 8); ++notch) {
        // The pointer is converted again for every notch, since the step before it changed both
        // the zoom and the scroll origin.
        Point at = pointer;
        ConvertViewPointToPage(block, &at);
        MapPointToPageView(&at);
        const SInt32 before = data->wZoomPercent;
        SendZoomCommandEvent(block, delta > 0 ? kZoomInCommand : kZoomOutCommand, &at);
        // The command left the zoom as it was, so the remaining notches would do nothing either.
        if (data->wZoomPercent == before)
            break;
        // An empty rectangle carries the page point through MapRectToPageView, which now works
        // with the new zoom.
        Rect kept { at.v, at.h, at.v, at.h };
        MapRectToPageView(&kept);
        // A zoomed page coordinate k lies at image coordinate margin + k, and it shows at the
        // pointer when the origin is margin + k - pointer. With k = 400 and the pointer at 250,
        // the origin is 3000 + 400 - 250 = 3150.
        const CGPoint origin { CGFloat(kPasteboardMargin + kept.left - pointer.h),
            CGFloat(kPasteboardMargin + kept.top - pointer.v) };
        SendScrollEventToView(&origin, data->wPageView);
    }
    return noErr;
}

// Answers the scroll view's question for image size, view size, line step and origin, converted to
// the float types that these parameters use.
OSStatus handle_get_info(EventRef event, ScalingScrollerData* data)
{
    // The page rectangle or zoom may have changed since the last answer, so the image size is
    // worked out again first.
    UpdateScrollerBounds(data);
    HIRect view {};
    HIViewGetBounds(data->wPageView, &view);
    HISize image { float(data->wScaledPasteBoardBounds.size.width), float(data->wScaledPasteBoardBounds.size.height) };
    HISize line { float(data->wLineSize.width), float(data->wLineSize.height) };
    HIPoint origin { float(data->wScrollOrigin.x), float(data->wScrollOrigin.y) };
    SetEventParameter(event, kEventParamImageSize, typeHISize, sizeof image, &image);
    SetEventParameter(event, kEventParamViewSize, typeHISize, sizeof view.size, &view.size);
    SetEventParameter(event, kEventParamLineSize, typeHISize, sizeof line, &line);
    SetEventParameter(event, kEventParamOrigin, typeHIPoint, sizeof origin, &origin);
    return noErr;
}

OSStatus handle_draw(EventRef event, WindowControlBlock* block)
{
    CGContextRef context = nullptr;
    OSStatus err = GetEventParameter(event, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof context, nullptr, &context);
    // There is nothing to draw into without a context; the error goes back to the caller.
    if (err) {
        report("GetEventParameter failed for kEventControlDraw");
        return err;
    }
    PreparePageViewDrawing(context, block, false);
    return noErr;
}

// Receives the events listed in kInstanceEvents. The user data is the window record that was in
// gWorkControlBlock when the view was constructed.
OSStatus HandleScalingScrollerEvent(EventHandlerCallRef call, EventRef event, void* userData)
{
    auto* block = static_cast<WindowControlBlock*>(userData);
    // Noted before anything else runs, because drawing can make another document current and the
    // draw branch has to put this one back.
    WindowControlBlock* const current = gCurDocControlBlock;
    LayoutDocumentWindowViews(block, false);
    // The window record holds what register_scaling_scroller returned, not a plain pointer, so it
    // is resolved anew for each event; the data itself is freed with the view.
    ScalingScrollerData* data = block ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData) : nullptr;
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    // Initialization has to reach the base class, so it is passed on before the test for a missing
    // record can end the handler.
    if (cls == kEventClassHIObject && kind == kEventHIObjectInitialize)
        return CallNextEventHandler(call, event);
    if (!data)
        return eventNotHandledErr;
    if (cls == kEventClassScrollable && kind == kEventScrollableGetInfo)
        return handle_get_info(event, data);
    if (cls == kEventClassScrollable && kind == kEventScrollableScrollTo)
        return handle_scroll_to(event, block, data);
    if (cls == kEventClassMouse && kind == kEventMouseWheelMoved)
        return handle_wheel(event, block, data);
    // The page or view size may have changed: the image bounds come first, since the bar ranges
    // are computed from them.
    if (cls == kEventClassScrollable && kind == kEventScrollableInfoChanged) {
        UpdateScrollerBounds(data);
        update_bars(data);
        return noErr;
    }
    if (cls == kEventClassControl && kind == kEventControlSetData)
        return handle_set_data(event, block);
    if (cls == kEventClassControl && kind == kEventControlDraw) {
        const OSStatus status = handle_draw(event, block);
        // A window behind the front one is drawn with its own document current (the
        // window system has it drawn again when it is uncovered); the document that was
        // current stays the one that commands, palettes and the workshop work on.
        if (current != gCurDocControlBlock && IsControlBlockInUse(current)
            && WindowOfBlock(block) != FrontNonFloatingWindow())
            MakeDocumentCurrent(current, false);
        return status;
    }
    return eventNotHandledErr;
}

// kEventControlBoundsChanged has no branch in the handler. It still runs the layout call at the
// handler's top and is then passed on as not handled.
const EventTypeSpec kInstanceEvents[] = {
    { kEventClassHIObject, kEventHIObjectInitialize },
    { kEventClassScrollable, kEventScrollableGetInfo },
    { kEventClassScrollable, kEventScrollableScrollTo },
    { kEventClassScrollable, kEventScrollableInfoChanged },
    { kEventClassControl, kEventControlSetData },
    { kEventClassControl, kEventControlBoundsChanged },
    { kEventClassControl, kEventControlDraw },
    { kEventClassMouse, kEventMouseWheelMoved },
};

// The record is freed with the view; the window record forgets it first.
void destruct(ScalingScrollerData* data)
{
    lv::forget_scaling_scroller(data);
    std::free(data);
}

// Construct allocates and fills the record; destruct receives that same record back as its
// instance pointer and frees it.
OSStatus ScalingScrollerFactoryHandler(EventHandlerCallRef, EventRef event, void* instance)
{
    if (GetEventKind(event) == kEventHIObjectDestruct) {
        destruct(static_cast<ScalingScrollerData*>(instance));
        return noErr;
    }
    if (GetEventKind(event) != kEventHIObjectConstruct)
        return eventNotHandledErr;
    // Cleared memory leaves the scroll bars, rulers and scroll view null until they are filled in,
    // and the code above tests for that.
    auto* data = static_cast<ScalingScrollerData*>(std::calloc(1, sizeof(ScalingScrollerData)));
    if (!data) {
        report("calloc fsailed in ScalingScrollerFactoryHandler");
        return eventNotHandledErr;
    }
    OSStatus err = GetEventParameter(event, kEventParamHIObjectInstance, typeHIObjectRef, nullptr, sizeof data->wPageView,
        nullptr, &data->wPageView);
    if (err) {
        report("GetEventParameter fsailed in ScalingScrollerFactoryHandler");
        // The record is not yet registered or handed to the HIObject, so nothing else would free
        // it.
        std::free(data);
        return err;
    }
    data->wScrollOrigin = CGPoint { 250, 250 };
    data->wLineSize = CGSize { 24, 24 };
    // Percentage and factor are two forms of one value and must change together, as
    // set_page_view_zoom does: 100 goes with 1.0.
    data->wZoomPercent = 100;
    data->wPageZoomFactor = 1.0;
    data->wRulersShown = 1;
    const ControlID id { kPageViewSignature, kPageViewID };
    if (SetControlID(data->wPageView, &id) != noErr)
        report("SetControlID failed!");
    // Hands the record to the HIObject system, which passes it back when the view is destroyed.
    err = SetEventParameter(event, kEventParamHIObjectInstance, typeVoidPtr, sizeof data, &data);
    // CreatePageScrollView finds the new record through this field, so the registration must
    // happen during construction.
    if (gWorkControlBlock)
        gWorkControlBlock->wDocumentWindow.wScalingScrollerData = lv::register_scaling_scroller(data);
    if (err == noErr)
        err = InstallEventHandler(HIObjectGetEventTarget(data->wPageView), HandleScalingScrollerEvent,
            sizeof kInstanceEvents / sizeof kInstanceEvents[0], kInstanceEvents, gWorkControlBlock, nullptr);
    return err;
}

// The scroll view made its two scroll bars when the page view went into it: the page
// view's own bar handling takes them over.
ControlRef adopt_bar(HIViewRef scrollView, const WindowControlBlock* block, bool vertical)
{
    // Takes the first scroll bar of the wanted direction among the subviews. A bar higher than
    // wide is vertical; a square one counts as horizontal.
    for (HIViewRef v = HIViewGetFirstSubview(scrollView); v; v = HIViewGetNextView(v)) {
        ControlKind kind {};
        HIRect frame {};
        if (GetControlKind(v, &kind) != noErr || kind.kind != kControlKindScrollBar || HIViewGetFrame(v, &frame) != noErr
            || (frame.size.height > frame.size.width) != vertical)
            continue;
        // Record index plus one: the third record has index 2 and gets reference 3, which
        // scroll_bar_moved turns back into index 2.
        SetControlReference(v, SInt32(block - gWindowTable) + 1);
        SetControlAction(v, scroll_bar_moved);
        return v;
    }
    return nullptr;
}

}

CFStringRef RegisterScalingScrollerClass()
{
    static const EventTypeSpec kFactoryEvents[] = {
        { kEventClassHIObject, kEventHIObjectConstruct },
        { kEventClassHIObject, kEventHIObjectDestruct },
    };
    CFStringRef id = CFSTR("org.lettrovane.ScalingScroller");
    // The 2 is the number of entries in kFactoryEvents and must change with that table.
    if (!g_class)
        HIObjectRegisterSubclass(id, kHIViewClassID, 0, ScalingScrollerFactoryHandler, 2, kFactoryEvents, nullptr, &g_class);
    return id;
}

OSStatus CreatePageScrollView(WindowControlBlock* block)
{
    HIViewRef scrollView = nullptr;
    OSStatus err = HIScrollViewCreate(kHIScrollViewOptionsVertScroll | kHIScrollViewOptionsHorizScroll
        | kHIScrollViewOptionsAllowGrow, &scrollView);
    if (err)
        return err;
    HIObjectRef pageView = nullptr;
    err = HIObjectCreate(RegisterScalingScrollerClass(), nullptr, &pageView);
    if (err)
        return err;
    // The bars can be found only after this step, so adopt_bar is called further down.
    err = HIViewAddSubview(scrollView, pageView);
    if (err)
        return err;
    HIViewSetVisible(scrollView, true);
    HIViewSetVisible(pageView, true);
    // Present only if the factory stored it in this same block, so gWorkControlBlock must equal
    // `block` here.
    ScalingScrollerData* data = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData);
    if (!data)
        return noErr;
    data->wPageView = pageView;
    data->wHorizScrollBar = adopt_bar(scrollView, block, false);
    data->wVertScrollBar = adopt_bar(scrollView, block, true);
    data->wScrollView = scrollView;
    return noErr;
}

HIViewRef GetWindowScrollerView(WindowControlBlock* block)
{
    // The window kind is checked before the document part of the record is read.
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return nullptr;
    ScalingScrollerData* data = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData);
    return data ? data->wPageView : nullptr;
}

// The scroll image is the zoomed page with the pasteboard round it, so it is recomputed
// with the page: a page that grew after its window was made (an opened picture's, a new
// page setup) kept the old page's image, and the bars stopped short of the new page's
// right and bottom edges until the zoom changed.
void UpdateScrollerPageBounds(ScalingScrollerData* data)
{
    if (!data)
        return;
    const double w = gPageRect.right - gPageRect.left, h = gPageRect.bottom - gPageRect.top;
    data->wPageBounds = rect_of(gPageRect.left, gPageRect.top, w, h);
    data->wScaledPageBounds = rect_of(0, 0, w * data->wPageZoomFactor, h * data->wPageZoomFactor);
    // The margin is added after scaling and does not grow with the zoom. A page of 612 by 792 at
    // 200 % is 1224 by 1584, and its image 7224 by 7584.
    const double margin = 2.0 * kPasteboardMargin;
    data->wPasteBoardBounds = rect_of(0, 0, data->wPageBounds.size.width + margin, data->wPageBounds.size.height + margin);
    data->wScaledPasteBoardBounds = rect_of(0, 0, data->wScaledPageBounds.size.width + margin,
        data->wScaledPageBounds.size.height + margin);
}

void UpdateScrollerBounds(ScalingScrollerData* data) { UpdateScrollerPageBounds(data); }

void ScrollPageViewTo(ScalingScrollerData* data, CGPoint origin)
{
    if (!data)
        return;
    HIRect view {};
    if (data->wPageView)
        HIViewGetBounds(data->wPageView, &view);
    const double maxX = scroll_limit(data->wScaledPasteBoardBounds.size.width, view.size.width);
    const double maxY = scroll_limit(data->wScaledPasteBoardBounds.size.height, view.size.height);
    // scroll_limit never returns less than 0, which std::clamp needs for a valid range. When the
    // image is smaller than the view, the origin becomes 0.
    origin.x = CGFloat(std::clamp(double(origin.x), 0.0, maxX));
    origin.y = CGFloat(std::clamp(double(origin.y), 0.0, maxY));
    // Taken after the clamp, so this is the distance really moved and not the one asked for.
    const double dx = origin.x - data->wScrollOrigin.x, dy = origin.y - data->wScrollOrigin.y;
    // The reference point moves against the scroll and so stays on the same spot of the page: when
    // the origin goes from 3000 to 3040, h drops by 40. The distance is brought into the SInt16
    // range first, as a jump across a large image can exceed it.
    gTrackingReferencePoint.h = SInt16(gTrackingReferencePoint.h - lv::saturating_trunc<SInt16>(dx));
    gTrackingReferencePoint.v = SInt16(gTrackingReferencePoint.v - lv::saturating_trunc<SInt16>(dy));
    data->wScrollOrigin = origin;
    data->wCurHVal = SInt32(origin.x);
    data->wCurVVal = SInt32(origin.y);
    data->wCurHMax = SInt32(maxX);
    data->wCurVMax = SInt32(maxY);
    // Reads the origin back from the record, so the new one must already be stored.
    update_bars(data);
    mark_views(data);
    // The text editor lies over its object on the page: it moves with the page.
    if (IsCocoaTextEditorVisible())
        SyncCocoaTextEditor(1);
}

namespace {

// Changes the zoom, recomputes the image and pulls the origin back inside it. An unchanged, zero
// or negative percentage is ignored, as is a block without a scroller record.
void set_page_view_zoom(WindowControlBlock* block, SInt32 percent)
{
    ScalingScrollerData* data = block ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData) : nullptr;
    if (!data || percent == data->wZoomPercent || percent <= 0)
        return;
    data->wZoomPercent = percent;
    // RecalcPageZoom takes no arguments, so the new zoom has to be in place before it is called.
    gZoomPercent = percent;
    data->wPageZoomFactor = percent / 100.0;
    RecalcPageZoom();
    UpdateScrollerBounds(data);
    HIRect view {};
    if (data->wPageView)
        HIViewGetBounds(data->wPageView, &view);
    CGPoint origin = data->wScrollOrigin;
    // After zooming out, the view may reach past the end of the image. With an image 6792 high, a
    // view of 600 and an origin of 6500, the view would end at 7100, so the origin becomes 6192.
    if (data->wScaledPasteBoardBounds.size.height < view.size.height + origin.y)
        origin.y = data->wScaledPasteBoardBounds.size.height - view.size.height;
    // An image smaller than the view makes the difference negative.
    origin.y = std::max<CGFloat>(origin.y, 0);
    if (data->wScaledPasteBoardBounds.size.width < view.size.width + origin.x)
        origin.x = data->wScaledPasteBoardBounds.size.width - view.size.width;
    origin.x = std::max<CGFloat>(origin.x, 0);
    // Called even when the origin is unchanged, because it also gives the bars their new range and
    // marks the views for redrawing.
    ScrollPageViewTo(data, origin);
}

}

// Constructed during static initialization, which ties lv::set_page_view_zoom to the function
// above without a call from start-up code.
const lv::InstallUpwardCall g_install_set_page_view_zoom(lv::set_page_view_zoom, set_page_view_zoom);
