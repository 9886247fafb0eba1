/*
 * Holds the fill-series globals and a registered reset that gives each its starting value again.
 */
#include "styles/FillSeriesSettings.h"

#include "foundation/ResetRegistry.h"

CTabHandle gPaletteColorTable;
SInt16 gFillSeriesMenuItem = 1;
SInt16 gFillSeriesSwatchCount = 0;
SInt16 gFillSeriesLargestStartPos = 0;
SInt16 gFillSeriesSwatchPosition = 0;
RGBColor gCurrentSwatchColor {};

void lv::reset_fill_series_settings()
{
    // The handle is only dropped here; the table it refers to is not disposed of.
    gPaletteColorTable = CTabHandle();
    gFillSeriesMenuItem = 1;
    gFillSeriesSwatchCount = 0;
    gFillSeriesLargestStartPos = 0;
    gFillSeriesSwatchPosition = 0;
    gCurrentSwatchColor = {};
}
const lv::RegisterReset g_reset_fill_series_settings("fill series settings", 500, lv::reset_fill_series_settings);
