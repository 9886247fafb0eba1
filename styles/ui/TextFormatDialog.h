// The text format dialog: alignment, letter, word and line spacing (each a slider with a
// decimal readout and a preview that can be dragged), which of two overlapping letters
// is drawn in front, and whether overlapping letters are fused.
#pragma once

#include "platform/toolbox/Dialogs.h"

constexpr SInt16 kTextFormatDialogID = 284;
constexpr SInt16 kTextFormatSheetID = 318;
constexpr SInt16 kAlignmentMenuID = 318;
constexpr SInt16 kHorizontalDragCursorID = 7049;
constexpr SInt16 kVerticalDragCursorID = 7050;

// Runs the dialog; true after OK. The three spacings (hundredths) and the fusion setting
// change at once while the dialog is up, and Cancel puts the spacings back; the
// front-to-back flag and the justification (0 left, 1 centre, -1 right) are written on OK.
// Without `multiLine` the line preview is greyed and cannot be dragged. With a parent
// window the dialog is placed over it.
Boolean RunTextFormatDialog(UInt8* frontToBack, SInt16* justification, SInt32* letterSpacing, SInt32* wordSpacing,
    SInt32* lineSpacing, Boolean multiLine, Boolean useOffscreen, WindowRef parent);

// The three setters: slider, readout, stored value and preview.
void SetLetterSpacingValue(SInt32 value);
void SetWordSpacingValue(SInt32 value);
void SetLineSpacingValue(SInt32 value);

namespace lv {
// A spacing after a drag of `pixels` from the click, for one of the three previews
// (0 letters, 1 words, 2 lines): the pixels times the preview's ratio (100 / 32 a pixel,
// 100 / the space width for words), negated when the click lay before the well's centre,
// added to `start` and held to the preview's range.
SInt32 dragged_spacing(int which, SInt32 start, int pixels, bool beforeCentre, int spaceWidth);
// The gap the letter preview leaves between letters at 32 points.
int letter_preview_gap(SInt32 letterSpacing);
// The gap between the word preview's words for a space of `spaceWidth` pixels.
int word_preview_gap(SInt32 wordSpacing, int spaceWidth);
}
