// Making a style current and storing the current settings back, with the range rules the
// settings obey.
#pragma once

#include "styles/StyleServices.h"  // what other folders call here is declared there

#include "styles/CurrentStyleSettings.h"

void ConvertShadowPolarToOffset();
// Hands the tile settings of the style part chosen in the style workshop (page and
// element) to the tile editor; a non-zero flag also makes that part's tile the one being
// edited. Other pages take the main fill; an unknown element on the main or shadow page
// does nothing.
void LoadPartTileInfoForEditing(SInt32 remember);
void ClampSpikeCount();
void ClampShapeCounts();
void ClampPercent1To99(SInt16* out, SInt32 value);
