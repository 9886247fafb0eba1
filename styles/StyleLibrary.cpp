#include "styles/StyleLibrary.h"

#include <cstring>

Handle gStyleLibrary;

Boolean CopyStyleLibraryEntry(SInt32 index, StyleRecord* out)
{
    std::memset(out, 0, sizeof(StyleRecord));
    if (!gStyleLibrary || !*gStyleLibrary || index < 0)
        return false;
    Size offset = kStyleLibraryFirstEntry + Size(sizeof(StyleRecord)) * index;
    if (GetHandleSize(gStyleLibrary) < offset + Size(sizeof(StyleRecord)))
        return false;
    std::memcpy(out, *gStyleLibrary + offset, sizeof(StyleRecord));
    return true;
}
