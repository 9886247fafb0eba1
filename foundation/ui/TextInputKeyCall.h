// The application's text-input key handler, which windows that take text events hand
// their key events to first. The shell installs it; while it is not linked nothing is
// handled and noErr is answered.
#pragma once

#include "foundation/UpwardCall.h"
#include "platform/toolbox/CarbonEvents.h"

// Acts on kind 2 (Unicode for a key event) only. While a popup window of the palettes is
// open, Return, Enter, Escape and Command-period close every popup window (their values
// are applied as they change, so closing keeps them) and go no further; other keys are
// not handled. With no popup window open the key goes to the next handler.
OSStatus HandleTextInputKeyEvent(EventHandlerCallRef callRef, EventRef event);

namespace lv {
extern UpwardCall<OSStatus(EventHandlerCallRef callRef, EventRef event)> handle_text_input_key_event_call;
}
