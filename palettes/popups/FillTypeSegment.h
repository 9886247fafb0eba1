// The fill-type popup's tiling-method segment view: a click on a segment gives the
// part's tiling method.
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"

// The fill-type popup's segment view {'segm', 0}; null until the popup is built.
extern HIViewRef gFillTypeSegmentView;

// Reads the value of the popup's own segment view and applies the tiling method.
void ApplyFillTypeSegment();

namespace lv {
void reset_fill_type_segment();
}
