// The current fill-series settings that the fill type popup and the typesetting palette
// show, beside the series fields of gCurrentStyleSettings (type, offset, start position
// and repeat flag): the kind's menu item, the swatch count, the largest start position and
// the current swatch position, with the colour of the swatch last refreshed, and the
// palette colour table cached swatch colours come from. Syncing the series controls from
// the current fill series sets them; drawing a series reads them.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// Colour table of the document palette (entries by index modulo 256); may be null.
extern CTabHandle gPaletteColorTable;
extern SInt16 gFillSeriesMenuItem;
extern SInt16 gFillSeriesSwatchCount;
extern SInt16 gFillSeriesLargestStartPos;
extern SInt16 gFillSeriesSwatchPosition;
// The colour of the swatch last refreshed.
extern RGBColor gCurrentSwatchColor;

namespace lv {
void reset_fill_series_settings();
}
