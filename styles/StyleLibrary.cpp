/*
 * Reads the loaded style library through its handle; the copy tests its index against the bounded
 * count, so a missing library refuses every index.
 */
#include "styles/StyleLibrary.h"

#include <algorithm>
#include <cstring>

Handle gStyleLibrary;
SInt16 gNewObjectLibraryStyle = -1;
SInt16 gCurStyleLibraryIndex = 0;

SInt16 StyleLibraryEntryCount()
{
    if (!gStyleLibrary || !*gStyleLibrary)
        return 0;
    const Size bytes = GetHandleSize(gStyleLibrary);
    if (bytes < kStyleLibraryCountOffset + 2)
        return 0;
    SInt16 count;
    std::memcpy(&count, *gStyleLibrary + kStyleLibraryCountOffset, 2);
    const Size held = bytes < kStyleLibraryFirstEntry ? 0 : (bytes - kStyleLibraryFirstEntry) / Size(sizeof(StyleRecord));
    // A stored count of 10 in a block with room for 3 records gives 3.
    return SInt16(std::clamp<Size>(count, 0, std::min<Size>(held, 32767)));
}

Boolean CopyStyleLibraryEntry(SInt32 index, StyleRecord* out)
{
    // Cleared first, so a refused index leaves a zeroed record.
    std::memset(out, 0, sizeof(StyleRecord));
    if (index < 0 || index >= StyleLibraryEntryCount())
        return false;
    std::memcpy(out, *gStyleLibrary + kStyleLibraryFirstEntry + Size(sizeof(StyleRecord)) * index, sizeof(StyleRecord));
    return true;
}
