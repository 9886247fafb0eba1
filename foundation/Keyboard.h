// The keyboard state as the program asks for it: by Mac virtual key code.
#pragma once

#include "platform/core/MacTypes.h"

// True while the key with the virtual key code (0-127) is held down.
Boolean IsKeyDown(UInt16 keyCode);
