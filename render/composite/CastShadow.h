// The geometry of a cast shadow: the light's offset from the object and the shadow the
// object's top edge throws on the page when the object stands up on its bottom edge.
#pragma once

#include "platform/core/MacTypes.h"

// length x (cos e cos a, cos e sin a, sin e) for tilt 0 (angles in Fixed degrees): the
// elevation above the page and the azimuth from the horizontal axis towards the page top.
void ComputeCastLightVector(double out[3], double length, Fixed tilt, Fixed elevation, Fixed azimuth);

// The corners of an upright quadrilateral (top-left, top-right, bottom-left, bottom-right,
// page points) with its top edge replaced by its shadow: the light stands `distance` times
// the object's height away. False, and the corners left as they were, for a bottom edge
// of no length. A corner whose ray runs parallel to the page keeps its place; one thrown
// further than 8 times the object's size from its base is brought back to that distance.
Boolean ProjectCastShadowCorners(Point corners[4], Fixed elevation, Fixed azimuth, Fixed distance,
    UInt16 perspectiveBalance);

struct DistortionRec;
// Replaces the envelope's top edge by its shadow on the page (its curve carried along,
// mirrored with flipContour); the bottom edge stays, so the shadow keeps to the object's
// base. The current style's perspective balance shortens one side. An envelope whose
// bottom edge has no length is left as it is.
void ProjectCastShadowEnvelope(DistortionRec* envelope, Fixed tilt, Fixed elevation, Fixed azimuth, Fixed distance);

struct DistortionRecF;
// The envelope thrown as the current style casts its shadow: the shape without parallel
// characters or square sides, its top edge projected onto the page, into *shape and its
// fixed-point form (with the bounds of that form) into *shapeF.
void ThrowCastShadowEnvelope(DistortionRec* shape, DistortionRecF* shapeF);
