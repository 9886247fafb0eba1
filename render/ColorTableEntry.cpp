/*
 * Reads colours from the screen colour table by index, and finds indexes for colours through
 * QuickDraw.
 */
#include "render/ColorTableEntry.h"

#include "platform/quickdraw/Quickdraw.h"
#include "styles/ColorPalettes.h"

SInt16 gQuickDrawError = 0;

SInt16 GetCustomColorTableEntry(RGBColor* rgb, SInt16 n)
{
    if (!gScreenColorTable || !*gScreenColorTable)
        return -2;
    // ctSize is the last valid index, not the count, so n may equal it.
    if (n < 0 || n > (*gScreenColorTable)->ctSize)
        return -1;
    *rgb = (*gScreenColorTable)->ctTable[n].rgb;
    return 0;
}

SInt16 ColorToIndexWithError(const RGBColor* rgb)
{
    long index = Color2Index(rgb);
    gQuickDrawError = QDError();
    return SInt16(UInt16(UInt32(index) & 0xFFFF));
}
