// What the current canvas tool is for, as the drawing code asks it.
#pragma once

#include "platform/core/MacTypes.h"

// True for the tools that edit path points: 12, 21 to 29, 31 and 43 to 45.
Boolean IsPathEditingTool();
// The same for the tool in effect (the mover while Command is held over some tools).
Boolean IsEffectiveToolPathEditing();
