// The Edit menu: undo, cut, copy, paste, clear, select all and none, duplicate, and the
// style clipboard (Copy Style and Paste Style). The object palette's buttons and the
// application's command handler reach the same items by number.
#pragma once

#include "foundation/MenuCommandCalls.h"
#include "model/ObjectRecords.h"

// Edit menu item numbers.
enum : SInt16 {
    kEditUndoItem = 1,
    kEditRedoItem = 2,
    kEditCutItem = 4,
    kEditCopyItem = 5,
    kEditPasteItem = 6,
    kEditClearItem = 7,
    kEditSelectAllItem = 9,
    kEditSelectNoneItem = 10,
    kEditDuplicateItem = 11,
    kEditCopyStyleItem = 15,
    kEditPasteStyleItem = 16,
};

#pragma pack(push, 2)
// What the last Copy Style took from the active object; Paste Style applies it.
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

// Offset of Duplicate's copies at a zoom percentage: 12 pixels at 100 percent.
SInt16 DuplicateOffsetForZoom(SInt32 zoomPercent);

namespace lv {
void reset_edit_commands();
}
