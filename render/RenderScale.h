// The document render scale by which stroke widths and corner radii are scaled.
#pragma once

#include "platform/core/MacTypes.h"

// Percent; 100 at full size; also the factor of the object size limit.
extern SInt16 gRenderScalePercent;
// Set while the document is drawn for printing, PostScript or image export.
extern UInt8 gDrawingForOutput;
