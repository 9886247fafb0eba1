// The page view's record of a document window (the views, the scroll position and the
// zoom the window shows) and the window's drawable content rectangle with the three ruler
// rectangles computed beside it. The page view itself (its class, its drawing, its
// scrolling) is the window layer's; the engine reads the record and asks the page view to
// zoom through the slot below.
#pragma once

#include "foundation/UpwardCall.h"
#include "model/WindowControlBlock.h"
#include "platform/quartz/CGGeometry.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"

constexpr SInt32 kPasteboardMargin = 3000;
constexpr SInt16 kRulerThickness = 15;
constexpr SInt16 kScrollBarWidth = 15;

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
// Unregisters the record under whichever reference it has (before it is freed).
void forget_scaling_scroller(const ScalingScrollerData* data);
}

// The page offset: where the page's top-left lies in window coordinates (3000 minus the
// scroll values); (0, 0) without a record.
void ReadScrollerControlValues(const ScalingScrollerData* data, SInt32* horizontal, SInt32* vertical);

extern Rect gDocumentContentRect;
extern Rect gHorizRulerRect;
extern Rect gVertRulerRect;
extern Rect gRulerCornerRect;
// The ruler thickness in effect (15, or 0 with the rulers hidden), set by every layout.
extern SInt16 gRulerThicknessInEffect;

// The drawable document area in window coordinates: the port less the scroll bars and,
// with rulers shown, less the rulers. Recomputes the three ruler rectangles.
void GetDocumentContentRect(Ref32<OpaqueWindowPtr> window, Rect* r);

// Hands the page view a new zoom percentage, as the 'SVSC' set-data does; nothing without
// a page view.
void SetPageViewZoom(WindowControlBlock* block, SInt32 percent);
// Lays out the window's views and makes its document the current one. Nested calls (from
// the events the document switch sends) return at once. Nothing without a window layer.
void LayoutDocumentWindowViews(WindowControlBlock* block, Boolean flag);
// `local` is the click in the window (the page view's content). Without objects a guide
// under the click takes it (dragged, or deleted off the page): true then, false
// otherwise. With objects and Control held (Shift not): shows menu 166 checked for the
// active object, 2 points below the click, hands a choice to the object menu's handler
// and answers false, so that a caller that goes on with the click may. `chosen` receives
// the menu result (0 when the menu was not shown or left without a choice). Without a
// page view nothing is shown and the answer is false.
Boolean ShowObjectPopupAtClick(WindowRef window, EventRef event, Point local, WindowControlBlock* block,
    SInt32* chosen = nullptr);

namespace lv {
// The page view's routines behind SetPageViewZoom, LayoutDocumentWindowViews and
// ShowObjectPopupAtClick.
extern UpwardCall<void(WindowControlBlock* block, SInt32 percent)> set_page_view_zoom;
extern UpwardCall<void(WindowControlBlock* block, Boolean flag)> layout_document_window_views;
extern UpwardCall<Boolean(WindowRef window, EventRef event, Point local, WindowControlBlock* block, SInt32* chosen)>
    show_object_popup_at_click;
}
