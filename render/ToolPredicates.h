// What the current canvas tool is for, as the drawing code asks it.
#pragma once

#include "render/RenderServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"

// The same for the tool in effect (the mover while Command is held over some tools).
Boolean IsEffectiveToolPathEditing();
