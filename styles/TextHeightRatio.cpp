/*
 * Holds the two terms of the text height ratio and registers the reset that returns both to 100.
 */
#include "styles/TextHeightRatio.h"

#include "foundation/ResetRegistry.h"

SInt16 gTextHeightRatioDenominator = 100;
SInt16 gTextHeightRatioNumerator = 100;

void lv::reset_text_height_ratio()
{
    gTextHeightRatioDenominator = 100;
    gTextHeightRatioNumerator = 100;
}
const lv::RegisterReset g_reset_text_height_ratio("text height ratio", 510, lv::reset_text_height_ratio);
