#include "shell/PageViewDrawing.h"

#include "foundation/QDStateSavers.h"
#include "model/CurrentDocument.h"
#include "model/CurrentObject.h"
#include "model/DrawObjects.h"
#include "model/ObjectBounds.h"
#include "palettes/PaletteServices.h"
#include "render/RenderServices.h"
#include "shell/DocumentWindowViews.h"
#include "shell/Rulers.h"
#include "shell/ScalingScroller.h"
#include "tools/ToolServices.h"
#include "shell/WindowCommands.h"
#include "shell/WindowTable.h"
#include "platform/toolbox/WindowHost.h"

#include <cstdio>
#include <cstdlib>

namespace {
unsigned s_draws;

// A start-up timing run (bench/startup, with LV_EXIT_AFTER_FIRST_PAGE set) ends the
// program as soon as a shown document window has drawn its page: the time from exec to
// that exit is the user's stopwatch from launch to the first page on screen.
void exit_if_timing_start_up(WindowControlBlock* block)
{
    static const bool timing = std::getenv("LV_EXIT_AFTER_FIRST_PAGE") != nullptr;
    if (!timing || !lv::host_widget_visible(WindowOfBlock(block)))
        return;
    std::fflush(nullptr);
    std::_Exit(0);
}

void draw_background(CGContextRef context, const ScalingScrollerData* data, SInt32 h, SInt32 v)
{
    const Rect& view = data->pageViewBounds;
    // The pasteboard around the page.
    CGContextSetRGBFillColor(context, 0.80, 0.80, 0.82, 1);
    CGContextFillRect(context, CGRectMake(0, 0, view.right - view.left, view.bottom - view.top));
    ForeColor(blackColor);
    // The one-point frame falls on whole pixels: half a point out and one point wider.
    CGRect page = CGRectMake(CGFloat(gPageViewRect.left + h - view.left) - CGFloat(0.5),
        CGFloat(gPageViewRect.top + v - view.top) - CGFloat(0.5), CGFloat(gPageViewRect.right - gPageViewRect.left) + 1,
        CGFloat(gPageViewRect.bottom - gPageViewRect.top) + 1);
    DrawPageBackgroundCG(context, page);
}
}

OSStatus PreparePageViewDrawing(CGContextRef context, WindowControlBlock* block, Boolean skipBackground)
{
    if (!block || block->wWindowKind != kDocumentWindowKind)
        return noErr;
    LayoutDocumentWindowViews(block, false);
    const ScalingScrollerData* data = ResolveScalingScrollerData(block->wDocumentWindow.wScalingScrollerData);
    if (!data)
        return noErr;
    ++s_draws;
    SInt32 h = 0, v = 0;
    ReadScrollerControlValues(data, &h, &v);
    if (!skipBackground && context)
        draw_background(context, data, h, v);
    CGrafPtr port = nullptr;
    GetPort(&port);
    Rect portBounds {};
    GetPortBounds(port, &portBounds);
    {
        // Local coordinates become page coordinates; the clip keeps the page view's pixels.
        StSaveClip clip;
        Rect viewRect = data->pageViewBounds;
        SetOrigin(SInt16(portBounds.left - h), SInt16(portBounds.top - v));
        OffsetRect(&viewRect, SInt16(-h), SInt16(-v));
        ClipRect(&viewRect);
        // Only the objects in the shown part of the page view that is being drawn (the
        // port's visible region: the whole window, or the area a paint brings up to date).
        Rect area = viewRect;
        if (RgnHandle visible = NewRgn()) {
            GetPortVisibleRegion(port, visible);
            Rect visibleBounds {};
            GetRegionBounds(visible, &visibleBounds);
            DisposeRgn(visible);
            // A port without a visible region of its own draws the whole view.
            if (!EmptyRect(&visibleBounds) && !SectRect(&area, &visibleBounds, &area))
                area = Rect {};
        }
        lv::DrawingAreaScope drawn(area);
        DrawAllObjects(0, 0, port, nullptr, 0, false, false, nullptr, Point {}, 0, context);
        SetOrigin(portBounds.left, portBounds.top);
    }
    // The object palette's thumbnails show the render caches this drawing brought up to
    // date (a style applied, an object edited): the list follows when what its rows show
    // changed since the last page drawing.
    RefreshObjectListIfReady();
    Rect selection {};
    GetSelectedObjectsBounds(&selection);
    block->wDocumentWindow.wDocumentState.wSelectionRect = selection;
    if (!skipBackground && context)
        DrawGuidesCG(context, CGPoint { CGFloat(h - data->pageViewBounds.left), CGFloat(v - data->pageViewBounds.top) },
            CGSize { CGFloat(data->pageViewBounds.right - data->pageViewBounds.left),
                CGFloat(data->pageViewBounds.bottom - data->pageViewBounds.top) });
    // The standing feedback follows the page: the front document's overlay is redrawn
    // after each full draw, but not while a tracking loop (the button is down) draws its
    // own feedback into that overlay.
    if (!gOverlayTrackingActive && !Button() && block == gCurDocControlBlock)
        RefreshFrontOverlayWindow();
    exit_if_timing_start_up(block);
    return noErr;
}

unsigned lv::page_draw_count() { return s_draws; }
