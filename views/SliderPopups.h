// Slider popup buttons: small numeric buttons that show one setting; pressing one opens
// a borderless window with one slider beside it, and dragging moves the value live. The
// primary popup has a vertical slider, the secondary a horizontal one (built and working,
// though every button the program makes is vertical).
//
// A client binds each button it makes to its setting (SetSliderPopupBinding): the range,
// how to read the value and how to store it. The popup views never reach into their
// clients' settings themselves.
#pragma once

#include "views/ViewServices.h"
#include "platform/core/Memory.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

// A button's record, and the tracking record the button's track and the object list
// build on the stack.
struct SliderPopupButtonData {
    HIViewRef view;
    UInt8 vertical;
    SInt16 value;
    UInt8 dragged;
    Point anchor;     // the object palette's opacity button: the popup's anchor in its window
    SInt32 rowCount;  // object list: rows, the last one the document template
    SInt32 rowIndex;  // object list: the row being edited
    Handle object;    // the object whose opacity is edited, or null
};

// When a binding's store runs: live while the pointer drives the popup, after a click in
// the open popup, and when a press on the button ends elsewhere with the popup open.
enum SliderPopupStore : UInt8 {
    kSliderStoreLive = 0,
    kSliderStoreAfterPopupClick = 1,
    kSliderStoreOnRelease = 2,
};

struct SliderPopupBinding {
    SInt32 minimum = 0;
    SInt32 maximum = 100;
    // The bound value as the button shows it.
    SInt32 (*read)(HIViewRef button) = nullptr;
    // Stores v; `record` is the tracking record (its object and row for the opacity
    // bindings).
    void (*store)(HIViewRef button, SInt16 v, SliderPopupStore when, SliderPopupButtonData* record) = nullptr;
    // The button that shows the same value and moves with this one, or null.
    HIViewRef (*linked)(HIViewRef button) = nullptr;
    // The object palette's opacity button: anchored at the record's anchor, shown in the
    // object palette's window group, and not drawn.
    Boolean objectPalette = false;
};

extern HIObjectClassRef gVSliderPopupButtonClass;
extern HIObjectClassRef gHSliderPopupButtonClass;
extern Rect gPrimarySliderPopupRect;
extern Rect gSecondarySliderPopupRect;
extern ControlRef gPrimarySlider;
extern ControlRef gSecondarySlider;
extern ControlActionUPP gPrimarySliderActionUPP;
extern ControlActionUPP gSecondarySliderActionUPP;
// Set while a popup value is being dragged; cleared whenever a slider popup is hidden.
extern UInt8 gSliderPopupTracking;
// The button whose popup is configured or open (also set by the other popup buttons).
extern HIViewRef gCurrentPopupButton;
// A second button that shows the same value, redrawn with the current one.
extern HIViewRef gLinkedSliderButton;

HIViewRef CreateSliderPopupButton(const Rect* bounds, UInt32 commandID, HIViewRef parent, Boolean vertical);
CFStringRef RegisterVSliderPopupButtonClass();
CFStringRef RegisterHSliderPopupButtonClass();
OSStatus VSliderPopupButtonFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus HSliderPopupButtonFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus SliderPopupButtonEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);

// The binding of a button (copied); a button without one has 0..100 and shows 55.
void SetSliderPopupBinding(HIViewRef button, const SliderPopupBinding& binding);
// The record of a slider popup button, or null.
SliderPopupButtonData* GetSliderPopupButtonData(HIViewRef button);

// Built once at start-up: the popups' rectangles come from the first item of DITL 4010
// (primary) and 4013 (secondary).
void CreateSliderPopupActionProcs();
void HidePrimarySliderPopupWindow();
void HideSecondarySliderPopupWindow();
void DrawPrimarySliderPopup();
void DrawSecondarySliderPopup();
SInt32 GetSliderPopupValue(Boolean primary);

void ConfigureSliderForButton(HIViewRef button);
// The anchor (global) is moved so that the thumb stands beside the button.
void ShowPrimarySliderPopupWindow(Point* anchor, HIViewRef button);
void ShowSecondarySliderPopupWindow(Point* anchor, HIViewRef button);
void OpenSliderPopupForButton(SliderPopupButtonData* data);
// `mouse` in the popup window's port coordinates.
void ApplySliderPopupValue(Point mouse, SliderPopupButtonData* data);
void PrimarySliderActionProc(ControlRef control, ControlPartCode part);
void SecondarySliderActionProc(ControlRef control, ControlPartCode part);
// A press in an open popup window, `where` local to it; answers 1.
SInt32 TrackSliderPopup(Point where, Boolean primary);
OSStatus TrackSliderPopupButton(EventRef event, SliderPopupButtonData* record);

namespace lv {
// Disposes of the popup windows and forgets the bindings (tests).
void reset_slider_popups();
}
