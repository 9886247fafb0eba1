// The alert sound.
#pragma once

#include "platform/core/MacTypes.h"

// Rings the desktop bell (counted, so tests can see the beeps).
void SysBeep(short duration);

namespace lv {
int beep_count();
void reset_beep_count();
}
