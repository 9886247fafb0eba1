// The application timer: it draws the pending menu item preview while a menu is open. The
// application's start-up installs it; an animated preview changes its period.
#pragma once

#include "platform/toolbox/CarbonEvents.h"

extern EventLoopTimerRef gApplicationTimer;
// The timer's period in seconds: 0.3, or the rate of the last animated preview.
extern double gApplicationTimerInterval;

void ApplicationTimerProc(EventLoopTimerRef timer, void* userData);
