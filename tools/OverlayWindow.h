// Live feedback of the canvas tools. Every tracking loop draws into the document
// window's overlay: a transparent layer over the window's content that ignores clicks and
// is composed over the page without drawing the page again. The per-document overlay
// carries the standing feedback (the guide being dragged, the tracking-lines crosshair);
// a transient tracking overlay is open for the length of one drag.
//
// Overlay contexts are flipped: y grows downwards from the window content's top-left, so
// that Quartz drawing uses the window-local QuickDraw coordinates the mouse comes in.
//
// The protocol of a loop: open the surface (BeginOverlayTracking or
// CreateDocumentOverlay), poll the mouse with TrackMouseLocationWithOptions and a
// 0.001-second time-out, call UpdateAutoScroll each pass, clear, draw, flush; on mouse-up,
// cancel or a move without the button close the surface and change the model with undo.
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/MacWindows.h"
#include "model/WindowControlBlock.h"

#include <cstdint>

// Start and current mouse of the running loop (window-local).
extern Point gTrackingAnchor;
extern Point gTrackingPoint;
extern CGContextRef gTrackingOverlayContext;
extern UInt8 gHorizontalGuideDragActive;
extern UInt8 gVerticalGuideDragActive;
extern SInt16 gDraggedGuideIndex;
extern UInt8 gTrackingLinesShown;
extern UInt8 gStandingOverlayDisabled;

// Makes sure the window has its per-document overlay; outCreated says whether this call
// made it. False without a document block or page view.
Boolean CreateDocumentOverlay(WindowRef window, WindowControlBlock** outBlock, Boolean* outCreated);
void RebuildDocumentOverlay(WindowControlBlock* block);
void RedrawDocumentWindowAndOverlay(WindowControlBlock* block);
// The block's overlay context (null when it has none).
CGContextRef DocumentOverlayContext(WindowControlBlock* block);
// Clears the overlay and draws the standing feedback; nothing while the overlay is
// suspended (a sheet hangs on the window).
void ClearDocumentOverlay(WindowControlBlock* block, Boolean tracking);
void DrawStandingOverlayFeedback(WindowControlBlock* block, CGContextRef context, Boolean drawSelection, Boolean tracking);

// Opens the transient tracking overlay of the document window; answers whether the
// button is still down (false, and nothing opened, without a block or page view).
Boolean BeginOverlayTracking(WindowRef docWindow, Rect* outInnerRect, float startX, float startY);
// Closes it; does nothing when none is open.
void EndOverlayTracking(WindowRef docWindow);

// Sets the auto-scroll steps from where the mouse lies against the inner rectangle and
// starts or stops the tracking timer.
void UpdateAutoScroll(WindowRef window, Point mouse, const Rect* innerRect);
// Dispatches pending window events without waiting.
void PumpWindowEvents();

namespace lv {
// Times the front overlay was refreshed, for tests.
unsigned overlay_refresh_count();
// Times a page drawing found the front overlay up to date and kept it, for tests.
unsigned long overlays_kept();
// Closes every overlay, clears the tracking globals and chooses the mover again (the
// program-state reset).
void reset_canvas_tools();
// The page view's inner (auto-scroll) rectangle of a window, in window coordinates.
Rect auto_scroll_rect(WindowRef window);
}
