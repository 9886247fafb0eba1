// Shared pieces of the program's file dialogs.
//
// FIXME: the ask-save and ask-discard questions, the layered Photoshop put dialog and the
// shared dialog callback wait for a Navigation Services layer in platform/toolbox.
#pragma once

#include "platform/quickdraw/Quickdraw.h"

// Scales `source` down (never up) to fit `bounds`, keeping its proportions, and centres
// it there; the spare width and height are halved with an arithmetic shift.
void FitRectProportionally(const Rect* source, const Rect* bounds, Rect* result);
