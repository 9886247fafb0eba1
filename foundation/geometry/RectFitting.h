// Fitting one rectangle into another, as previews and thumbnails are placed.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// Scales `source` down (never up) to fit `bounds`, keeping its proportions, and centres
// it there; the spare width and height are halved with an arithmetic shift.
void FitRectProportionally(const Rect* source, const Rect* bounds, Rect* result);
