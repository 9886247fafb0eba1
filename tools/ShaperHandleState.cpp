#include "tools/ShaperHandleState.h"

SInt16 gShaperHandleCode;
UInt8 gControlPointsOnly;
SInt16 gHandleTolerance = 3;
