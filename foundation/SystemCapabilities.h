// What the machine offers, as the start-up survey (shell/startup/SystemSurvey.h) found it:
// drawing, version and text-service flags, the renderers for the 3D visualizer, the
// toolbar and the usable screen rectangle. Code at every level reads it.
#pragma once

#include "foundation/UpwardCall.h"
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
// The renderers the survey found (kRenderersNotSurveyed until it has run), and the largest
// texture they take.
extern SInt32 gRendererCount;
extern SInt32 gMaxTextureSize;

// gRendererCount while the renderer survey has not run. The survey loads the GL driver,
// which cost start-up more than anything else it does, so start-up leaves it to the first
// question that needs its answer (IsGPUCapable).
constexpr SInt32 kRenderersNotSurveyed = -1;

// True when the 3D visualizer may run: a little-endian machine with a display whose
// renderer the survey found, and the visualizer not switched off at launch. Runs the
// survey the first time it is asked.
Boolean IsGPUCapable();

// True once the renderer survey has run (or a test has set its answer).
Boolean RenderersSurveyed();

namespace lv {
// The renderer survey (opengl/RendererSurvey.h): fills gRendererCount and gMaxTextureSize.
extern UpwardCall<void()> survey_renderers;
}
