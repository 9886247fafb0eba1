/*
 * Passes the segment view's current value on as the tiling choice.
 */
#include "palettes/popups/FillTypeSegment.h"

#include "palettes/popups/FillTypePopup.h"

HIViewRef gFillTypeSegmentView = nullptr;

void ApplyFillTypeSegment()
{
    if (gFillTypeSegmentView)
        TilingMethodSegmentHit(GetControl32BitValue(gFillTypeSegmentView));
}

namespace lv {

// Clears only the pointer; the view is not released here.
void reset_fill_type_segment() { gFillTypeSegmentView = nullptr; }

}
