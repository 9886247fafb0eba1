// The fill-type popup's reaction to its tiling-method segment view.
//
// LV_STANDIN("palettes") FIXME: the least the segment views need; the fill-type popup completes it (tile editing values, previews, re-rendering).
#pragma once

#include "platform/core/MacTypes.h"
#include "platform/toolbox/HIView.h"

// The fill-type popup's segment view {'segm', 0}; null until the popup is built.
extern HIViewRef gFillTypeSegmentView;

// Reads the value of the popup's own segment view and applies the tiling method.
void ApplyFillTypeSegment();

namespace lv {
// How often ApplyFillTypeSegment ran since the last reset (tests).
int fill_type_segment_applications();
void reset_fill_type_segment();
}
