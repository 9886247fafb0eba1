// The separations and halftone screens dialog: which plates a separated print makes (the
// composite, the four process plates and one per custom colour the document uses), the
// halftone screen of each plate, whether custom colours become process colours, the
// registration marks and bleed, and the black generation and under-colour removal that
// the plate previews follow. The process screens and the black generation live in the
// preferences record; a custom colour keeps its screen and its plate switch in its colour
// list entry.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Dialogs.h"
#include "postscript/PrintJob.h"
#include "postscript/SeparationSettings.h"

#include <vector>

constexpr SInt16 kSeparationsDialogID = 286;
constexpr SInt16 kScreenDialogID = 317;
constexpr MenuID kDotShapeMenuID = 317;
constexpr SInt16 kConvertedToProcessPictureID = 505;

// The screens and plate switches themselves are in postscript/SeparationSettings.h.

// 1 for OK, 0 for Cancel or when the previews cannot be made. The process rows start
// with their switch at `platesDefault`, the composite at `compositeDefault`.
SInt16 RunSeparationsDialog(Boolean compositeDefault, Boolean platesDefault);
// Edits gScreenEdit over the parent's window; true for OK.
Boolean RunScreenDialog(CGrafPtr parent);
// The row's ink name into gMessageString (rows 0-4 the composite and process inks, later
// rows the custom colour at colorIndex).
void GetInkName(SInt16 row, SInt16 colorIndex);
// Draws the composite and the four plate previews into the port; 0 while the dialog's
// worlds are missing.
SInt16 DrawSeparationPreviews(CGrafPtr port, Boolean composite, Boolean plates);
// The under-colour removal factor of the plates: the black generation less its share of
// the adjustment, both held to 0..1.
double ComputeUndercolorFactor(double blackGeneration, double adjust);

// The six screens and the black generation between the preferences record and the
// settings above, as the dialog does when it opens and on OK.
void LoadScreenSettings();
void SaveScreenSettings();

// The plates that the last OK chose, in print order: the composite (processInk 4), the
// process plates and the custom colours whose plate switch is on (none while custom
// colours are converted to process).
std::vector<SeparationPlate> ChosenSeparationPlates();

namespace lv {
// The dialog's state as the program starts (the settings reset with the printing state).
void reset_separations_dialog();
}
