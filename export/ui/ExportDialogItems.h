// The set-up the export's modal dialogs share: user items that draw themselves in the
// dialog's own port, and pictures shown fitted into an item.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Dialogs.h"

namespace lv {

// For each item from first to last: its rectangle into rects[item] and, for a user item,
// `draw` as its drawing procedure (the item number is the handler's data).
void install_user_item_drawing(DialogRef dialog, DialogItemIndex first, DialogItemIndex last, Rect* rects,
    EventHandlerProcPtr draw);
// The body of such a procedure: draws the item given as the handler's data in the
// dialog's port; the caller's port is restored after.
OSStatus draw_dialog_item(DialogRef dialog, void* handlerData, void (*draw)(DialogItemIndex item, CGrafPtr port));
// The world's picture centred in the cell less a 2-pixel border, scaled down to fit when
// larger, copied with dithering.
void draw_world_fitted(GWorldPtr world, const Rect& cell, CGrafPtr port);

}
