// The question asked when an Illustrator EPS is placed: convert it into editable paths,
// or place it as a picture (dialog 146).
#pragma once

#include "documents/DocumentExport.h"
#include "platform/core/MacTypes.h"

// RunEPSImportChoiceDialog (documents/DocumentExport.h) asks it.
