// The style workshop's fill-type and colour popups as the workshop's swatch buttons use
// them: the popups' windows and state, the current element's colours and fill, and the
// workshop's reactions to a press.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there

#include "palettes/workshop/StyleWorkshop.h"

#include "platform/core/MacTypes.h"
#include "platform/quartz/CGContext.h"
#include "platform/toolbox/HIView.h"
#include "platform/toolbox/MacWindows.h"

