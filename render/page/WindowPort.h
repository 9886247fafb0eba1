// Making a window's port the current graphics world, with the screen device that shows
// most of the window's content.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "foundation/RecordRef.h"
#include "model/WindowControlBlock.h"
#include "platform/toolbox/MacWindows.h"

namespace lv {
// The window last made current, for tests.
Ref32<OpaqueWindowPtr> last_port_window();
}
