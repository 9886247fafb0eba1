// The application's text-input key handler, reached by windows that take text events.
#pragma once

#include "foundation/ui/TextInputKeyCall.h"
#include "platform/toolbox/CarbonEvents.h"

// The routine behind HandleTextInputKeyEvent (foundation/ui/TextInputKeyCall.h) is installed here.

// The same rule for a key of the event loop: true when the key closed the open popup
// windows (and so goes nowhere else).
Boolean ClosePopupWindowsForKey(UniChar key, Boolean commandDown);
