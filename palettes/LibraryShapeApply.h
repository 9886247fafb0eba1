// Carrying a shape-library choice into the document: the chosen preset envelope onto the
// selected styled object.
//
// LV_STANDIN("palettes") FIXME: the least the Shape menu needs (the preset fitted into the object's bounds, undoable); the palettes complete the multi-line circle text layout and the path objects' relayout.
#pragma once

#include "platform/core/MacTypes.h"

// Gives the first selected styled object shape preset item - firstItem, fitted into its
// bounds: texts and panels become circle or straight kinds with the preset. *changed
// becomes true when a shape was applied and is left alone otherwise.
void ApplyLibraryShapeToSelection(SInt16 item, SInt16 firstItem, Boolean* changed);
