// Grey boxes of the older dialogs and palettes: erased panels, double frames, bevel and
// halo rings, separator grooves and shadowed picture frames. Each draws pixel by pixel
// in fixed grey levels into the current port and leaves the foreground black.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// Erases the area in light grey (EEEE); the background ends white.
void EraseRectWithColor(const Rect* area);
// As EraseRectWithColor, the grey chosen by the keys held: FBBA with Shift, F776 with
// Command, else EEEE.
void EraseRectWithKeyColor(const Rect* area);
// A black frame with a 9999 frame one pixel outside it.
void DrawDoubleFrame(Rect frame);
// Concentric one-pixel rings around the frame: an optional four-ring halo, the black
// outline, and an optional four-ring bevel between the outline and the frame.
void DrawBevelFrame(Rect frame, Boolean halo, Boolean bevel);
// The rings of DrawBevelFrame without the black outline.
void DrawBevelFrameWithoutOutline(Rect frame, Boolean halo, Boolean bevel);
// A three-pixel groove: black in the middle, AAAA and white beside it.
void DrawGrooveLine(SInt16 startH, SInt16 startV, SInt16 endH, SInt16 endV, Boolean sunken);
// A black frame with a soft four-pixel shadow below and to the right of it.
void DrawRoundedBevelFrame(Rect frame);
// Four rings from the frame's edge inward: a groove, EEEE, a ridge, black.
void DrawGrooveBox(Rect frame);
