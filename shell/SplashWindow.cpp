/*
 * Defines the shared splash window reference, null until something sets it.
 */
#include "shell/SplashWindow.h"

WindowRef gSplashWindow = nullptr;
