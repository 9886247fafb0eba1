// Virtual trackballs: mouse drags in a view turned into rotations. The view trackball
// accumulates a rotation matrix; the angle-axis trackball gives each drag as an angle and
// an axis and composes such rotations through quaternions.
#pragma once

#include "platform/core/MacTypes.h"

void TrackballInit(SInt32 button);
void TrackballReshape(SInt32 width, SInt32 height);
// Applies the last drag step to the accumulated rotation and multiplies the current GL
// matrix by it.
void TrackballMatrix();
void TrackballMouse(SInt32 button, SInt32 state, SInt32 x, SInt32 y);
void TrackballMotion(SInt32 x, SInt32 y);
void TrackballStartMotion(SInt32 x, SInt32 y, SInt32 button, SInt32 time);
void TrackballStopMotion(SInt32 button, SInt32 time);
void TrackballProject(SInt32 x, SInt32 y, SInt32 width, SInt32 height, float v[3]);
void TrackballIdle();

void StartAngleAxisTrackball(SInt32 x, SInt32 y, SInt32 left, SInt32 top, SInt32 width, SInt32 height);
// rotation: angle in degrees, then the axis.
void RollAngleAxisTrackball(SInt32 x, SInt32 y, float rotation[4]);
void AddToAngleAxisRotation(const float delta[4], float rotation[4]);

namespace lv {
struct TrackballState {
    float angle = 0;
    bool tracking = false;
    SInt32 lastTime = 0;
    float lastPosition[3] = {};
    float axis[3] = {};
    float transform[16] = {};
    SInt32 width = 0;
    SInt32 height = 0;
    SInt32 button = -1;
    bool animate = true;
    bool idleInstalled = false;
};
const TrackballState& trackball_state();
// The accumulated rotation after applying the last step (what TrackballMatrix multiplies
// by), without GL.
void advance_trackball_transform(float out[16]);
// The elapsed time the mouse callbacks stamp events with (milliseconds); tests set it.
void set_trackball_clock(SInt32 (*clock)());
}
