/*
 * Draws a shape's fill and outline inside a saved graphics state, and measures an arc record by
 * building its band as a region.
 */
#include "render/ShapePreview.h"

#include "foundation/ArcBands.h"
#include "paths/DistortionRec.h"
#include "render/ShapeEdgeFeedback.h"

void DrawShapePreview(CGContextRef context, const DistortionRec& shape)
{
    if (!context)
        return;
    FillEnvelopeCG(&shape, context);
    if (shape.IsCircleRec)
        return;
    CGContextSaveGState(context);
    BuildEnvelopePathCG(context, &shape, true, true);
    CGContextSetRGBStrokeColor(context, 0.2, 0.2, 0.2, 1);
    CGContextSetLineWidth(context, 1);
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

void GetArcBoundingRect(const DistortionRec& shape, Rect* outRect)
{
    if (!outRect)
        return;
    *outRect = shape.boundsR;
    if (!shape.IsCircleRec)
        return;
    RgnHandle band = NewRgn();
    // If no region can be made, the result stays the record's own bounds rectangle, already stored
    // above.
    if (!band)
        return;
    ArcBandRegion(band, &shape);
    GetRegionBounds(band, outRect);
    DisposeRgn(band);
}
