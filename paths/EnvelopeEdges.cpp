/*
 * Samples an envelope's curved top and bottom edges into the shared edge tables, leaving both
 * untouched for circle records.
 */
#include "paths/EnvelopeEdges.h"

#include "model/ShapeConversions.h"
#include "paths/SampledEdges.h"

void PrepareEnvelopeEdges(const DistortionRecF* recF)
{
    if (recF->IsCircleRec)
        return;
    if (recF->curveTop)
        FlattenDistortionRecFEdge(recF, true, gTopEdgePoints, gTopEdgeLengths);
    if (recF->curveBottom)
        FlattenDistortionRecFEdge(recF, false, gBottomEdgePoints, gBottomEdgeLengths);
}
