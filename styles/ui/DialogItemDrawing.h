// Small drawings the option dialogs give their user items, in the current port: a sunken
// well, a groove, and the face of a popup button showing its current item.
#pragma once

#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/Menus.h"

// White inside (with `fill`) and a frame darker at the top and left.
void DrawSunkenWell(const Rect& r, Boolean fill);
// A line cut into the dialog: a dark line with a light one below (right of) it.
void DrawDialogGroove(SInt16 startH, SInt16 startV, SInt16 endH, SInt16 endV);
// A framed button with the text of `item` of `menu` and a downward arrow at its right.
void DrawPopupFace(const Rect& r, MenuRef menu, MenuItemIndex item);
