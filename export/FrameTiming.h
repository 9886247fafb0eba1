// Frame durations and loop settings of image series are stored as small slider
// positions; these turn positions into frame delays (hundredths of a second) and play
// counts and back. They define what the stored fields mean for every reader and writer.
#pragma once

#include "platform/core/MacTypes.h"

// The play count that means endless looping.
constexpr SInt16 kLoopForever = 32767;
// Positions a new series starts with: 0.12 s per frame, endless looping.
constexpr SInt16 kDefaultDurationSlider = 12;
constexpr SInt16 kDefaultLoopingSlider = 101;

SInt16 DurationFromSlider(SInt16 position);
SInt16 LoopCountFromSlider(SInt16 position);
// The inverse of DurationFromSlider, band by band, 0 to 74.
SInt16 SliderFromDuration(SInt16 delay);
