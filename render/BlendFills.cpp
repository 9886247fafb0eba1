/*
 * Fills a region with one pattern through FillRgn; a null region or pattern draws nothing.
 */
#include "render/BlendFills.h"

void PaintBlendFill(RgnHandle region, SInt32, SInt32, const Pattern* pattern, SInt32)
{
    if (region && pattern)
        FillRgn(region, pattern);
}

void PaintBlendFillPreservingWorld(RgnHandle region, SInt32, SInt32, const Pattern* pattern)
{
    if (region && pattern)
        FillRgn(region, pattern);
}
