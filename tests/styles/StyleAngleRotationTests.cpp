// The shadow offsets derived from the shadow's angle and distance.
#include "styles/CurrentStyleSettings.h"
#include "styles/StyleAngleRotation.h"

#include <gtest/gtest.h>

#include <limits>

// Vertical offsets grow downwards, so angle 0 gives a negative one: distance 10 yields h 0 and v
// -10. Rounding is symmetric, 2.5 to 3 and -2.5 to -3.
TEST(StyleAngleRotation, OffsetsFollowTheAngleClockwiseFromUpRoundingHalvesAway)
{
    // A NaN in either the angle or the distance must give two zero offsets, not an undefined
    // conversion to integer.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float angle, distance;
        SInt16 h, v;
    } cases[] = {
        { 0, 10, 0, -10 },
        { 90, 10, 10, 0 },
        { 180, 10, 0, 10 },
        { 270, 10, -10, 0 },
        { 90, 2.5f, 3, 0 },   // 2.5 rounds away from zero
        { 270, 2.5f, -3, 0 },
        { 180, 12.5f, 0, 13 },
        { 45, 0, 0, 0 },
        { 90, 50000, 32767, 0 },   // beyond the 16-bit range: its end
        { 270, 50000, -32768, 0 },
        { nan, 10, 0, 0 },
        { 90, nan, 0, 0 },
    };
    for (const Case& c : cases) {
        ResetCurrentStyleSettings();
        gCurrentStyleSettings.shadowOffsetAngle = c.angle;
        gCurrentStyleSettings.shadowOffsetDistance = c.distance;
        MakeStyleAngleRotation();
        EXPECT_EQ(gCurrentStyleSettings.shadowHorOffset, c.h) << c.angle << " " << c.distance;
        EXPECT_EQ(gCurrentStyleSettings.shadowVertOffset, c.v) << c.angle << " " << c.distance;
    }
    // The settings are global, so the last case's angle and distance are cleared for later tests.
    ResetCurrentStyleSettings();
}
