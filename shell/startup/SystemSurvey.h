// What the machine offers, asked once at start-up: drawing, version and text-service
// flags, the graphics gate of the 3D visualizer, the program's cursors and the usable
// screen rectangle.
#pragma once

#include "platform/toolbox/Cursors.h"

extern UInt8 gColorQuickDraw;
extern UInt8 gQuickTimePresent;
extern SInt32 gSystemVersionMajor;
extern SInt32 gSystemVersionMinor;
extern SInt32 gSystemVersionBugFix;
extern UInt8 gDragImageSupport;
extern UInt8 gTSMPresent;
extern UInt8 gTSMTEPresent;
extern UInt8 gMultipleScripts;
extern UInt8 gAppearanceControls;
extern UInt8 gKind11WindowEnabled;
extern UInt8 gBoundsFlag;
extern UInt8 gVisualizerDisabledByKeys;
extern UInt8 gToolbarShown;
extern SInt16 gToolbarHeight;
// The main screen's usable area, inset by 3 and less the toolbar when it is shown.
extern Rect gScreenWorkRect;
// The screen rectangle window drags keep the mouse in.
extern Rect gScreenDragRect;

void SurveySystemCapabilities();
// True when the 3D visualizer may run: a little-endian machine with a display whose
// renderer the survey found, and the visualizer not switched off at launch.
Boolean IsGPUCapable();
void LoadCursors();
// The cursor of the resource id loaded by LoadCursors (null when it is missing).
CursHandle ProgramCursor(SInt16 id);
void ComputeScreenRects();
SInt32 TestBit(SInt32 value, SInt16 bit);
