// Numeric dialog fields with up and down arrows that step their value while the mouse
// button is held: hundredths of the display unit, or whole degrees for the angle form.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

using StepperCallback = void (*)();

// The stepper's field: with `frameIt` erased and framed, with `drawArrows` its arrows in
// `state` (0 idle, 1 up pressed, 2 down pressed), the value as hundredths right-aligned;
// then a wait of 16 ticks in the slow phase of a held arrow, 4 after it.
void DrawNumberStepper(const Rect* rect, Boolean frameIt, Boolean drawArrows, SInt16 state, SInt32 value);
// The arrow pair at the pen (its top-left two pixels above and one left of the pen), the
// pressed half shown inverted.
void DrawStepperArrow(SInt16 state);
// While the button is held on the click's arrow half, steps the value by one per repeat,
// clamped to max, then to min; each step is drawn and reported to the callback. The first
// six repeats are slow.
void TrackNumberStepper(Point click, SInt32* value, const Rect* rect, StepperCallback step, SInt32 min, SInt32 max);
// The angle form: the value shown is |value| mod 360; held arrows wrap instead of
// clamping (values run 1 ... 360), and the first five repeats are slow.
void DrawAngleStepper(const Rect* rect, Boolean frameIt, Boolean drawArrows, SInt16 state, SInt16 value);
void TrackAngleStepper(Point click, SInt16* value, const Rect* rect, StepperCallback step);

namespace lv {
// One step of a stepper: the plain form clamps to max, then to min; the angle form wraps.
SInt32 step_clamped(SInt32 value, SInt32 delta, SInt32 min, SInt32 max);
SInt16 step_angle(SInt16 value, SInt16 delta);
// Whether the stepper is in the slow phase of a held arrow.
bool stepper_slow_phase();
}
