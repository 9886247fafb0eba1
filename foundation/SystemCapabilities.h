// What the machine offers, as the start-up survey (shell/startup/SystemSurvey.h) found it:
// drawing, version and text-service flags, the renderers for the 3D visualizer, the
// toolbar and the usable screen rectangle. Code at every level reads it.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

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
// The renderers the survey found, and the largest texture they take.
extern SInt32 gRendererCount;
extern SInt32 gMaxTextureSize;

// True when the 3D visualizer may run: a little-endian machine with a display whose
// renderer the survey found, and the visualizer not switched off at launch.
Boolean IsGPUCapable();
