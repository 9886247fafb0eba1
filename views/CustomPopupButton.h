// The style workshop's swatch buttons: each shows an element's fill kind, shader or fore
// or back colour. Pressing one opens the workshop's fill-type popup or prepares its colour
// popup; holding it follows the fill-type popup; a release over the button asks for the
// shared colour panel ('SHCP'), one over the fill-type grid commits the fill kind there.
//
// The page builders give each button its role (SetCustomPopupButtonRole); a button
// without one draws like a colour button and only sends 'SHCP'.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"

struct CustomPopupButtonData {
    HIViewRef view;
};

enum CustomPopupButtonKind : UInt8 {
    kSwatchNoRole = 0,
    kSwatchFillKind,
    kSwatchShader,
    kSwatchForeColor,
    kSwatchBackColor,
};

struct CustomPopupButtonRole {
    CustomPopupButtonKind kind = kSwatchNoRole;
    // The workshop page (0 main, 1 shadow, 2 effects) whose pane holds the button.
    SInt32 page = 0;
    // A shader button that opens the fill-type popup (the fill pane's).
    Boolean opensFillTypePopup = false;
};

extern HIObjectClassRef gCustomPopupButtonClass;

HIViewRef CreateCustomPopupButton(const Rect* bounds, UInt32 commandID, HIViewRef parent);
CFStringRef RegisterCustomPopupButtonClass();
OSStatus CustomPopupButtonFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus CustomPopupButtonEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
void SetCustomPopupButtonRole(HIViewRef button, const CustomPopupButtonRole& role);

// Shows the fill-type popup window at (200, 200) in the popup group.
void ShowFillTypePopupWindow();
// Shows the fill-type popup, or follows the mouse in it when it is open; answers the
// selection (the workshop may change it while tracking).
SInt32 ShowOrTrackFillTypePopup(SInt32 selection);
void TrackFillTypePopupAtMouse();
// Sets the colour popup's state for the fore or back colour; an edited colour with its
// own tint gives index -1.
SInt16 PrepareColorPopupState(SInt16 colorIndex, Boolean fore);

namespace lv {
void reset_custom_popup_buttons();
}
