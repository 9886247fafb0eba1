// The twin picture-grid popup buttons of the style workshop: the opacity-mask button of
// each element pane and the bump-map button of the bump pane. Each shows the chosen cell
// of a 5 x 5 grid; pressing it opens a popup with the whole grid and a red frame around
// the choice, and dragging over the grid changes the choice live.
//
// The workshop binds each twin to its value (SetGridPopupBinding): the mask index of the
// current element's opacity, or the bump texture's image index.
#pragma once

#include "views/ViewServices.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

enum GridPopupKind : UInt8 {
    kOpacityMaskGrid = 0,
    kBumpMapGrid = 1,
};

struct GridPopupButtonData {
    HIViewRef view;
};

struct GridPopupBinding {
    // The chosen index (the bump texture's by its low 16 bits).
    SInt16 (*read)() = nullptr;
    // Stores an index that differs from the current one.
    void (*store)(SInt16 index) = nullptr;
    // True when the preview follows every step of a drag.
    Boolean (*livePreview)() = nullptr;
};

extern HIObjectClassRef gOpacityMaskPopupButtonClass;
extern HIObjectClassRef gBumpMapPopupButtonClass;
extern Rect gOpacityMaskPopupRect;
extern Rect gBumpMapPopupRect;
extern Rect gOpacityMaskGridRect;
extern Rect gBumpMapGridRect;
extern SInt16 gOpacityMaskIndexAtPress;
extern SInt16 gBumpMapIndexAtPress;
extern UInt8 gOpacityMaskTracking;
extern UInt8 gBumpMapTracking;

void SetGridPopupBinding(GridPopupKind kind, const GridPopupBinding& binding);
// The opacity start and end buttons of the mask button's pane, redrawn when its popup
// opens (a new mask resets those values).
void SetOpacityMaskPaneButtons(HIViewRef maskButton, HIViewRef startButton, HIViewRef endButton);

HIViewRef CreateOpacityMaskPopupButton(const Rect* bounds, UInt32 commandID, HIViewRef parent);
HIViewRef CreateBumpMapPopupButton(const Rect* bounds, UInt32 commandID, HIViewRef parent);
CFStringRef RegisterOpacityMaskPopupButtonClass();
CFStringRef RegisterBumpMapPopupButtonClass();
OSStatus OpacityMaskPopupButtonFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus BumpMapPopupButtonFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus OpacityMaskPopupButtonEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus BumpMapPopupButtonEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);

void DrawOpacityMaskPopupWindow();
void DrawBumpMapPopupWindow();
// `where` in the popup's local coordinates.
void ApplyOpacityMaskAtPoint(Point where);
void ApplyBumpMapAtPoint(Point where);
void ShowOpacityMaskPopupWindow(Point* anchor, HIViewRef button);
void ShowBumpMapPopupWindow(Point* anchor, HIViewRef button);
SInt32 OpenOpacityMaskPopupForButton(HIViewRef button);
SInt32 OpenBumpMapPopupForButton(HIViewRef button);
// A press in the open popup, `where` local to it; answers 1.
SInt32 TrackOpacityMaskPopup(Point where);
SInt32 TrackBumpMapPopup(Point where);

namespace lv {
void reset_grid_popups();
}
