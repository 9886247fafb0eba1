// The glyph grid menu: the glyph tool's press-and-hold popup, a menu of 8 x 4 square cells
// drawn by a content view of its own: items 1 to 31 show the glyph-tool presets' glyphs
// in their fonts, the last item "Choose Glyph…" opens the glyph browser. Made once when
// the menus are built; PopUpMenuSelect answers the chosen item.
#pragma once

#include "platform/quartz/CGGeometry.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Menus.h"

constexpr MenuID kGlyphGridMenuID = 605;
constexpr UInt32 kGlyphGridColumns = 8, kGlyphGridRows = 4;

// The side of one square cell, and the inset of a cell's picture from its edge.
extern SInt32 gGlyphGridCellSize;
extern SInt32 gGlyphGridCellMargin;
// Set by the tool palette only while it shows the menu: the cells draw their glyphs only
// then (the glyph-tool state they change is kept around the showing).
extern Boolean gGlyphGridDrawsGlyphs;

// The instance record of one menu view.
struct GlyphGridMenuViewData {
    UInt32 reserved;
    HIObjectRef view;
    MenuRef menu;
    UInt32 columns;
    UInt32 rows;
};

// A menu of columns x rows empty items whose content view draws the grid. The status of
// the event or menu creation that failed; no items are appended then.
OSStatus CreateGlyphGridMenu(MenuID menuID, UInt32 columns, UInt32 rows, MenuRef* outMenu);
OSStatus GlyphGridMenuViewHandler(EventHandlerCallRef callRef, EventRef event, void* userData);
// Installed on the menu frame's content view: the grid reaches the frame's top and bottom.
OSStatus GlyphGridFrameMetricsHandler(EventHandlerCallRef callRef, EventRef event, void* userData);

// The item under a point of the view (from 1, row by row): 0 for a point outside the
// grid's columns and rows or past the last of `count` items.
SInt16 GlyphGridPartAt(float x, float y, UInt32 columns, UInt32 rows, UInt16 count, float cell);
// The square of item k (from 1).
HIRect GlyphGridItemRect(SInt16 item, UInt32 columns, float cell);

// The tool palette's showing of the menu at a global point, with the glyph-tool state
// kept around it; the chosen preset (0 to 30) becomes the tool's, "Choose Glyph…" opens
// the glyph browser. The item chosen, or -1 for none.
SInt32 PopUpGlyphGridMenu(MenuRef menu, Point at);

namespace lv {
void reset_glyph_grid_menu();
}
