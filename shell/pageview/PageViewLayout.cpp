/*
 * Scrolls and zooms the page view and converts between window, zoomed page and document
 * coordinates. The conversions take the page offset from the scroller and, where the zoom matters,
 * scale by the ratio of two page sizes. Centring computes a scroll origin and sends it to the view
 * as an event, while zooming to a rectangle goes through the zoom command in PageViewEvents.cpp.
 * The window handler ties these to the window's life: a resize lays the views out again and
 * centres the page.
 */
#include "shell/pageview/PageViewLayout.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "render/RenderServices.h"
#include "shell/window/DocumentClosing.h"
#include "shell/window/DocumentWindowViews.h"
#include "model/WindowTable.h"
#include "shell/pageview/PageViewEvents.h"
#include "render/page/PageGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

ScalingScrollerData* scroller_of(WindowControlBlock* block)
{
    return block ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData) : nullptr;
}

// The page view's frame in window coordinates.
HIRect view_frame(const ScalingScrollerData* data)
{
    const Rect& r = data->pageViewBounds;
    return HIRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void page_offset(WindowControlBlock* block, SInt32* h, SInt32* v)
{
    ReadScrollerControlValues(scroller_of(block), h, v);
}

// A page coordinate held in a QuickDraw coordinate. The largest page zoomed in lies past
// the 16-bit range at its far side: there a point stops at the range's end rather than
// wrapping round to the page's other side, where a click would land on other objects.
SInt16 coordinate(SInt64 v) { return SInt16(std::clamp<SInt64>(v, -32768, 32767)); }

}

// Works backwards from where the page should lie. A page 612 wide at zoom 1 in a view 800 wide
// that starts at 15 needs a gap of 400 - 306 = 94, so with a margin of 3000 the origin is 3000 -
// 94 - 15 = 2891. The page offset is then 109, which is the view's left plus the gap.
OSStatus ConvertDocumentRectToView(WindowControlBlock* block, ScalingScrollerData* data)
{
    if (!block || !data)
        return noErr;
    const SInt32 scaledW = SInt32(std::trunc(data->wPageBounds.size.width * data->wPageZoomFactor));
    const SInt32 scaledH = SInt32(std::trunc(data->wPageBounds.size.height * data->wPageZoomFactor));
    const HIRect f = view_frame(data);
    CGPoint origin { CGFloat(kPasteboardMargin - (SInt32(f.size.width * 0.5) - scaledW / 2) - f.origin.x),
        CGFloat(kPasteboardMargin - (SInt32(f.size.height * 0.5) - scaledH / 2) - f.origin.y) };
    SendScrollEventToView(&origin, data->wPageView);
    return noErr;
}

void ScrollPageViewToCenterPoint(HIViewRef view, SInt32 h, SInt32 v)
{
    if (!view)
        return;
    HIRect f {};
    HIViewGetFrame(view, &f);
    // HIViewGetFrame answers in the superview's coordinates; a null destination converts the frame
    // to the window's, which the scroll origin is reckoned in.
    HIViewConvertRect(&f, HIViewGetSuperview(view), nullptr);
    // With a view 800 wide at 0 and h = 200, the origin is 3000 - (400 - 200) = 2800: the page
    // starts at 200 and the point lands at 400, the centre.
    CGPoint origin { CGFloat(kPasteboardMargin - (f.size.width * 0.5 - h) - f.origin.x),
        CGFloat(kPasteboardMargin - (f.size.height * 0.5 - v) - f.origin.y) };
    SendScrollEventToView(&origin, view);
}

void ZoomPageViewToRect(const Rect* r, WindowControlBlock* block)
{
    ScalingScrollerData* data = scroller_of(block);
    if (!data)
        return;
    GetDocumentContentRect(block->wWindow, &gDocumentContentRect);
    // An empty rectangle is treated like a null one, which also keeps the divisions below from
    // meeting a zero width or height.
    if (!r || EmptyRect(r)) {
        ConvertDocumentRectToView(block, data);
        return;
    }
    const double width = r->right - r->left, height = r->bottom - r->top;
    const double areaW = gDocumentContentRect.right - gDocumentContentRect.left;
    const double areaH = gDocumentContentRect.bottom - gDocumentContentRect.top;
    // The smaller ratio lets the whole rectangle fit: 200 by 100 in an area of 800 by 600 gives
    // min(4, 6) = 4. The rectangle is already zoomed, so the ratio multiplies the present factor.
    // SetPageZoomCentered then turns the product into a fixed step, so the fit is approximate.
    const double fit = std::min(areaW / width, areaH / height);
    Rect keep = *r;
    SetPageZoomCentered(block, data->wPageZoomFactor * fit, &keep);
}

void ConvertViewPointToPage(WindowControlBlock* block, Point* pt)
{
    if (!scroller_of(block))
        return;
    SInt32 h, v;
    page_offset(block, &h, &v);
    // Widened before subtracting, so the difference itself cannot wrap; with a page offset of 109,
    // a window h of 400 becomes 291.
    pt->h = coordinate(SInt64(pt->h) - h);
    pt->v = coordinate(SInt64(pt->v) - v);
}

// Each edge is limited on its own, so a rectangle that reaches past the 16-bit range shrinks at
// that side instead of turning inside out.
void OffsetRectToPage(WindowControlBlock* block, Rect* r)
{
    if (!scroller_of(block))
        return;
    SInt32 h, v;
    page_offset(block, &h, &v);
    *r = { coordinate(SInt64(r->top) - v), coordinate(SInt64(r->left) - h), coordinate(SInt64(r->bottom) - v),
        coordinate(SInt64(r->right) - h) };
}

void OffsetWindowRectToPage(WindowRef window, Rect* r) { OffsetRectToPage(GetWindowControlBlock(window), r); }

void OffsetPageRectToWindow(WindowRef window, Rect* r)
{
    WindowControlBlock* block = GetWindowControlBlock(window);
    if (!scroller_of(block))
        return;
    SInt32 h, v;
    page_offset(block, &h, &v);
    OffsetRect(r, SInt16(h), SInt16(v));
}

// Built during static initialisation, it hands the function to a hook that lower layers can call
// without including shell headers.
const lv::InstallUpwardCall g_install_offset_page_rect_to_window(lv::offset_page_rect_to_window, OffsetPageRectToWindow);

// Maps from the zoomed page to the unzoomed one: on a page 612 wide shown 1224 wide, h = 200
// becomes 100. MapRectToPageView goes the opposite way.
void MapPointToPageView(Point* pt) { MapPt(pt, &gPageViewRect, &gPageRect); }
void MapRectToPageView(Rect* r) { MapRect(r, &gPageRect, &gPageViewRect); }

void MapWindowRectToDocumentOffset(WindowRef window, Rect* r)
{
    WindowControlBlock* block = GetWindowControlBlock(window);
    ScalingScrollerData* data = scroller_of(block);
    if (!data)
        return;
    // From the zoomed page to the page itself, both moved by the pasteboard margin, in
    // 64 bits: a page zoomed in passes the 16-bit range that a QuickDraw map works in.
    SInt32 h, v;
    page_offset(block, &h, &v);
    const SInt64 scaledW = SInt64(std::trunc(data->wScaledPageBounds.size.width)),
                 scaledH = SInt64(std::trunc(data->wScaledPageBounds.size.height));
    const SInt64 pageW = SInt64(std::trunc(data->wPageBounds.size.width)),
                 pageH = SInt64(std::trunc(data->wPageBounds.size.height));
    // At 200 %, with 612 shown as 1224 and a page offset of 109, a window x of 309 is 200 on the
    // zoomed page, 200 * 612 / 1224 = 100 on the page, and 3100 with the margin. Multiplying first
    // keeps the precision, and a zero scaled size yields the margin alone.
    auto map = [](SInt64 x, SInt64 scaled, SInt64 page) {
        return coordinate(kPasteboardMargin + (scaled ? x * page / scaled : 0));
    };
    *r = { map(SInt64(r->top) - v, scaledH, pageH), map(SInt64(r->left) - h, scaledW, pageW),
        map(SInt64(r->bottom) - v, scaledH, pageH), map(SInt64(r->right) - h, scaledW, pageW) };
}

void MapWindowRectToDocument(WindowRef window, Rect* r)
{
    MapWindowRectToDocumentOffset(window, r);
    OffsetRect(r, SInt16(-kPasteboardMargin), SInt16(-kPasteboardMargin));
}

// Gives the page's top-left relative to the view's own corner, not the window's: a scroll value of
// 2891 and a view left of 15 give 3000 - 2891 - 15 = 94.
void GetPageViewScrollOrigin(SInt32* h, SInt32* v)
{
    if (!gCurDocControlBlock) {
        *h = *v = 0;
        return;
    }
    if (ScalingScrollerData* data = scroller_of(gCurDocControlBlock)) {
        *h = kPasteboardMargin - data->wCurHVal - data->pageViewBounds.left;
        *v = kPasteboardMargin - data->wCurVVal - data->pageViewBounds.top;
    }
}

void GetRulerThickness(SInt32* h, SInt32* v)
{
    const ScalingScrollerData* data = scroller_of(gCurDocControlBlock);
    *h = *v = data && data->wRulersShown ? kRulerThickness : 0;
}

// The two results use different origins: area ends in screen coordinates, inner stays relative to
// area's top-left corner. For a port that starts at 0, inner's left is 16 with or without rulers.
// The 16 taken off the right and bottom leaves out the scroll bars.
void GetWindowScrollArea(WindowRef window, ScalingScrollerData* data, Rect* area, Rect* inner)
{
    if (!data)
        return;
    GetWindowPortBounds(window, area);
    if (data->wRulersShown) {
        area->left = SInt16(area->left + kRulerThickness);
        area->top = SInt16(area->top + kRulerThickness);
    }
    area->right = SInt16(area->right - 16);
    area->bottom = SInt16(area->bottom - 16);
    *inner = *area;
    InsetRect(inner, 16, 16);
    if (data->wRulersShown)
        OffsetRect(inner, -kRulerThickness, -kRulerThickness);
    Rect bounds;
    GetWindowBounds(window, kWindowContentRgn, &bounds);
    OffsetRect(area, bounds.left, bounds.top);
}

void ScaleContextToPageZoom(CGContextRef context, float tx, float ty)
{
    // Translating before scaling keeps tx and ty in unzoomed units: with tx = 10 and a factor of
    // 2, x = 5 lands at 20. The context's state is not saved here, so the caller must restore it.
    CGContextTranslateCTM(context, tx, ty);
    const ScalingScrollerData* data = scroller_of(gCurDocControlBlock);
    const float factor = data ? float(data->wPageZoomFactor) : 1.0f;
    CGContextScaleCTM(context, factor, factor);
    if (gCurDocControlBlock)
        gCurDocControlBlock->wDrawingScale = factor;
}

// Only the event kind is tested, and kinds are unique only within a class, so install it for
// window events alone. userData is the control block, checked first because events can still
// arrive after the block has been released.
OSStatus HandleDocumentWindowEvent(EventHandlerCallRef, EventRef event, void* userData)
{
    auto* block = static_cast<WindowControlBlock*>(userData);
    if (!IsControlBlockInUse(block))
        return eventNotHandledErr;
    WindowRef window = WindowOfBlock(block);
    switch (GetEventKind(event)) {
    case kEventWindowClose:
        // CloseFrontDocument takes no window, so the one being closed must be in front first.
        // Returning noErr keeps the standard handler from disposing of the window as well.
        BringToFront(window);
        SelectWindow(window);
        LayoutDocumentWindowViews(block, true);
        CloseFrontDocument();
        return noErr;
    case kEventWindowBoundsChanged: {
        UInt32 attributes = 0;
        OSStatus err = GetEventParameter(event, kEventParamAttributes, typeUInt32, nullptr, sizeof attributes, nullptr,
            &attributes);
        if (err)
            return err;
        // A plain move changes nothing inside the window. After a resize the layout comes first,
        // because centring reads the view's bounds.
        if (attributes & kWindowBoundsChangeSizeChanged) {
            LayoutDocumentWindowViews(block, true);
            ConvertDocumentRectToView(block, scroller_of(block));
        }
        return noErr;
    }
    default:
        return eventNotHandledErr;
    }
}
