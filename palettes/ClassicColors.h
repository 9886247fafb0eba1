// Classic colour numbers of the colour controls.
#pragma once

#include "platform/core/MacTypes.h"

// The classic colour number of a QuickDraw colour constant: 205 gives 5, 69 gives 7,
// 137 gives 2, 273 gives 4, 341 gives 3, 409 gives 6, anything else 1.
SInt16 ClassicNumberForQDColor(SInt16 qdColor);
