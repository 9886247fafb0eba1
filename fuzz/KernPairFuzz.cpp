// Kerning pair tables of text objects read from documents: look-ups, insertions and
// removals on a table whose header and pairs come from outside.
#include "model/KernPairs.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The last four bytes steer the edits; the rest is the table.
    if (size < 4)
        return 0;
    const uint8_t* steer = data + size - 4;
    size_t tableSize = size - 4;
    Handle table = NewHandle(Size(tableSize));
    if (!table)
        return 0;
    if (tableSize)
        std::memcpy(*table, data, tableSize);

    UInt8 first = steer[0], second = steer[1];
    SInt16 width = SInt16(steer[2] << 8 | steer[3]);
    SInt16 got = 0;
    SInt32 index = 0;
    GetKernPairWidth(table, first, second, &got);
    FindKernPairIndex(table, first, second, &index);
    if (tableSize >= 4) {
        // A caller looking through the pairs directly trusts no more of the count than
        // the handle holds.
        auto* t = reinterpret_cast<KernPairTable*>(*table);
        SInt32 held = SInt32((tableSize - 4) / sizeof(KernPair));
        Fixed value = 0;
        FindKernPairValue(t->pairs, std::min<SInt32>(t->count, held), first, second, &value);
    }
    SetKernPair(table, first, second, width);
    SetKernPair(table, second, first, SInt16(-width));
    GetKernPairWidth(table, second, first, &got);
    RemoveKernPair(table, first, second);
    RemoveKernPair(table, UInt8(first + 1), second);
    SInt16 percent = 0;
    KernWidthToPercent(width, &percent);
    PercentToKernWidth(&width, percent);
    DecodeKernWidth(width);
    DisposeHandle(table);
    return 0;
}
