/*
 * Shifts the variant by 3 to suit the mode before any fallback to mode 1: mode 5 with variant 5
 * gives variant 2.
 */
#include "tools/state/ModeDependentSettings.h"

void AdjustModeDependentSetting()
{
    if (gWorkshopFillMode == 5 && gWorkshopFillVariant > 3)
        gWorkshopFillVariant = SInt16(gWorkshopFillVariant - 3);
    else if (gWorkshopFillMode > 5 && gWorkshopFillVariant <= 3)
        gWorkshopFillVariant = SInt16(gWorkshopFillVariant + 3);
    if (gFillModeEnabled == 0)
        gWorkshopFillMode = 1;
    if (gFillModeLimited && gWorkshopFillMode > 4)
        gWorkshopFillMode = 1;
}
