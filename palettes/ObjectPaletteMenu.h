// The object menu (menu 166) that the object palette and a Control-click on an object
// show: render level, editing and text commands for the active object.
//
// LV_STANDIN("palettes") FIXME: the least the Control-click menu of the page view needs; the object
// palette window completes it (its own button, item 14 renaming the object, item 36 the
// simulated tool click and item 52 the mesh contour with its visualizer model).
#pragma once

#include "platform/toolbox/MacWindows.h"

constexpr MenuID kObjectPaletteMenuID = 166;
// Items 2-5 are render levels 1 to 4.
constexpr SInt16 kFirstRenderLevelItem = 2;
constexpr SInt16 kLastRenderLevelItem = 5;

// Carries out the item of menu 166 chosen over `window`; other menus and items above 52
// do nothing.
void HandleObjectPaletteMenu(MenuID menu, SInt16 item, WindowRef window);
// Checks the menu's items for the active object: its render level, and the live-update
// preference (item 7).
void AdjustObjectPaletteMenu(MenuRef menu);
