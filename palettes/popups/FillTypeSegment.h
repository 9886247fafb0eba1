// The fill-type popup's tiling-method segment view: a click on a segment gives the
// part's tiling method.
#pragma once

#include "palettes/PaletteServices.h"  // what other folders call here is declared there
#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"

// The fill-type popup's segment view {'segm', 0}; null until the popup is built.
extern HIViewRef gFillTypeSegmentView;

namespace lv {
}
