#include "shell/window/DocumentWindowViews.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "render/RenderServices.h"
#include "shell/pageview/ScalingScroller.h"
#include "shell/window/WindowTable.h"

Rect gDocumentContentRect;
Rect gHorizRulerRect;
Rect gVertRulerRect;
Rect gRulerCornerRect;
SInt16 gRulerThicknessInEffect = kRulerThickness;

namespace {
unsigned s_layouts;
bool s_laying_out;

void place(HIViewRef view, float x, float y, float w, float h)
{
    if (!view)
        return;
    const HIRect frame = HIRectMake(x, y, w < 0 ? 0 : w, h < 0 ? 0 : h);
    HIViewSetFrame(view, &frame);
}

void place_rulers(ScalingScrollerData* data, const HIRect& page, float r)
{
    HIViewRef rulers[] = { data->wHorizRuler, data->wVertRuler, data->wRulerCorner };
    if (r == 0) {
        for (HIViewRef v : rulers)
            if (v)
                HIViewSetVisible(v, false);
        return;
    }
    place(data->wHorizRuler, page.origin.x, page.origin.y - r, page.size.width, r);
    place(data->wVertRuler, page.origin.x - r, page.origin.y, r, page.size.height);
    place(data->wRulerCorner, page.origin.x - r, page.origin.y - r, r, r);
    for (HIViewRef v : rulers)
        if (v)
            HIViewSetVisible(v, true);
}

void lay_out(WindowControlBlock* block, ScalingScrollerData* data, HIViewRef content)
{
    UpdateScrollerPageBounds(data);
    block->wDocumentWindow.wDocTemplate.overallBounds = gPageRect;
    block->wDocumentWindow.wDocTemplate.businessBounds = gPageRect;
    HIRect bounds {};
    HIViewGetBounds(content, &bounds);
    place(data->wScrollView, 0, 0, bounds.size.width, bounds.size.height);
    const float w = bounds.size.width, h = bounds.size.height, bar = kScrollBarWidth;
    const float r = data->wRulersShown ? kRulerThickness : 0;
    gRulerThicknessInEffect = SInt16(r);
    place(data->wHorizScrollBar, 0, h - bar, w - bar, bar);
    place(data->wVertScrollBar, w - bar, 0, bar, h - bar);
    const HIRect page = HIRectMake(r, r, w - bar - r, h - bar - r);
    place(data->wPageView, page.origin.x, page.origin.y, page.size.width, page.size.height);
    data->pageViewBounds = { SInt16(page.origin.y), SInt16(page.origin.x), SInt16(page.origin.y + page.size.height),
        SInt16(page.origin.x + page.size.width) };
    // Handles and other feedback over the page stop at the rulers and the scroll bars.
    lv::set_window_overlay_area(WindowOfBlock(block), &data->pageViewBounds);
    place_rulers(data, page, r);
}
}

void LayoutDocumentWindowViews(WindowControlBlock* block, Boolean)
{
    if (s_laying_out || !block || block->wWindowKind != kDocumentWindowKind)
        return;
    ++s_layouts;
    WindowRef window = WindowOfBlock(block);
    HIViewRef content = nullptr;
    if (!window || HIViewFindByID(HIViewGetRoot(window), kHIViewWindowContentID, &content) != noErr || !content)
        return;
    s_laying_out = true;
    MakeDocumentCurrent(block, true);
    if (ScalingScrollerData* data = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData))
        lay_out(block, data, content);
    s_laying_out = false;
}

void GetDocumentContentRect(Ref32<OpaqueWindowPtr> windowRef, Rect* r)
{
    WindowRef window = lv::window_from_reference(windowRef.ref);
    WindowControlBlock* block = GetWindowControlBlock(window);
    if (!window && block)
        window = WindowOfBlock(block);
    Rect pb {};
    if (window)
        GetWindowPortBounds(window, &pb);
    const ScalingScrollerData* data = block && block->wWindowKind == kDocumentWindowKind
        ? ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData)
        : nullptr;
    const SInt16 ruler = !data || data->wRulersShown ? kRulerThickness : 0;
    *r = { SInt16(pb.top + ruler), SInt16(pb.left + ruler), SInt16(pb.bottom - kScrollBarWidth),
        SInt16(pb.right - kScrollBarWidth) };
    gRulerCornerRect = { pb.top, pb.left, SInt16(pb.top + kRulerThickness), SInt16(pb.left + kRulerThickness) };
    gHorizRulerRect = { pb.top, r->left, SInt16(pb.top + kRulerThickness), r->right };
    gVertRulerRect = { r->top, pb.left, r->bottom, SInt16(pb.left + kRulerThickness) };
}

namespace lv {
unsigned document_layout_count() { return s_layouts; }
}
