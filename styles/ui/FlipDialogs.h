// The option dialog frame shared by the effect and shape dialogs (one offscreen world for
// previews, the item rectangles of a dialog's user items, port colours), and the two flip
// dialogs the shell opens for a single selected text or panel object.
#pragma once

#include "styles/StyleServices.h"
#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/Dialogs.h"

#include <array>

constexpr SInt16 kFlipDialogID = 302;
constexpr SInt16 kCircleFlipDialogID = 303;

// 480 × 490, made when a dialog with a preview opens and disposed when it closes; it
// uses the dialog's local coordinates.
extern GWorldPtr gDialogOffscreenWorld;
// The rectangles of the open dialog's user items, in item order (the largest table has 18).
extern std::array<Rect, 18> gDialogItemRects;
// The open flip dialog's choice: bit 0 item 4, bit 1 item 5, bit 2 item 6.
extern SInt16 flipChoice;
// After a circle flip the object is left where it falls (1) or moved back so that the
// centre of its bounds stays (0). Kept for the whole run.
extern UInt8 gCircleFlipKeepBounds;

// Black on white for the port and for the offscreen world.
void ResetPortColors(CGrafPtr port);
// True on OK, with the choice stored; false on Cancel or when the dialog cannot open.
Boolean RunFlipDialog(SInt16* choice);
Boolean RunCircleFlipDialog(SInt16* choice);
// The dialog, then FlipActiveObject (or FlipCircleObject) with the chosen options.
void FlipObjectCommand();
void FlipCircleObjectCommand();

namespace lv {
void reset_option_dialog_globals();
// The next flip-dialog choice from `choice` stepping forward or back: 1..3 for the circle
// dialog, 1..7 without 4 for the flip dialog, wrapping round.
SInt16 step_flip_choice(SInt16 choice, bool forward, bool circle);
}
