// The constraint steps of an envelope after one of its handles was dragged: points that
// depend on the moved ones are recomputed and a curved edge refitted.
#pragma once

#include "paths/PathTypes.h"

// Puts *adjust back on the line through the moved neighbour and join, at the place along
// it that it had on the saved line (a control beyond the join, or a join between its
// two controls): a smooth join stays smooth.
void KeepJoinSmooth(Point* adjust, Point savedAdjust, Point savedNeighbour, Point savedJoin, Point neighbour,
    Point join);

// Envelopes whose characters are kept parallel: one side is made parallel to the other
// again, its free corner sliding along the edge the drag left alone. Nothing unless the
// envelope keeps its characters parallel.
void EnvelopeConstraintP1(DistortionRec* envelope); // the left side follows, along the bottom edge
void EnvelopeConstraintP2(DistortionRec* envelope); // the right side follows, along the bottom edge
void EnvelopeConstraintP3(DistortionRec* envelope); // the left side follows, along the top edge
void EnvelopeConstraintP4(DistortionRec* envelope); // the right side follows, along the top edge
// Curved and square envelopes. With square sides, the sides are made square to the
// straight edge again, keeping the two corners of one diagonal (the dragged corner and
// the one opposite); every curved edge then keeps its controls between the sides.
void EnvelopeConstraintC1(DistortionRec* envelope); // square to the top, top-left and bottom-right kept
void EnvelopeConstraintC2(DistortionRec* envelope); // square to the top, top-right and bottom-left kept
void EnvelopeConstraintC3(DistortionRec* envelope); // square to the bottom, bottom-left and top-right kept
void EnvelopeConstraintC4(DistortionRec* envelope); // square to the bottom, bottom-right and top-left kept
// A whole edge was moved: the bottom (C5) or the top (C6) follows it so that the sides
// stay square; carry moves the followers' controls with their ends.
void EnvelopeConstraintC5(DistortionRec* envelope, Boolean carry);
void EnvelopeConstraintC6(DistortionRec* envelope, Boolean carry);
