// The render caches stored with every styled object in native documents, so an opened
// document shows its objects without rendering them again: a 22-byte header whose flag
// bits announce the stored worlds, an optional image block, and one PackBits record per
// world. All numbers are big-endian.
//
// The reader trusts nothing: every size, count, kind and depth is checked against the
// world it recreates, and any mismatch drops the restored caches (the object is simply
// rendered again). Pixel-map records carry no memory contents and padding is stored as 0.
#pragma once

#include "render/DrawObject.h"
#include "render/cache/RenderCacheHeader.h"

#include <span>
#include <vector>

constexpr std::size_t kRenderCacheRecordHeaderSize = 16;
constexpr std::size_t kStoredPixMapSize = 50;

enum : UInt8 { kCacheRecord4Bit = 2, kCacheRecord8Bit = 3, kCacheRecord32Bit = 6 };
enum : UInt8 { kCacheRecordHasPixMap = 0x80, kCacheRecordHasPixels = 0x40 };

void FillRenderCacheHeader(CDrawObject* draw, CShadowObject* shadow, RenderCacheHeader* header);
// Bytes of the object's render data before packing (22 for an object without caches).
SInt32 ComputeRenderCacheSize(ObjectRecHandle h, RenderCacheHeader* header);
void EncodeRenderCacheHeader(const RenderCacheHeader& header, std::vector<UInt8>& out);
// False when fewer than 22 bytes are given or reserved bits are set.
Boolean DecodeRenderCacheHeader(std::span<const UInt8> in, RenderCacheHeader* header);

// One world record appended to out; -108 without memory for the buffers.
OSErr WriteRenderCacheWorld(std::vector<UInt8>& out, UInt8 kind, GWorldPtr world, const Rect* rect, SInt16 shift);
// Reads one record at *cursor into the world; checks it against the world and advances the
// cursor past it. paramErr for a damaged record (the world's pixels may be partly written,
// nothing outside the record or the world is touched).
OSErr ReadRenderCacheWorld(GWorldPtr world, UInt8 expectedKind, std::span<const UInt8> data, std::size_t* cursor,
    Rect* rectOut, SInt16* shiftOut);

// The records the header announces, in the stored order.
OSErr WriteObjectRenderCache(ObjectRecHandle h, std::vector<UInt8>& out, const RenderCacheHeader& header);
// Header and records of the object's caches.
OSErr SaveObjectRenderCache(ObjectRecHandle h, std::vector<UInt8>& out);
// Recreates the object's caches from the stored data. On any damage the caches are
// dropped and paramErr returned: the object renders again at its next draw.
OSErr RestoreObjectRenderCache(ObjectRecHandle h, std::span<const UInt8> data);
