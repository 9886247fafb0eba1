/*
 * Answers with totalImageRect until a finished draw image can supply its bounds.
 */
#include "render/RenderedBounds.h"

#include "render/DrawObject.h"

void GetObjectRenderedBounds(ObjectRecHandle h, Rect* bounds, Boolean withOffset)
{
    *bounds = (h && *h) ? (*h)->totalImageRect : Rect {};
    CDrawObject* draw = GetObjectDrawObject(h);
    if (!draw || !draw->HasFinishedImage())
        return;
    draw->GetRenderedBounds(bounds);
    // The bounds arrive with the placement offset included, so it is subtracted here.
    if (!withOffset)
        OffsetRect(bounds, SInt16(-draw->placeOffsetH), SInt16(-draw->placeOffsetV));
}
