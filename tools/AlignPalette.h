// The align and distribute palette: a floating window with the horizontal operation
// (menu 353, item i is code i - 1), the vertical one (menu 354, item i is code i + 7) and
// Apply, which aligns the front document's selection with undo (every object when fewer
// than two are selected). The Object menu shows it.
// FIXME: the preview of the chosen operation on the sample objects ('alol' 1997) is not
// shown yet.
#pragma once

#include "platform/toolbox/MacWindows.h"

constexpr SInt16 kAlignHorizontalMenuID = 353;
constexpr SInt16 kAlignVerticalMenuID = 354;
constexpr UInt32 kAlignApplyCommand = FOUR_CHAR_CODE("ALGN");

extern WindowRef gAlignPaletteWindow;

// Builds the palette (hidden) when it does not exist yet: noErr, or why it could not.
OSStatus CreateAlignPalette();
// Builds it if needed, shows it and brings it to the front.
void ShowAlignPalette();
// The chosen codes: horizontal 0-7, vertical 8-17 (0 and 8 until something is chosen).
SInt32 AlignPaletteHorizontalCode();
SInt32 AlignPaletteVerticalCode();
// Chooses the operations as the popups do (menu items, 1-based).
void SetAlignPaletteItems(SInt32 horizontalItem, SInt32 verticalItem);
// What Apply does: the chosen alignment on the current document's selection, redrawn.
void ApplyAlignPalette();

namespace lv {
void reset_align_palette();
}
