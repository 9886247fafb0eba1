// The picture import options dialog (308), as export/PictureImportOptions.h asks it.
#pragma once

#include "platform/core/MacTypes.h"

class ChoiceDialog;

// The dialog's buttons as the choice stands: every radio button and box off, then the
// mode's radio button (item mode + 3), the transparent box and the option box.
void SetPictureImportRadios(ChoiceDialog& dialog, SInt16 mode, bool transparent, bool optionOn);
