/*
 * Looks up, edits and converts kerning pairs kept in a resizable handle. The handle routines reach
 * the block through table_of, bound the count with usable_count and locate a pair with find_pair,
 * while FindKernPairValue runs the same search on a plain array. Edits keep the pairs grouped by
 * ascending first character, which the search depends on. The width conversions at the end touch
 * no table.
 */
#include "model/KernPairs.h"
#include "platform/core/FixMath.h"

#include <cmath>
#include <cstring>

namespace {

constexpr Size kHeaderSize = 4;

// The walk every routine shares: to the group of `first`, then within it to `second`.
SInt32 find_pair(const KernPair* pairs, SInt32 count, UInt8 first, UInt8 second)
{
    SInt32 i = 0;
    while (i < count && pairs[i].first != first)
        ++i;
    // Pairs of one first character must be contiguous: the scan gives up at the next group, so a
    // pair stored outside its group is not found.
    while (i < count && pairs[i].first == first) {
        if (pairs[i].second == second)
            return i;
        ++i;
    }
    return -1;
}

// An empty handle gives null here, whereas a bare 4-byte header gives a table with count 0.
KernPairTable* table_of(Handle h)
{
    if (!h || GetHandleSize(h) < Size(kHeaderSize))
        return nullptr;
    return reinterpret_cast<KernPairTable*>(*h);
}

SInt32 usable_count(Handle h)
{
    KernPairTable* t = table_of(h);
    if (!t || t->count <= 0)
        return 0;
    // A damaged count never reaches past the block.
    SInt32 room = (GetHandleSize(h) - kHeaderSize) / SInt32(sizeof(KernPair));
    // A 12-byte block has room for (12 - 4) / 4 = 2 pairs, so a stored count of 5 is read as 2.
    return t->count < room ? t->count : room;
}

}

Fixed DecodeKernWidth(SInt16 width)
{
    UInt16 w = UInt16(width);
    // Twelve fraction bits times 16 fill the 16-bit fraction of a Fixed: 0x1800 gives 0x8000 and,
    // with the whole part 1, 0x18000 or 1.5.
    UInt16 fraction = UInt16((w & 0x0FFF) * 16);
    switch (w >> 12) {
    case 0x8:
        // The complement negates the fraction, less one unit: 0x8400 gives 0xFFFFBFFF, just below
        // -0.25.
        return Fixed(UInt32(0xFFFF0000u) | UInt16(~fraction));
    case 0xF:
        // Here the fraction counts up from -1: 0xFC00 gives 0xFFFFC000, which is -0.25.
        return Fixed(UInt32(0xFFFF0000u) | fraction);
    case 0x1:
        return Fixed(0x10000 | fraction);
    default:
        return Fixed(fraction);
    }
}

Boolean FindKernPairValue(const KernPair* pairs, SInt32 count, UInt8 first, UInt8 second, Fixed* value)
{
    if (count <= 0 || !pairs)
        return false;
    SInt32 i = find_pair(pairs, count, first, second);
    if (i < 0)
        return false;
    *value = DecodeKernWidth(pairs[i].width);
    return true;
}

Boolean SetKernPair(Handle table, UInt8 first, UInt8 second, SInt16 width)
{
    if (!table)
        return false;
    // A new table has no header yet, so the header and the first pair are made in one resize.
    if (GetHandleSize(table) < Size(kHeaderSize)) {
        SetHandleSize(table, kHeaderSize + sizeof(KernPair));
        if (MemError() != noErr)
            return false;
        KernPairTable* t = table_of(table);
        t->style = 0;
        t->count = 1;
        t->pairs[0] = { first, second, width };
        return true;
    }
    SInt32 count = usable_count(table);
    KernPairTable* t = table_of(table);
    SInt32 found = find_pair(t->pairs, count, first, second);
    if (found >= 0) {
        t->pairs[found].width = width;
        return true;
    }
    // Stops at the start of the group for this character, or where that group belongs, so a new
    // pair goes ahead of the older ones in its group.
    SInt32 at = 0;
    while (at < count && t->pairs[at].first < first)
        ++at;
    SetHandleSize(table, kHeaderSize + Size(sizeof(KernPair)) * (count + 1));
    if (MemError() != noErr)
        return false;
    // Resizing may move the block, so the pointer taken before it is stale.
    t = table_of(table);
    std::memmove(&t->pairs[at + 1], &t->pairs[at], sizeof(KernPair) * size_t(count - at));
    t->pairs[at] = { first, second, width };
    t->count = SInt16(count + 1);
    return true;
}

SInt16 RemoveKernPair(Handle table, UInt8 first, UInt8 second)
{
    KernPairTable* t = table_of(table);
    if (!t)
        return 0;
    SInt32 count = usable_count(table);
    SInt32 found = find_pair(t->pairs, count, first, second);
    if (found < 0)
        return 1;
    // The tail closes the gap before the handle shrinks; the other way round the last pair would
    // be cut off. Removing the last remaining pair leaves the 4-byte header with count 0.
    std::memmove(&t->pairs[found], &t->pairs[found + 1], sizeof(KernPair) * size_t(count - found - 1));
    t->count = SInt16(count - 1);
    SetHandleSize(table, kHeaderSize + Size(sizeof(KernPair)) * (count - 1));
    return 1;
}

Boolean GetKernPairWidth(Handle table, UInt8 first, UInt8 second, SInt16* width)
{
    SInt32 index;
    if (!FindKernPairIndex(table, first, second, &index)) {
        *width = 0;
        return false;
    }
    *width = table_of(table)->pairs[index].width;
    return true;
}

Boolean FindKernPairIndex(Handle table, UInt8 first, UInt8 second, SInt32* index)
{
    KernPairTable* t = table_of(table);
    if (!t)
        return false;
    SInt32 i = find_pair(t->pairs, usable_count(table), first, second);
    if (i < 0)
        return false;
    *index = i;
    return true;
}

void KernWidthToPercent(SInt16 width, SInt16* percent)
{
    UInt16 w = UInt16(width);
    int top = w >> 12;
    double whole = top == 0 ? 0.0 : (top == 1 ? 1.0 : -1.0);
    // 0xFC00 has whole part -1 and fraction 3072 / 4096 = 0.75, which gives -25.
    double value = whole + double(w & 0x0FFF) / 4096.0;
    *percent = SInt16(std::lround(value * 100.0));
}

void PercentToKernWidth(SInt16* width, SInt16 percent)
{
    // The 4.12 form holds 0 to just under 2: larger percentages are clamped to its
    // largest width rather than wrapping into a negative one.
    if (percent < 0)
        percent = 0;
    double value = double(percent) / 100.0;
    if (value >= 2.0) {
        *width = 0x1FFF;
        return;
    }
    UInt16 top = value >= 1.0 ? 1 : 0;
    // 150 percent is 1.5: whole part 1 and fraction 2048, packed as 0x1800.
    UInt16 fraction = UInt16(std::lround((value - top) * 4096.0));
    // A fraction of 4096 would spill into the whole-part bits.
    if (fraction > 0x0FFF)
        fraction = 0x0FFF;
    *width = SInt16(UInt16(top << 12) | fraction);
}
