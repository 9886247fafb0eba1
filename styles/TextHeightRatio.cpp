#include "styles/TextHeightRatio.h"

SInt16 gTextHeightRatioDenominator = 100;
SInt16 gTextHeightRatioNumerator = 100;

void lv::reset_text_height_ratio()
{
    gTextHeightRatioDenominator = 100;
    gTextHeightRatioNumerator = 100;
}
