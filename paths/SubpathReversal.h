// Reversal of one stretch of the working path, for the pen tool continuing a path from
// its other end.
#pragma once

#include "platform/core/MacTypes.h"

// Replaces the stretch first..last (along next links) by a reversed copy appended to the
// node array; `lastIndex` receives the array index of the copy's last node. Nothing
// changes when the stretch is not a valid run of the list or the copy cannot be made.
void ReverseSubpath(SInt32 first, SInt32 last, SInt32* lastIndex);
