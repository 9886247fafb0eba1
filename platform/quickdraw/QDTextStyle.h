// QuickDraw's text face type and its bits (shared with the font layer).
#pragma once

#include "platform/core/MacTypes.h"

using Style = unsigned char;
using StyleParameter = SInt16;
using StyleField = SInt16;

enum : Style {
    normal = 0,
    bold = 1,
    italic = 2,
    underline = 4,
    outline = 8,
    shadow = 0x10,
    condense = 0x20,
    extend = 0x40,
};
