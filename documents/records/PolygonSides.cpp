/*
 * Looks the index up at sides - 3: 3 sides give 0, 18 give 800.
 */
#include "documents/records/PolygonSides.h"

SInt16 PolygonTweenIndexForSides(SInt32 sides)
{
    static const SInt16 kIndexOfSides[16] = { 0, 100, 200, 300, 400, 500, 550, 600, 650, 700, 717, 733, 750, 767,
        783, 800 };
    if (sides < 3 || sides > 18)
        return 0;
    return kIndexOfSides[sides - 3];
}
