/*
 * Passes Unicode key events that carry text on to the next handler and ends those without any.
 */
#include "shell/TextInputKeyHandler.h"

OSStatus HandleTextInputKeyEvent(EventHandlerCallRef callRef, EventRef event)
{
    if (GetEventKind(event) != kEventTextInputUnicodeForKeyEvent)
        return eventNotHandledErr;
    UniChar text[8] = {};
    UInt32 size = 0;
    OSStatus err = GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, sizeof text, &size, text);
    if (err)
        return err;
    // The size is in bytes: below 2, not even one UniChar came.
    if (size < sizeof(UniChar))
        return noErr;
    return CallNextEventHandler(callRef, event);
}
