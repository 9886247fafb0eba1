// The page view's contextual menu: a Control-click in the page offers the object menu
// (menu 166) for the active object; in an empty document the click goes to the guides
// instead. The mover, the direct selection, the creation drags and the shaper offer it
// (ShowObjectPopupAtClick in model/PageViewRecord.h).
#pragma once

#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/MacWindows.h"
#include "model/PageViewRecord.h"
#include "model/WindowControlBlock.h"
