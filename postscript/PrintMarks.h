// The marks a printed page carries around its artwork: crop marks at its corners,
// registration marks beside its edges, and for a separation plate a label naming the
// plate and the document.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// The artwork rectangle in page points, in the coordinates the objects are written in.
void WritePrintMarks(const Rect& artwork);
void WriteRegistrationMark(SInt32 x, SInt32 y);
