// Redraw requests to the palettes.
//
// LV_STANDIN("palettes") FIXME: the least the object model needs; the palettes complete it.
#pragma once

#include "platform/core/MacTypes.h"

// Sends the custom redraw event to a palette control (1: the object palette's list).
void SendControlRedrawEvent(SInt32 selector);
// Redraws the tool palette with the current tool highlighted.
void DrawToolPalette();
