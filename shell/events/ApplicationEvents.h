// The handlers on the application target: commands that reach the application (quit, new,
// close), the document window that gains the focus becomes the current document, and the
// application timer.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "shell/window/ApplicationTimer.h"

extern UInt8 gMenuTrackingActive;

OSStatus InstallApplicationEventHandlers();
OSStatus HandleMenuTrackingEvent(EventHandlerCallRef call, EventRef event, void* userData);
OSStatus HandleApplicationEvent(EventHandlerCallRef call, EventRef event, void* userData);
// kEventAppActivated and kEventAppDeactivated; never handled, so others see them too.
OSStatus HandleApplicationActivation(UInt32 kind);
OSStatus HandleApplicationWindowEvent(EventHandlerCallRef call, EventRef event, void* userData);
OSStatus HandleWindowFocusAcquired(WindowRef window);

namespace lv {
// Takes the application target's handlers off again (the start-up installs them once).
void remove_application_event_handlers();
}
