/*
 * Keeps one quaternion as the whole orientation and turns it by drags, arrow keys and wheel
 * movement. Each of those inputs is reduced to an axis and an angle, which rotateAboutAxis
 * multiplies onto the stored rotation; angles are derived from it on request. A drag needs
 * mouseDown first, because mouseDragged measures from the point stored there and then moves that
 * point along.
 */
#include "panels/TrackBall.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kDegrees = 0.0174532924f; // π / 180 in single precision
}

// Order matters: the product stands for turning by b first and then by a.
TrackBallQuaternion MultiplyQuaternions(const TrackBallQuaternion& a, const TrackBallQuaternion& b)
{
    return {
        a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
        a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
        a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
    };
}

// Several triples describe one rotation, so the result need not repeat what setOrientation was
// given: 120 about y alone reads back as 180, 60, 180.
TrackBallAngles QuaternionToEulerDegrees(const TrackBallQuaternion& q)
{
    // The sine of the y angle for a qx · qy · qz product; rounding can carry it past ±1, where
    // asin would give a NaN.
    const float t = 2 * (q.w * q.y + q.x * q.z);
    float X, Y, Z;
    if (std::fabs(t) >= 1) {
        Y = t > 0 ? kPi / 2 : -kPi / 2;
        X = std::atan2(q.z, q.w);
        Z = 0;
    } else {
        X = std::atan2(2 * (q.w * q.x - q.y * q.z), 1 - 2 * (q.x * q.x + q.y * q.y));
        Y = std::asin(t);
        Z = std::atan2(2 * (q.w * q.z - q.x * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
    }
    // A quarter turn backwards becomes 270. A tiny negative angle can round up to a full 360 after
    // the addition, hence the last fold to 0.
    auto degrees = [](float a) {
        if (a < 0)
            a += 2 * kPi;
        const float d = a * 57.29578f;
        return d >= 360 ? d - 360 : d;
    };
    return { degrees(X), degrees(Y), degrees(Z) };
}

// A radius that is not positive becomes 1, so the ball always has an inside.
TrackBall::TrackBall(float centreX, float centreY, float radius)
    : m_centreX(centreX)
    , m_centreY(centreY)
    , m_radius(radius > 0 ? radius : 1)
{
}

void TrackBall::setOrientation(float x, float y, float z)
{
    auto half = [](float degrees, int axis) {
        const float h = degrees * kDegrees / 2;
        TrackBallQuaternion q { 0, 0, 0, std::cos(h) };
        (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = std::sin(h);
        return q;
    };
    m_rotation = MultiplyQuaternions(MultiplyQuaternions(half(x, 0), half(y, 1)), half(z, 2));
}

void TrackBall::setAngleForIndex(float degrees, int index)
{
    if (index < 0 || index > 2)
        return;
    TrackBallAngles a = orientation();
    (index == 0 ? a.x : index == 1 ? a.y : a.z) = degrees;
    setOrientation(a.x, a.y, a.z);
}

void TrackBall::setFocusedPortion(int portion)
{
    if (portion >= 0 && portion <= 3)
        m_focusedPortion = portion;
}

bool TrackBall::tabKey(bool back)
{
    if (back ? m_focusedPortion <= 0 : m_focusedPortion >= 3)
        return false;
    m_focusedPortion += back ? -1 : 1;
    return true;
}

void TrackBall::rotateAboutAxis(const float axis[3], float radians)
{
    const float h = radians / 2, s = std::sin(h);
    // Multiplying on the left keeps the axis fixed in the view however the ball is already turned.
    // The axis must have unit length, or the quaternion loses its own.
    m_rotation = MultiplyQuaternions({ s * axis[0], s * axis[1], s * axis[2], std::cos(h) }, m_rotation);
}

bool TrackBall::pointIsWithinTrackBall(float x, float y) const
{
    return std::hypot(x - m_centreX, y - m_centreY) < m_radius;
}

void TrackBall::mouseDown(float x, float y)
{
    // Cleared before the test, so that dragging after a press outside turns nothing.
    m_dragX = m_dragY = -1;
    if (!pointIsWithinTrackBall(x, y))
        return;
    m_focusedPortion = 0;
    m_dragX = x;
    m_dragY = y;
}

void TrackBall::unproject(float x, float y, float out[3]) const
{
    const float px = x - m_centreX, py = y - m_centreY;
    // Lifts the point onto the front half of the ball: with centre (50, 50) and radius 50, (80,
    // 50) gives (30, 0, 40), scaled to (0.6, 0, 0.8).
    const float z2 = m_radius * m_radius - px * px - py * py;
    const float pz = z2 > 0 ? std::sqrt(z2) : 0;
    const float length = std::sqrt(px * px + py * py + pz * pz);
    const float k = length > 0 ? 1 / length : 0;
    out[0] = px * k;
    out[1] = py * k;
    out[2] = pz * k;
}

bool TrackBall::mouseDragged(float x, float y)
{
    if (m_dragX == -1 && m_dragY == -1)
        return false;
    // The closest point of the ball: a pointer outside it slides along its rim.
    const float dx = x - m_centreX, dy = y - m_centreY, d = std::hypot(dx, dy);
    if (d >= m_radius && d > 0) {
        x = m_centreX + dx * m_radius / d;
        y = m_centreY + dy * m_radius / d;
    }
    float a[3], b[3];
    unproject(m_dragX, m_dragY, a);
    unproject(x, y, b);
    // The cross product is perpendicular to both points, so turning about it carries the old one
    // towards the new.
    float n[3] = { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Parallel vectors give no axis to divide by; the stored point stays for the next move.
    if (length == 0)
        return false;
    for (float& c : n)
        c /= length;
    const float aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2], bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
    const float ab = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
    // Law of cosines, with ab the squared chord: from the centre to (0.6, 0, 0.8) it is 0.4,
    // giving 0.8, about 37 degrees.
    const float c = (aa + bb - ab) / (2 * std::sqrt(aa) * std::sqrt(bb));
    // Rounding can put the cosine a hair past ±1: arccos would give a NaN.
    rotateAboutAxis(n, std::acos(c > 1 ? 1 : c < -1 ? -1 : c));
    m_dragX = x;
    m_dragY = y;
    return true;
}

bool TrackBall::keyDown(Arrow arrow, bool option)
{
    // The near side follows the arrow; with Option, up and right turn clockwise, down and left
    // anticlockwise.
    constexpr float kStep = 0.06544985f; // π / 48
    static const float kX[3] = { 1, 0, 0 }, kY[3] = { 0, 1, 0 }, kZ[3] = { 0, 0, 1 };
    switch (arrow) {
    case Arrow::up: rotateAboutAxis(option ? kZ : kX, -kStep); break;
    case Arrow::down: rotateAboutAxis(option ? kZ : kX, kStep); break;
    case Arrow::left: rotateAboutAxis(option ? kZ : kY, option ? kStep : -kStep); break;
    case Arrow::right: rotateAboutAxis(option ? kZ : kY, option ? -kStep : kStep); break;
    }
    return true;
}

bool TrackBall::scrollWheel(float deltaX, float deltaY, float deltaZ)
{
    constexpr float kStep = 0.1308997f; // π / 24
    static const float kX[3] = { 1, 0, 0 }, kY[3] = { 0, 1, 0 }, kZ[3] = { 0, 0, 1 };
    // Turns about different axes do not commute, so a diagonal scroll depends on this order.
    if (deltaX != 0)
        rotateAboutAxis(kY, deltaX * -kStep);
    if (deltaY != 0)
        rotateAboutAxis(kX, deltaY * -kStep);
    if (deltaZ != 0)
        rotateAboutAxis(kZ, deltaZ * kStep);
    return deltaX != 0 || deltaY != 0 || deltaZ != 0;
}
