/*
 * Turns an envelope into the shadow it throws on the page. ThrowCastShadowEnvelope clears two
 * shape flags on a copy and passes it, with the current style's light angles and distance, to
 * ProjectCastShadowEnvelope. That picks the four corners and has ProjectCastShadowCorners stand
 * the top edge up, place the light and follow its rays down to the page, after which the top edge
 * is moved to the corners found. Perspective balance and contour flip are read from the same
 * global style, so it must be set before the call.
 */
#include "render/composite/CastShadow.h"

#include "model/EnvelopeTopEdge.h"
#include "model/ShapeConversions.h"
#include "paths/ShapeEnvelopes.h"
#include "paths/DistortionRec.h"
#include "platform/core/FixMath.h"
#include "styles/CurrentStyleSettings.h"
#include "platform/core/SafeMath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
// Slightly less than a right angle: the lifted edge never stands exactly upright.
constexpr double kLiftAngle = 1.57077;
constexpr double kMaxCastReach = 8;

// A projected coordinate can lie outside the 16-bit range of a Point; it then stops at the limit
// instead of wrapping to the other side of the page.
SInt16 truncated(double v) { return lv::saturating_trunc<SInt16>(v); }

Point interpolate(Point a, Point b, SInt32 num, SInt32 den)
{
    return { SInt16(a.v + (b.v - a.v) * num / den), SInt16(a.h + (b.h - a.h) * num / den) };
}

} // namespace

void ComputeCastLightVector(double out[3], double length, Fixed tilt, Fixed elevation, Fixed azimuth)
{
    // The vector (1, 0, 0) is turned by the elevation, then the azimuth, then the tilt. Length 100
    // with elevation 30 and the other angles 0 gives about (86.6, 0, 50).
    const double a1 = Fix2X(tilt) * kDegreesToRadians, a2 = Fix2X(elevation) * kDegreesToRadians;
    const double a3 = Fix2X(azimuth) * kDegreesToRadians;
    const double x = 1, y = 0, z = 0;
    const double t1 = std::cos(a2) * x - std::sin(a2) * z;
    const double t2 = std::cos(a3) * y - std::sin(a3) * t1;
    const double t3 = std::sin(a2) * x + std::cos(a2) * z;
    const double xr = std::cos(a3) * t1 + std::sin(a3) * y;
    const double yr = std::sin(a1) * t3 + std::cos(a1) * t2;
    const double zr = std::cos(a1) * t3 - std::sin(a1) * t2;
    out[0] = length * xr;
    out[1] = -length * yr;
    out[2] = length * zr;
}

Boolean ProjectCastShadowCorners(Point corners[4], Fixed elevation, Fixed azimuth, Fixed distance,
    UInt16 perspectiveBalance)
{
    const Point top1 = corners[0], top2 = corners[1], bot1 = corners[2], bot2 = corners[3];
    const double ax = bot2.h - bot1.h, ay = bot2.v - bot1.v;
    const double axisLength = std::hypot(ax, ay);
    if (axisLength == 0)
        return false;
    const double ux = ax / axisLength, uy = ay / axisLength;
    const double mh = (bot1.h + bot2.h) / 2.0, mv = (bot1.v + bot2.v) / 2.0;
    // Both distances are cut to whole pixels and their mean is an integer division, so 111 and 112
    // give 111.
    const SInt32 d1 = SInt32(std::hypot(top1.h - mh, top1.v - mv)), d2 = SInt32(std::hypot(top2.h - mh, top2.v - mv));
    const double length = double((d1 + d2) / 2) * Fix2X(distance);
    double light[3];
    ComputeCastLightVector(light, length, 0, elevation, azimuth);
    // World coordinates: x = h, y = -v, z up from the page.
    const double lx = mh + light[0], ly = light[1] - mv, lz = light[2];

    Point projected[2];
    const Point tops[2] = { top1, top2 };
    for (int i = 0; i < 2; ++i) {
        // Stand the corner up about the bottom edge: it rises by its distance from it.
        const double px = tops[i].h - bot1.h, py = tops[i].v - bot1.v;
        // The offset along the bottom edge finds the foot of the perpendicular from the corner;
        // what remains of the offset becomes the corner's height.
        const double along = px * ux + py * uy;
        const double fh = bot1.h + ux * along, fv = bot1.v + uy * along;
        const double rh = tops[i].h - fh, rv = tops[i].v - fv;
        const double r = std::hypot(rh, rv);
        const double qh = fh + rh * std::cos(kLiftAngle), qv = fv + rv * std::cos(kLiftAngle);
        const double qz = r * std::sin(kLiftAngle);
        // The line from the light through the corner meets the page.
        const double dx = lx - qh, dy = ly + qv, dz = lz - qz;
        // A ray (nearly) parallel to the page meets it nowhere: the corner stays.
        if (std::abs(dz) < 1e-9 * std::max(1.0, std::abs(lz))) {
            projected[i] = tops[i];
            continue;
        }
        // Chosen so that lz + t * dz is 0. With the light at height 200 and the corner at 100, dz
        // is 100 and t is -2: the ray runs from the light through the corner and as far again.
        const double t = -lz / dz;
        double h = lx + t * dx, v = -(ly + t * dy);
        // A light barely above the corner throws it arbitrarily far: the shadow is kept
        // within kMaxCastReach times the object's size of its base.
        const double reach = std::hypot(h - mh, v - mv), limit = kMaxCastReach * std::max(1, (d1 + d2) / 2);
        if (reach > limit) {
            h = mh + (h - mh) * limit / reach;
            v = mv + (v - mv) * limit / reach;
        }
        projected[i] = { truncated(v), truncated(h) };
    }
    // At 100 both sides keep their full length. A balance of 50 puts the left corner halfway
    // between its base and its shadow, 150 does the same to the right one, and 0 or 200 collapses
    // that side onto the base.
    if (perspectiveBalance <= 99)
        projected[0] = interpolate(bot1, projected[0], perspectiveBalance, 100);
    else if (perspectiveBalance >= 101)
        projected[1] = interpolate(bot2, projected[1], 200 - std::min<SInt32>(perspectiveBalance, 200), 100);
    // The array is written only here, so the early return above leaves the caller's corners
    // untouched.
    corners[0] = projected[0];
    corners[1] = projected[1];
    return true;
}

void ProjectCastShadowEnvelope(DistortionRec* envelope, Fixed, Fixed elevation, Fixed azimuth, Fixed distance)
{
    if (!envelope)
        return;
    DistortionRec e = *envelope;
    const bool twoCurves = e.doubleBeziers();
    // With two curves the right-hand end of each edge is the end of its second curve.
    Point corners[4] = { e.topPt1, twoCurves ? e.topPt2_B : e.topPt2, e.botPt1, twoCurves ? e.botPt2_B : e.botPt2 };
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    if (!ProjectCastShadowCorners(corners, elevation, azimuth, distance, s.perspectiveBalance))
        return;
    const Boolean flip = s.flipContour != 0;
    if (twoCurves)
        MoveDoubleEnvelopeTopEdge(&e.topPt1, &e.topCtlPt1, &e.topCtlPt2, &e.topPt2, &e.topCtlPt1_B, &e.topCtlPt2_B,
            &e.topPt2_B, corners[0], corners[1], true, flip);
    else
        MoveEnvelopeTopEdge(&e.topPt1, &e.topPt2, &e.topCtlPt1, &e.topCtlPt2, corners[0], corners[1], true, flip);
    *envelope = e;
}

void ThrowCastShadowEnvelope(DistortionRec* shape, DistortionRecF* shapeF)
{
    const CurrentStyleSettings& s = gCurrentStyleSettings;
    DistortionRec envelope = *shape;
    envelope.set_parallelCharacters(0);
    envelope.set_squareShapeSides(0);
    ProjectCastShadowEnvelope(&envelope, 0, s.castShadowElevation, s.castShadowAzimuth, s.lightDistance);
    *shape = envelope;
    // The bounds are measured on the converted form, so the conversion has to come first.
    ConvertDistortionRecToF(&envelope, shapeF, nullptr);
    MyFixedRect bounds;
    GetFixedShapeBounds(shapeF, &bounds);
    shapeF->boundsF = bounds;
}
