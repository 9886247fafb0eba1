// The script of the current drawing font.
#pragma once

#include "platform/core/MacTypes.h"

// The script code of the current drawing font, used as the text encoding of the
// font-script text routines. Every font here covers Unicode and is read in the Roman
// script (0) unless something sets another.
extern SInt32 gCurrentFontScript;
