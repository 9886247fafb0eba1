// Making a window's port the current graphics world, with the screen device that shows
// most of the window's content.
#pragma once

#include "model/WindowControlBlock.h"

void SetPortToWindow(Ref32<OpaqueWindowPtr> window);

namespace lv {
// The window last made current, for tests.
Ref32<OpaqueWindowPtr> last_port_window();
}
