// The colour tables the offscreen worlds of each depth are made with, and the small probe
// worlds start-up makes of every depth to find out how the worlds store their pixels.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

// Set when 8-bit worlds made with the default colour table store black as 0xFF (ours do:
// index 0 is white, 255 black); it decides how the tracer copies mask rows. Start-up
// measures it in the 8-bit probe world.
extern UInt8 gEightBitBlackIsFF;
// 256 greys with index 0 black and 255 white (the 8-bit grey table turned round), so an
// 8-bit pixel value is its own grey level; made on first use.
extern CTabHandle gGreyRampTable;
CTabHandle GetGreyRampTable();
// The 16 greys of 4-bit worlds (index 0 white, 15 black); made on first use.
CTabHandle GetGreyTable4();

// 8 by 8 worlds of depth 32, 16, 8 (with the grey ramp) and 4 (with the 4-bit greys), and
// a 4 by 4 world of depth 1.
extern GWorldPtr gProbeGWorld32;
extern GWorldPtr gProbeGWorld16;
extern GWorldPtr gProbeGWorld8;
extern GWorldPtr gProbeGWorld4;
extern GWorldPtr gProbeGWorld1;
// Makes the probe worlds (once) and measures gEightBitBlackIsFF by painting black into an
// 8-bit world of the default table; the first failure, with the worlds made so far kept.
OSErr CreateProbeWorlds();
// Disposes of the probe worlds and the colour tables made here.
void DisposeDeviceWorlds();
