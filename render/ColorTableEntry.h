// The program's private screen colour table, whose entries style slots numbered 8 and up
// refer to.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

// The last QuickDraw error of the colour-table look-ups.
extern SInt16 gQuickDrawError;

