// The 22-byte header before an object's stored render caches in a native document: the
// flag words announce the stored worlds, then the placement offsets, the scales of the last
// render and the widths of the objects' bounds. Big-endian on disk.
#pragma once

#include "platform/core/MacTypes.h"

#pragma pack(push, 2)

struct RenderCacheHeader {
    UInt16 flagsA; // 0x8000: an image block follows the header
    UInt16 flagsB;
    UInt16 flagsC;
    SInt16 drawOffsetH;
    SInt16 drawOffsetV;
    SInt16 shadowOffsetH; // 0 without a shadow object
    SInt16 shadowOffsetV;
    SInt16 savedLineScalePercent;
    SInt16 savedShadowScalePercent;
    SInt16 drawBoundsWidth;
    SInt16 shadowBoundsWidth;
};

#pragma pack(pop)

constexpr UInt32 kRenderCacheHeaderSize = 22;
static_assert(sizeof(RenderCacheHeader) == kRenderCacheHeaderSize);
