// The page view's contextual menu: a Control-click in the page offers the object menu
// (menu 166) for the active object; in an empty document the click goes to the guides
// instead. The mover, the direct selection, the creation drags and the shaper offer it.
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"
#include "shell/window/WindowControlBlock.h"

// `local` is the click in the window (the page view's content). Without objects a guide
// under the click takes it (dragged, or deleted off the page): true then, false
// otherwise. With objects and Control held (Shift not): shows menu 166 checked for the
// active object, 2 points below the click, hands a choice to the object menu's handler
// and answers false, so that a caller that goes on with the click may. `chosen` receives
// the menu result (0 when the menu was not shown or left without a choice).
Boolean ShowObjectPopupAtClick(WindowRef window, EventRef event, Point local, WindowControlBlock* block,
    SInt32* chosen = nullptr);
