// The puff of smoke the page window shows where something was thrown away: five frames of
// one picture strip played in a small window at the mouse.
#pragma once

#include "platform/toolbox/MacWindows.h"

// Plays the five frames of "ToolbarPoof.png" (a strip of equal frames) in a borderless
// window centred on the point (global coordinates), four ticks a frame, then closes the
// window. Nothing when the picture is missing or damaged.
void PlayPoofAnimation(Point where);

namespace lv {
// Called after each frame is drawn and flushed, with the window and the frame number
// (tests read the window's pixels). None at start and after the canvas tools' reset.
using PoofFrameHook = void (*)(WindowRef window, int frame);
PoofFrameHook set_poof_frame_hook(PoofFrameHook hook);
}
