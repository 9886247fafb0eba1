// The rule by which the dial views settle on the eight principal directions: an angle
// within 5 degrees (bounds included) of a multiple of 45 becomes it, 360 becomes 0.
#pragma once

#include "platform/core/MacTypes.h"

void SnapAngleToMultipleOf45(short* angle);
