/*
 * Holds the page size and zoom, and rescales the objects when the zoom changes.
 */
#include "shell/PageViewState.h"

#include "model/ObjectAccess.h"
#include "model/ObjectList.h"
#include "model/ObjectScaling.h"
#include "render/RenderServices.h"

Point gPageSize = { 792, 612 };
SInt32 gZoomPercent = 100;
UInt8 gRulersVisible;

void ScrollToShowRect(SInt32 percent, Boolean)
{
    if (percent <= 0 || percent == gZoomPercent) {
        RecomputePageViewRects();
        return;
    }
    // Taken before the zoom is overwritten: at 150 the default page is 1188 high and 918 wide.
    const Rect from = { 0, 0, SInt16(SInt32(gPageSize.v) * gZoomPercent / 100), SInt16(SInt32(gPageSize.h) * gZoomPercent / 100) };
    gZoomPercent = percent;
    RecomputePageViewRects();
    const Rect to = gPageViewRect;
    for (ObjectRecHandle h = GetLastObject(); h; h = lv::prev_of(h)) {
        ScaleObjectBetweenRects(h, to, from);
        // An object's states are scaled too, so they stay in step with it.
        lv::for_each_state(h, [&](ObjectRecHandle s) { ScaleObjectBetweenRects(s, to, from); });
    }
}
