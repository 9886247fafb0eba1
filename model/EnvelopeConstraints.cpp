/*
 * Recomputes the points of an envelope that depend on a dragged one. Each exported envelope step
 * pairs a geometry routine with one of two guards, which decide from the record's flags whether
 * that routine runs, the curved edges are refitted instead or nothing happens. KeepJoinSmooth
 * stands apart and works on plain points.
 */
#include "model/EnvelopeConstraints.h"

#include "model/ShapeHandles.h"
#include "platform/core/SafeMath.h"

#include <cmath>

void KeepJoinSmooth(Point* adjust, Point savedAdjust, Point savedNeighbour, Point savedJoin, Point neighbour,
    Point join)
{
    if (!adjust)
        return;
    const double sh = double(savedJoin.h) - savedNeighbour.h, sv = double(savedJoin.v) - savedNeighbour.v;
    const double span = sh * sh + sv * sv;
    // Coinciding saved neighbour and join give no line to project on, so *adjust keeps its value.
    if (span == 0)
        return;
    // The projection onto the saved line. Saved h of 0, 10 and 15 for neighbour, join and control
    // give t 1.5; with the neighbour still at 0 and the join now at 20, the control goes to 30.
    const double t = ((double(savedAdjust.h) - savedNeighbour.h) * sh + (double(savedAdjust.v) - savedNeighbour.v) * sv)
        / span;
    adjust->h = lv::saturating_round<SInt16>(neighbour.h + t * (double(join.h) - neighbour.h));
    adjust->v = lv::saturating_round<SInt16>(neighbour.v + t * (double(join.v) - neighbour.v));
}

namespace {

// The curved edges keep their controls between the sides.
void refit_curved_edges(DistortionRec* d)
{
    if (d->curveTop)
        KeepTopControlsBetweenSides(d);
    if (d->curveBottom)
        KeepBottomControlsBetweenSides(d);
}

template <typename Constraint>
void parallel(DistortionRec* d, Constraint constraint)
{
    if (d && !d->IsCircleRec && d->parallelCharacters())
        constraint(d);
}

template <typename Constraint>
void square(DistortionRec* d, Constraint constraint)
{
    // Circle records keep angles in the corner fields, so they must not reach the corner geometry.
    if (!d || d->IsCircleRec)
        return;
    if (d->squareShapeSides())
        constraint(d);
    else
        refit_curved_edges(d);
}

} // namespace

void EnvelopeConstraintP1(DistortionRec* envelope) { parallel(envelope, ParallelLeftSideByBottom); }
void EnvelopeConstraintP2(DistortionRec* envelope) { parallel(envelope, ParallelRightSideByBottom); }
void EnvelopeConstraintP3(DistortionRec* envelope) { parallel(envelope, ParallelLeftSideByTop); }
void EnvelopeConstraintP4(DistortionRec* envelope) { parallel(envelope, ParallelRightSideByTop); }
void EnvelopeConstraintC1(DistortionRec* envelope) { square(envelope, SquareToTopKeepTopLeft); }
void EnvelopeConstraintC2(DistortionRec* envelope) { square(envelope, SquareToTopKeepTopRight); }
void EnvelopeConstraintC3(DistortionRec* envelope) { square(envelope, SquareToBottomKeepBottomLeft); }
void EnvelopeConstraintC4(DistortionRec* envelope) { square(envelope, SquareToBottomKeepBottomRight); }

void EnvelopeConstraintC5(DistortionRec* envelope, Boolean carry)
{
    square(envelope, [carry](DistortionRec* d) { SquareSidesToBottom(d, carry); });
}

void EnvelopeConstraintC6(DistortionRec* envelope, Boolean carry)
{
    square(envelope, [carry](DistortionRec* d) { SquareSidesToTop(d, carry); });
}
