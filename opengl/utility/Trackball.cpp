/*
 * Turns mouse positions into rotations for two independent trackballs that share one record,
 * g_trackball. For the view trackball, TrackballMouse starts and ends a drag, TrackballMotion
 * turns each movement into an axis and angle, and TrackballMatrix folds that step into the
 * accumulated matrix. TrackballInit must come first, since the guarded calls do nothing while the
 * button is -1, and TrackballReshape must give the size before positions mean anything. The
 * angle-axis trackball needs neither: StartAngleAxisTrackball fixes the sphere and start point,
 * RollAngleAxisTrackball measures the turn from there, and AddToAngleAxisRotation composes such
 * turns.
 */
#include "opengl/utility/Trackball.h"

#include "foundation/ResetRegistry.h"
#include "platform/gl/AGL.h"
#include "platform/gl/OpenGL.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// The sphere of the current angle-axis drag. Start and current are offsets from the centre in
// pixels, not unit vectors.
struct AngleAxisState {
    float radius = 0;
    SInt32 centreX = 0;
    SInt32 centreY = 0;
    float start[3] = {};
    float current[3] = {};
};

struct TrackballRecord {
    lv::TrackballState view;
    AngleAxisState angleAxis;
    // Null means the steady clock.
    SInt32 (*clock)() = nullptr;
};
TrackballRecord g_trackball;

// Also drops the test clock and sets the button back to -1, so TrackballInit is needed again.
void reset_trackballs() { g_trackball = TrackballRecord {}; }

const lv::RegisterReset g_reset_trackball("trackballs", 887, reset_trackballs);

SInt32 elapsed_milliseconds()
{
    if (g_trackball.clock)
        return g_trackball.clock();
    using namespace std::chrono;
    // Time counts from the first call here, so the value serves for comparing events and is no
    // time of day.
    static const auto start = steady_clock::now();
    return SInt32(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

// Before TrackballInit the trackball has no button: the call is a programming error,
// reported and ignored rather than ending the program.
bool initialised(const char* what)
{
    if (g_trackball.view.button != -1)
        return true;
    std::fprintf(stderr, "Lettrovane: %s before TrackballInit (tb_button != -1)\n", what);
    return false;
}

void identity(float m[16])
{
    // Indices 0, 5, 10 and 15 are the diagonal.
    for (int i = 0; i < 16; ++i)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// The rotation matrix of glRotatef (column order).
void rotation_matrix(float m[16], float degrees, float x, float y, float z)
{
    identity(m);
    const float length = std::sqrt(x * x + y * y + z * z);
    // Before the first drag the axis is still zero. The identity stands for no turn and avoids
    // dividing by the zero length.
    if (length == 0 || degrees == 0)
        return;
    x /= length;
    y /= length;
    z /= length;
    const float a = degrees * float(M_PI) / 180.0f, c = std::cos(a), s = std::sin(a), t = 1 - c;
    m[0] = t * x * x + c;
    m[1] = t * x * y + s * z;
    m[2] = t * x * z - s * y;
    m[4] = t * x * y - s * z;
    m[5] = t * y * y + c;
    m[6] = t * y * z + s * x;
    m[8] = t * x * z + s * y;
    m[9] = t * y * z - s * x;
    m[10] = t * z * z + c;
}

// Computes a · b in column order, so b acts on a vector first. The result is gathered in r because
// out may be one of the inputs, as in advance_trackball_transform.
void multiply(float out[16], const float a[16], const float b[16])
{
    float r[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + row] * b[4 * column + k];
            r[4 * column + row] = sum;
        }
    std::copy(r, r + 16, out);
}

// Lifts a point onto a sphere about the centre: with radius 50, an offset of (30, 0) gets depth
// 40. Outside the circle the depth is 0 and the offset keeps its length, which
// RollAngleAxisTrackball divides out.
void angle_axis_project(SInt32 x, SInt32 y, float v[3])
{
    const AngleAxisState& s = g_trackball.angleAxis;
    v[0] = float(x - s.centreX);
    v[1] = float(y - s.centreY);
    const float d2 = v[0] * v[0] + v[1] * v[1];
    const float r2 = s.radius * s.radius;
    v[2] = d2 <= r2 ? std::sqrt(r2 - d2) : 0.0f;
}

}

namespace lv {

const TrackballState& trackball_state() { return g_trackball.view; }

void set_trackball_clock(SInt32 (*clock)()) { g_trackball.clock = clock; }

void advance_trackball_transform(float out[16])
{
    TrackballState& s = g_trackball.view;
    float step[16];
    rotation_matrix(step, s.angle, s.axis[0], s.axis[1], s.axis[2]);
    // The step goes on the left, so it turns about the fixed axes of the view and not those of the
    // turned object. The angle stays set, so each call turns once more; this is what keeps the
    // view spinning after a release that leaves the angle alone.
    multiply(s.transform, step, s.transform);
    std::copy(s.transform, s.transform + 16, out);
}

}

void TrackballInit(SInt32 button)
{
    lv::TrackballState& s = g_trackball.view;
    s.angle = 0;
    s.button = button;
    // The record starts with an all-zero matrix, which would flatten everything multiplied by it.
    identity(s.transform);
}

void TrackballReshape(SInt32 width, SInt32 height)
{
    if (!initialised("TrackballReshape"))
        return;
    g_trackball.view.width = width;
    g_trackball.view.height = height;
}

void TrackballMatrix()
{
    if (!initialised("TrackballMatrix"))
        return;
    float m[16];
    // The step is taken even without a current GL context; just the GL call is left out.
    lv::advance_trackball_transform(m);
    if (aglGetCurrentContext())
        glMultMatrixf(m);
}

// Maps a view position to a unit vector on a dome facing the viewer. In a 200 by 200 view, (150,
// 100) gives (0.5, 0) and depth cos(45°) = 0.707, which normalises to about (0.577, 0, 0.816).
void TrackballProject(SInt32 x, SInt32 y, SInt32 width, SInt32 height, float v[3])
{
    // A view without a size gives the vector straight at the viewer, as its centre would.
    if (width <= 0 || height <= 0) {
        v[0] = v[1] = 0;
        v[2] = 1;
        return;
    }
    v[0] = float(2 * x - width) / float(width);
    // Window y grows downwards; the flip makes up positive.
    v[1] = float(height - 2 * y) / float(height);
    float d = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    // From distance 1 outwards the depth stays at practically zero and does not go negative.
    d = d < 1.0f ? d * 1.570796325f : 1.570796325f;
    v[2] = std::cos(d);
    const double scale = 1.0 / std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] = float(v[i] * scale);
}

void TrackballStartMotion(SInt32 x, SInt32 y, SInt32, SInt32 time)
{
    if (!initialised("TrackballStartMotion"))
        return;
    lv::TrackballState& s = g_trackball.view;
    s.tracking = true;
    s.lastTime = time;
    // The first TrackballMotion measures its step from this position.
    TrackballProject(x, y, s.width, s.height, s.lastPosition);
}

void TrackballStopMotion(SInt32, SInt32 time)
{
    if (!initialised("TrackballStopMotion"))
        return;
    lv::TrackballState& s = g_trackball.view;
    s.tracking = false;
    // A release with the same time stamp as the last motion means the mouse was still moving: the
    // angle is kept and the view goes on turning. Any later release stops it.
    if (time == s.lastTime && s.animate) {
        s.idleInstalled = true;
    } else {
        s.angle = 0;
        if (s.animate)
            s.idleInstalled = false;
    }
}

void TrackballMouse(SInt32 button, SInt32 state, SInt32 x, SInt32 y)
{
    if (!initialised("TrackballMouse"))
        return;
    if (button != g_trackball.view.button)
        return;
    // State 0 is a press and 1 a release; other values do nothing.
    if (state == 0)
        TrackballStartMotion(x, y, button, elapsed_milliseconds());
    else if (state == 1)
        TrackballStopMotion(button, elapsed_milliseconds());
}

void TrackballMotion(SInt32 x, SInt32 y)
{
    if (!initialised("TrackballMotion"))
        return;
    lv::TrackballState& s = g_trackball.view;
    if (!s.tracking)
        return;
    float current[3];
    TrackballProject(x, y, s.width, s.height, current);
    const float d[3] = { current[0] - s.lastPosition[0], current[1] - s.lastPosition[1], current[2] - s.lastPosition[2] };
    // The cross product of the previous and current vectors is the axis they turn about. With no
    // movement, axis and angle are both zero and the step is the identity.
    s.axis[0] = s.lastPosition[1] * current[2] - s.lastPosition[2] * current[1];
    s.axis[1] = s.lastPosition[2] * current[0] - s.lastPosition[0] * current[2];
    s.axis[2] = s.lastPosition[0] * current[1] - s.lastPosition[1] * current[0];
    // The angle follows the chord between the unit vectors: vectors 60 degrees apart have a chord
    // of 1 and give a 90 degree turn.
    s.angle = 90.0f * std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // TrackballStopMotion compares the release time with this stamp.
    s.lastTime = elapsed_milliseconds();
    std::copy(current, current + 3, s.lastPosition);
}

void TrackballIdle() {}

void StartAngleAxisTrackball(SInt32 x, SInt32 y, SInt32 left, SInt32 top, SInt32 width, SInt32 height)
{
    AngleAxisState& s = g_trackball.angleAxis;
    // The shorter side sets the sphere, so a 300 by 200 view at the origin has radius 100 and
    // centre (150, 100).
    s.radius = float(std::min(width, height)) / 2;
    s.centreX = SInt32(float(left) + float(width) / 2);
    s.centreY = SInt32(float(top) + float(height) / 2);
    angle_axis_project(x, y, s.start);
}

// Gives the whole turn since StartAngleAxisTrackball, not the step since the last call, as the
// start point is left in place. With radius 100, a drag from the centre to 100 pixels right takes
// (0, 0, 100) to (100, 0, 0): 90 degrees about +y.
void RollAngleAxisTrackball(SInt32 x, SInt32 y, float rotation[4])
{
    AngleAxisState& s = g_trackball.angleAxis;
    angle_axis_project(x, y, s.current);
    // An unmoved mouse leaves rotation as the caller had it, so the array must already hold a
    // valid value.
    if (std::fabs(s.current[0] - s.start[0]) < 0.001f && std::fabs(s.current[1] - s.start[1]) < 0.001f)
        return;
    const float* a = s.start;
    const float* b = s.current;
    float axis[3] = { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
    const float crossLength = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const float lengths = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) * std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    if (lengths == 0 || crossLength == 0) {
        // The same direction (or a null vector): no turn, not a division by zero.
        rotation[0] = 0;
        rotation[1] = 1;
        rotation[2] = rotation[3] = 0;
        return;
    }
    // atan2 takes both sine and cosine, so it keeps its precision at small angles and needs no
    // clamping as acos would.
    rotation[0] = std::atan2(crossLength / lengths, dot / lengths) * 57.29578f;
    for (int i = 0; i < 3; ++i)
        rotation[i + 1] = axis[i] / crossLength;
}

// Replaces rotation by the turn that does rotation first and delta after it. Both axes must be
// unit length. Two turns of 90 degrees about z give w = 0.5 - 0.5 = 0, hence 180 degrees about z.
void AddToAngleAxisRotation(const float delta[4], float rotation[4])
{
    auto quaternion = [](const float r[4], double q[4]) {
        const double half = double(r[0]) * 0.017453292 / 2;
        const double s = std::sin(half);
        q[0] = s * r[1];
        q[1] = s * r[2];
        q[2] = s * r[3];
        q[3] = std::cos(half);
    };
    // Both inputs are copied before rotation is written, so delta and rotation may be the same
    // array.
    double d[4], r[4];
    quaternion(delta, d);
    quaternion(rotation, r);
    // d · r (delta on the left).
    double p[4] = {
        d[3] * r[0] + d[0] * r[3] + d[1] * r[2] - d[2] * r[1],
        d[3] * r[1] + d[1] * r[3] + d[2] * r[0] - d[0] * r[2],
        d[3] * r[2] + d[2] * r[3] + d[0] * r[1] - d[1] * r[0],
        d[3] * r[3] - d[0] * r[0] - d[1] * r[1] - d[2] * r[2],
    };
    // Rounding lets a long chain of compositions drift off unit length: keep it unit, so
    // that acos stays defined and the axis stays a direction.
    const double norm = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
    if (norm > 0)
        for (double& c : p)
            c /= norm;
    // A composed turn below about 0.05 degrees counts as none. The x axis stands in, so that the
    // axis is still a unit vector.
    if (std::fabs(p[3] - 1) < 1e-7 || p[3] >= 1) {
        rotation[0] = 0;
        rotation[1] = 1;
        rotation[2] = rotation[3] = 0;
        return;
    }
    const double half = std::acos(std::clamp(p[3], -1.0, 1.0));
    // sin(half) is the vector part's length; taken from the vector itself it stays exact
    // near a whole turn, where sin(acos(w)) loses its digits.
    const double s = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (s < 1e-12) { // a whole turn: no rotation
        rotation[0] = 0;
        rotation[1] = 1;
        rotation[2] = rotation[3] = 0;
        return;
    }
    // half lies between 0 and 180 degrees, so the angle comes out between 0 and 360.
    rotation[0] = float(2 * half * 57.295780181884766);
    for (int i = 0; i < 3; ++i)
        rotation[i + 1] = float(p[i] / s);
}
