// The align and distribute palette: a floating window with the horizontal operation
// (menu 353, item i is code i - 1), the vertical one (menu 354, item i is code i + 7) and
// Apply, which aligns the front document's selection with undo (every object when fewer
// than two are selected). The Object menu shows it. A preview shows the chosen
// operation on the shipped sample objects ('alol' 1997), which are never changed by it.
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "model/ObjectKinds.h"
#include "platform/toolbox/MacWindows.h"

constexpr SInt16 kAlignHorizontalMenuID = 353;
constexpr SInt16 kAlignVerticalMenuID = 354;
constexpr UInt32 kAlignApplyCommand = FOUR_CHAR_CODE("ALGN");

extern WindowRef gAlignPaletteWindow;
// The first object of the sample list (the rest follow it), loaded with the palette.
extern ObjectRecHandle gAlignSampleObject;
// The sample's object list and the sample's own frame in the palette, window-local.
constexpr ResID kAlignSampleListID = 1997;
constexpr Rect kAlignPreviewFrame { 82, 10, 182, 270 };

// Builds the palette (hidden) when it does not exist yet: noErr, or why it could not.
OSStatus CreateAlignPalette();
// The chosen codes: horizontal 0-7, vertical 8-17 (0 and 8 until something is chosen).
SInt32 AlignPaletteHorizontalCode();
SInt32 AlignPaletteVerticalCode();
// Chooses the operations as the popups do (menu items, 1-based).
void SetAlignPaletteItems(SInt32 horizontalItem, SInt32 verticalItem);
// What Apply does: the chosen alignment on the current document's selection, redrawn.
void ApplyAlignPalette();
// Draws the preview as the palette shows it: the sample aligned by the chosen codes inside
// its frame, then put back where it was.
void DrawAlignPreview();
// Draws the current object list into the window's port with the rectangle's top-left as
// the list's origin, clipped to the rectangle (with `oval`, to the oval 2 pixels inside
// it), on white with `erase`. The active object is left as it was.
void DrawSampleObjects(WindowRef window, const Rect* rect, Boolean erase, Boolean oval);

namespace lv {
void reset_align_palette();
}
