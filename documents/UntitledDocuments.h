// A new document's template, name and set-up.
//
// LV_STANDIN("documents") FIXME: the least the document windows need; the document code
// completes the template from the 'docX' resource and the untitled package files.
#pragma once

#include "platform/core/MacTypes.h"

// Makes the current template the default one: a white page of the default page size.
void LoadDocTemplate(SInt16 which);
// Message string 3, "-" and the lowest number from 1 that no open document uses.
void MakeUntitledDocumentName(Str255 name);
// Clears the guides and the ruler origin of the current document; guides are shown.
void PrepareUntitledDocument(ConstStr255Param name);
