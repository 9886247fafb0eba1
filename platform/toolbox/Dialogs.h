// Dialog Manager stand-in: dialogs and alerts built from 'DLOG', 'ALRT' and 'DITL'
// resources (read in their stored big-endian order), ModalDialog, ParamText and item
// access. Every item is a control of the dialog's window; an item's handle is a small
// handle that names that control (GetDialogItemAsControl gives the control).
//
// A dialog is its window: DialogRef and WindowRef are the same reference.
#pragma once

#include "platform/toolbox/Events.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

using DialogItemIndex = SInt16;
using DialogItemType = SInt16;
using DialogItemIndexZeroBased = SInt16;

enum : DialogItemType {
    kUserDialogItem = 0,
    kControlDialogItem = 4,
    kButtonDialogItem = 4,
    kCheckBoxDialogItem = 5,
    kRadioButtonDialogItem = 6,
    kResourceControlDialogItem = 7,
    kStaticTextDialogItem = 8,
    kEditTextDialogItem = 16,
    kIconDialogItem = 32,
    kPictureDialogItem = 64,
    kItemDisableBit = 128,
    userItem = 0,
    ctrlItem = 4,
    btnCtrl = 0,
    chkCtrl = 1,
    radCtrl = 2,
    resCtrl = 3,
    statText = 8,
    editText = 16,
    iconItem = 32,
    picItem = 64,
    itemDisable = 128,
};

enum : DialogItemIndex {
    kNoItem = 0,
    kStdOkItemIndex = 1,
    kStdCancelItemIndex = 2,
    ok = 1,
    cancel = 2,
};

using ModalFilterProcPtr = Boolean (*)(DialogRef theDialog, EventRecord* theEvent, DialogItemIndex* itemHit);
using ModalFilterUPP = ModalFilterProcPtr;
inline ModalFilterUPP NewModalFilterUPP(ModalFilterProcPtr p) { return p; }
inline void DisposeModalFilterUPP(ModalFilterUPP) { }

// Null when the 'DLOG' or its 'DITL' is missing or damaged (ResError tells which).
DialogRef GetNewDialog(SInt16 dialogID, void* dStorage, WindowRef behind);
void DisposeDialog(DialogRef theDialog);
WindowRef GetDialogWindow(DialogRef dialog);
DialogRef GetDialogFromWindow(WindowRef window);
// Runs the event loop until an enabled item of the front dialog is hit. With a script
// that runs out first, itemHit is kNoItem.
void ModalDialog(ModalFilterUPP modalFilter, DialogItemIndex* itemHit);
void DrawDialog(DialogRef theDialog);

DialogItemIndex CountDITL(DialogRef theDialog);
void GetDialogItem(DialogRef theDialog, DialogItemIndex itemNo, DialogItemType* itemType, Handle* item, Rect* box);
void SetDialogItem(DialogRef theDialog, DialogItemIndex itemNo, DialogItemType itemType, Handle item, const Rect* box);
OSErr GetDialogItemAsControl(DialogRef inDialog, SInt16 inItemNo, ControlRef* outControl);
void GetDialogItemText(Handle item, Str255 text);
void SetDialogItemText(Handle item, ConstStr255Param text);
void SelectDialogItemText(DialogRef theDialog, DialogItemIndex itemNo, SInt16 strtSel, SInt16 endSel);
void HideDialogItem(DialogRef theDialog, DialogItemIndex itemNo);
void ShowDialogItem(DialogRef theDialog, DialogItemIndex itemNo);
OSErr SetDialogDefaultItem(DialogRef theDialog, DialogItemIndex newItem);
OSErr SetDialogCancelItem(DialogRef theDialog, DialogItemIndex newItem);
DialogItemIndex GetDialogDefaultItem(DialogRef dialog);
DialogItemIndex GetDialogCancelItem(DialogRef dialog);

// ^0 to ^3 in static texts are replaced by these (also in dialogs already open).
void ParamText(ConstStr255Param param0, ConstStr255Param param1, ConstStr255Param param2, ConstStr255Param param3);

// Alerts: the 'ALRT' gives the bounds, the item list and the stages (the default
// button and the beeps of each stage). Answers the item hit, or -1 when the alert
// cannot be made.
DialogItemIndex Alert(SInt16 alertID, ModalFilterUPP modalFilter);
DialogItemIndex StopAlert(SInt16 alertID, ModalFilterUPP modalFilter);
DialogItemIndex NoteAlert(SInt16 alertID, ModalFilterUPP modalFilter);
DialogItemIndex CautionAlert(SInt16 alertID, ModalFilterUPP modalFilter);

namespace lv {
// Called once for each dialog, the first time ModalDialog runs on it: the dialog is
// drawn and has taken no input yet, so a test can look at it here. Null normally.
extern void (*g_dialog_shown)(DialogRef dialog);
void reset_dialog_shown_hook();
}
