// Scrolling the page view (centring the page, a point or a zoom rectangle), the
// conversions between the coordinate spaces the program works in, and the document
// window's own window-event handler.
//
// Window coordinates are the window's; the page offset (3000 − scroll values) is where the
// page's top-left lies in them. Page coordinates are zoomed and relative to the page's
// top-left; document coordinates are unscaled, 72 per inch.
#pragma once

#include "platform/quartz/CGContext.h"
#include "shell/pageview/ScalingScroller.h"

// Centres the page in the page view.
OSStatus ConvertDocumentRectToView(WindowControlBlock* block, ScalingScrollerData* data);
// Scrolls so that the zoomed page point comes to the centre of the view.
void ScrollPageViewToCenterPoint(HIViewRef view, SInt32 h, SInt32 v);
// Centres the page (null rectangle) or zooms so that the zoomed page rectangle fills the
// window's content area.
void ZoomPageViewToRect(const Rect* r, WindowControlBlock* block);
void ConvertViewPointToPage(WindowControlBlock* block, Point* pt);
void OffsetRectToPage(WindowControlBlock* block, Rect* r);
void OffsetWindowRectToPage(WindowRef window, Rect* r);
void OffsetPageRectToWindow(WindowRef window, Rect* r);
void MapPointToPageView(Point* pt);
void MapRectToPageView(Rect* r);
void MapWindowRectToDocumentOffset(WindowRef window, Rect* r);
void MapWindowRectToDocument(WindowRef window, Rect* r);
void GetPageViewScrollOrigin(SInt32* h, SInt32* v);
void GetRulerThickness(SInt32* h, SInt32* v);
void GetWindowScrollArea(WindowRef window, ScalingScrollerData* data, Rect* area, Rect* inner);
void ScaleContextToPageZoom(CGContextRef context, float tx, float ty);
// The window handler of a document window: close, zoomed and bounds changed.
OSStatus HandleDocumentWindowEvent(EventHandlerCallRef call, EventRef event, void* userData);
