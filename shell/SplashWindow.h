// The splash window the start-up sequence shows while it loads libraries and builds menus.
//
// LV_STANDIN("shell") FIXME: the least the status line needs; the start-up sequence opens
// and closes the window.
#pragma once

#include "platform/toolbox/MacWindows.h"

// The splash window while it is open, else none.
extern WindowRef gSplashWindow;
