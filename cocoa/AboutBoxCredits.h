// The About box's credits: the bundle's credits text (Credits.txt), set in centred lines
// for a width. Each paragraph's first line is its heading, in bold.
#pragma once

#include "platform/quickdraw/QDOffscreen.h"
#include "platform/quickdraw/Quickdraw.h"

// The height of the credits set for the width; *bounds becomes (0, 0, height, width).
SInt16 MeasureAboutBoxCredits(Rect* bounds, SInt16 width);
// Draws the credits in black into the world, centred in the rectangle's width from its top.
// The caller erases the world first.
void DrawAboutBoxCredits(GWorldPtr world, const Rect* rect);
