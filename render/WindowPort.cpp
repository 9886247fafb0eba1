/*
 * Keeps the window last handed to SetPortToWindow for later query.
 */
#include "render/WindowPort.h"

namespace {
Ref32<OpaqueWindowPtr> s_window {};
}

void SetPortToWindow(Ref32<OpaqueWindowPtr> window)
{
    s_window = window;
}

namespace lv {
Ref32<OpaqueWindowPtr> last_port_window() { return s_window; }
}
