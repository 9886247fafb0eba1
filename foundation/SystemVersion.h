// The system version as the start-up survey records it.
//
// The start-up survey sets it; until then it holds the version the program was made for.
#pragma once

#include "platform/core/MacTypes.h"

// Binary-coded decimal: 0x1050 stands for 10.5.0.
extern UInt16 gSystemVersionBCD;
