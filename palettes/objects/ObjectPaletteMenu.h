// The object menu (menu 166) that the object palette's menu widget and a Control-click on
// an object show: render level, editing, arrangement and envelope commands for the
// active object, renaming, the die-cut switch and the 3D model contour.
#pragma once

#include "platform/toolbox/MacWindows.h"

constexpr MenuID kObjectPaletteMenuID = 166;
// Items 2-5 are render levels 1 to 4.
constexpr SInt16 kFirstRenderLevelItem = 2;
constexpr SInt16 kLastRenderLevelItem = 5;
constexpr SInt16 kLastObjectPaletteItem = 52;
// The visualizer's model category of a model turned from a path contour.
constexpr SInt16 kMeshContourModelCategory = 9;

// Carries out the item of menu 166 chosen over `window`, or of the style library popup's
// menu 164 (the two mini dots share this route); other menus and items above 52 do
// nothing.
void HandleObjectPaletteMenu(MenuID menu, SInt16 item, WindowRef window);
// Enables and checks menu 166's items for the active object before it opens (the menu
// tracking handler calls it on the menu's enable-items event): its render level, the
// live-update preference (item 7), the envelope's link, mirror and curve options, the
// die-cut switch (one selected styled object) and the 3D model contour (one selected path
// object).
void UpdateObjectPaletteMenu();
