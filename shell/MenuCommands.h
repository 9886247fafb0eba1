// The menu command dispatcher as the object model reaches it.
//
// LV_STANDIN("shell") FIXME: the least the object model needs (the Object-states stepping commands and the
// Object menu's path conversion); the application shell completes the dispatcher over
// every menu.
#pragma once

#include "platform/core/MacTypes.h"

constexpr SInt16 kObjectMenuID = 130;
constexpr SInt16 kObjectMenuMakePathsItem = 21;
constexpr SInt16 kObjectStatesMenuID = 135;

// The menu in the high 16 bits, the item in the low 16 bits.
void HandleMenuCommand(SInt32 menuResult);

namespace lv {
// The last command dispatched (0 before any), for tests.
SInt32 last_menu_command();
}
