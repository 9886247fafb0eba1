// Accessors over dialog items (by dialog and item number) and controls (by window and
// control ID), CFString to Str255, and the command and window-close event senders.
#pragma once

#include "platform/toolbox/Dialogs.h"

Boolean GetDialogCheckBox(DialogRef dialog, DialogItemIndex item);
void ToggleDialogCheckBox(DialogRef dialog, DialogItemIndex item);
void SetDialogControlValue(DialogRef dialog, DialogItemIndex item, SInt16 value);
void EnableDialogControl(DialogRef dialog, DialogItemIndex item);
void DisableDialogControl(DialogRef dialog, DialogItemIndex item);
void SetDialogControlEnabled(DialogRef dialog, DialogItemIndex item, Boolean enabled);
Boolean IsDialogControlEnabled(DialogRef dialog, DialogItemIndex item);
void FlashDialogButton(DialogRef dialog, DialogItemIndex item);
// For a modal filter: Return or Enter (key down or auto key) answers item 1; true when
// the event was one of them.
Boolean ReturnOrEnterConfirms(const EventRecord* event, DialogItemIndex* itemHit);
// The item's control draws through the procedure, which gets the item number as its data.
void InstallDialogItemDrawing(DialogRef dialog, DialogItemIndex item, EventHandlerProcPtr draw);
// A popup button item over the menu: the menu is the popup's, the value `item`, and the
// popup's face shows that item's text.
void SetDialogPopupMenu(DialogRef dialog, DialogItemIndex popup, MenuRef menu, SInt16 item);
// The popup's value, its face made to show that item of its menu again.
SInt16 SyncDialogPopupTitle(DialogRef dialog, DialogItemIndex popup, MenuRef menu);
// Frames the item grown by 4 pixels with a 3 x 3 pen as a rounded rectangle (corner
// 16) in the current port, then resets the pen.
void FrameDialogDefaultButton(DialogRef dialog, DialogItemIndex item);
void InvalDialogItem(DialogRef dialog, DialogItemIndex item);
void GetDialogItemTextByNumber(DialogRef dialog, DialogItemIndex item, Str255 text);
void SetDialogItemTextByNumber(DialogRef dialog, DialogItemIndex item, ConstStr255Param text);
void GetDialogControlTitle(DialogRef dialog, DialogItemIndex item, Str255 title);
void SetDialogControlTitle(DialogRef dialog, DialogItemIndex item, ConstStr255Param title);
Handle GetDialogItemHandle(DialogRef dialog, DialogItemIndex item);
void GetDialogItemKind(DialogRef dialog, DialogItemIndex item, DialogItemType* kind);
void GetDialogItemRectByNumber(DialogRef dialog, DialogItemIndex item, Rect* rect);
void SetDialogItemHandle(DialogRef dialog, DialogItemIndex item, Handle handle);
void SetDialogItemKind(DialogRef dialog, DialogItemIndex item, DialogItemType kind);
void SetDialogItemRectByNumber(DialogRef dialog, DialogItemIndex item, const Rect* rect);

OSStatus GetControlByIDPair(WindowRef window, OSType signature, SInt32 id, ControlRef* outControl);
SInt32 GetControlValueByID(WindowRef window, OSType signature, SInt32 id);
void SetControlValueByID(WindowRef window, OSType signature, SInt32 id, SInt16 value);
// At most 255 bytes, zero-terminated (text must hold 256 bytes).
void GetControlTextByID(WindowRef window, OSType signature, SInt32 id, char* text);
void GetControlPStringByID(WindowRef window, OSType signature, SInt32 id, Str255 text);
void SetControlTextByID(WindowRef window, OSType signature, SInt32 id, const char* text);
void SetControlPStringByID(WindowRef window, OSType signature, SInt32 id, ConstStr255Param text);
CFStringRef CopyControlCFStringByID(WindowRef window, OSType signature, SInt32 id);
void SetControlCFStringByID(WindowRef window, OSType signature, SInt32 id, CFStringRef text);

// The first 255 characters in Mac Roman; characters Mac Roman lacks become '^'.
void CFStringToStr255(CFStringRef string, Str255 out);
// A command-process event for the command, to the window (or the application when null).
OSStatus SendCommandEvent(UInt32 commandID, WindowRef window);
OSStatus SendWindowCloseEvent(WindowRef window);
