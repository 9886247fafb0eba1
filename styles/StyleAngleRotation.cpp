#include "styles/StyleAngleRotation.h"

#include "styles/CurrentStyleSettings.h"

#include <cmath>

void MakeStyleAngleRotation()
{
    const float a = gCurrentStyleSettings.shadowOffsetAngle * 0.017453292f;
    const float d = gCurrentStyleSettings.shadowOffsetDistance;
    gCurrentStyleSettings.shadowHorOffset = SInt16(std::lround(std::sin(a) * d));
    gCurrentStyleSettings.shadowVertOffset = SInt16(std::lround(-std::cos(a) * d));
}
