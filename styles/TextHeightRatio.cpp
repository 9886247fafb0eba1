#include "styles/TextHeightRatio.h"

SInt16 gTextHeightRatioDenominator = 100;
SInt16 gTextHeightRatioNumerator = 100;
