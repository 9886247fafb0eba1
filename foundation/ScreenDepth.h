// The pixel depth of the screens, as colour drawing code asks for it.
#pragma once

#include "platform/core/MacTypes.h"

// The main screen's pixel depth; 1 without colour drawing.
SInt16 GetMainScreenDepth();
// The current device's pixel depth; 1 without colour drawing.
SInt16 GetCurrentDeviceDepth();
