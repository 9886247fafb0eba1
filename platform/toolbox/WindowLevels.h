// Window levels, as the window server names them, and the program's activity: a panel
// at the floating level stands above the normal windows of every program, one at the
// normal level among them.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/ToolboxTypes.h"

using CGWindowLevel = SInt32;
using CGWindowLevelKey = SInt32;
enum : CGWindowLevelKey { kCGNormalWindowLevelKey = 4, kCGFloatingWindowLevelKey = 5 };
enum : CGWindowLevel { kCGNormalWindowLevel = 0, kCGFloatingWindowLevel = 3 };
// The level of a key; the normal level for keys other than the two above.
CGWindowLevel CGWindowLevelForKey(CGWindowLevelKey key);

namespace lv {
// A window's level, as a panel's level is set: at the floating level it stands above the
// normal windows of every program, whichever is active; at the normal level among them.
// Until a level is set a window answers its class's level (floating for floating and
// toolbar windows), and the host keeps such a window above other programs' windows only
// while this program is the active one.
void set_window_level(WindowRef window, CGWindowLevel level);
CGWindowLevel window_level(WindowRef window);
// The program became the active one, or another program did: the windows take their
// levels for it and the application target is told (kEventAppActivated or
// kEventAppDeactivated). Nothing when it was already so. The window host calls it when
// the window system says so; tests call it as the window system would.
void program_activation_changed(bool active);
bool program_is_active();
}
