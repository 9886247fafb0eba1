// What earlier folders may call in palettes/. A folder earlier in the subsystem order
// includes this header (or PaletteTypes.h for record types), never the inner headers.
#pragma once

#include "palettes/ColorPaletteWindows.h"
#include "palettes/FillTypeSegment.h"
#include "palettes/HIObjectList.h"
#include "palettes/InterfaceSounds.h"
#include "palettes/PaletteCursors.h"
#include "palettes/PaletteRedraw.h"
#include "palettes/PaletteReset.h"
#include "palettes/PolygonShape.h"
#include "palettes/PopupWindows.h"
#include "palettes/ShapePopups.h"
#include "palettes/StyleWorkshop.h"
#include "palettes/StyledRegionPainting.h"
#include "palettes/ToolPalette.h"
#include "palettes/WindowContentClicks.h"
#include "palettes/WorkshopDials.h"
#include "palettes/WorkshopLighting.h"
#include "palettes/WorkshopListServices.h"
#include "palettes/WorkshopPopupState.h"
#include "palettes/StyleLibraryContents.h"
#include "palettes/PatternListStorage.h"
