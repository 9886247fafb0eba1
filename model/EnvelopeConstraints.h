// The constraint steps of an envelope after one of its handles was dragged: points that
// depend on the moved ones are recomputed and a curved edge refitted.
//
// LV_STANDIN("model") FIXME: the least the handle constraints of the renderer need: the joins keep
// their smoothness; the P and C constraint routines leave the envelope as it is.
#pragma once

#include "paths/PathTypes.h"

// Puts *adjust back on the line through the moved neighbour and join, at the place along
// it that it had on the saved line (a control beyond the join, or a join between its
// two controls): a smooth join stays smooth.
void KeepJoinSmooth(Point* adjust, Point savedAdjust, Point savedNeighbour, Point savedJoin, Point neighbour,
    Point join);

// Envelopes whose characters are kept parallel.
void EnvelopeConstraintP1(DistortionRec* envelope);
void EnvelopeConstraintP2(DistortionRec* envelope);
void EnvelopeConstraintP3(DistortionRec* envelope);
void EnvelopeConstraintP4(DistortionRec* envelope);
// Curved envelopes.
void EnvelopeConstraintC1(DistortionRec* envelope);
void EnvelopeConstraintC2(DistortionRec* envelope);
void EnvelopeConstraintC3(DistortionRec* envelope);
void EnvelopeConstraintC4(DistortionRec* envelope);
void EnvelopeConstraintC5(DistortionRec* envelope, Boolean flag);
void EnvelopeConstraintC6(DistortionRec* envelope, Boolean flag);
