/*
 * Holds the installable key handler and passes its status back to the caller.
 */
#include "foundation/ui/TextInputKeyCall.h"

lv::UpwardCall<OSStatus(EventHandlerCallRef, EventRef)> lv::handle_text_input_key_event_call;

OSStatus HandleTextInputKeyEvent(EventHandlerCallRef callRef, EventRef event)
{
    return lv::handle_text_input_key_event_call(callRef, event);
}
