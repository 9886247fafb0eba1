// The application's text-input key handler, reached by windows that take text events.
#pragma once

#include "platform/toolbox/CarbonEvents.h"

// Acts on kind 2 (Unicode for a key event) only. FIXME: closing the popup windows on
// Return, Enter, Escape and Command-period needs the popup windows of the palettes;
// until they exist every key is passed to the next handler.
OSStatus HandleTextInputKeyEvent(EventHandlerCallRef callRef, EventRef event);
