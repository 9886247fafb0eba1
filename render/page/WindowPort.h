// Making a window's port the current graphics world, with the screen device that shows
// most of the window's content.
#pragma once

#include "foundation/RecordRef.h"
#include "model/WindowControlBlock.h"
#include "platform/toolbox/MacWindows.h"

void SetPortToWindow(Ref32<OpaqueWindowPtr> window);

namespace lv {
// The window last made current, for tests.
Ref32<OpaqueWindowPtr> last_port_window();
}
