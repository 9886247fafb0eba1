// How the next open-documents event opens its files: as documents, as templates, or into
// the current document. The File menu's commands and the media library set them before
// they ask for the open; the open path reads them when the event comes.
#pragma once

#include "platform/core/MacTypes.h"

extern UInt8 gOpenAsTemplateFlag;
extern UInt8 gImportFlag;
extern UInt8 gImportObjectsFlag;
