/*
 * The timer callback ignores its arguments and hands each firing to DrawPendingMenuItemPreview.
 */
#include "shell/window/ApplicationTimer.h"

#include "shell/window/MenuItemPreview.h"

EventLoopTimerRef gApplicationTimer;
double gApplicationTimerInterval = 0.3;

void ApplicationTimerProc(EventLoopTimerRef, void*) { DrawPendingMenuItemPreview(); }
