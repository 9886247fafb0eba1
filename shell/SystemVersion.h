// The system version as the start-up survey records it.
//
// LV_STANDIN("shell") FIXME: the least the object model needs; the start-up survey of the application shell
// sets it.
#pragma once

#include "platform/core/MacTypes.h"

// Binary-coded decimal: 0x1050 stands for 10.5.0.
extern UInt16 gSystemVersionBCD;
