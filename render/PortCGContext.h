// The one Quartz context opened on the current QuickDraw port, shared by the vector
// drawing of selection outlines, previews and feedback: after its set-up one Quartz unit
// is one pixel, (0, 0) is the top-left corner of the port rectangle and y grows downward.
#pragma once

#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"

// Null while no port context is open.
extern CGContextRef gPortCGContext;

// Opens the context on the current port and sets it up; gPortCGContext stays null when
// the port cannot have one. The bracket does not nest: a Begin while a context is open
// changes nothing and returns false.
Boolean BeginPortCGContext();
// Closes the context on the current port (which must be the port it was opened on).
void EndPortCGContext();
// Clips the context to the port's visible region and flips it so y grows downward from
// the port rectangle's top-left, with an upright text matrix. Nothing for null arguments.
void SetupCGContextForPort(CGContextRef context, CGrafPtr port);
