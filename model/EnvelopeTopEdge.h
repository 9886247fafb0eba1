// Moving an envelope's top edge to new end points, its control points carried along so
// that the edge keeps its curve (the cast-shadow projection stands the edge on the page).
#pragma once

#include "platform/core/MacTypes.h"

// Each control point keeps its place relative to the edge: the foot of its perpendicular
// its fraction along the edge, its distance scaled by the ratio of the edge lengths, on its
// side of the edge (the other side with flip). Then the ends become newLeft and newRight.
void MoveEnvelopeTopEdge(Point* topPt1, Point* topPt2, Point* topCtlPt1, Point* topCtlPt2, Point newLeft,
    Point newRight, Boolean carryControls, Boolean flip);
// The same for a double-Bezier top edge: the five points between topPt1 and topPt2_B are
// carried along that edge.
void MoveDoubleEnvelopeTopEdge(Point* topPt1, Point* topCtlPt1, Point* topCtlPt2, Point* topPt2, Point* topCtlPt1_B,
    Point* topCtlPt2_B, Point* topPt2_B, Point newLeft, Point newRight, Boolean carryControls, Boolean flip);
