/*
 * Lets certain keys close the open popup windows before text input receives them. The registered
 * handler takes the first character of a text input event and the state of the command key, and
 * passes both to ClosePopupWindowsForKey, which HandleKeyDown also calls for classic key events.
 */
#include "shell/events/TextInputKeyHandler.h"

#include "palettes/PaletteServices.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/MacWindows.h"

namespace {

// Return, Enter, Escape, or the period with the command key.
bool closes_popups(UniChar key, bool command)
{
    return key == 13 || key == 3 || key == 27 || (command && key == '.');
}

bool command_key_down(EventRef event)
{
    // The modifiers are read from the raw keyboard event carried inside the text input event. If
    // either is missing, the command key counts as up, so a period closes nothing.
    EventRef raw = nullptr;
    UInt32 modifiers = 0;
    if (GetEventParameter(event, kEventParamTextInputSendKeyboardEvent, typeEventRef, nullptr, sizeof raw, nullptr, &raw)
            != noErr
        || !raw
        || GetEventParameter(raw, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers)
            != noErr)
        return false;
    return (modifiers & cmdKey) != 0;
}

OSStatus handle_text_input_key_event(EventHandlerCallRef callRef, EventRef event)
{
    if (GetEventKind(event) != kEventTextInputUnicodeForKeyEvent)
        return eventNotHandledErr;
    UniChar text[8] = {};
    UInt32 size = 0;
    OSStatus err = GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, sizeof text, &size, text);
    if (err)
        return err;
    // Without a whole character there is no text[0] to judge, and the event counts as handled.
    if (size < sizeof(UniChar))
        return noErr;
    // A key that closes the popups is used up here and types nothing; other keys are reported as
    // not handled.
    if (AnyPopupWindowVisible())
        return ClosePopupWindowsForKey(text[0], command_key_down(event)) ? OSStatus(noErr) : OSStatus(eventNotHandledErr);
    return CallNextEventHandler(callRef, event);
}

const lv::InstallUpwardCall g_install_handle_text_input_key_event(lv::handle_text_input_key_event_call,
    handle_text_input_key_event);

}

Boolean ClosePopupWindowsForKey(UniChar key, Boolean commandDown)
{
    // False tells the caller that the key is still its own to handle.
    if (!AnyPopupWindowVisible() || !closes_popups(key, commandDown))
        return false;
    WindowRef hidden = nullptr;
    (void)HidePopupWindowsExcept(nullptr, nullptr, &hidden); // which window was hidden does not matter here
    return true;
}
