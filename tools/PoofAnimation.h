// The puff of smoke the page window shows where something was thrown away: five frames of
// one picture strip played in a small window at the mouse.
#pragma once

#include "tools/ToolServices.h"  // what other folders call here is declared there
#include "platform/toolbox/MacWindows.h"

namespace lv {
// Called after each frame is drawn and flushed, with the window and the frame number
// (tests read the window's pixels). None at start and after the canvas tools' reset.
using PoofFrameHook = void (*)(WindowRef window, int frame);
PoofFrameHook set_poof_frame_hook(PoofFrameHook hook);
}
