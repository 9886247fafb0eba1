// The application's text-input key handler, reached by windows that take text events.
#pragma once

#include "platform/toolbox/CarbonEvents.h"

// Acts on kind 2 (Unicode for a key event) only. While a popup window of the palettes is
// open, Return, Enter, Escape and Command-period close every popup window (their values
// are applied as they change, so closing keeps them) and go no further; other keys are
// not handled. With no popup window open the key goes to the next handler.
OSStatus HandleTextInputKeyEvent(EventHandlerCallRef callRef, EventRef event);
// The same rule for a key of the event loop: true when the key closed the open popup
// windows (and so goes nowhere else).
Boolean ClosePopupWindowsForKey(UniChar key, Boolean commandDown);
