/*
 * Maps six QuickDraw colour constants to classic colour numbers 2 to 7, and everything else to 1.
 */
#include "palettes/ClassicColors.h"

SInt16 ClassicNumberForQDColor(SInt16 qdColor)
{
    switch (qdColor) {
    case 205:
        return 5;
    case 69:
        return 7;
    case 137:
        return 2;
    case 273:
        return 4;
    case 341:
        return 3;
    case 409:
        return 6;
    default:
        return 1;
    }
}
