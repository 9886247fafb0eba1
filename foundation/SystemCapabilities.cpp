#include "foundation/SystemCapabilities.h"

#include <bit>

UInt8 gColorQuickDraw;
UInt8 gQuickTimePresent;
SInt32 gSystemVersionMajor;
SInt32 gSystemVersionMinor;
SInt32 gSystemVersionBugFix;
UInt8 gDragImageSupport;
UInt8 gTSMPresent;
UInt8 gTSMTEPresent;
UInt8 gMultipleScripts;
UInt8 gAppearanceControls;
UInt8 gKind11WindowEnabled;
UInt8 gBoundsFlag;
UInt8 gVisualizerDisabledByKeys;
UInt8 gToolbarShown;
SInt16 gToolbarHeight;
Rect gScreenWorkRect;
Rect gScreenDragRect;
SInt32 gRendererCount;
SInt32 gMaxTextureSize;

lv::UpwardCall<void()> lv::survey_renderers;

Boolean RenderersSurveyed() { return gRendererCount != kRenderersNotSurveyed; }

Boolean IsGPUCapable()
{
    if (!RenderersSurveyed()) {
        lv::survey_renderers();
        // Without the GL layer linked there is no renderer to find.
        if (!RenderersSurveyed())
            gRendererCount = 0;
    }
    // Without a display the survey found no renderer, and there is nothing to read.
    return std::endian::native == std::endian::little && gRendererCount > 0 && !gVisualizerDisabledByKeys;
}
