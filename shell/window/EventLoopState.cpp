/*
 * Defines the event loop's shared globals, all zero at program start.
 */
#include "shell/window/EventLoopState.h"

EventRecord gCurrentEvent;
UInt32 gMouseUpTime;
UInt8 gDocumentSetupPending;
UInt8 gTextEditorCommandPending;
UInt8 gEditTextEditorCommandPending;
