// Drawing the glyph tool's current glyph into a Quartz context: the glyph browser's
// cells, the toolbar's glyph button and the tool palette's glyph button.
#pragma once

#include "panels/PanelServices.h"  // what other folders call here is declared there
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/ToolboxTypes.h"

