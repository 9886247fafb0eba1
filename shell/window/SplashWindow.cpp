/*
 * Defines the shared splash window reference, null until something sets it.
 */
#include "shell/window/SplashWindow.h"

WindowRef gSplashWindow = nullptr;
