// Rectangle helpers of the renderer that the object model calls: interpolating two
// rectangles and fitting one rectangle proportionally into another. The long-rectangle
// and centring helpers are in RectUtilities.h.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

