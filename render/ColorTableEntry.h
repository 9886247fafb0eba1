// The program's private screen colour table, whose entries style slots numbered 8 and up
// refer to.
#pragma once

#include "platform/core/MacTypes.h"

// Copies entry n of the screen colour table (gScreenColorTable) into rgb: 0, or -2 without a table and -1 past its last entry (rgb is
// then left unchanged).
SInt16 GetCustomColorTableEntry(RGBColor* rgb, SInt16 n);
