// Paste Attributes: chosen groups of the attributes copied from one object (the Edit
// menu's attribute clipboard, gStyleClipboard) go onto the selected objects — font,
// shape, style, size and position — and the same record carries the current state's
// attributes to the other states of a multi-state object.
//
// Targets are the selected objects outside groups; shape, size, position and style reach
// texts and panels (kinds 7-10), the font texts only.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kPasteAttributesDialogID = 293;

// The document has objects, a style was copied and a target is selected.
Boolean CanPasteAttributes();
// The dialog: which groups to paste; OK pastes them and resets undo.
void RunPasteAttributesDialog();
// Return and Enter act as OK only while a group is checked.
Boolean PasteAttributesFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* item);
// Applies the groups to every target. 1, or 0 for an empty document.
SInt32 PasteAttributesToSelection(Boolean font, Boolean shape, Boolean style, Boolean size, Boolean position);
// Applies the groups to every other state of the current object, which keeps the state it
// shows. 1, or 0 for an empty document.
SInt32 ApplyAttributesToOtherStates(Boolean font, Boolean shape, Boolean style, Boolean text, Boolean size,
    Boolean starSettings);

// The Paste Style command: the copied style (and, from a text, its font) onto the
// selection, without the dialog.
void PasteStyleToSelection();
