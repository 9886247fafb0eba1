// A new document's name and set-up. Its template is the application's default, loaded
// by LoadDocTemplate (PageSetupRecord.h).
#pragma once

#include "platform/core/MacTypes.h"

// Message string 3, "-" and the lowest number from 1 that no open document uses.
void MakeUntitledDocumentName(Str255 name);
// Clears the guides and the ruler origin of the current document; guides are shown.
void PrepareUntitledDocument(ConstStr255Param name);
