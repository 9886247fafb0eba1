#include "render/ColorTableEntry.h"

#include "styles/Palettes.h"

SInt16 GetCustomColorTableEntry(RGBColor* rgb, SInt16 n)
{
    if (!gScreenColorTable || !*gScreenColorTable)
        return -2;
    if (n < 0 || n > (*gScreenColorTable)->ctSize)
        return -1;
    *rgb = (*gScreenColorTable)->ctTable[n].rgb;
    return 0;
}
