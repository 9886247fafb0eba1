// The document render scale by which stroke widths and corner radii are scaled.
#pragma once

#include "platform/core/MacTypes.h"

// Percent; 100 at full size.
extern SInt16 gRenderScalePercent;
