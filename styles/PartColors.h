// Setting the port's foreground and background from one style part's two colour slots
// before the part is painted: RGB colours through the output colour calls while colour
// drawing is on, the classic colour constants (exchanged for a swapped pair) otherwise.
#pragma once

#include "platform/core/MacTypes.h"

void SetMainFillColors();
void SetMainOutlineColors();
void SetMainPinStripeColors();
void SetShadowFillColors();
void SetShadowOutlineColors();
void SetShadowPinStripeColors();
// Each percentage p becomes p × 65535 / 100 for RGBForeColor.
void SetForeColorPercent(SInt32 red, SInt32 green, SInt32 blue);
void SetRGBColor(RGBColor* rgb, SInt32 red, SInt32 green, SInt32 blue);
