// The workshop's well buttons: four view classes of one design, a themed well with a
// translucent square inside that turns blue while the button is pressed. The push and
// control buttons of the effects page (…_3) and of the shadow page (…_2) differ only in
// their class ids. A hit inside answers the button part, so the standard tracking
// presses it and a release inside sends the view's command.
#pragma once

#include "platform/toolbox/HIView.h"

// The instance record of a well button.
struct CustomButtonData {
    HIViewRef view;
};

// Each registers its class on first use (a failed registration is tried again on the
// next call) and answers the class id to make instances with HIObjectCreate.
CFStringRef RegisterCustomPushButton3();
CFStringRef RegisterCustomControlButton3();
CFStringRef RegisterCustomPushButton2();
CFStringRef RegisterCustomControlButton2();

OSStatus CustomButtonEventHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
