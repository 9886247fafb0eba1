// Making a window's port the current graphics world.
//
// LV_STANDIN("render") FIXME: the least the object model needs; the renderer completes it with the screen
// device that shows most of the window.
#pragma once

#include "shell/WindowControlBlock.h"

void SetPortToWindow(Ref32<OpaqueWindowPtr> window);

namespace lv {
// The window last made current, for tests.
Ref32<OpaqueWindowPtr> last_port_window();
}
