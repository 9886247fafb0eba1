// Kerning pair tables of text objects, in the layout of a font family's kerning pairs:
// a style word (0), a count, then 4-byte pairs of two character codes and a signed 4.12
// width in units of the point size. Pairs lie grouped by their first character in
// ascending order; within a group the most recently inserted pair comes first.
// A new table is an empty handle (size 0, no header).
#pragma once

#include "platform/core/Memory.h"

#pragma pack(push, 2)
struct KernPair {
    UInt8 first;
    UInt8 second;
    SInt16 width; // packed 4.12
};

struct KernPairTable {
    UInt16 style;
    SInt16 count;
    KernPair pairs[1];
};
#pragma pack(pop)
static_assert(sizeof(KernPair) == 4);
static_assert(sizeof(KernPairTable) == 8);

using KernPairTableHandle = TypedHandle<KernPairTable>;

// Finds the pair in a plain array and decodes its width into Fixed; false when absent or
// when count is 0 or below.
Boolean FindKernPairValue(const KernPair* pairs, SInt32 count, UInt8 first, UInt8 second, Fixed* value);
// Sets or inserts a pair. Returns false (table unchanged) when memory runs out.
Boolean SetKernPair(Handle table, UInt8 first, UInt8 second, SInt16 width);
// Removes a pair; 0 for an empty handle, else 1.
SInt16 RemoveKernPair(Handle table, UInt8 first, UInt8 second);
Boolean GetKernPairWidth(Handle table, UInt8 first, UInt8 second, SInt16* width);
Boolean FindKernPairIndex(Handle table, UInt8 first, UInt8 second, SInt32* index);
// Whole part 0, 1 or -1 plus the fraction, times 100, rounded.
void KernWidthToPercent(SInt16 width, SInt16* percent);
void PercentToKernWidth(SInt16* width, SInt16 percent);
// The packed 4.12 width as Fixed.
Fixed DecodeKernWidth(SInt16 width);
