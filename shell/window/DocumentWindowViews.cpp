/*
 * Positions the scroll view, scroll bars, page view and rulers of a document window from the size
 * of its content view. A request arrives through the installed upward call, passes the guards and
 * makes the block's document current before any frame is computed. The resulting page area is also
 * kept in the scroller data and limits the window's overlay.
 */
#include "shell/window/DocumentWindowViews.h"

#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"
#include "render/RenderServices.h"
#include "shell/pageview/ScalingScroller.h"
#include "model/WindowTable.h"

namespace {
unsigned s_layouts;
// Set while a layout runs, so a request raised by moving the views is dropped instead of
// recursing.
bool s_laying_out;

// A missing view is skipped, and a negative size becomes 0, as when the window is smaller than its
// bars and rulers.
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
    // The bar is taken off the right and bottom, the ruler off the left and top: with a bar of 15
    // and a ruler of 20, a content width of 400 gives a page 365 wide starting at 20.
    const HIRect page = HIRectMake(r, r, w - bar - r, h - bar - r);
    place(data->wPageView, page.origin.x, page.origin.y, page.size.width, page.size.height);
    data->pageViewBounds = { SInt16(page.origin.y), SInt16(page.origin.x), SInt16(page.origin.y + page.size.height),
        SInt16(page.origin.x + page.size.width) };
    // Handles and other feedback over the page stop at the rulers and the scroll bars.
    lv::set_window_overlay_area(WindowOfBlock(block), &data->pageViewBounds);
    place_rulers(data, page, r);
}
}

namespace {

void layout_document_window_views(WindowControlBlock* block, Boolean)
{
    if (s_laying_out || !block || block->wWindowKind != kDocumentWindowKind)
        return;
    // Counted before the window lookup, so a request that finds no content view still counts.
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

}

const lv::InstallUpwardCall g_install_layout(lv::layout_document_window_views, layout_document_window_views);

namespace lv {
unsigned document_layout_count() { return s_layouts; }
}
