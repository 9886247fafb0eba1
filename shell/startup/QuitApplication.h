// Quitting: the documents are closed (a refused close keeps the program running), then,
// after the event loop, what start-up made is released.
#pragma once

#include "platform/core/MacTypes.h"

// Set when the main loop is to end after the current event.
extern UInt8 gQuitRequested;
// noErr when the program may quit; userCanceledErr when a document stayed open.
OSErr QuitApplication();
void ShutdownApplication();
void DisposeApplicationResources();
