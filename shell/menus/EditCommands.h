// The Edit menu: undo, cut, copy, paste, clear, select all and none, duplicate, and the
// style clipboard (Copy Style and Paste Style). The object palette's buttons and the
// application's command handler reach the same items by number.
#pragma once

#include "foundation/MenuCommandCalls.h"
#include "platform/core/MacTypes.h"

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

// Offset of Duplicate's copies at a zoom percentage: 12 pixels at 100 percent.
SInt16 DuplicateOffsetForZoom(SInt32 zoomPercent);

namespace lv {
void reset_edit_commands();
}
