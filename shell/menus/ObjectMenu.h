// The Object menu (130): the object palette and the align palette, picture options,
// stacking order, grouping, locking and hiding, the flip dialogs of the selected text or
// panel, turning by a typed angle, making, closing, joining and combining paths, and text
// to outlines. After every item the object palette is redrawn.
#pragma once

#include "platform/core/MacTypes.h"

constexpr SInt16 kObjectMenuAlignPaletteItem = 2;
constexpr SInt16 kObjectMenuPictureOptionsItem = 3;
constexpr SInt16 kObjectMenuFlipItem = 18;
constexpr SInt16 kObjectMenuCloseSubpathsItem = 22;
constexpr SInt16 kObjectMenuJoinPathsItem = 33;
// Not exactly one picture (or picture converted into a panel) selected.
constexpr SInt16 kPictureOptionsAlertID = 471;

void HandleObjectMenuCommand(SInt16 item);
