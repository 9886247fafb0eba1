// The small pictures of the workshop's element panes: a swatch of a part's fill drawn
// with QuickDraw, and the fill mode test of the main fill.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/quartz/CGContext.h"
#include "platform/quickdraw/Quickdraw.h"
#include "platform/toolbox/HIView.h"

// The swatch of one part: setting 0 an erased rectangle with a cross; 1-257 the pattern
// in the part's colours (a fill part painted by the page's fill type: blends in 64
// levels); picture settings their picture. QuickDraw is left with black fore and white
// back colours.
void DrawPartFillSwatch(SInt16 setting, Boolean isStroke, const Rect* r, const RGBColor* fore, const RGBColor* back, SInt16 image);
// True when the current main fill type is 1 or at least 5 (plain and stepped fills).
Boolean TestCurrentFillMode();

