// Regions from what the render caches know of an object's exact shape: the outline region
// of a draw or shadow object, the region of the non-white pixels of a picture, and the
// colour-search pair that maps every colour but one to a single grey while a 1-bit image
// is drawn.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "model/ObjectRecords.h"

class CObjectCache;

// The colour kept while ReplaceColorSearchProc is installed (white at start) and the one
// whose red component every other colour becomes, as a grey (black at start).
extern RGBColor gSearchKeepColor;
extern RGBColor gSearchReplaceColor;
// QDError after the last region union of MakeObjectFrameRegion.
extern SInt16 gLastRegionError;

// Maps every colour but the keep colour to the replace colour's grey and lets QuickDraw
// match the changed colour (answers false).
Boolean ReplaceColorSearchProc(RGBColor* rgb, long* position);

// CopyRgn when both regions exist.
void SafeCopyRgn(RgnHandle source, RgnHandle destination);

// Rebuilds the cache's outlineRegion (world coordinates): from the outline's strokes, or
// with a mask world from the mask's non-white pixels. 0, -1 without an outline list, or
// a QuickDraw error (the region is then left as it was).
OSErr BuildCacheOutlineRegion(CObjectCache* cache, GWorldPtr mask);

// The region of the non-white pixels of the picture drawn into r (inverted when asked);
// 0 or a QuickDraw error.
OSErr RegionFromPicture(PicHandle picture, const Rect* r, RgnHandle region, Boolean invert);

// The source record's world copied onto the destination's through the colour-search
// procedure (every non-keep colour to the replace grey); with `invert` the destination is
// inverted afterwards. The records are the image and mask world pairs of the exports.
struct WorldAndRect {
    GWorldPtr world;
    Rect rect;
    UInt8 spare[24 - sizeof(GWorldPtr) - sizeof(Rect)];
};
void CopyWorldThroughColorSearch(const WorldAndRect* sources, const WorldAndRect* destinations, SInt32 index,
    Boolean invert);
// Blends black (or white) into the region at the grey weight; the pen is restored.
void PaintRegionBlended(RgnHandle region, UInt16 weight, Boolean white);

// The draw object's outline list; null without one.
Handle GetDrawObjectOutlineHandle(ObjectRecHandle h);

namespace lv {
// The non-white pixels of the cache's finished mask, in page coordinates (moved by the
// placement offset); 0 or a QuickDraw error, paramErr without a finished mask.
OSErr finished_mask_region(const CObjectCache* cache, RgnHandle region);
// The colour-search pair and the last region error as the program starts.
void reset_cache_regions();
}
