// The object menu (menu 166) that the object palette's menu widget and a Control-click on
// an object show: render level, editing, arrangement and envelope commands for the
// active object, renaming, the die-cut switch and the 3D model contour.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/toolbox/MacWindows.h"

constexpr MenuID kObjectPaletteMenuID = 166;
// Items 2-5 are render levels 1 to 4.
constexpr SInt16 kFirstRenderLevelItem = 2;
constexpr SInt16 kLastRenderLevelItem = 5;
constexpr SInt16 kLastObjectPaletteItem = 52;
// The visualizer's model category of a model turned from a path contour.
constexpr SInt16 kMeshContourModelCategory = 9;

