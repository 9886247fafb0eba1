// The ratio by which the text outline builder scales character heights within an
// envelope band: denominator then numerator, 100/100 unless the builder sets them.
//
// LV_STANDIN("styles") FIXME: the least the envelope mapping needs; the text outline builder completes it.
#pragma once

#include "platform/core/MacTypes.h"

extern SInt16 gTextHeightRatioDenominator;
extern SInt16 gTextHeightRatioNumerator;
