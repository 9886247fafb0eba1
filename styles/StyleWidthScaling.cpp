#include "styles/StyleWidthScaling.h"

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
    for (SInt16* w : { &s.scaledMainFillWidth, &s.scaledMainOutlineWidth, &s.scaledMainPinStripeWidth,
             &s.scaledShadowFillWidth, &s.scaledShadowOutlineWidth, &s.scaledShadowPinStripeWidth })
        *w = std::max<SInt16>(*w, 1);
}
