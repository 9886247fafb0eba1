// The question asked when an Illustrator EPS is placed: convert it into editable paths,
// or place it as a picture (dialog 146).
#pragma once

#include "platform/core/MacTypes.h"

// Asks, starting from *convertToPaths; false after Cancel (*convertToPaths unchanged), true
// after OK with the choice stored.
Boolean RunEPSImportChoiceDialog(Boolean* convertToPaths);
