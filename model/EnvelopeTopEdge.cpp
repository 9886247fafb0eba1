#include "model/EnvelopeTopEdge.h"

#include "model/ShapeHandles.h"

// The shaper's edge movers carry the controls the same way; the projection only names
// the top edge's points.
void MoveEnvelopeTopEdge(Point* topPt1, Point* topPt2, Point* topCtlPt1, Point* topCtlPt2, Point newLeft,
    Point newRight, Boolean carryControls, Boolean flip)
{
    SetEdgeEndPointsMirrored(topPt1, topPt2, topCtlPt1, topCtlPt2, newLeft, newRight, carryControls, flip);
}

void MoveDoubleEnvelopeTopEdge(Point* topPt1, Point* topCtlPt1, Point* topCtlPt2, Point* topPt2, Point* topCtlPt1_B,
    Point* topCtlPt2_B, Point* topPt2_B, Point newLeft, Point newRight, Boolean carryControls, Boolean flip)
{
    SetDoubleEdgeEndPointsMirrored(topPt1, topCtlPt1, topCtlPt2, topPt2, topCtlPt1_B, topCtlPt2_B, topPt2_B, newLeft,
        newRight, carryControls, flip);
}
