/*
 * Holds the one splash window reference, null until a window is stored in it.
 */
#include "foundation/SplashWindow.h"

WindowRef gSplashWindow = nullptr;
