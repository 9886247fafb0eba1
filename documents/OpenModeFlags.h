// How the next open-documents event opens its files: as documents, as templates, or into
// the current document. The File menu's commands and the media library set them before
// they ask for the open; the open path reads them when the event comes.
#pragma once

#include "platform/core/MacTypes.h"

extern UInt8 gOpenAsTemplateFlag;
extern UInt8 gImportFlag;
extern UInt8 gImportObjectsFlag;
// Set by the 3D views before they ask for a contour document: the next open imports into
// the current document, and the contour objects it had before are set aside only once the
// import has succeeded.
extern UInt8 gImportingMeshContour;
