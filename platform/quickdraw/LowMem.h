// Low-memory settings of QuickDraw and the Font Manager that the program reads and sets.
#pragma once

#include "platform/core/MacTypes.h"

// The system font family and size (0 and 12 at start).
SInt16 LMGetSysFontFam();
void LMSetSysFontFam(SInt16 family);
SInt16 LMGetSysFontSize();
void LMSetSysFontSize(SInt16 size);
// The cached space extra of the last text measured (−1 asks for a new measurement).
SInt32 LMGetLastSPExtra();
void LMSetLastSPExtra(SInt32 extra);
// The highlight mode byte (bit 7 set: draw highlighting with the highlight colour).
UInt8 LMGetHiliteMode();
void LMSetHiliteMode(UInt8 mode);
