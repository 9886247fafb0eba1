/*
 * Wraps the Dialog and Control Managers so that callers can name an item by dialog and number, or
 * by window, signature and id. Both routes first look up the control and then read or change its
 * value, title, text or state. The setters that go by id redraw the control at once and do nothing
 * if it isn't found. Further helpers send command and close events, fill pop-up menus and install
 * drawing handlers.
 */
#include "foundation/ui/DialogAndControlUtilities.h"

#include "platform/core/MacRoman.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/core/PascalStrings.h"
#include "platform/core/Time.h"
#include "platform/toolbox/Menus.h"

#include <algorithm>
#include <cstring>

namespace {
// The status is dropped; c starts as null, so a failed lookup gives null.
ControlRef item_control(DialogRef dialog, DialogItemIndex item)
{
    ControlRef c = nullptr;
    GetDialogItemAsControl(dialog, item, &c);
    return c;
}

ControlRef control_by_id(WindowRef window, OSType signature, SInt32 id)
{
    ControlRef c = nullptr;
    return GetControlByIDPair(window, signature, id, &c) == noErr ? c : nullptr;
}
}

Boolean GetDialogCheckBox(DialogRef d, DialogItemIndex item) { return GetControlValue(item_control(d, item)) != 0; }

void ToggleDialogCheckBox(DialogRef d, DialogItemIndex item)
{
    ControlRef c = item_control(d, item);
    // Any value other than 0 counts as on, so a mixed state of 2 also turns to 0.
    SetControlValue(c, GetControlValue(c) == 0 ? 1 : 0);
}

void SetDialogControlValue(DialogRef d, DialogItemIndex item, SInt16 value) { SetControlValue(item_control(d, item), value); }
void EnableDialogControl(DialogRef d, DialogItemIndex item) { HiliteControl(item_control(d, item), 0); }
void DisableDialogControl(DialogRef d, DialogItemIndex item) { HiliteControl(item_control(d, item), kControlInactivePart); }

void SetDialogControlEnabled(DialogRef d, DialogItemIndex item, Boolean enabled)
{
    HiliteControl(item_control(d, item), enabled ? 0 : kControlInactivePart);
}

// Only highlight 0 counts as enabled; a control drawn as pressed gives false too.
Boolean IsDialogControlEnabled(DialogRef d, DialogItemIndex item) { return GetControlHilite(item_control(d, item)) == 0; }

void FlashDialogButton(DialogRef d, DialogItemIndex item)
{
    if (!GetDialogItemHandle(d, item))
        return;
    ControlRef c = item_control(d, item);
    // Shows the button pressed for 10 ticks, a sixth of a second, during which Delay blocks the
    // caller.
    HiliteControl(c, 1);
    UInt32 final = 0;
    Delay(10, &final);
    HiliteControl(c, 0);
}

void FrameDialogDefaultButton(DialogRef d, DialogItemIndex item)
{
    Rect r;
    GetDialogItemRectByNumber(d, item, &r);
    // Going 4 pixels out with a 3-pixel pen leaves a gap of one: for a button starting at 20, the
    // ring covers 16 to 18 and 19 stays free. It draws in the current port, and PenNormal discards
    // the caller's pen settings.
    InsetRect(&r, -4, -4);
    PenSize(3, 3);
    FrameRoundRect(&r, 16, 16);
    PenNormal();
}

void InvalDialogItem(DialogRef d, DialogItemIndex item)
{
    Rect r;
    GetDialogItemRectByNumber(d, item, &r);
    InvalWindowRect(GetDialogWindow(d), &r);
}

void GetDialogItemTextByNumber(DialogRef d, DialogItemIndex item, Str255 text) { GetDialogItemText(GetDialogItemHandle(d, item), text); }
void SetDialogItemTextByNumber(DialogRef d, DialogItemIndex item, ConstStr255Param text) { SetDialogItemText(GetDialogItemHandle(d, item), text); }
void GetDialogControlTitle(DialogRef d, DialogItemIndex item, Str255 title) { GetControlTitle(item_control(d, item), title); }

void SetDialogControlTitle(DialogRef d, DialogItemIndex item, ConstStr255Param title)
{
    ControlRef c = item_control(d, item);
    SetControlTitle(c, title);
    Rect bounds;
    GetControlBounds(c, &bounds);
    // Setting the title has already redrawn the control, so its area is taken out of the update
    // region to avoid a second drawing.
    ValidWindowRect(GetDialogWindow(d), &bounds);
}

Handle GetDialogItemHandle(DialogRef d, DialogItemIndex item)
{
    DialogItemType type;
    Handle h;
    Rect r;
    GetDialogItem(d, item, &type, &h, &r);
    return h;
}

void GetDialogItemKind(DialogRef d, DialogItemIndex item, DialogItemType* kind)
{
    Handle h;
    Rect r;
    GetDialogItem(d, item, kind, &h, &r);
}

void GetDialogItemRectByNumber(DialogRef d, DialogItemIndex item, Rect* rect)
{
    DialogItemType type;
    Handle h;
    GetDialogItem(d, item, &type, &h, rect);
}

// SetDialogItem replaces type, handle and rectangle together, so the other two are read first and
// written back unchanged. The two setters below work the same way.
void SetDialogItemHandle(DialogRef d, DialogItemIndex item, Handle handle)
{
    DialogItemType type;
    Handle h;
    Rect r;
    GetDialogItem(d, item, &type, &h, &r);
    SetDialogItem(d, item, type, handle, &r);
}

void SetDialogItemKind(DialogRef d, DialogItemIndex item, DialogItemType kind)
{
    DialogItemType type;
    Handle h;
    Rect r;
    GetDialogItem(d, item, &type, &h, &r);
    SetDialogItem(d, item, kind, h, &r);
}

void SetDialogItemRectByNumber(DialogRef d, DialogItemIndex item, const Rect* rect)
{
    DialogItemType type;
    Handle h;
    Rect r;
    GetDialogItem(d, item, &type, &h, &r);
    SetDialogItem(d, item, type, h, rect);
}

OSStatus GetControlByIDPair(WindowRef window, OSType signature, SInt32 id, ControlRef* outControl)
{
    ControlID cid { signature, id };
    return GetControlByID(window, &cid, outControl);
}

SInt32 GetControlValueByID(WindowRef window, OSType signature, SInt32 id)
{
    ControlRef c = control_by_id(window, signature, id);
    // A missing control reads as 0, which callers can't tell from a real value of 0.
    return c ? GetControlValue(c) : 0;
}

void SetControlValueByID(WindowRef window, OSType signature, SInt32 id, SInt16 value)
{
    if (ControlRef c = control_by_id(window, signature, id)) {
        SetControlValue(c, value);
        Draw1Control(c);
    }
}

// The buffer must hold 256 bytes: up to 255 characters and the terminator. It is emptied first, so
// a missing control gives an empty string.
void GetControlTextByID(WindowRef window, OSType signature, SInt32 id, char* text)
{
    text[0] = '\0';
    ControlRef c = control_by_id(window, signature, id);
    if (!c)
        return;
    Size actual = 0;
    if (GetControlData(c, 0, kControlEditTextTextTag, 255, text, &actual) != noErr)
        actual = 0;
    // The reported size can be that of the full text, beyond what was copied. With 300 reported,
    // the clamp puts the terminator at text[255], the last byte.
    text[std::clamp<Size>(actual, 0, 255)] = '\0';
}

void GetControlPStringByID(WindowRef window, OSType signature, SInt32 id, Str255 text)
{
    char buffer[256];
    GetControlTextByID(window, signature, id, buffer);
    lv::set_pstring(text, buffer);
}

void SetControlTextByID(WindowRef window, OSType signature, SInt32 id, const char* text)
{
    if (ControlRef c = control_by_id(window, signature, id)) {
        SetControlData(c, 0, kControlEditTextTextTag, Size(std::strlen(text)), text);
        Draw1Control(c);
    }
}

void SetControlPStringByID(WindowRef window, OSType signature, SInt32 id, ConstStr255Param text)
{
    if (ControlRef c = control_by_id(window, signature, id)) {
        // A Pascal string keeps its length in byte 0 and its characters from byte 1, so no
        // terminator is needed.
        SetControlData(c, 0, kControlEditTextTextTag, text[0], text + 1);
        Draw1Control(c);
    }
}

// The caller owns the returned string and must release it; null means no control or no text.
CFStringRef CopyControlCFStringByID(WindowRef window, OSType signature, SInt32 id)
{
    ControlRef c = control_by_id(window, signature, id);
    if (!c)
        return nullptr;
    CFStringRef s = nullptr;
    Size actual = 0;
    if (GetControlData(c, 0, kControlEditTextCFStringTag, sizeof s, &s, &actual) != noErr) {
        if (s)
            CFRelease(s);
        return nullptr;
    }
    return s;
}

void SetControlCFStringByID(WindowRef window, OSType signature, SInt32 id, CFStringRef text)
{
    if (ControlRef c = control_by_id(window, signature, id)) {
        // The data is the reference itself, so its address and the size of a pointer are passed,
        // not the characters.
        SetControlData(c, 0, kControlEditTextCFStringTag, sizeof text, &text);
        Draw1Control(c);
    }
}

void CFStringToStr255(CFStringRef string, Str255 out)
{
    std::u16string chars = lv::cfstring_utf16(string);
    std::string bytes;
    // Stops at 255 bytes, the most a length byte can express, so a longer string is cut there.
    for (std::size_t i = 0; i < chars.size() && bytes.size() < 255; ++i)
        bytes += char(lv::unicode_to_mac_roman(chars[i], '^'));
    lv::set_pstring(out, bytes);
}

OSStatus SendCommandEvent(UInt32 commandID, WindowRef window)
{
    HICommand command {};
    command.commandID = commandID;
    EventRef event = nullptr;
    OSStatus err = CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, GetCurrentEventTime(),
        kEventAttributeUserEvent, &event);
    if (err)
        return err;
    SetEventParameter(event, kEventParamDirectObject, typeHICommand, sizeof command, &command);
    // Without a window the command goes to the application. The event is handled before this call
    // returns, and the handler's status becomes the result, so a command nobody takes comes back
    // as an error.
    err = SendEventToEventTarget(event, window ? GetWindowEventTarget(window) : GetApplicationEventTarget());
    ReleaseEvent(event);
    return err;
}

// The window's handlers run before this returns and may dispose of the window, so callers
// shouldn't count on it afterwards.
OSStatus SendWindowCloseEvent(WindowRef window)
{
    EventRef event = nullptr;
    OSStatus err = CreateEvent(nullptr, kEventClassWindow, kEventWindowClose, GetCurrentEventTime(), 0, &event);
    if (err)
        return err;
    SetEventParameter(event, kEventParamDirectObject, typeWindowRef, sizeof window, &window);
    err = SendEventToEventTarget(event, GetWindowEventTarget(window));
    ReleaseEvent(event);
    return err;
}

void SetDialogPopupMenu(DialogRef dialog, DialogItemIndex popup, MenuRef menu, SInt16 item)
{
    ControlRef c = nullptr;
    if (!menu || GetDialogItemAsControl(dialog, popup, &c) != noErr || !c)
        return;
    SetControlData(c, 0, kControlPopupButtonMenuRefTag, sizeof menu, &menu);
    // The maximum is set before the value, because a control limits its value to its range: item 5
    // would not hold while the maximum was still 3.
    SetControl32BitMaximum(c, CountMenuItems(menu));
    SetControl32BitValue(c, item);
    (void)SyncDialogPopupTitle(dialog, popup, menu);
}

// Copies the chosen item's text to the control's title and returns its number. Menu items count
// from 1, so 0 is free to mean that there was no menu or control.
SInt16 SyncDialogPopupTitle(DialogRef dialog, DialogItemIndex popup, MenuRef menu)
{
    ControlRef c = nullptr;
    if (!menu || GetDialogItemAsControl(dialog, popup, &c) != noErr || !c)
        return 0;
    const SInt16 item = SInt16(GetControl32BitValue(c));
    Str255 text {};
    GetMenuItemText(menu, MenuItemIndex(item), text);
    SetControlTitle(c, text);
    return item;
}

Boolean ReturnOrEnterConfirms(const EventRecord* event, DialogItemIndex* itemHit)
{
    // Repeats from a held key confirm as well. Other events return false with itemHit untouched.
    if (event->what != keyDown && event->what != autoKey)
        return false;
    const char c = char(event->message & charCodeMask);
    // Character 3 is Enter and 13 is Return.
    if (c != 3 && c != 13)
        return false;
    *itemHit = kStdOkItemIndex;
    return true;
}

void InstallDialogItemDrawing(DialogRef dialog, DialogItemIndex item, EventHandlerProcPtr draw)
{
    ControlRef pane = nullptr;
    if (GetDialogItemAsControl(dialog, item, &pane) != noErr || !pane)
        return;
    const EventTypeSpec drawEvent {kEventClassControl, kEventControlDraw};
    // The item number itself travels in the data pointer, so there is no memory to free; the draw
    // handler gets it back by casting through intptr_t.
    InstallControlEventHandler(pane, draw, 1, &drawEvent, reinterpret_cast<void*>(intptr_t(item)), nullptr);
}
