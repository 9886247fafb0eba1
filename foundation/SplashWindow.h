// The splash window the start-up sequence shows while it loads libraries and builds
// menus: the About window (ShowAboutWindow with its splash flag), disposed when the
// windows stand.
#pragma once

#include "platform/toolbox/MacWindows.h"

// The splash window while it is open, else none.
extern WindowRef gSplashWindow;
