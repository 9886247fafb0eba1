#include "styles/StyleWidthScaling.h"

#include "postscript/PostScriptServices.h"
#include "render/RenderServices.h"
#include "styles/CurrentStyleSettings.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace {

// percent * value / 100 in 32 bits, truncating toward zero, kept as a 16-bit word.
SInt16 scaled(SInt32 percent, SInt32 value)
{
    return SInt16(std::clamp<SInt32>(percent * value / 100, INT16_MIN, INT16_MAX));
}

} // namespace

void ScaleCurrentStyleWidths()
{
    CurrentStyleSettings& s = gCurrentStyleSettings;
    const SInt32 p = s.lineWidthPercent;
    if (s.fillIsStroke)
        s.scaledMainFillWidth = scaled(p, s.parts[kPartMainFill].thickness);
    if (s.shadowFillIsStroke)
        s.scaledShadowFillWidth = scaled(p, s.parts[kPartShadowFill].thickness);
    s.scaledMainOutlineWidth = scaled(p, s.parts[kPartMainOutline].thickness);
    s.scaledMainPinStripeWidth = scaled(p, s.parts[kPartMainPinStripe].thickness);
    s.scaledShadowOutlineWidth = scaled(p, s.parts[kPartShadowOutline].thickness);
    s.scaledShadowPinStripeWidth = scaled(p, s.parts[kPartShadowPinStripe].thickness);
    const SInt32 o = s.shadowOffsetPercent;
    s.scaledShadowHorOffset = scaled(o, s.shadowHorOffset);
    s.scaledShadowVertOffset = scaled(o, s.shadowVertOffset);
    // Printer and EPS coordinates are already at output size; drawing for output and the
    // screen are at the render scale.
    const bool renderScaleApplies = !gTenfoldOutputScale && (gDrawingForOutput || (!gPrintingInProgress && !gEPSOutput));
    if (renderScaleApplies) {
        const SInt32 r = gRenderScalePercent;
        if (!s.scaleShadowWithObject) {
            s.scaledShadowHorOffset = scaled(r, s.scaledShadowHorOffset);
            s.scaledShadowVertOffset = scaled(r, s.scaledShadowVertOffset);
        }
        if (!s.scaleLinesWithObject) {
            if (s.fillIsStroke)
                s.scaledMainFillWidth = scaled(r, s.scaledMainFillWidth);
            if (s.shadowFillIsStroke)
                s.scaledShadowFillWidth = scaled(r, s.scaledShadowFillWidth);
            for (SInt16* w : { &s.scaledMainOutlineWidth, &s.scaledMainPinStripeWidth, &s.scaledShadowOutlineWidth,
                     &s.scaledShadowPinStripeWidth })
                *w = scaled(r, *w);
        }
    }
    for (SInt16* w : { &s.scaledMainFillWidth, &s.scaledMainOutlineWidth, &s.scaledMainPinStripeWidth,
             &s.scaledShadowFillWidth, &s.scaledShadowOutlineWidth, &s.scaledShadowPinStripeWidth })
        *w = std::max<SInt16>(*w, 1);
}
