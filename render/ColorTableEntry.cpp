#include "render/ColorTableEntry.h"

SInt16 GetCustomColorTableEntry(RGBColor*, SInt16)
{
    return -2;
}
