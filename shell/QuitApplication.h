// Quitting: the main loop's quit flag and the shut-down that closes the documents.
//
// LV_STANDIN("shell") FIXME: the least the quit Apple event needs; the main loop and the
// shut-down sequence of the application shell complete it.
#pragma once

#include "platform/core/MacTypes.h"

// Set when the main loop is to end after the current event.
extern UInt8 gQuitRequested;
// Closes every document (a cancel answers userCanceledErr) and saves the preferences.
OSErr QuitApplication();
