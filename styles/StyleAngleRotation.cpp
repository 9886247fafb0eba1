/*
 * Turns the current style settings' shadow angle and distance into whole horizontal and vertical
 * offsets, written back to the same settings.
 */
#include "styles/StyleAngleRotation.h"

#include "platform/core/SafeMath.h"
#include "styles/CurrentStyleSettings.h"

#include <cmath>

namespace {

SInt16 offset(float value) { return std::isnan(value) ? SInt16(0) : lv::saturating_round<SInt16>(double(value)); }

}

void MakeStyleAngleRotation()
{
    // Degrees become radians: 90 gives about 1.5708.
    const float a = gCurrentStyleSettings.shadowOffsetAngle * 0.017453292f;
    const float d = gCurrentStyleSettings.shadowOffsetDistance;
    gCurrentStyleSettings.shadowHorOffset = offset(std::sin(a) * d);
    gCurrentStyleSettings.shadowVertOffset = offset(-std::cos(a) * d);
}
