// The horizontal spans of a region that stay inside it over the whole height of a band
// (one text line), left to right: the line fragments of a shaped text container.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

#pragma pack(push, 2)
struct RegionFragments {
    UInt32 reserved;       // not touched here
    RgnHandle region;      // the container's region
    UInt8 recordPass;      // 0 while rows are intersected, 1 while fragments are recorded
    SInt32 fragmentCount;  // every fragment found (may exceed 128)
    Rect fragments[128];   // the first 128, left to right
};
#pragma pack(pop)

// The band is the region's bounds, `height` tall, moved down by `offset`. True when the
// band holds no fragment (an empty band needs no walk).
bool FindBandFragments(SInt16 offset, SInt16 height, RegionFragments* f);
bool CollectBandFragments(const Rect* band, RegionFragments* f);
OSStatus FragmentRowsCallback(UInt16 message, RgnHandle region, const Rect* rect, void* refCon);
