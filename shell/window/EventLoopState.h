// What the event loop shares with the windows and palettes: the event being handled, the
// time of the last mouse-up, and the commands a click asks the loop to run on its next
// pass (after the click's own tracking has ended). The loop itself is in
// shell/events/MainEventLoop.h.
#pragma once

#include "platform/toolbox/Events.h"

extern EventRecord gCurrentEvent;
extern UInt32 gMouseUpTime;
// Open the document setup window.
extern UInt8 gDocumentSetupPending;
// Open the text editor on the selected text object, for a new text or for an edit.
extern UInt8 gTextEditorCommandPending;
extern UInt8 gEditTextEditorCommandPending;
