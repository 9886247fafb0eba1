#include "render/ColorTableEntry.h"

#include "platform/quickdraw/Quickdraw.h"

SInt16 gQuickDrawError = 0;

SInt16 GetCustomColorTableEntry(RGBColor*, SInt16)
{
    return -2;
}

SInt16 ColorToIndexWithError(const RGBColor* rgb)
{
    long index = Color2Index(rgb);
    gQuickDrawError = QDError();
    return SInt16(UInt16(UInt32(index) & 0xFFFF));
}
