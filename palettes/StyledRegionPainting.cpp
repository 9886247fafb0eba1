/*
 * Fills a region through QuickDraw, ignoring null regions and patterns; the selector and integer
 * arguments have no effect.
 */
#include "palettes/StyledRegionPainting.h"

SInt16 gStyledRegionSelector = 0;

void PaintStyledRegion(RgnHandle region, SInt32, SInt32)
{
    if (region)
        PaintRgn(region);
}

void PaintRegionWithCurrentFill(RgnHandle region, SInt32, const Pattern* pattern)
{
    if (region && pattern)
        FillRgn(region, pattern);
}
