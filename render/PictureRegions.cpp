/*
 * Finds the area a picture marks by drawing it on a white 32-bit offscreen world and converting
 * those pixels to a region.
 */
#include "render/PictureRegions.h"

#include "foundation/QDStateSavers.h"
#include "platform/quickdraw/QDOffscreen.h"

void MakePictureRegion(const Rect* r, RgnHandle region, PicHandle picture)
{
    if (!region)
        return;
    // Emptied before the other checks, so an early return leaves an empty region instead of the
    // old one.
    SetEmptyRgn(region);
    if (!r || !picture || !*picture || EmptyRect(r))
        return;
    // The world's bounds are r itself, so the region comes out in r's coordinates.
    GWorldPtr world = nullptr;
    if (NewGWorld(&world, 32, r, nullptr, nullptr, 0) != noErr || !world)
        return;
    {
        StSaveGWorld saved(world);
        ForeColor(blackColor);
        BackColor(whiteColor);
        EraseRect(r);
        DrawPicture(picture, r);
    }
    if (BitMapToRegion(region, GetPortBitMapForCopyBits(world)) != noErr)
        SetEmptyRgn(region);
    DisposeGWorld(world);
}
