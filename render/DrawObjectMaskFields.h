// The fields of a draw object that the mask classes read and write; each draw object
// holds its own.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there

#include "platform/quickdraw/QDOffscreen.h"

class CDrawObject;

// Clears the fields of `object`.
void ForgetDrawObjectMaskFields(CDrawObject* object);
