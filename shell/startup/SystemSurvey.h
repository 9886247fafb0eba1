// What the machine offers, asked once at start-up: drawing, version and text-service
// flags, the graphics gate of the 3D visualizer, the program's cursors and the usable
// screen rectangle.
#pragma once

#include "foundation/SystemCapabilities.h"
#include "platform/toolbox/Cursors.h"

void SurveySystemCapabilities();
void LoadCursors();
// The cursor of the resource id loaded by LoadCursors (null when it is missing).
CursHandle ProgramCursor(SInt16 id);
void ComputeScreenRects();
SInt32 TestBit(SInt32 value, SInt16 bit);
