// The page view of a document window: a custom view inside a scroll view. It tells the
// scroll bars how large the scroll image is (the zoomed page with a 3000-point pasteboard
// on every side), keeps the scroll position and draws the page offset by it. The page's
// top-left corner is image point (3000, 3000).
//
// Scroll values are 32-bit: a large page at 800 % with its pasteboard passes the 16-bit
// range.
#pragma once

#include "platform/quartz/CGGeometry.h"
#include "platform/toolbox/HIView.h"
#include "model/PageViewRecord.h"
#include "model/WindowControlBlock.h"

constexpr OSType kPageViewSignature = FOUR_CHAR_CODE("CASD");
constexpr SInt32 kPageViewID = FOUR_CHAR_CODE("HSLV");
constexpr ResType kZoomDataTag = FOUR_CHAR_CODE("SVSC");

// Registers the page view class once and returns its class id.
CFStringRef RegisterScalingScrollerClass();
// Makes the scroll view, the page view and the two scroll bars for the window record that
// gWorkControlBlock points to.
OSStatus CreatePageScrollView(WindowControlBlock* block);
// The page view of a document record with a scroller record; null otherwise.
HIViewRef GetWindowScrollerView(WindowControlBlock* block);
// Recomputes the unscaled and scaled page rectangles from the page and the zoom factor,
// and with them the two pasteboard rectangles (the scroll image), which follow the page.
void UpdateScrollerPageBounds(ScalingScrollerData* data);
// The same: all four rectangles.
void UpdateScrollerBounds(ScalingScrollerData* data);
// Scrolls the page view to the image point (clamped to the image), moves the bars and
// marks the views for display.
void ScrollPageViewTo(ScalingScrollerData* data, CGPoint origin);
