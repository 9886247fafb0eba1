// The current fill-series settings that the fill type popup and the typesetting palette
// show, beside the series fields of gCurrentStyleSettings, and the palette colour table
// cached swatch colours come from.
//
// LV_STANDIN("styles") FIXME: the least the fill library needs; the style settings and the palettes complete it.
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
