// A small switch with two or three positions: a track with a sliding knob, and a label on
// each side (static texts beside it in its superview). Clicking the left side chooses the
// left position (value 0), the right side the right one (1), the middle steps through
// the positions (0, 1, 2 in a three-state switch).
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

struct CustomTrackingControlData {
    HIViewRef view;
    HIViewRef leftLabel;
    HIViewRef rightLabel;
};

extern HIObjectClassRef gCustomTrackingControlClass;
extern WindowRef gCustomTrackingControlWindow;

// The labels' texts go to the switch as 'cfst' data of parts 20 and 21.
OSStatus CreateCustomTrackingControl(WindowRef window, HIViewRef parent, const HIRect* frame, CFStringRef left,
    CFStringRef right, Boolean threeState, HIViewRef* outView);
CFStringRef RegisterCustomTrackingControlClass();
OSStatus CustomTrackingControlFactoryHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus CustomTrackingControlEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
OSStatus CreateCustomTrackingControlLabel(CustomTrackingControlData* data, ControlPartCode part);
