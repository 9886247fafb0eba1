// The shadow offsets of the current style settings from their angle and distance.
#pragma once

// From shadowOffsetAngle a (degrees, clockwise from straight up) and shadowOffsetDistance
// d: the horizontal offset round(sin(a) x d) and the vertical round(-cos(a) x d), in
// single precision and rounded half away from zero, so that 0 degrees puts the shadow
// straight above the object and 90 degrees to its right. Offsets beyond the 16-bit
// range stop at its ends; an angle or distance that is not a number gives no offset.
void MakeStyleAngleRotation();
