/*
 * Holds the system version, 10.6.0 until another value is stored.
 */
#include "foundation/SystemVersion.h"

UInt16 gSystemVersionBCD = 0x1060;
