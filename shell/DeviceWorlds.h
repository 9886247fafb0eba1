// The colour tables the offscreen worlds of each depth are made with.
//
// LV_STANDIN("shell") FIXME: the least the renderer needs (the 8-bit grey ramp of its masks); the application
// start-up completes the device worlds of every depth.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// Set when 8-bit worlds made with the default colour table store black as 0xFF (ours do:
// index 0 is white, 255 black); it decides how the tracer copies mask rows.
extern UInt8 gEightBitBlackIsFF;
// 256 greys with index 0 black and 255 white, so an 8-bit pixel value is its own grey
// level; made on first use.
extern CTabHandle gGreyRampTable;
CTabHandle GetGreyRampTable();
// The 16 greys of 4-bit worlds (index 0 white, 15 black); made on first use.
CTabHandle GetGreyTable4();
