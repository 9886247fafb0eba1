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
#include "shell/window/WindowControlBlock.h"

constexpr SInt32 kPasteboardMargin = 3000;
constexpr SInt16 kRulerThickness = 15;
constexpr SInt16 kScrollBarWidth = 15;
constexpr OSType kPageViewSignature = FOUR_CHAR_CODE("CASD");
constexpr SInt32 kPageViewID = FOUR_CHAR_CODE("HSLV");
constexpr ResType kZoomDataTag = FOUR_CHAR_CODE("SVSC");

struct ScalingScrollerData {
    HIViewRef wScrollView;
    HIViewRef wPageView;
    ControlRef wHorizScrollBar;
    ControlRef wVertScrollBar;
    HIViewRef wHorizRuler;
    HIViewRef wVertRuler;
    HIViewRef wRulerCorner;
    HIViewRef wSpareView;
    CGPoint wScrollOrigin;
    CGSize wLineSize;
    SInt32 wZoomPercent;
    double wPageZoomFactor;
    UInt8 wRulersShown;
    SInt32 wCurHVal, wCurHMin, wCurHMax;
    SInt32 wCurVVal, wCurVMin, wCurVMax;
    CGRect wPageBounds;
    CGRect wPasteBoardBounds;
    CGRect wScaledPageBounds;
    CGRect wScaledPasteBoardBounds;
    // The page view's frame in window coordinates, kept by the layout.
    Rect pageViewBounds;
    // The video template picture drawn over the page, loaded once (owned; null when none).
    struct CGImage* templateImage;
};

// The record a window block refers to, or null when it has none.
ScalingScrollerData* ResolveScalingScrollerData(Ref32<ScalingScrollerData> ref);

namespace lv {
// Registers a record and returns the reference a window block keeps.
Ref32<ScalingScrollerData> register_scaling_scroller(ScalingScrollerData* data);
void unregister_scaling_scroller(Ref32<ScalingScrollerData> ref);
}

// The page offset: where the page's top-left lies in window coordinates (3000 minus the
// scroll values); (0, 0) without a record.
void ReadScrollerControlValues(const ScalingScrollerData* data, SInt32* horizontal, SInt32* vertical);

// Registers the page view class once and returns its class id.
CFStringRef RegisterScalingScrollerClass();
// Makes the scroll view, the page view and the two scroll bars for the window record that
// gWorkControlBlock points to.
OSStatus CreatePageScrollView(WindowControlBlock* block);
// The page view of a document record with a scroller record; null otherwise.
HIViewRef GetWindowScrollerView(WindowControlBlock* block);
// Recomputes the unscaled and scaled page rectangles from the page and the zoom factor.
void UpdateScrollerPageBounds(ScalingScrollerData* data);
// The same and the two pasteboard rectangles.
void UpdateScrollerBounds(ScalingScrollerData* data);
// Scrolls the page view to the image point (clamped to the image), moves the bars and
// marks the views for display.
void ScrollPageViewTo(ScalingScrollerData* data, CGPoint origin);
// Hands the page view a new zoom percentage, as the 'SVSC' set-data does.
void SetPageViewZoom(WindowControlBlock* block, SInt32 percent);
