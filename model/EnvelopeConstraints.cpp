#include "model/EnvelopeConstraints.h"

#include "platform/core/SafeMath.h"

#include <cmath>

void KeepJoinSmooth(Point* adjust, Point savedAdjust, Point savedNeighbour, Point savedJoin, Point neighbour,
    Point join)
{
    if (!adjust)
        return;
    const double sh = double(savedJoin.h) - savedNeighbour.h, sv = double(savedJoin.v) - savedNeighbour.v;
    const double span = sh * sh + sv * sv;
    if (span == 0)
        return;
    const double t = ((double(savedAdjust.h) - savedNeighbour.h) * sh + (double(savedAdjust.v) - savedNeighbour.v) * sv)
        / span;
    adjust->h = lv::saturating_round<SInt16>(neighbour.h + t * (double(join.h) - neighbour.h));
    adjust->v = lv::saturating_round<SInt16>(neighbour.v + t * (double(join.v) - neighbour.v));
}

void EnvelopeConstraintP1(DistortionRec*) {}
void EnvelopeConstraintP2(DistortionRec*) {}
void EnvelopeConstraintP3(DistortionRec*) {}
void EnvelopeConstraintP4(DistortionRec*) {}
void EnvelopeConstraintC1(DistortionRec*) {}
void EnvelopeConstraintC2(DistortionRec*) {}
void EnvelopeConstraintC3(DistortionRec*) {}
void EnvelopeConstraintC4(DistortionRec*) {}
void EnvelopeConstraintC5(DistortionRec*, Boolean) {}
void EnvelopeConstraintC6(DistortionRec*, Boolean) {}
