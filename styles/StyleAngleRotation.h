// The shadow offsets of the current style settings from their angle and distance.
//
// LV_STANDIN("styles") FIXME: the least the shadow dial needs; the style settings code adopts it with the rest of the shadow settings.
#pragma once

// From shadowOffsetAngle a (degrees, clockwise from straight up) and shadowOffsetDistance
// d: the horizontal offset round(sin(a) x d) and the vertical round(-cos(a) x d), rounded
// half away from zero, so that 0 degrees puts the shadow straight above the object.
void MakeStyleAngleRotation();
