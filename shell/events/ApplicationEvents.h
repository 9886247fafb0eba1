// The handlers on the application target: commands that reach the application (quit, new,
// close), the document window that gains the focus becomes the current document, and the
// application timer.
#pragma once

#include "platform/toolbox/CarbonEvents.h"

extern EventLoopTimerRef gApplicationTimer;
// The timer's period in seconds: 0.3, or the rate of the last animated preview.
extern double gApplicationTimerInterval;
extern UInt8 gMenuTrackingActive;

OSStatus InstallApplicationEventHandlers();
OSStatus HandleMenuTrackingEvent(EventHandlerCallRef call, EventRef event, void* userData);
OSStatus HandleApplicationEvent(EventHandlerCallRef call, EventRef event, void* userData);
OSStatus HandleApplicationWindowEvent(EventHandlerCallRef call, EventRef event, void* userData);
OSStatus HandleWindowFocusAcquired(WindowRef window);
void ApplicationTimerProc(EventLoopTimerRef timer, void* userData);

namespace lv {
// Takes the application target's handlers off again (the start-up installs them once).
void remove_application_event_handlers();
}
