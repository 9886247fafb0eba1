/*
 * Gives the reserve globals their storage; handle and warning start at zero.
 */
#include "foundation/MemoryReserve.h"

Handle gMemoryReserve;
SInt32 gMemoryReserveSize = 100;
SInt32 gMemoryWarning;
