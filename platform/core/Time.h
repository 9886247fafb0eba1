// Ticks, delays and QuickDraw's random numbers.
#pragma once

#include "platform/core/MacTypes.h"

// Ticks (60 per second) since the program started.
UInt32 TickCount();
// Waits numTicks ticks; finalTicks receives TickCount() at the end.
void Delay(UInt32 numTicks, UInt32* finalTicks);
// Seconds since midnight, 1 January 1904, local time (the Mac's date base).
void GetDateTime(UInt32* secs);

// QuickDraw's pseudo-random generator: −32767 to 32767, deterministic for a seed.
short Random();
SInt32 GetQDGlobalsRandomSeed();
void SetQDGlobalsRandomSeed(SInt32 seed);

namespace lv {
// A test clock: while it is on, TickCount answers a counter that only Delay and
// advance_ticks move, so tick-driven behaviour does not depend on how busy the machine is.
void set_manual_ticks(bool on);
void advance_ticks(UInt32 ticks);
}
