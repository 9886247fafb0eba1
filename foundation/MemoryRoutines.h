// Raw-memory primitives: fills, a byte-pattern search, spreading a total over slots,
// a key/companion sort, and two small scratch stacks.
#pragma once

#include "platform/core/MacTypes.h"

// Counts of 0 or less do nothing.
void FillBytes(UInt8 value, void* dest, SInt32 count);
void FillLongs(UInt32 value, void* dest, SInt32 count);
void OrLongs(UInt32 mask, void* dest, SInt32 count);
void ZeroBytes(void* dest, SInt32 count);

// Offset (from the buffer's start) of the first occurrence of the pattern lying wholly
// inside [start, start + length), or −1. Never reads outside that region.
SInt32 SearchBytes(const void* buffer, SInt32 length, SInt32 start, const void* pattern, SInt32 patternLength);
SInt32 SearchBytesFromStart(const void* buffer, SInt32 length, const void* pattern, SInt32 patternLength);

// Sets the slots to total / count and spreads the remainder across the range.
void DistributeEvenly(SInt16* slots, SInt32 total, SInt32 count);
// Exchange sort of the keys, applying every exchange to the companions too.
void SortLongsWithShorts(SInt32* keys, SInt16* companions, SInt32 count);

// Scratch stacks: 39 16-bit values and 399 doubles. Push returns 0, or −1 when full;
// pop returns the value, or −1 (−1.0) when empty.
void NewScratchStacks();
void DisposeScratchStacks();
SInt16 PushScratchShort(SInt16 value);
SInt16 PopScratchShort();
void ClearScratchShorts();
SInt32 ScratchShortDepth();
SInt32 ScratchShortDepthAbove(const SInt16* savedTop);
void UnwindScratchShorts(const SInt16* savedTop);
const SInt16* ScratchShortTop();
SInt16 PushScratchDouble(double value);
double PopScratchDouble();
void ClearScratchDoubles();
SInt32 ScratchDoubleDepth();
SInt32 ScratchDoubleDepthAbove(const double* savedTop);
void UnwindScratchDoubles(const double* savedTop);
const double* ScratchDoubleTop();
