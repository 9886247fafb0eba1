#include "palettes/PaletteReset.h"
#include "palettes/LibraryApply.h"
#include "palettes/objects/ObjectPaletteWindow.h"
#include "palettes/popups/OpacityPopup.h"
#include "palettes/PaletteCursors.h"
#include "paths/PolygonShape.h"
#include "palettes/popups/PopupWindows.h"
#include "palettes/shapes/ShapePaletteFrame.h"
#include "palettes/shapes/ShapePopups.h"
#include "palettes/popups/StyleLibraryPopup.h"
#include "palettes/StyleLibraryResources.h"
#include "palettes/workshop/StyleWorkshop.h"
#include "palettes/workshop/StyleWorkshopWindow.h"
#include "palettes/workshop/WorkshopLayouts.h"
#include "styles/StyledRegionPainting.h"
#include "palettes/ToolGestures.h"
#include "palettes/popups/ToolOptionPopups.h"
#include "palettes/ToolPalette.h"
#include "palettes/workshop/WorkshopColorExchange.h"
#include "palettes/workshop/WorkshopLiveApply.h"

#include <algorithm>
#include <iterator>

void lv::reset_palette_globals()
{
    // The palettes that own windows have their own resets: the style workshop window and
    // the shape palettes run before the shell's, the tool and object palettes, the colour
    // palettes and the popups after it.
    reset_workshop_layouts();
    reset_style_workshop_globals();
    reset_color_exchange_globals();
    reset_library_apply_globals();
    reset_tool_gestures();
    reset_style_library_blocks();
    gStyledRegionSelector = 0;
    reset_workshop_live_apply();
    gPolygonTween = { 0, 0, 0, 0, 0, 6, 6, 7 };
    const SInt16 starDefaults[kStarSettingCount] = { 0, 45, 40, 0, 1, 1, 5 };
    std::copy(std::begin(starDefaults), std::end(starDefaults), gStarSettings);
    gStarPresetIndex[0] = gStarPresetIndex[1] = 0;
    // Cursor adjustment forgets the windows disposed of above.
    SyncPaletteCursorWindows();
}
