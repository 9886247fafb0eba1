// What earlier folders may call in palettes/. A folder earlier in the subsystem order
// includes this header (or PaletteTypes.h for record types), never the inner headers.
#pragma once

#include "palettes/ClassicColors.h"
#include "palettes/PaletteCursors.h"
#include "palettes/PaletteRedraw.h"
#include "palettes/PingSound.h"
#include "palettes/PolygonShape.h"
#include "palettes/ShapePopups.h"
#include "palettes/StyleWorkshop.h"
#include "palettes/HIObjectList.h"
#include "palettes/StyledRegionPainting.h"
#include "palettes/WindowContentClicks.h"
#include "palettes/StyleLibraryContents.h"
#include "palettes/PatternListStorage.h"
