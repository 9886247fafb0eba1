/*
 * Resolves a window reference to its port and makes that port current, remembering the reference
 * even when it resolves to no window.
 */
#include "render/page/WindowPort.h"

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/toolbox/MacWindows.h"

namespace {
Ref32<OpaqueWindowPtr> s_window {};
}

void SetPortToWindow(Ref32<OpaqueWindowPtr> window)
{
    s_window = window;
    WindowRef w = lv::window_from_reference(window.ref);
    if (!w)
        return;
    CGrafPtr port = GetWindowPort(w);
    if (!port)
        return;
    Rect content {};
    // Stays null when the bounds cannot be read; the port is still made current then.
    GDHandle device = nullptr;
    if (GetWindowBounds(w, kWindowContentRgn, &content) == noErr)
        device = GetMaxDevice(&content);
    SetGWorld(port, device);
}

namespace lv {
Ref32<OpaqueWindowPtr> last_port_window() { return s_window; }
}
