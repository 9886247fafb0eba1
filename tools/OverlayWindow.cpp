#include "tools/OverlayWindow.h"
#include "foundation/ResetRegistry.h"
#include "tools/PoofAnimation.h"
#include "tools/AlignPalette.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "foundation/QDStateSavers.h"
#include "platform/quartz/QuartzPorts.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "model/ObjectAccess.h"
#include "model/ObjectBounds.h"
#include "model/ObjectList.h"
#include "model/OverlayRefresh.h"
#include "render/feedback/SelectionFeedback.h"
#include "render/RenderServices.h"
#include "render/ToolPredicates.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Cursors.h"
#include "platform/toolbox/Events.h"
#include "shell/window/DocumentWindowViews.h"
#include "shell/pageview/PageViewLayout.h"
#include "shell/pageview/Rulers.h"
#include "shell/pageview/ScalingScroller.h"
#include "foundation/AutoScrollStep.h"
#include "model/WindowTable.h"
#include "shell/pageview/PageViewEvents.h"
#include "tools/OptionsDialog.h"
#include "tools/RotateAngleDialog.h"
#include "tools/RotateTracking.h"
#include "tools/PathPointSelection.h"
#include "tools/PathNodeMarks.h"
#include "tools/PenPaths.h"
#include "tools/ShaperHandleState.h"
#include "tools/state/ToolState.h"
#include "tools/TrackingSupport.h"

#include <algorithm>
#include <cstring>
#include <map>

Point gTrackingAnchor;
Point gTrackingPoint;
Rect gFeedbackRect;
UInt8 gOverlayTrackingActive;
CGContextRef gTrackingOverlayContext;
UInt8 gAutoScrollSuppressed;
UInt8 gHorizontalGuideDragActive;
UInt8 gVerticalGuideDragActive;
SInt16 gDraggedGuideIndex = -1;
UInt8 gTrackingLinesShown;
UInt8 gStandingOverlayDisabled;

namespace {

// The path tools see the path of the one selected path object (or text on a path): its
// outline, its points, and the handles of its selected points (with the pen, of the points
// about the current one). The drags of points, handles and the pen draw their own.
void draw_selected_path(WindowControlBlock* block, CGContextRef context)
{
    if (!IsPathEditingTool() || gMouseTrackingActive || gPenTrackingActive || lv::list_is_empty())
        return;
    const bool pen = gCurrentTool == kPenTool;
    // The pen's first anchor lives only in the list until its second click.
    const bool loneAnchor = (gPathEdit.flags & kPenFirstAnchor) && !gPathEdit.penObject && gPathNodeCount > 0;
    if (!loneAnchor) {
        if (CountSelectedObjects() != 1)
            return;
        ObjectRecHandle path = nullptr;
        for (ObjectRecHandle h = gTopObjectHandle; h && *h; h = lv::next_of(h))
            if ((*h)->active() && !(*h)->deleted() && (IsPathPanel(h) || IsTextOnPath(h))) {
                path = h;
                break;
            }
        if (!path || !LoadObjectPathForEditing(path, nullptr))
            return;
    }
    const Point origin = lv::page_to_window(block, { 0, 0 });
    lv::draw_edited_path(context, origin.h, origin.v, !pen);
}


unsigned s_refreshes = 0;
unsigned long s_kept = 0;
bool s_drawingStanding = false;
// What the front overlay's standing feedback was last drawn from (0: nothing known).
std::uint64_t s_standingKey = 0;
unsigned long s_standingDraws = 0;

struct FeedbackKey {
    std::uint64_t h = 0x6A09E667F3BCC908ull;
    void bytes(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
};
// The per-document overlay contexts. The window record's own slot holds a 32-bit
// reference, which a context pointer does not fit.
// Each context remembers the window and the overlay pixels it was made over: a record
// that has since been given to another window (a document closed, another opened, maybe
// at the same address), or a window resized (which makes its overlay anew), must not draw
// into released pixels.
struct OverlayEntry {
    CGContextRef context;
    WindowRef window;
    unsigned long long generation;
};
std::map<WindowControlBlock*, OverlayEntry> s_contexts;

void drop_stale_overlay(WindowControlBlock* block)
{
    auto it = s_contexts.find(block);
    if (it != s_contexts.end()
        && (!IsValidWindowPtr(it->second.window)
            || lv::window_overlay_generation(it->second.window) != it->second.generation
            || (it->second.window != WindowOfBlock(block)
                && it->second.window != lv::window_from_reference(block->wSavedWindow.ref)))) {
        CGContextRelease(it->second.context);
        s_contexts.erase(it);
    }
}
WindowRef s_trackingWindow = nullptr;

ScalingScrollerData* scroller_of(WindowControlBlock* block)
{
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return nullptr;
    return ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData);
}

// A context over the window's overlay layer, flipped to window-local coordinates.
CGContextRef make_overlay_context(WindowRef window)
{
    CGrafPtr port = lv::window_overlay_port(window);
    if (!port)
        return nullptr;
    CGContextRef context = nullptr;
    if (CreateCGContextForPort(port, &context) != noErr || !context)
        return nullptr;
    Rect bounds {};
    GetPortBounds(port, &bounds);
    CGContextTranslateCTM(context, 0, CGFloat(bounds.bottom - bounds.top));
    CGContextScaleCTM(context, 1, -1);
    return context;
}

void clear_context(WindowRef window, CGContextRef context)
{
    CGrafPtr port = lv::window_overlay_port(window);
    if (!port || !context)
        return;
    Rect bounds {};
    GetPortBounds(port, &bounds);
    CGContextClearRect(context, CGRectMake(0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top));
}

Point global_to_local(WindowRef window, Point global)
{
    Rect content {};
    GetWindowBounds(window, kWindowContentRgn, &content);
    return { SInt16(global.v - content.top), SInt16(global.h - content.left) };
}

void stroke_line(CGContextRef context, CGFloat x0, CGFloat y0, CGFloat x1, CGFloat y1)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, x0, y0);
    CGContextAddLineToPoint(context, x1, y1);
    CGContextStrokePath(context);
}

}

Boolean CreateDocumentOverlay(WindowRef window, WindowControlBlock** outBlock, Boolean* outCreated)
{
    if (outCreated)
        *outCreated = false;
    WindowControlBlock* block = FindWindowControlBlock(window);
    if (outBlock)
        *outBlock = block;
    if (!block)
        return false;
    drop_stale_overlay(block);
    if (s_contexts.count(block))
        return true;
    if (!scroller_of(block))
        return false;
    CGContextRef context = make_overlay_context(window);
    if (!context)
        return false;
    s_contexts[block] = { context, window, lv::window_overlay_generation(window) };
    block->wOverlayWindow = block->wWindow;
    Rect area {}, inner {};
    GetWindowScrollArea(window, scroller_of(block), &area, &inner);
    block->wOverlayBounds = area;
    block->wOverlayInnerBounds = inner;
    Point mouse {};
    GetGlobalMouse(&mouse);
    gTrackingAnchor = global_to_local(window, mouse);
    if (outCreated)
        *outCreated = true;
    return true;
}

Boolean DisposeOverlayWindow(WindowControlBlock* block)
{
    if (!block)
        return false;
    drop_stale_overlay(block);
    auto it = s_contexts.find(block);
    if (it != s_contexts.end()) {
        WindowRef window = WindowOfBlock(block);
        clear_context(window, it->second.context);
        CGContextRelease(it->second.context);
        s_contexts.erase(it);
        if (window)
            lv::window_overlay_changed(window);
    }
    block->wOverlayWindow = {};
    return true;
}

CGContextRef DocumentOverlayContext(WindowControlBlock* block)
{
    drop_stale_overlay(block);
    auto it = s_contexts.find(block);
    return it == s_contexts.end() ? nullptr : it->second.context;
}

void RebuildDocumentOverlay(WindowControlBlock* block)
{
    if (!block || block->wWindowKind != kDocumentWindowKind || !DocumentOverlayContext(block))
        return;
    DisposeOverlayWindow(block);
    CreateDocumentOverlay(WindowOfBlock(block), nullptr, nullptr);
    ClearDocumentOverlay(block, false);
}

void RedrawDocumentWindowAndOverlay(WindowControlBlock* block)
{
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return;
    if (WindowRef window = WindowOfBlock(block))
        InvalidateWindowContent(window);
    RebuildDocumentOverlay(block);
}

void RefreshFrontOverlayWindow()
{
    ++s_refreshes;
    if (!gCurDocControlBlock || s_drawingStanding)
        return;
    // The selection's handles and the guides live only in the overlay: a page that is
    // drawn with no drag under way gets its overlay, so they show after every click.
    // A window that is not on the screen (one drawn for output) gets none.
    WindowRef window = WindowOfBlock(gCurDocControlBlock);
    if (!DocumentOverlayContext(gCurDocControlBlock)
        && (gOverlayTrackingActive || !window || !IsWindowVisible(window)
            || !CreateDocumentOverlay(window, nullptr, nullptr)))
        return;
    ClearDocumentOverlay(gCurDocControlBlock, gOverlayTrackingActive);
}

const lv::InstallUpwardCall g_install_refresh_front_overlay(lv::refresh_front_overlay_window, RefreshFrontOverlayWindow);

void ClearDocumentOverlay(WindowControlBlock* block, Boolean tracking)
{
    CGContextRef context = DocumentOverlayContext(block);
    if (!block || block->wOverlayHideCount > 0 || !context || s_drawingStanding)
        return;
    s_standingKey = 0;
    WindowRef window = WindowOfBlock(block);
    // Only what is inked needs clearing, when nothing but this drew into the overlay since
    // (which told where its ink went); otherwise all of it.
    CGrafPtr port = lv::window_overlay_port(window);
    Rect all {};
    if (port)
        GetPortBounds(port, &all);
    Rect before = all;
    const bool known = lv::window_overlay_ink(window, &before);
    if (known) {
        if (!EmptyRect(&before))
            CGContextClearRect(context,
                CGRectMake(before.left, before.top, before.right - before.left, before.bottom - before.top));
    } else {
        clear_context(window, context);
    }
    // Drawing the standing feedback may draw the page again (in tracking mode), which
    // must not come back here.
    s_drawingStanding = true;
    DrawStandingOverlayFeedback(block, context, true, tracking);
    s_drawingStanding = false;
    CGContextFlush(context);
    // The window composes the overlay again only where it was inked before or is now.
    const Rect ink = lv::scan_overlay_ink(window);
    Rect changed = known ? before : all;
    if (EmptyRect(&changed))
        changed = ink;
    else if (!EmptyRect(&ink))
        UnionRect(&changed, &ink, &changed);
    lv::window_overlay_changed_in(window, changed, ink);
    ++s_standingDraws;
}

namespace {
// Everything the standing feedback of the tools that keep their overlay is drawn from,
// besides the page (the objects, their selection, the scroll and zoom), which `pageKey`
// names.
std::uint64_t standing_feedback_key(WindowControlBlock* block, std::uint64_t pageKey)
{
    FeedbackKey k;
    k.value(pageKey);
    k.value(block);
    WindowRef window = WindowOfBlock(block);
    k.value(window);
    k.value(lv::window_overlay_generation(window));
    k.value(lv::window_overlay_area(window));
    k.value(block->wOverlayHideCount);
    if (const ScalingScrollerData* data = scroller_of(block)) {
        k.value(data->pageViewBounds);
        k.value(data->wZoomPercent);
        k.value(data->wRulersShown);
        SInt32 h = 0, v = 0;
        ReadScrollerControlValues(data, &h, &v);
        k.value(h);
        k.value(v);
    }
    k.value(gToolSelection);
    k.value(gOverlayTrackingActive);
    k.value(gDraggedGuideIndex);
    k.value(gHorizontalGuideDragActive);
    k.value(gVerticalGuideDragActive);
    k.value(gHorGuidesZoomed);
    k.value(gVertGuidesZoomed);
    k.value(gTrackingLinesShown);
    if (gTrackingLinesShown)
        k.value(gTrackingPoint);
    k.value(gStandingOverlayDisabled);
    k.value(gWorkRect);
    k.value(gRotationCentreInView);
    k.value(gRulerWidthH);
    k.value(gRulerWidthV);
    k.value(gSelectionColor);
    k.value(gHighlightColor);
    k.value(gCurObjectHandle);
    k.value(gMouseTrackingActive);
    k.value(gPenTrackingActive);
    return k.h;
}
}

void RefreshFrontOverlayAfterPage(std::uint64_t pageKey)
{
    WindowControlBlock* block = gCurDocControlBlock;
    // The path tools and the shaper draw points and envelopes from state of their own:
    // their overlay is always drawn again.
    const bool keyed = pageKey != 0 && block && !IsPathEditingTool() && gCurrentTool != kShaperTool
        && gCurrentTool != kShaperHandleDragTool;
    const std::uint64_t key = keyed ? standing_feedback_key(block, pageKey) : 0;
    if (keyed && key == s_standingKey && DocumentOverlayContext(block)
        && lv::window_overlay_ink(WindowOfBlock(block), nullptr)) {
        ++s_refreshes;
        ++s_kept;
        return;
    }
    const unsigned long draws = s_standingDraws;
    RefreshFrontOverlayWindow();
    // Kept only when this refresh drew it.
    if (keyed && s_standingDraws != draws && DocumentOverlayContext(block)
        && lv::window_overlay_ink(WindowOfBlock(block), nullptr))
        s_standingKey = key;
}

void DrawStandingOverlayFeedback(WindowControlBlock* block, CGContextRef context, Boolean drawSelection, Boolean tracking)
{
    ScalingScrollerData* data = scroller_of(block);
    if (gStandingOverlayDisabled || !data || !context)
        return;
    // One device pixel, centred on the pixel row or column the line covers.
    const CGFloat h = 0.5;
    CGContextSetLineWidth(context, 1.0);
    const Rect& view = data->pageViewBounds;
    SInt32 originH = 0, originV = 0;
    ReadScrollerControlValues(data, &originH, &originV);
    // The construction template over the objects, when the user has it drawn here rather
    // than on the page. The overlay is in window coordinates and the template's overlay
    // mode draws in the page view's own, which start at the view's corner.
    const DocTemplate& docTemplate = gCurDocTemplate;
    if (block == gCurDocControlBlock && !docTemplate.docIsVideoBased()
        && docTemplate.drawContructionTemplateInOverlay()) {
        CGContextSaveGState(context);
        CGContextClipToRect(context, CGRectMake(view.left, view.top, view.right - view.left, view.bottom - view.top));
        CGContextTranslateCTM(context, view.left, view.top);
        lv::draw_construction_template(0.5f, float(data->wPageZoomFactor), data, context, 1);
        CGContextRestoreGState(context);
    }
    // The page view draws the standing guides; the one being dragged follows the mouse here.
    if (gDraggedGuideIndex >= 0 && gDraggedGuideIndex < kGuideSlots) {
        CGContextSetRGBStrokeColor(context, 0.0, 0.6, 1.0, 1.0);
        if (gHorizontalGuideDragActive) {
            const CGFloat y = CGFloat(gHorGuidesZoomed[gDraggedGuideIndex] + originV) + h;
            stroke_line(context, view.left, y, view.right, y);
        }
        if (gVerticalGuideDragActive) {
            const CGFloat x = CGFloat(gVertGuidesZoomed[gDraggedGuideIndex] + originH) + h;
            stroke_line(context, x, view.top, x, view.bottom);
        }
    }
    if (gTrackingLinesShown) {
        CGContextSetRGBStrokeColor(context, 1.0, 0.0, 1.0, 0.5);
        stroke_line(context, view.left, gTrackingPoint.v + h, view.right, gTrackingPoint.v + h);
        stroke_line(context, gTrackingPoint.h + h, view.top, gTrackingPoint.h + h, view.bottom);
    }
    if (!tracking)
        draw_selected_path(block, context);
    // The page view never draws selection marks: the selection's frames, handles and
    // outlines are drawn here while no drag hides them. The rotate tools keep their frames
    // and rotation centre even where the caller leaves the selection out.
    const bool rotateTool = gCurrentTool >= kRotateTool && gCurrentTool <= kRotateContainerTool + 1;
    if ((!tracking || gCurrentTool == kShaperHandleDragTool) && (drawSelection || rotateTool)) {
        if (CGrafPtr port = lv::window_overlay_port(WindowOfBlock(block))) {
            StSaveGWorld saved;
            SetGWorld(port, nullptr);
            // At rest the selection tools' frame and handles are those of the whole
            // selection, where the mover finds them; the shared work rectangle is left as
            // it was (it still holds the last marquee).
            const Rect work = gWorkRect;
            if (!tracking && (gCurrentTool == kMoverTool || gCurrentTool == 30 || gCurrentTool == 42)) {
                Rect selection {};
                gWorkRect = GetSelectedObjectsBounds(&selection) ? selection : Rect {};
            }
            DrawOverlayFeedback(context, originH, originV, false, true);
            gWorkRect = work;
        }
    }
}

Boolean BeginOverlayTracking(WindowRef docWindow, Rect* outInnerRect, float startX, float startY)
{
    WindowControlBlock* block = FindWindowControlBlock(docWindow);
    ScalingScrollerData* data = scroller_of(block);
    if (!data || gOverlayTrackingActive)
        return false;
    CGContextRef context = make_overlay_context(docWindow);
    if (!context)
        return false;
    SetThemeCursor(kThemeCrossCursor);
    if (outInnerRect)
        *outInnerRect = lv::auto_scroll_rect(docWindow);
    gOverlayTrackingActive = 1;
    gTrackingAnchor = { SInt16(startY), SInt16(startX) };
    gTrackingOverlayContext = context;
    s_trackingWindow = docWindow;
    // The selection's handles disappear while it is dragged.
    if (DocumentOverlayContext(block))
        ClearDocumentOverlay(block, true);
    return StillDown();
}

void EndOverlayTracking(WindowRef docWindow)
{
    if (!gOverlayTrackingActive)
        return;
    SetTrackingTimer(docWindow, false);
    gAutoScrollDeltaH = gAutoScrollDeltaV = 0;
    gOverlayTrackingActive = 0;
    WindowRef window = s_trackingWindow ? s_trackingWindow : docWindow;
    clear_context(window, gTrackingOverlayContext);
    CGContextRelease(gTrackingOverlayContext);
    gTrackingOverlayContext = nullptr;
    s_trackingWindow = nullptr;
    if (window) {
        lv::window_overlay_changed(window);
        InvalidateWindowContent(window);
    }
    if (WindowControlBlock* block = FindWindowControlBlock(window))
        ClearDocumentOverlay(block, false);
    SetThemeCursor(kThemeArrowCursor);
}

void UpdateAutoScroll(WindowRef window, Point mouse, const Rect* inner)
{
    if (!inner || PtInRect(mouse, inner)) {
        gAutoScrollDeltaH = gAutoScrollDeltaV = 0;
        SetTrackingTimer(window, false);
        gAutoScrollSuppressed = 0;
        return;
    }
    if (gAutoScrollSuppressed) {
        gAutoScrollDeltaH = gAutoScrollDeltaV = 0;
        SetTrackingTimer(window, false);
        return;
    }
    SInt32 h = mouse.h < inner->left ? mouse.h - inner->left : mouse.h > inner->right ? mouse.h - inner->right : 0;
    SInt32 v = mouse.v < inner->top ? mouse.v - inner->top : mouse.v > inner->bottom ? mouse.v - inner->bottom : 0;
    gAutoScrollDeltaH = SInt16(std::clamp<SInt32>(h, -16, 16));
    gAutoScrollDeltaV = SInt16(std::clamp<SInt32>(v, -16, 16));
    SetTrackingTimer(window, true);
}

void PumpWindowEvents()
{
    EventRef event = nullptr;
    while (ReceiveNextEvent(0, nullptr, kEventDurationNoWait, true, &event) == noErr && event) {
        if (GetEventClass(event) == kEventClassWindow)
            SendEventToEventTarget(event, GetEventDispatcherTarget());
        ReleaseEvent(event);
        event = nullptr;
    }
}

unsigned lv::overlay_refresh_count() { return s_refreshes; }
unsigned long lv::overlays_kept() { return s_kept; }

Rect lv::auto_scroll_rect(WindowRef window)
{
    WindowControlBlock* block = FindWindowControlBlock(window);
    ScalingScrollerData* data = scroller_of(block);
    if (!data)
        return {};
    // In window coordinates: the page view's area inset by 16 on every side.
    Rect inner = data->pageViewBounds;
    InsetRect(&inner, 16, 16);
    return inner;
}

void lv::reset_canvas_tools()
{
    for (auto& [block, entry] : s_contexts)
        CGContextRelease(entry.context);
    s_contexts.clear();
    s_standingKey = 0;
    if (gTrackingOverlayContext)
        CGContextRelease(gTrackingOverlayContext);
    gTrackingOverlayContext = nullptr;
    s_trackingWindow = nullptr;
    gTrackingAnchor = gTrackingPoint = {};
    gFeedbackRect = {};
    gOverlayTrackingActive = gAutoScrollSuppressed = 0;
    gHorizontalGuideDragActive = gVerticalGuideDragActive = 0;
    gDraggedGuideIndex = -1;
    gTrackingLinesShown = gStandingOverlayDisabled = 0;
    lv::reset_tool_selection();
    lv::reset_rotate_tracking();
    lv::reset_rotate_angle_dialog();
    lv::reset_web_link_dialog();
    lv::reset_align_palette();
    lv::set_poof_frame_hook(nullptr);
    lv::reset_shaper_tool();
    lv::reset_path_edit_state();
    lv::reset_rubber_band();
    gPenTrackingActive = 0;
}
const lv::RegisterReset g_reset_canvas_tools("canvas tools", 10, lv::reset_canvas_tools);
