// Paste Attributes: chosen groups of the attributes copied from one object (the Edit
// menu's attribute clipboard, gStyleClipboard) go onto the selected objects — font,
// shape, style, size and position — and the same record carries the current state's
// attributes to the other states of a multi-state object.
//
// Targets are the selected objects outside groups; shape, size, position and style reach
// texts and panels (kinds 7-10), the font texts only.
#pragma once

#include "model/ObjectRecords.h"
#include "platform/core/MacTypes.h"
#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kPasteAttributesDialogID = 293;

#pragma pack(push, 2)
// What the last Copy Style took from the active object; Paste Style and Paste Attributes
// apply it. The Edit menu's reset empties it.
struct StyleClipboardRec {
    UInt8 fromText;
    UInt8 envelopeValid;
    UInt8 styleValid;
    UInt8 textValid;
    UInt8 textFontValid;
    UInt8 textFaceValid;
    UInt8 panelShapeFlag;  // a panel of kind 9 whose shape kind is 3 or 5
    SInt16 textFont;
    UInt8 textFace;
    UInt16 textValueA;
    UInt8 textFlag;
    SInt32 textValueB, textValueC, textValueD;  // the text's spacing settings
    Rect bounds;
    DistortionRec envelope;
    SInt16 shapeIndex;
    StyleRecord style;
};
#pragma pack(pop)

extern StyleClipboardRec gStyleClipboard;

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
